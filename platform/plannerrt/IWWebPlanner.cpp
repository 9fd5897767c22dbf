/*
 * Implements the planner control, its items and its settings objects: published properties,
 * defaults, copying and creation on demand. An item turns its time texts into minutes when they
 * are set, and holds a guard for the item index while its times or resource change. The planner
 * builds its sub-objects together at the first getter call and hands painting and HTML rendering
 * to PaintWebPlanner and RenderWebPlannerHTML. Design items are read from the linked item source
 * on the first GetDesignItems call and stay cached until ReloadDesignItems.
 */
#include "plannerrt/IWWebPlanner.h"

#include "plannerrt/IWWebPlannerHTML.h"
#include "plannerrt/IWWebPlannerItemIndex.h"
#include "plannerrt/IWWebPlannerPaint.h"

namespace {

// Default colors, in the platform's layout (blue, green, red from the top).
constexpr TIWColor White = 0xFFFFFF;
constexpr TIWColor Black = 0x000000;
constexpr TIWColor Gray = 0x808080;
constexpr TIWColor Silver = 0xC0C0C0;
constexpr TIWColor Panel = 0xF0F0F0;
constexpr TIWColor Inactive = 0xE0E0E0;
// Blue 0xFF, green 0xE0, red 0xC0; read with red first, the same digits would be a pale orange.
constexpr TIWColor Selection = 0xFFE0C0;  // light blue

// The form reader creates planners and item sources by class name; the
// classes leave the registry again when the library is unloaded.
class TClassRegistrar {
 public:
  TClassRegistrar() { RegisterClasses({TORXIWWebPlanner::StaticClass()}); }
  ~TClassRegistrar() { UnRegisterClass(TORXIWWebPlanner::StaticClass()); }
  TClassRegistrar(const TClassRegistrar&) = delete;
  TClassRegistrar& operator=(const TClassRegistrar&) = delete;
};
// The metadata is completed while this object is constructed, so it is destroyed later than
// Registrar and can still be used to unregister the class.
const TClassRegistrar Registrar;

}  // namespace

// TPlannerItem

TClass TPlannerItem::StaticClass() {
  using C = TPlannerItem;
  // The key is not published, although Assign copies it. The White and Selection defaults repeat
  // the constructor's colors, so the two places must change together.
  static const TClassMeta Meta =
      TClassBuilder<C, TCollectionItem>("TPlannerItem")
          .Prop("StartTime", TypeInfo_String(), &C::GetStartTime, &C::SetStartTime)
          .Prop("EndTime", TypeInfo_String(), &C::GetEndTime, &C::SetEndTime)
          .Prop("Subject", TypeInfo_String(), &C::GetSubject, &C::SetSubject)
          .Prop("Notes", TypeInfo_String(), &C::GetNotes, &C::SetNotes)
          .Prop("Resource", TypeInfo_Integer(), &C::GetResource, &C::SetResource, 0)
          .Prop("Color", TypeInfo_TIWColor(), &C::GetColor, &C::SetColor, White)
          .Prop("SelectColor", TypeInfo_TIWColor(), &C::GetSelectColor, &C::SetSelectColor,
                Selection)
          .Build();
  return &Meta;
}

TPlannerItem::TPlannerItem(TCollection* ACollection)
    : TCollectionItem(ACollection), FColor(White), FSelectColor(Selection) {}

// Runs before the item's members are destroyed, so the index can still read its times and
// resource.
TPlannerItem::~TPlannerItem() { TPlannerItemIndex::Leaving(this); }

