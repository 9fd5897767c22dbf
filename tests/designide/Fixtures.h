// Small designed classes and a designer for the design-time tests.
#pragma once

#include <vector>

#include "designide/DesignEditors.h"
#include "tests/support/RecordingDesigner.h"

enum TShape { shCircle, shSquare, shTriangle };
PTypeInfo TypeInfo_TShape();
PTypeInfo TypeInfo_TShapes();  // set of TShape
using TShapes = TSet<TShape>;
// An integer type of its own: told apart from Integer by registrations.
PTypeInfo TypeInfo_TWeight();

class TLining : public TPersistent {
 public:
  RTL_CLASS_METADATA()
  Integer Thickness = 1;
  String Pattern;
};

class TSilkLining : public TLining {
 public:
  RTL_CLASS_METADATA()
};

// What a gadget's Partner refers to.
class TDock : public TComponent {
 public:
  using TComponent::TComponent;
  RTL_CLASS_METADATA()
};

class TGadgetItem : public TCollectionItem {
 public:
  using TCollectionItem::TCollectionItem;
  RTL_CLASS_METADATA()
};

// A designed component with a property of every kind.
class TGadget : public TComponent {
 public:
  explicit TGadget(TComponent* AOwner);
  RTL_CLASS_METADATA()

  Integer Count = 3;
  Integer Weight = 0;
  String Caption;
  TShape Shape = shCircle;
  TShapes Shapes;
  bool Visible = true;
  TLining* Lining() const { return FLining.get(); }
  TSilkLining* Silk() const { return FSilk.get(); }
  TDock* Partner() const { return FPartner; }
  void SetPartner(TDock* Value) { FPartner = Value; }
  TCollection* Items() const { return FItems.get(); }
  TNotifyEvent OnClick;
  TNotifyEvent OnChange;

 private:
  std::unique_ptr<TLining> FLining = std::make_unique<TLining>();
  std::unique_ptr<TSilkLining> FSilk = std::make_unique<TSilkLining>();
  std::unique_ptr<TCollection> FItems;
  TDock* FPartner = nullptr;
};

class TFancyGadget : public TGadget {
 public:
  using TGadget::TGadget;
  RTL_CLASS_METADATA()
  TNotifyEvent OnCreate;
};

class TFancierGadget : public TFancyGadget {
 public:
  using TFancyGadget::TFancyGadget;
  RTL_CLASS_METADATA()
};

// The designed form: its published methods are what events bind to.
class TTestForm : public TComponent {
 public:
  using TComponent::TComponent;
  RTL_CLASS_METADATA()
  void GadgetClick(TObject*) {}
  void GadgetChange(TObject*) {}
};

// Runs Proc over the editors GetComponentProperties gives and collects the
// property names.
std::vector<String> PropertyNames(const std::vector<TPersistent*>& Objects, IDesigner* Designer,
                                  TTypeKinds Kinds = PropertyTypeKinds());

// Calls Fn with the editor of property Name of Objects; fails the test when
// the property is not offered.
void WithEditor(const std::vector<TPersistent*>& Objects, IDesigner* Designer, const String& Name,
                const std::function<void(const TPropertyEditor&)>& Fn,
                TTypeKinds Kinds = AllTypeKinds());
