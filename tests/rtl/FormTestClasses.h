// Small component classes for the form reader and writer tests and the form
// reader's fuzz target: every kind of property value the format carries.
#pragma once

#include "rtl/Classes.h"
#include "rtl/Streaming.h"

enum TShape { shCircle, shSquare, shTriangle };
enum TFontStyle { fsBold, fsItalic, fsUnderline };
using TFontStyles = TSet<TFontStyle>;
using TTestColor = Integer;
using TResizeEvent = TClosure<void(TObject* Sender, Integer NewWidth)>;

PTypeInfo TypeInfo_TShape();
PTypeInfo TypeInfo_TFontStyles();
PTypeInfo TypeInfo_TTestColor();  // named constants: clBlack, clRed, clBtnFace
PTypeInfo TypeInfo_TResizeEvent();
template <>
struct TEventTypeOf<void(TObject*, Integer)> {
  static PTypeInfo Info() { return TypeInfo_TResizeEvent(); }
};

constexpr TTestColor clBlack = 0;
constexpr TTestColor clRed = 0x0000FF;
constexpr TTestColor clBtnFace = static_cast<TTestColor>(0xFF00000F);

class TTestFont : public TPersistent {
 public:
  RTL_CLASS_METADATA()
  void Assign(TPersistent* Source) override;

  String Name;
  Integer Size = 8;
  TFontStyles Style;
  TTestColor Color = clBlack;
};

class TTestHeader : public TPersistent {
 public:
  RTL_CLASS_METADATA()
  TTestFont* GetFont() const { return FFont.get(); }

  TTestColor Color = clBtnFace;
  Integer Height = 20;

 private:
  std::unique_ptr<TTestFont> FFont = std::make_unique<TTestFont>();
};

// Bytes streamed through DefineProperties as "Data", like a picture.
class TTestPicture : public TPersistent {
 public:
  RTL_CLASS_METADATA()
  void DefineProperties(TFiler& Filer) override;

  std::string Data;
};

class TTestWidget;

class TTestTask : public TCollectionItem {
 public:
  using TCollectionItem::TCollectionItem;
  RTL_CLASS_METADATA()
  TTestWidget* GetLink() const { return FLink; }
  void SetLink(TTestWidget* Value) { FLink = Value; }

  String Subject;
  Integer Priority = 0;
  bool Done = false;
  TNotifyEvent OnDone;

 private:
  TTestWidget* FLink = nullptr;
};

// The control plumbing: stored inside its parent, children listed in
// creation order. A class's metadata cannot name the class itself as a
// property type, so references between widgets are typed with this base.
class TTestControl : public TComponent {
 public:
  using TComponent::TComponent;
  ~TTestControl() override;
  RTL_CLASS_METADATA()

  bool HasParent() const override { return FParent != nullptr; }
  TComponent* GetParentComponent() const override { return FParent; }
  void SetParentComponent(TComponent* AParent) override;
  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) const override;
  void Loaded() override;

  int LoadedCalls = 0;
  bool LoadingSeenInLoaded = false;

 private:
  TTestControl* FParent = nullptr;
  std::vector<TTestControl*> FKids;
};

// A widget with sub-objects, a collection, a reference to another control
// and events.
class TTestWidget : public TTestControl {
 public:
  explicit TTestWidget(TComponent* AOwner);
  RTL_CLASS_METADATA()

  TTestFont* GetFont() const { return FFont.get(); }
  void SetFont(TTestFont* Value) { FFont->Assign(Value); }
  TTestHeader* GetHeader() const { return FHeader.get(); }
  TTestPicture* GetBackground() const { return FBackground.get(); }
  TCollection* GetItems() const { return FItems.get(); }
  TTestControl* GetBuddy() const { return FBuddy; }
  void SetBuddy(TTestControl* Value);

  Integer Left = 0;
  TShape Shape = shCircle;
  bool Visible = true;
  String Caption;
  TTestColor Color = clBtnFace;
  Integer ReadOnlyCount = 0;
  TNotifyEvent OnClick;
  TResizeEvent OnResize;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  std::unique_ptr<TTestFont> FFont = std::make_unique<TTestFont>();
  std::unique_ptr<TTestHeader> FHeader = std::make_unique<TTestHeader>();
  std::unique_ptr<TTestPicture> FBackground = std::make_unique<TTestPicture>();
  std::unique_ptr<TCollection> FItems;
  TTestControl* FBuddy = nullptr;
};

// A component without a parent, stored directly in the form.
class TTestTimer : public TComponent {
 public:
  using TComponent::TComponent;
  RTL_CLASS_METADATA()
  Integer Interval = 1000;
  TNotifyEvent OnTimer;
};

// The root: published fields for its components and handlers to bind.
class TTestForm : public TTestWidget {
 public:
  using TTestWidget::TTestWidget;
  RTL_CLASS_METADATA()

  void ButtonClick(TObject*) { ++Clicks; }
  void FormResize(TObject*, Integer W) { LastWidth = W; }

  TTestWidget* Button1 = nullptr;
  TTestWidget* Panel1 = nullptr;
  TTestTimer* Timer1 = nullptr;
  int Clicks = 0;
  Integer LastWidth = 0;
};

// Hears of the components that come into its owner: one by one (opInsert),
// or together (ComponentsInserted).
class TTestListener : public TComponent {
 public:
  using TComponent::TComponent;
  std::vector<TComponent*> Inserted;
  std::vector<std::vector<TComponent*>> Batches;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void ComponentsInserted(const std::vector<TComponent*>& Came) override;
};

// A form class that loads its linked resource when constructed.
class TResourceForm : public TTestForm {
 public:
  explicit TResourceForm(TComponent* AOwner);
  RTL_CLASS_METADATA()
};

// Registers the classes above with the class registry.
void RegisterFormTestClasses();
