// The web planner: a scheduling component whose items have a start and an
// end time, a subject, notes and a resource (one of its position columns).
// The look is split into sub-objects (header, display, side bar, position
// columns, pop-up editor), each stored inside the planner in form files.
#pragma once

#include <memory>
#include <vector>

#include "iwcolor/IWColor.h"
#include "iwcolor/IWControl.h"
#include "plannerrt/IWWebPlanImg.h"
#include "plannerrt/PlannerRtApi.h"
#include "rtl/Classes.h"

class TPlannerItemIndex;

class PD_PLANNERRT_API TPlannerItem : public TCollectionItem {
 public:
  explicit TPlannerItem(TCollection* ACollection);
  ~TPlannerItem() override;
  RTL_CLASS_METADATA()

  void Assign(TPersistent* Source) override;
  // The subject, or the class name for an item without one.
  String GetDisplayName() const override;

  const String& GetStartTime() const { return FStartTime; }
  void SetStartTime(const String& Value);
  const String& GetEndTime() const { return FEndTime; }
  void SetEndTime(const String& Value);
  // The times of day of StartTime and EndTime in minutes after midnight
  // (PlannerTimeOfDay), read when they are set, so drawing many items reads
  // no text; -1 for a time that does not read.
  Integer StartMinutes() const { return FStartMinutes; }
  Integer EndMinutes() const { return FEndMinutes; }
  const String& GetSubject() const { return FSubject; }
  void SetSubject(const String& Value) { FSubject = Value; }
  const String& GetNotes() const { return FNotes; }
  void SetNotes(const String& Value) { FNotes = Value; }
  Integer GetResource() const { return FResource; }
  void SetResource(Integer Value);
  TIWColor GetColor() const { return FColor; }
  void SetColor(TIWColor Value) { FColor = Value; }
  TIWColor GetSelectColor() const { return FSelectColor; }
  void SetSelectColor(TIWColor Value) { FSelectColor = Value; }
  // The key of the record an item was read from; not published, so never
  // stored.
  const String& GetKey() const { return FKey; }
  void SetKey(const String& Value) { FKey = Value; }

 private:
  String FStartTime;
  String FEndTime;
  Integer FStartMinutes = -1;
  Integer FEndMinutes = -1;
  String FSubject;
  String FNotes;
  Integer FResource = 0;
  TIWColor FColor;
  TIWColor FSelectColor;
  String FKey;
};

class PD_PLANNERRT_API TPlannerItems : public TCollection {
 public:
  explicit TPlannerItems(TPersistent* AOwner);
  ~TPlannerItems() override;
  RTL_CLASS_METADATA()

  TPlannerItem* Add() { return static_cast<TPlannerItem*>(TCollection::Add()); }
  TPlannerItem* Items(int Index) const {
    return static_cast<TPlannerItem*>(TCollection::Items(Index));
  }
  // The items by where they are drawn (IWWebPlannerItemIndex.h), made when
  // first asked for; null until then.
  const TPlannerItemIndex& ItemIndex() const;
  TPlannerItemIndex* MadeItemIndex() const { return FItemIndex.get(); }

 protected:
  void ItemMoved(int From, int To) override;
  void ItemsClearing() override;

 private:
  mutable std::unique_ptr<TPlannerItemIndex> FItemIndex;
};

// The base of the persistent sub-objects: each belongs to one planner, which
// names it in the designer.
class PD_PLANNERRT_API TPlannerPersistent : public TPersistent {
 public:
  explicit TPlannerPersistent(TPersistent* AOwner) : FOwner(AOwner) {}
  RTL_CLASS_METADATA()
  TPersistent* GetOwner() const override { return FOwner; }

 private:
  TPersistent* FOwner;
};

// The caption row above the position columns.
class PD_PLANNERRT_API TPlannerHeader : public TPlannerPersistent {
 public:
  explicit TPlannerHeader(TPersistent* AOwner);
  RTL_CLASS_METADATA()
  void Assign(TPersistent* Source) override;
  bool GetVisible() const { return FVisible; }
  Integer GetHeight() const { return FHeight; }
  TIWColor GetColor() const { return FColor; }
  TIWColor GetFontColor() const { return FFontColor; }

 private:
  bool FVisible = true;
  Integer FHeight = 24;
  TIWColor FColor;
  TIWColor FFontColor;
};