void TPlannerItem::Assign(TPersistent* Source) {
  auto* Other = dynamic_cast<TPlannerItem*>(Source);
  // A null source lands here as well as one of another class, since dynamic_cast gives null for
  // both; the base class decides what happens. The other Assign methods below work the same way.
  if (!Other) return TCollectionItem::Assign(Source);
  // Constructed while the item still has its old times and resource and destroyed after the new
  // ones are in, so the guard spans the whole change. It must stay above the first of these
  // writes.
  const TPlannerItemIndex::TKeyChange Placed(this);
  FStartTime = Other->FStartTime;
  FEndTime = Other->FEndTime;
  // Copied along with the texts, which keeps text and minutes in step without parsing again.
  FStartMinutes = Other->FStartMinutes;
  FEndMinutes = Other->FEndMinutes;
  FSubject = Other->FSubject;
  FNotes = Other->FNotes;
  FResource = Other->FResource;
  FColor = Other->FColor;
  FSelectColor = Other->FSelectColor;
  FKey = Other->FKey;
}

namespace {

// The parsed value counts only when PlannerTimeOfDay reports success; -1 marks a text that is not
// a time and cannot be mistaken for a minute of the day.
Integer MinutesOf(const String& Time) {
  Integer Minutes = 0;
  return PlannerTimeOfDay(Time, Minutes) ? Minutes : -1;
}

}  // namespace

// The text is kept as given even when it does not read as a time; the minutes are then -1. Both
// fields change under one guard, so text and minutes move together.
void TPlannerItem::SetStartTime(const String& Value) {
  const TPlannerItemIndex::TKeyChange Placed(this);
  FStartTime = Value;
  FStartMinutes = MinutesOf(Value);
}

void TPlannerItem::SetEndTime(const String& Value) {
  const TPlannerItemIndex::TKeyChange Placed(this);
  FEndTime = Value;
  FEndMinutes = MinutesOf(Value);
}

void TPlannerItem::SetResource(Integer Value) {
  // Guarded like the times, because the item index is told of a change of resource too.
  const TPlannerItemIndex::TKeyChange Placed(this);
  FResource = Value;
}

String TPlannerItem::GetDisplayName() const {
  return FSubject.empty() ? TCollectionItem::GetDisplayName() : FSubject;
}

// TPlannerItems

TClass TPlannerItems::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TPlannerItems, TCollection>("TPlannerItems").Build();
  return &Meta;
}

// The collection is told the class of its items here. The owner may be null, as for the shared
// empty list in GetDesignItems.
TPlannerItems::TPlannerItems(TPersistent* AOwner)
    : TCollection(TPlannerItem::StaticClass(), AOwner) {}

// Sub-objects

TClass TPlannerPersistent::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TPlannerPersistent, TPersistent>("TPlannerPersistent").Build();
  return &Meta;
}

TClass TPlannerHeader::StaticClass() {
  using C = TPlannerHeader;
  // The properties name the fields themselves for reading and writing, so no setter of this class
  // runs on a change. The color defaults must match those the constructor sets; this holds for the
  // other settings classes too.
  static const TClassMeta Meta =
      TClassBuilder<C, TPlannerPersistent>("TPlannerHeader")
          .Prop("Visible", TypeInfo_Boolean(), &C::FVisible, &C::FVisible, true)
          .Prop("Height", TypeInfo_Integer(), &C::FHeight, &C::FHeight, 24)
          .Prop("Color", TypeInfo_TIWColor(), &C::FColor, &C::FColor, Panel)
          .Prop("FontColor", TypeInfo_TIWColor(), &C::FFontColor, &C::FFontColor, Black)
          .Build();
  return &Meta;
}

TPlannerHeader::TPlannerHeader(TPersistent* AOwner)
    : TPlannerPersistent(AOwner), FColor(Panel), FFontColor(Black) {}

// Copies the settings and leaves the owner given at construction alone. A new published field
// needs a line here as well as in StaticClass, or copies would lose it.
void TPlannerHeader::Assign(TPersistent* Source) {
  auto* Other = dynamic_cast<TPlannerHeader*>(Source);
  if (!Other) return TPlannerPersistent::Assign(Source);
  FVisible = Other->FVisible;
  FHeight = Other->FHeight;
  FColor = Other->FColor;
  FFontColor = Other->FFontColor;
}