// Alternating background bands behind the time slots.
class PD_PLANNERRT_API TBands : public TPlannerPersistent {
 public:
  explicit TBands(TPersistent* AOwner);
  RTL_CLASS_METADATA()
  void Assign(TPersistent* Source) override;
  bool GetShow() const { return FShow; }
  TIWColor GetPrimaryColor() const { return FPrimaryColor; }
  TIWColor GetSecondaryColor() const { return FSecondaryColor; }

 private:
  bool FShow = false;
  TIWColor FPrimaryColor;
  TIWColor FSecondaryColor;
};

// The time range shown, its unit, and the active (working) part of it, in
// display units from the start of the day.
class PD_PLANNERRT_API TPlannerDisplay : public TPlannerPersistent {
 public:
  explicit TPlannerDisplay(TPersistent* AOwner);
  RTL_CLASS_METADATA()
  void Assign(TPersistent* Source) override;

  TBands* GetBands() const { return &FBands; }
  void SetBands(TBands* Value) { FBands.Assign(Value); }
  Integer GetDisplayStart() const { return FDisplayStart; }
  Integer GetDisplayEnd() const { return FDisplayEnd; }
  Integer GetDisplayUnit() const { return FDisplayUnit; }
  Integer GetActiveStart() const { return FActiveStart; }
  Integer GetActiveEnd() const { return FActiveEnd; }
  TIWColor GetActiveColor() const { return FActiveColor; }
  TIWColor GetInactiveColor() const { return FInactiveColor; }

 private:
  mutable TBands FBands;  // handed out for streaming, as the other sub-objects are
  Integer FDisplayStart = 0;
  Integer FDisplayEnd = 47;
  Integer FDisplayUnit = 30;  // minutes
  Integer FActiveStart = 16;
  Integer FActiveEnd = 36;
  TIWColor FActiveColor;
  TIWColor FInactiveColor;
};

// The time scale beside the slots.
class PD_PLANNERRT_API TPlannerSideBar : public TPlannerPersistent {
 public:
  explicit TPlannerSideBar(TPersistent* AOwner);
  RTL_CLASS_METADATA()
  void Assign(TPersistent* Source) override;
  bool GetVisible() const { return FVisible; }
  Integer GetWidth() const { return FWidth; }
  TIWColor GetColor() const { return FColor; }
  TIWColor GetFontColor() const { return FFontColor; }

 private:
  bool FVisible = true;
  Integer FWidth = 48;
  TIWColor FColor;
  TIWColor FFontColor;
};

// The look of the position (resource) columns.
class PD_PLANNERRT_API TPositionProp : public TPlannerPersistent {
 public:
  explicit TPositionProp(TPersistent* AOwner);
  RTL_CLASS_METADATA()
  void Assign(TPersistent* Source) override;
  Integer GetWidth() const { return FWidth; }
  TIWColor GetColor() const { return FColor; }
  TIWColor GetBorderColor() const { return FBorderColor; }

 private:
  Integer FWidth = 120;
  TIWColor FColor;
  TIWColor FBorderColor;
};

// The in-place editor the page shows for an item.
class PD_PLANNERRT_API TPopupEdit : public TPlannerPersistent {
 public:
  explicit TPopupEdit(TPersistent* AOwner);
  RTL_CLASS_METADATA()
  void Assign(TPersistent* Source) override;

 private:
  bool FEnabled = true;
  Integer FWidth = 240;
  TIWColor FColor;
  TIWColor FBorderColor;
};

// A component that fills a planner's items from somewhere else.
class PD_PLANNERRT_API TPlannerItemSource : public TComponent {
 public:
  explicit TPlannerItemSource(TComponent* AOwner) : TComponent(AOwner) {}
  RTL_CLASS_METADATA()

  // Fills Items (emptied first) with what the source holds, for a planner
  // being designed. Never raises: each kind of failure is one line of
  // Messages. The default holds nothing.
  virtual void ReadDesignItems(TPlannerItems& Items, std::vector<String>& Messages) const;
  // Whether a change may change what ReadDesignItems gives, Changed telling
  // whether an object changed: the source itself, and what it reads through.
  virtual bool ReadsFrom(const std::function<bool(const TPersistent*)>& Changed) const {
    return Changed(this);
  }
};

// A visual web control: its place and size on the form come from TIWControl.
class PD_PLANNERRT_API TORXIWCustomWebPlanner : public TIWControl {
 public:
  explicit TORXIWCustomWebPlanner(TComponent* AOwner);
  ~TORXIWCustomWebPlanner() override;
  RTL_CLASS_METADATA()

  // Always holds a picture; setting copies into it.
  TIPicture* GetBackground() const;
  void SetBackground(TIPicture* Value) { GetBackground()->Assign(Value); }
  TIWColor GetColor() const { return FColor; }
  void SetColor(TIWColor Value) { FColor = Value; }

 private:
  // Made when first asked for: most planners of a large form never have one.
  bool BackgroundMade() const { return FBackground != nullptr; }
  // The colour first: it fills the word the control's last field leaves.
  TIWColor FColor;
  mutable std::unique_ptr<TIPicture> FBackground;
};

class PD_PLANNERRT_API TORXIWWebPlanner : public TORXIWCustomWebPlanner {
 public:
  explicit TORXIWWebPlanner(TComponent* AOwner);
  ~TORXIWWebPlanner() override;
  RTL_CLASS_METADATA()

  // Each always there; setting copies into it.
  TPlannerItems* GetItems() const;
  void SetItems(TPlannerItems* Value) { GetItems()->Assign(Value); }
  TPlannerHeader* GetHeader() const;
  void SetHeader(TPlannerHeader* Value) { GetHeader()->Assign(Value); }
  TPlannerDisplay* GetDisplay() const;
  void SetDisplay(TPlannerDisplay* Value) { GetDisplay()->Assign(Value); }
  TPlannerSideBar* GetSideBar() const;
  void SetSideBar(TPlannerSideBar* Value) { GetSideBar()->Assign(Value); }
  TPositionProp* GetPositionProp() const;
  void SetPositionProp(TPositionProp* Value) { GetPositionProp()->Assign(Value); }
  TPopupEdit* GetPopupEdit() const;
  void SetPopupEdit(TPopupEdit* Value) { GetPopupEdit()->Assign(Value); }
  // The number of position (resource) columns; at least one.
  Integer GetPositions() const { return FPositions; }
  void SetPositions(Integer Value);
  TPlannerItemSource* GetItemSource() const { return FItemSource; }
  // Setting or losing the item source reloads the design items.
  void SetItemSource(TPlannerItemSource* Value);

  // The items the item source shows while the form is designed: read when
  // first asked for after ReloadDesignItems (and at first), drawn after the
  // stored items. They are not Items: never stored, never edited, never
  // part of the form's undo history. Reading happens here and nowhere else,
  // so painting reads at most once per reload.
  const TPlannerItems& GetDesignItems() const;
  // The last read's failures, one line per kind ("12 rows skipped: ...").
  const std::vector<String>& GetDesignMessages() const;
  // Drops the design items, to be read again when next asked for.
  void ReloadDesignItems();

  // The design items as the designer's design data: they depend on the
  // item source and what it reads through.
  bool ShowsDesignData() const override { return true; }
  bool ReadsDesignDataFrom(const std::function<bool(const TPersistent*)>& Changed) const override;
  void ReloadDesignData() override { ReloadDesignItems(); }
  std::vector<String> DesignDataMessages() const override { return GetDesignMessages(); }

  // Draws the planner from its properties (IWWebPlannerPaint.h).
  void PaintDesign(TCanvas* Canvas, const TRect& Bounds) const override;
  // Writes the planner's elements by the same rules (IWWebPlannerHTML.h).
  void RenderHTML(TIWHTMLWriter& Writer, const TRect& Bounds) const override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  // The sub-objects, made together when one is first asked for: most
  // planners of a large form keep them all at their defaults and are never
  // drawn or inspected, and the writers leave out what was never made.
  struct TParts;
  TParts& Parts() const;
  bool PartsMade() const { return FParts != nullptr; }
  mutable std::unique_ptr<TParts> FParts;
  TPlannerItemSource* FItemSource = nullptr;
  // The design items and messages are made by the first read from a source.
  struct TDesignData;
  mutable std::unique_ptr<TDesignData> FDesign;
  // The small fields last, packed together.
  Integer FPositions = 1;
  // Kept up to date by the const getters above: reading is a cache fill.
  mutable bool FDesignItemsRead = false;
};