TClass TBands::StaticClass() {
  using C = TBands;
  static const TClassMeta Meta =
      TClassBuilder<C, TPlannerPersistent>("TBands")
          .Prop("Show", TypeInfo_Boolean(), &C::FShow, &C::FShow, false)
          .Prop("PrimaryColor", TypeInfo_TIWColor(), &C::FPrimaryColor, &C::FPrimaryColor, Panel)
          .Prop("SecondaryColor", TypeInfo_TIWColor(), &C::FSecondaryColor, &C::FSecondaryColor,
                White)
          .Build();
  return &Meta;
}

TBands::TBands(TPersistent* AOwner)
    : TPlannerPersistent(AOwner), FPrimaryColor(Panel), FSecondaryColor(White) {}

void TBands::Assign(TPersistent* Source) {
  auto* Other = dynamic_cast<TBands*>(Source);
  if (!Other) return TPlannerPersistent::Assign(Source);
  FShow = Other->FShow;
  FPrimaryColor = Other->FPrimaryColor;
  FSecondaryColor = Other->FSecondaryColor;
}

TClass TPlannerDisplay::StaticClass() {
  using C = TPlannerDisplay;
  // Bands has a getter but no setter: its settings can be edited in place, but the object itself
  // cannot be replaced.
  static const TClassMeta Meta =
      TClassBuilder<C, TPlannerPersistent>("TPlannerDisplay")
          .Prop("Bands", TBands::StaticClass()->TypeInfo(), &C::GetBands)
          .Prop("DisplayStart", TypeInfo_Integer(), &C::FDisplayStart, &C::FDisplayStart, 0)
          .Prop("DisplayEnd", TypeInfo_Integer(), &C::FDisplayEnd, &C::FDisplayEnd, 47)
          .Prop("DisplayUnit", TypeInfo_Integer(), &C::FDisplayUnit, &C::FDisplayUnit, 30)
          .Prop("ActiveStart", TypeInfo_Integer(), &C::FActiveStart, &C::FActiveStart, 16)
          .Prop("ActiveEnd", TypeInfo_Integer(), &C::FActiveEnd, &C::FActiveEnd, 36)
          .Prop("ActiveColor", TypeInfo_TIWColor(), &C::FActiveColor, &C::FActiveColor, White)
          .Prop("InactiveColor", TypeInfo_TIWColor(), &C::FInactiveColor, &C::FInactiveColor,
                Inactive)
          .Build();
  return &Meta;
}

TPlannerDisplay::TPlannerDisplay(TPersistent* AOwner)
    : TPlannerPersistent(AOwner), FBands(this), FActiveColor(White), FInactiveColor(Inactive) {}

void TPlannerDisplay::Assign(TPersistent* Source) {
  auto* Other = dynamic_cast<TPlannerDisplay*>(Source);
  if (!Other) return TPlannerPersistent::Assign(Source);
  // Copies the settings into this display's own FBands; the object keeps its address and its
  // owner.
  FBands.Assign(&Other->FBands);
  FDisplayStart = Other->FDisplayStart;
  FDisplayEnd = Other->FDisplayEnd;
  FDisplayUnit = Other->FDisplayUnit;
  FActiveStart = Other->FActiveStart;
  FActiveEnd = Other->FActiveEnd;
  FActiveColor = Other->FActiveColor;
  FInactiveColor = Other->FInactiveColor;
}

TClass TPlannerSideBar::StaticClass() {
  using C = TPlannerSideBar;
  static const TClassMeta Meta =
      TClassBuilder<C, TPlannerPersistent>("TPlannerSideBar")
          .Prop("Visible", TypeInfo_Boolean(), &C::FVisible, &C::FVisible, true)
          .Prop("Width", TypeInfo_Integer(), &C::FWidth, &C::FWidth, 48)
          .Prop("Color", TypeInfo_TIWColor(), &C::FColor, &C::FColor, Silver)
          .Prop("FontColor", TypeInfo_TIWColor(), &C::FFontColor, &C::FFontColor, Black)
          .Build();
  return &Meta;
}

TPlannerSideBar::TPlannerSideBar(TPersistent* AOwner)
    : TPlannerPersistent(AOwner), FColor(Silver), FFontColor(Black) {}

void TPlannerSideBar::Assign(TPersistent* Source) {
  auto* Other = dynamic_cast<TPlannerSideBar*>(Source);
  if (!Other) return TPlannerPersistent::Assign(Source);
  FVisible = Other->FVisible;
  FWidth = Other->FWidth;
  FColor = Other->FColor;
  FFontColor = Other->FFontColor;
}

TClass TPositionProp::StaticClass() {
  using C = TPositionProp;
  static const TClassMeta Meta =
      TClassBuilder<C, TPlannerPersistent>("TPositionProp")
          .Prop("Width", TypeInfo_Integer(), &C::FWidth, &C::FWidth, 120)
          .Prop("Color", TypeInfo_TIWColor(), &C::FColor, &C::FColor, White)
          .Prop("BorderColor", TypeInfo_TIWColor(), &C::FBorderColor, &C::FBorderColor, Gray)
          .Build();
  return &Meta;
}

TPositionProp::TPositionProp(TPersistent* AOwner)
    : TPlannerPersistent(AOwner), FColor(White), FBorderColor(Gray) {}

void TPositionProp::Assign(TPersistent* Source) {
  auto* Other = dynamic_cast<TPositionProp*>(Source);
  if (!Other) return TPlannerPersistent::Assign(Source);
  FWidth = Other->FWidth;
  FColor = Other->FColor;
  FBorderColor = Other->FBorderColor;
}

TClass TPopupEdit::StaticClass() {
  using C = TPopupEdit;
  static const TClassMeta Meta =
      TClassBuilder<C, TPlannerPersistent>("TPopupEdit")
          .Prop("Enabled", TypeInfo_Boolean(), &C::FEnabled, &C::FEnabled, true)
          .Prop("Width", TypeInfo_Integer(), &C::FWidth, &C::FWidth, 240)
          .Prop("Color", TypeInfo_TIWColor(), &C::FColor, &C::FColor, White)
          .Prop("BorderColor", TypeInfo_TIWColor(), &C::FBorderColor, &C::FBorderColor, Gray)
          .Build();
  return &Meta;
}

TPopupEdit::TPopupEdit(TPersistent* AOwner)
    : TPlannerPersistent(AOwner), FColor(White), FBorderColor(Gray) {}

void TPopupEdit::Assign(TPersistent* Source) {
  auto* Other = dynamic_cast<TPopupEdit*>(Source);
  if (!Other) return TPlannerPersistent::Assign(Source);
  FEnabled = Other->FEnabled;
  FWidth = Other->FWidth;
  FColor = Other->FColor;
  FBorderColor = Other->FBorderColor;
}

// TPlannerItemSource

TClass TPlannerItemSource::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TPlannerItemSource, TComponent>("TPlannerItemSource").Build();
  return &Meta;
}

// The base source has no data. It still empties the list, so that items from an earlier read do
// not remain, and adds no message.
void TPlannerItemSource::ReadDesignItems(TPlannerItems& Items, std::vector<String>&) const {
  Items.Clear();
}

// TORXIWCustomWebPlanner

TClass TORXIWCustomWebPlanner::StaticClass() {
  using C = TORXIWCustomWebPlanner;
  // GetBackground creates the picture when called, so BackgroundMade is given beside it instead of
  // the getter serving as a test.
  static const TClassMeta Meta =
      TClassBuilder<C, TIWControl>("TORXIWCustomWebPlanner")
          .MadeOnDemand("Background", TIPicture::StaticClass()->TypeInfo(), &C::GetBackground,
                        &C::BackgroundMade)
          .Prop("Color", TypeInfo_TIWColor(), &C::GetColor, &C::SetColor, White)
          .Build();
  return &Meta;
}

TORXIWCustomWebPlanner::TORXIWCustomWebPlanner(TComponent* AOwner)
    : TIWControl(AOwner), FColor(White) {
  SetInitialSize(480, 360);
}

TORXIWCustomWebPlanner::~TORXIWCustomWebPlanner() = default;

TIPicture* TORXIWCustomWebPlanner::GetBackground() const {
  // Made at the first request, even through a const planner. The planner keeps ownership, and
  // callers get a plain pointer they must not delete.
  if (!FBackground) FBackground = std::make_unique<TIPicture>();
  return FBackground.get();
}

// TORXIWWebPlanner

TClass TORXIWWebPlanner::StaticClass() {
  using C = TORXIWWebPlanner;
  // The six sub-objects share PartsMade because Parts makes them together: calling any one of
  // their getters brings the other five into being too.
  static const TClassMeta Meta =
      TClassBuilder<C, TORXIWCustomWebPlanner>("TORXIWWebPlanner")
          .MadeOnDemand("Items", TPlannerItems::StaticClass()->TypeInfo(), &C::GetItems,
                        &C::PartsMade)
          .MadeOnDemand("Header", TPlannerHeader::StaticClass()->TypeInfo(), &C::GetHeader,
                        &C::PartsMade)
          .MadeOnDemand("Display", TPlannerDisplay::StaticClass()->TypeInfo(), &C::GetDisplay,
                        &C::PartsMade)
          .MadeOnDemand("SideBar", TPlannerSideBar::StaticClass()->TypeInfo(), &C::GetSideBar,
                        &C::PartsMade)
          .MadeOnDemand("PositionProp", TPositionProp::StaticClass()->TypeInfo(),
                        &C::GetPositionProp, &C::PartsMade)
          .MadeOnDemand("PopupEdit", TPopupEdit::StaticClass()->TypeInfo(), &C::GetPopupEdit,
                        &C::PartsMade)
          .Prop("Positions", TypeInfo_Integer(), &C::GetPositions, &C::SetPositions, 1)
          .Prop("ItemSource", TPlannerItemSource::StaticClass()->TypeInfo(), &C::GetItemSource,
                &C::SetItemSource)
          .Build();
  return &Meta;
}

// Holds the sub-objects in a single allocation, so they are made and destroyed together. Each gets
// the planner as its owner, not this struct. A further sub-object needs a member here, a getter
// and a property.
struct TORXIWWebPlanner::TParts {
  explicit TParts(TORXIWWebPlanner* Planner)
      : Items(Planner),
        Header(Planner),
        Display(Planner),
        SideBar(Planner),
        PositionProp(Planner),
        PopupEdit(Planner) {}
  TPlannerItems Items;
  TPlannerHeader Header;
  TPlannerDisplay Display;
  TPlannerSideBar SideBar;
  TPositionProp PositionProp;
  TPopupEdit PopupEdit;
};

TORXIWWebPlanner::TORXIWWebPlanner(TComponent* AOwner) : TORXIWCustomWebPlanner(AOwner) {}

TORXIWWebPlanner::~TORXIWWebPlanner() = default;

// The sub-object getters all come through here; the first call builds the block and later calls
// return the same one. The const_cast is needed because the parts take a non-const owner while the
// getters are const.
TORXIWWebPlanner::TParts& TORXIWWebPlanner::Parts() const {
  // The planner stands for its parts' owner, as it does once made.
  if (!FParts) FParts = std::make_unique<TParts>(const_cast<TORXIWWebPlanner*>(this));
  return *FParts;
}

TPlannerItems* TORXIWWebPlanner::GetItems() const { return &Parts().Items; }
TPlannerHeader* TORXIWWebPlanner::GetHeader() const { return &Parts().Header; }
TPlannerDisplay* TORXIWWebPlanner::GetDisplay() const { return &Parts().Display; }
TPlannerSideBar* TORXIWWebPlanner::GetSideBar() const { return &Parts().SideBar; }
TPositionProp* TORXIWWebPlanner::GetPositionProp() const { return &Parts().PositionProp; }
TPopupEdit* TORXIWWebPlanner::GetPopupEdit() const { return &Parts().PopupEdit; }

void TORXIWWebPlanner::PaintDesign(TCanvas* Canvas, const TRect& Bounds) const {
  PaintWebPlanner(*this, Canvas, Bounds);
}

void TORXIWWebPlanner::RenderHTML(TIWHTMLWriter& Writer, const TRect& Bounds) const {
  RenderWebPlannerHTML(*this, Writer, Bounds);
}

void TORXIWWebPlanner::SetPositions(Integer Value) {
  // Tested before the write, so a refused value such as 0 leaves the old count in place.
  if (Value < 1) throw EInvalidOperation("Positions must be at least 1, not " + IntToStr(Value));
  FPositions = Value;
}

void TORXIWWebPlanner::SetItemSource(TPlannerItemSource* Value) {
  // Setting the same source again must not ask for a second notification or throw away items
  // already read.
  if (Value == FItemSource) return;
  if (FItemSource) FItemSource->RemoveFreeNotification(this);
  FItemSource = Value;
  if (FItemSource) FItemSource->FreeNotification(this);
  // Items from the old source must not outlast the link. The new source is not read until the next
  // GetDesignItems call.
  ReloadDesignItems();
}

// Items read at design time live here and not in the published Items, which a read therefore
// leaves untouched.
struct TORXIWWebPlanner::TDesignData {
  explicit TDesignData(TORXIWWebPlanner* Planner) : Items(Planner) {}
  TPlannerItems Items;
  std::vector<String> Messages;
};

// The first call after a reload does the reading, and later calls return the cached list.
// ReloadDesignItems empties that same list, so pointers to single items must not be kept across a
// reload.
const TPlannerItems& TORXIWWebPlanner::GetDesignItems() const {
  if (!FDesignItemsRead) {
    // Made whenever there is a source, which is what lets the read below use FDesign without a
    // test. It comes before the flag, so if memory runs out here the next call tries again.
    if (FItemSource && !FDesign)
      FDesign = std::make_unique<TDesignData>(const_cast<TORXIWWebPlanner*>(this));
    // Set before the read: if the read throws or asks for the items again, a later call returns
    // what is there and does not start another read. A new try needs ReloadDesignItems.
    FDesignItemsRead = true;
    // ReadDesignItems clears the items itself but only adds to the messages, so old ones are
    // removed here.
    if (FDesign) FDesign->Messages.clear();
    if (FItemSource) FItemSource->ReadDesignItems(FDesign->Items, FDesign->Messages);
  }
  // FDesign can exist without a source once one has been taken away; its list was emptied at that
  // point.
  if (FDesign) return FDesign->Items;
  // Without a source there is nothing to read, and nothing is made for it.
  static const TPlannerItems None(nullptr);
  return None;
}

const std::vector<String>& TORXIWWebPlanner::GetDesignMessages() const {
  // Called for its effect: the messages come from the same read as the items, so that read must
  // have taken place first.
  GetDesignItems();
  static const std::vector<String> None;
  return FDesign ? FDesign->Messages : None;
}

bool TORXIWWebPlanner::ReadsDesignDataFrom(
    const std::function<bool(const TPersistent*)>& Changed) const {
  // Without a source no change can concern the design items. With one, the source applies Changed
  // to what it reads from, for TORXIWDBItemSource the data source and its data set.
  return FItemSource && FItemSource->ReadsFrom(Changed);
}

// Empties and marks but does not read, so several reloads in a row lead to one read at the next
// GetDesignItems call. FDesign itself is kept, and a list reference returned earlier stays valid
// but empty.
void TORXIWWebPlanner::ReloadDesignItems() {
  if (FDesign) {
    FDesign->Items.Clear();
    FDesign->Messages.clear();
  }
  FDesignItemsRead = false;
}

void TORXIWWebPlanner::Notification(TComponent* AComponent, TOperation Operation) {
  TORXIWCustomWebPlanner::Notification(AComponent, Operation);
  // The source is going away, so its notification is not withdrawn as in SetItemSource. The
  // pointer and the cached items go together, and GetDesignItems then gives an empty list.
  if (Operation == opRemove && AComponent == FItemSource) {
    FItemSource = nullptr;
    ReloadDesignItems();
  }
}
