/*
 * Works out where a form's title bar, page, controls and tray icons stand on the design surface,
 * and finds which of them lie at a point or in a rectangle. The constructor places the controls
 * depth first, gives the root's remaining children tray cells, fixes the surface size and then
 * fills a grid of buckets. FControls, the keys and counts in FPlaces, and the buckets describe the
 * same controls and have to change together. Replace and Take patch them after an edit, and return
 * false when the caller must build a new layout.
 */
#include "ide/surface/SurfaceGeometry.h"

#include <algorithm>
#include <functional>

#include "ide/document/ComponentBounds.h"
#include "ide/document/FormStructure.h"
#include "iwcolor/IWForm.h"
#include "rtl/Placeholder.h"
#include "rtl/Streaming.h"
#include "vcl/ComCtrls.h"

namespace {

constexpr Integer BucketSize = 128;
constexpr Integer MaxSurfaceExtent = 16384;
// The room left between the drawing order's keys of neighbouring controls.
constexpr Int64 OrderGap = Int64{1} << 20;

}  // namespace

// The steps build on each other: the page before the controls, the controls before the icons, and
// all of these before the size, since SizeFor reads the tray's right edge and the controls' reach,
// and the buckets are cut from FSize.
TSurfaceLayout::TSurfaceLayout(TComponent* Root,
                               const std::unordered_set<const TComponent*>& ShownPages)
    : FRoot(Root), FShownPages(ShownPages) {
  // Hidden looks pages up in this map while controls are being placed, so it is filled before
  // AddControls runs.
  for (const TComponent* C : FShownPages)
    if (const auto* Sheet = dynamic_cast<const TTabSheet*>(C); Sheet && Sheet->PageControl())
      FFrontPages[Sheet->PageControl()] = Sheet;
  Integer TrayTop = SurfaceMargin;
  Integer Width = 400;
  Integer PageWidth = 0, PageHeight = 0;
  if (auto* Form = dynamic_cast<TIWWebForm*>(Root)) {
    FHasPage = true;
    GetPageSize(Form, PageWidth, PageHeight);
    FTitleText = Form->GetTitle().empty() ? Form->GetName() : Form->GetTitle();
  } else if (Root && GetPageSize(Root, PageWidth, PageHeight)) {
    FHasPage = true;
    // The size a file states is held to 1 to 8192 on each side; a web form's size is used as it
    // comes.
    PageWidth = std::clamp(PageWidth, 1, 8192);
    PageHeight = std::clamp(PageHeight, 1, 8192);
    FTitleText = KeptString(Root, "Caption");
    if (FTitleText.empty()) FTitleText = Root->GetName();
  }
  if (FHasPage) {
    // A 640 by 480 page gives a title from (8, 8) to (648, 28), a page from (8, 28) to (648, 508),
    // a tray top of 516 and a Width of 656.
    FTitle = Rect(SurfaceMargin, SurfaceMargin, SurfaceMargin + PageWidth,
                  SurfaceMargin + SurfaceTitleHeight);
    FPage = Rect(FTitle.Left, FTitle.Bottom, FTitle.Right, FTitle.Bottom + PageHeight);
    TrayTop = FPage.Bottom + SurfaceMargin;
    Width = std::max(Width, FPage.Right + SurfaceMargin);
  }
  if (Root) {
    FStructure = std::make_unique<TFormStructure>(Root);
    if (FHasPage) AddControls(Root, FPage, 0);
    // The tray holds what the form itself stores and the page does not show.
    const std::vector<TComponent*>& Stored = FStructure->Children(Root);
    // This has to follow AddControls: a child of the root that got no place there, for want of
    // bounds or of a page, counts as an icon.
    const size_t Icons = static_cast<size_t>(std::count_if(
        Stored.begin(), Stored.end(), [this](const TComponent* C) { return !IsControl(C); }));
    FIcons.reserve(Icons);
    FIconIndex.Reserve(Icons);
    for (TComponent* C : Stored)
      if (!FPlaces.Contains(C)) {
        FIconIndex[C] = static_cast<int>(FIcons.size());
        FIcons.push_back(C);
      }
  }
  // A Width of 656 gives 648 / 96 = 6 columns, and 7 icons then take (7 + 5) / 6 = 2 rows. At
  // least one column is kept because the column count is used as a divisor.
  FTrayColumns = std::max(1, (Width - SurfaceMargin) / SurfaceTrayCellWidth);
  const int Rows = (static_cast<int>(FIcons.size()) + FTrayColumns - 1) / FTrayColumns;
  FTray = Rect(SurfaceMargin, TrayTop, SurfaceMargin + FTrayColumns * SurfaceTrayCellWidth,
               TrayTop + Rows * SurfaceTrayCellHeight);
  // The reach is taken from whole rectangles, not from what shows of them, so a control hanging
  // over the page's edge still widens the surface.
  for (const TComponent* C : FControls) {
    const TRect R = ControlRect(C);
    FReachRight = std::max(FReachRight, R.Right);
    FReachBottom = std::max(FReachBottom, R.Bottom);
  }
  FSize = SizeFor(FTray.Bottom);
  FBucketColumns = (FSize.width() + BucketSize - 1) / BucketSize;
  // Partial buckets at the far edges are rounded up to whole ones, so a surface 656 wide has 783 /
  // 128 = 6 columns of them.
  FBuckets.resize(static_cast<size_t>(FBucketColumns) *
                  ((FSize.height() + BucketSize - 1) / BucketSize));
  for (TComponent* C : FControls) IndexControl(C, ShownRect(C), true);
}

// The tray's bottom is passed in so that Take can try a new tray height before storing it. The cap
// applies before the margin is added, so neither side exceeds 16384 + 8.
QSize TSurfaceLayout::SizeFor(Integer TrayBottom) const {
  const Integer Right = std::max({FPage.Right, FTray.Right, FReachRight});
  const Integer Bottom = std::max({FPage.Bottom, TrayBottom, FReachBottom});
  return QSize(std::min(Right, MaxSurfaceExtent) + SurfaceMargin,
               std::min(Bottom, MaxSurfaceExtent) + SurfaceMargin);
}

TSurfaceLayout::~TSurfaceLayout() = default;

// Expects FControls to be empty, since both the keys and the counts are worked out from indexes
// that start at zero.
void TSurfaceLayout::AddControls(TComponent* Parent, const TRect& Clip, int Depth) {
  std::vector<TNewPlace> Places;
  PlaceChildren(Parent, Point(FPage.Left, FPage.Top), Clip, Depth, Places);
  FControls.reserve(Places.size());
  FPlaces.Reserve(Places.size());
  for (const TNewPlace& P : Places) {
    FPlaces[P.Control] =
        TPlace{P.Rect, static_cast<Int64>(FControls.size()) * OrderGap, 0, P.Depth};
    FControls.push_back(P.Control);
  }
  // Each control's own comes before what it holds: what it holds ends
  // where the next control not inside it starts.
  std::vector<int> Open;
  // Open is the chain of controls still being filled. For A, A1, A2, B, reaching B at index 3
  // closes A2 with 3 - 2 - 1 = 0 and A with 3 - 0 - 1 = 2. The extra turn past the end closes
  // whatever is still open.
  for (size_t I = 0; I <= FControls.size(); ++I) {
    const TComponent* Parent = I < FControls.size() ? FStructure->Parent(FControls[I]) : nullptr;
    while (!Open.empty() && (I == FControls.size() || FControls[Open.back()] != Parent)) {
      Place(FControls[Open.back()]).Count = static_cast<int>(I) - Open.back() - 1;
      Open.pop_back();
    }
    if (I < FControls.size()) Open.push_back(static_cast<int>(I));
  }
}

// Calls PlaceControl, which calls back here for what the control holds. A control is thus followed
// directly by its whole subtree, the order that Count, Replace and Drop depend on.
void TSurfaceLayout::PlaceChildren(TComponent* Parent, TPoint At, const TRect& Clip, int Depth,
                                   std::vector<TNewPlace>& Out) const {
  for (TComponent* C : FStructure->Children(Parent)) PlaceControl(Parent, C, At, Clip, Depth, Out);
}

bool TSurfaceLayout::PlaceControl(TComponent* Parent, TComponent* C, TPoint At, const TRect& Clip,
                                  int Depth, std::vector<TNewPlace>& Out) const {
  // A false return leaves out the whole subtree, so nothing inside a hidden page or a component
  // without bounds gets a place. The depth limit also ends the recursion.
  if (Depth > MaxFormNesting) return false;
  TRect B;
  if (Hidden(C) || !GetComponentBounds(C, B)) return false;
  // A page stands in its page control's display area, wherever its own
  // widget was laid out.
  if (const auto* Pages = dynamic_cast<const TPageControl*>(Parent); Pages && C->Is<TTabSheet>())
    B = Pages->DisplayRect();
  const TRect R = Rect(At.X + B.Left, At.Y + B.Top, At.X + B.Right, At.Y + B.Bottom);
  Out.push_back({C, R, Clip, Depth});
  // Children are measured from this control's corner but clipped by its ancestors too, so the clip
  // can only shrink on the way down.
  PlaceChildren(C, Point(R.Left, R.Top), IntersectionOf(Clip, R), Depth + 1, Out);
  return true;
}

// Removal searches only the buckets that Shown covers, so it needs the same rectangle the control
// was added with. A control that shows nothing is never listed.
void TSurfaceLayout::IndexControl(TComponent* C, const TRect& Shown, bool Add) {
  if (Shown.Width() <= 0 || Shown.Height() <= 0) return;
  const int Rows = static_cast<int>(FBuckets.size()) / std::max(1, FBucketColumns);
  const int C0 = std::clamp(Shown.Left / BucketSize, 0, FBucketColumns - 1);
  // Right is exclusive: a control from 100 to 256 covers columns 0 and 1, and without the - 1 it
  // would also be listed in column 2. Clamping puts what lies beyond the surface into the edge
  // buckets, where ControlsIn looks as well.
  const int C1 = std::clamp((Shown.Right - 1) / BucketSize, 0, FBucketColumns - 1);
  const int R0 = std::clamp(Shown.Top / BucketSize, 0, Rows - 1);
  const int R1 = std::clamp((Shown.Bottom - 1) / BucketSize, 0, Rows - 1);
  for (int Row = R0; Row <= R1; ++Row)
    for (int Col = C0; Col <= C1; ++Col) {
      std::vector<TComponent*>& Bucket = FBuckets[static_cast<size_t>(Row * FBucketColumns + Col)];
      if (Add)
        Bucket.push_back(C);
      else
        std::erase(Bucket, C);
    }
}

// Buckets only narrow the search. Each candidate's shown rectangle is tested against Area, which
// also weeds out edge buckets reached by clamping.
std::vector<TComponent*> TSurfaceLayout::ControlsIn(const TRect& Area) const {
  std::vector<TComponent*> Found;
  if (FBuckets.empty() || Area.Width() <= 0 || Area.Height() <= 0) return Found;
  const int Rows = static_cast<int>(FBuckets.size()) / FBucketColumns;
  const int C0 = std::clamp(Area.Left / BucketSize, 0, FBucketColumns - 1);
  const int C1 = std::clamp((Area.Right - 1) / BucketSize, 0, FBucketColumns - 1);
  const int R0 = std::clamp(Area.Top / BucketSize, 0, Rows - 1);
  const int R1 = std::clamp((Area.Bottom - 1) / BucketSize, 0, Rows - 1);
  for (int Row = R0; Row <= R1; ++Row)
    for (int Col = C0; Col <= C1; ++Col)
      for (TComponent* C : FBuckets[static_cast<size_t>(Row * FBucketColumns + Col)])
        if (Intersects(ShownRect(C), Area)) Found.push_back(C);
  // A control that spans several buckets is found once in each. Sorting by address brings the
  // copies together for unique, and the second sort restores the drawing order, with the topmost
  // last.
  std::sort(Found.begin(), Found.end());
  Found.erase(std::unique(Found.begin(), Found.end()), Found.end());
  std::sort(Found.begin(), Found.end(), [this](const TComponent* A, const TComponent* B) {
    return Place(A).Order < Place(B).Order;
  });
  return Found;
}

std::vector<TComponent*> TSurfaceLayout::IconsIn(const TRect& Area) const {
  std::vector<TComponent*> Found;
  // Cutting Area to the tray keeps the row and column numbers below from going negative or past
  // the last column.
  const TRect In = IntersectionOf(Area, FTray);
  if (In.Width() <= 0 || In.Height() <= 0) return Found;
  const int C0 = (In.Left - FTray.Left) / SurfaceTrayCellWidth;
  const int C1 = (In.Right - 1 - FTray.Left) / SurfaceTrayCellWidth;
  const int R0 = (In.Top - FTray.Top) / SurfaceTrayCellHeight;
  const int R1 = (In.Bottom - 1 - FTray.Top) / SurfaceTrayCellHeight;
  for (int Row = R0; Row <= R1; ++Row)
    for (int Col = C0; Col <= C1; ++Col) {
      const size_t I = static_cast<size_t>(Row * FTrayColumns + Col);
      // The last row may be only partly filled, so a cell can have no icon.
      if (I < FIcons.size()) Found.push_back(FIcons[I]);
    }
  return Found;
}

// A page control shows one page: its active page, unless the surface was
// asked to show another.
bool TSurfaceLayout::Hidden(const TComponent* C) const {
  const auto* Sheet = dynamic_cast<const TTabSheet*>(C);
  if (!Sheet || !Sheet->PageControl()) return false;
  // A page put in front through ShownPages wins over the active page. If there is neither, each
  // page of that control is hidden.
  const auto Front = FFrontPages.find(Sheet->PageControl());
  return (Front == FFrontPages.end() ? Sheet->PageControl()->ActivePage() : Front->second) != C;
}

// Walks from each component up to the root through the structure, which also knows components
// without a place. It compares with the active page and not with FFrontPages, so a page already
// brought forward by ShownPages is still reported.
std::unordered_set<const TComponent*> TSurfaceLayout::PagesBehind(
    const std::vector<TComponent*>& Components) const {
  std::unordered_set<const TComponent*> Pages;
  if (!FStructure) return Pages;
  for (const TComponent* C : Components)
    for (const TComponent* At = C; At && At != FRoot; At = FStructure->Parent(At))
      if (const auto* Sheet = dynamic_cast<const TTabSheet*>(At);
          Sheet && Sheet->PageControl() && Sheet->PageControl()->ActivePage() != Sheet)
        Pages.insert(Sheet);
  return Pages;
}

bool TSurfaceLayout::Fits(const TRect& R) const {
  // Within the page and the tray, or short of the surface's far edges that
  // controls beyond them set.
  const Integer Right = std::max(FPage.Right, FTray.Right);
  const Integer Bottom = std::max(FPage.Bottom, FTray.Bottom);
  // The test against the size is strict because a control ending exactly there may be the one that
  // set it. With the page and tray ending by 408 and a control reaching 600, the width is 608: a
  // right edge of 599 fits, 600 does not.
  return (R.Right <= Right || R.Right < FSize.width() - SurfaceMargin) &&
         (R.Bottom <= Bottom || R.Bottom < FSize.height() - SurfaceMargin);
}

// Works in two passes: the first computes and checks the new places without touching the layout or
// Damage, the second stores them. A false return from the first pass therefore leaves both as they
// were.
bool TSurfaceLayout::Replace(const std::vector<TComponent*>& Changed, std::vector<TRect>& Damage) {
  std::vector<int> Moved;
  std::vector<TRect> Cells;
  for (TComponent* C : Changed) {
    if (FPlaces.Contains(C)) {
      Moved.push_back(static_cast<int>(Position(C)));
      continue;
    }
    if (!FIconIndex.Contains(C)) continue;
    // An icon that now has a place on the page belongs there instead.
    if (TRect B; FHasPage && !Hidden(C) && GetComponentBounds(C, B)) return false;
    Cells.push_back(IconCell(C));
  }
  // A control moved with the one holding it is placed with it, once.
  std::sort(Moved.begin(), Moved.end());
  std::vector<std::pair<int, std::vector<TNewPlace>>> Moves;
  int Covered = 0;
  for (int Index : Moved) {
    // A subtree takes up Count + 1 neighbouring indexes. With index 3 and Count 2, Covered becomes
    // 6, so 4 and 5 are skipped, as is a second mention of 3.
    if (Index < Covered) continue;
    TComponent* C = FControls[static_cast<size_t>(Index)];
    const TPlace& Place = this->Place(C);
    TComponent* Parent = FStructure->Parent(C);
    const TRect ParentRect = Parent == FRoot ? FPage : this->Place(Parent).Rect;
    std::vector<TNewPlace> Places;
    if (!PlaceControl(Parent, C, Point(ParentRect.Left, ParentRect.Top), ClipOf(C), Place.Depth,
                      Places) ||
        static_cast<int>(Places.size()) != Place.Count + 1)
      return false;
    // The same controls must come out in the same order, since keys, counts and depths are kept.
    // Both the old and the new rectangle must fit: leaving the far edge could shrink the surface
    // just as passing it would grow it.
    for (size_t I = 0; I < Places.size(); ++I)
      if (Places[I].Control != FControls[static_cast<size_t>(Index) + I] ||
          !Fits(ControlRect(Places[I].Control)) || !Fits(Places[I].Rect))
        return false;
    Covered = Index + Place.Count + 1;
    Moves.emplace_back(Index, std::move(Places));
  }
  for (const auto& [First, Places] : Moves) {
    Damage.push_back(ShownRect(FControls[static_cast<size_t>(First)]));
    // Where each showed follows from the places above it: all are taken
    // out of the index before any moves.
    for (const TNewPlace& P : Places) IndexControl(P.Control, ShownRect(P.Control), false);
    for (const TNewPlace& P : Places) {
      Place(P.Control).Rect = P.Rect;
      // P.Clip was built from the new places of the controls above, so this matches what ShownRect
      // returns once the whole subtree is stored.
      IndexControl(P.Control, IntersectionOf(P.Rect, P.Clip), true);
    }
    Damage.push_back(ShownRect(FControls[static_cast<size_t>(First)]));
  }
  Damage.insert(Damage.end(), Cells.begin(), Cells.end());
  return true;
}

// A binary search over the keys, which must be strictly ascending along FControls. C must have a
// place, and so must the controls in FControls that the search looks at.
size_t TSurfaceLayout::Position(const TComponent* C) const {
  const Int64 Order = Place(C).Order;
  return static_cast<size_t>(
      std::lower_bound(FControls.begin(), FControls.end(), Order,
                       [this](const TComponent* X, Int64 O) { return Place(X).Order < O; }) -
      FControls.begin());
}

bool TSurfaceLayout::Take(const std::vector<TComponent*>& Came,
                          const std::vector<const TComponent*>& Went, std::vector<TRect>& Damage) {
  // Each one taken in or out looks at what its holder stores; many at once
  // (a paste, its undo) are laid out again from the form, which costs the
  // form once instead of once per component.
  constexpr size_t MostTakenOneByOne = 64;
  if (!FStructure || Came.size() + Went.size() > MostTakenOneByOne) return false;
  // Drop uses this set to tell whether a holder's whole subtree went with it.
  const std::unordered_set<const TComponent*> Gone(Went.begin(), Went.end());
  for (const TComponent* C : Went)
    if (!Drop(C, Gone, Damage)) return false;
  // A holder that came too goes in first, so that what it holds goes into it.
  const std::unordered_set<const TComponent*> New(Came.begin(), Came.end());
  const std::function<bool(TComponent*, int)> TakeIn = [&](TComponent* C, int Depth) {
    TComponent* Holder = TPlaceholder::HolderOf(C);
    if (!Holder && C->HasParent()) Holder = C->GetParentComponent();
    // Only a holder that is also in Came and not yet in the structure is taken in ahead. Its own
    // turn in the loop below then comes to Add a second time.
    if (Holder && Depth <= MaxFormNesting && New.count(Holder) && !FStructure->Contains(Holder) &&
        !TakeIn(Holder, Depth + 1))
      return false;
    return Add(C, Damage);
  };
  for (TComponent* C : Came)
    if (!TakeIn(C, 0)) return false;
  const Integer Rows = (static_cast<Integer>(FIcons.size()) + FTrayColumns - 1) / FTrayColumns;
  const Integer TrayBottom = FTray.Top + Rows * SurfaceTrayCellHeight;
  // The tray may gain or lose a row only if the total size stays the same, for example when the
  // controls reach lower than the tray does.
  if (SizeFor(TrayBottom) != FSize) return false;
  FTray.Bottom = TrayBottom;
  return true;
}

// What went is dropped with what it held, which went with it; a control
// whose rectangle set how far the controls reach leaves that to be found
// anew.
bool TSurfaceLayout::Drop(const TComponent* C, const std::unordered_set<const TComponent*>& Went,
                          std::vector<TRect>& Damage) {
  if (FIconIndex.Contains(C)) DropIcon(C, Damage);
  const TPlace* Place = FPlaces.Find(C);
  if (!Place) {
    FStructure->Remove(C);
    return true;
  }
  // Copied because the entry is erased below while its Count is still needed.
  const TPlace Was = *Place;
  const TRect WasShown = ShownRect(C);
  const size_t First = Position(C);
  const size_t End = First + static_cast<size_t>(Was.Count) + 1;
  // Checked before the page's data is touched: a control that stays inside one that went, or one
  // at the edge of the reach, calls for a new layout.
  for (size_t I = First; I < End; ++I) {
    const TRect R = ControlRect(FControls[I]);
    if (!Went.count(FControls[I]) || R.Right >= FReachRight || R.Bottom >= FReachBottom)
      return false;
  }
  Damage.push_back(WasShown);
  // Each one's place, where it shows, follows from those above it: all
  // leave the index before any place goes.
  for (size_t I = First; I < End; ++I) IndexControl(FControls[I], ShownRect(FControls[I]), false);
  // From here until FControls is cut, Position must not be called, because its search would look
  // up places that are gone.
  for (size_t I = First; I < End; ++I) FPlaces.Erase(FControls[I]);
  // The structure still has to know C's parents here, so C is removed from it only at the end.
  for (TComponent* Up = FStructure->Parent(C); Up && Up != FRoot; Up = FStructure->Parent(Up))
    if (TPlace* P = FPlaces.Find(Up)) P->Count -= Was.Count + 1;
  FControls.erase(FControls.begin() + static_cast<ptrdiff_t>(First),
                  FControls.begin() + static_cast<ptrdiff_t>(End));
  FStructure->Remove(C);
  return true;
}

// What came goes into the structure, then onto the page after what its
// holder holds before it, or into the tray.
bool TSurfaceLayout::Add(TComponent* C, std::vector<TRect>& Damage) {
  // When Insert declines, there is nothing to place and Take carries on.
  if (!FStructure->Insert(C)) return true;
  TComponent* Holder = FStructure->Parent(C);
  const std::vector<TComponent*>& Kids = FStructure->Children(Holder);
  const auto Mine = std::find(Kids.begin(), Kids.end(), C);
  std::vector<TNewPlace> Places;
  if (FHasPage && (Holder == FRoot || FPlaces.Contains(Holder))) {
    const TPlace* Up = Holder == FRoot ? nullptr : &Place(Holder);
    const TRect At = Up ? Up->Rect : FPage;
    const TRect Clip = Up ? ShownRect(Holder) : FPage;
    PlaceControl(Holder, C, Point(At.Left, At.Top), Clip, Up ? Up->Depth + 1 : 0, Places);
  }
  // Without a place, only a direct child of the root becomes an icon. Something stored in a holder
  // that is not shown stays in the structure alone.
  if (Places.empty()) {
    if (Holder == FRoot) AddIcon(C, Damage);
    return true;
  }
  for (const TNewPlace& P : Places)
    if (!Fits(P.Rect)) return false;
  // After the subtree of the sibling before it that has a place, else just
  // after its holder.
  size_t At = Holder == FRoot ? 0 : Position(Holder) + 1;
  for (auto It = Mine; It != Kids.begin();)
    if (const TPlace* P = FPlaces.Find(*--It)) {
      At = Position(*It) + static_cast<size_t>(P->Count) + 1;
      break;
    }
  // In front of the first control, the lower bound is -OrderGap, so keys may be negative: before a
  // first key of 0, a single new control gets -524288.
  const Int64 Low = At > 0 ? Place(FControls[At - 1]).Order : -OrderGap;
  const Int64 High = At < FControls.size() ? Place(FControls[At]).Order
                                           : Low + OrderGap * static_cast<Int64>(Places.size() + 1);
  // The new keys are spread evenly between the neighbours. Single insertions at one spot halve the
  // room each time, so after twenty of them a gap of 1048576 is down to 1 and the next Step is 0.
  const Int64 Step = (High - Low) / static_cast<Int64>(Places.size() + 1);
  for (size_t I = 0; I < Places.size(); ++I) {
    const TNewPlace& P = Places[I];
    FPlaces[P.Control] = TPlace{P.Rect, Low + Step * static_cast<Int64>(I + 1), 0, P.Depth};
    // Fits has already accepted these rectangles, so a longer reach does not change the surface's
    // size.
    FReachRight = std::max(FReachRight, P.Rect.Right);
    FReachBottom = std::max(FReachBottom, P.Rect.Bottom);
  }
  // Opens the gap in one move, so the controls behind it shift once however many come in.
  FControls.insert(FControls.begin() + static_cast<ptrdiff_t>(At), Places.size(), nullptr);
  for (size_t I = 0; I < Places.size(); ++I) FControls[At + I] = Places[I].Control;
  // Nested ones hold fewer than the count above says; each holds what
  // follows it at a greater depth.
  for (size_t I = 0; I < Places.size(); ++I) {
    size_t J = I + 1;
    while (J < Places.size() && Places[J].Depth > Places[I].Depth) ++J;
    Place(Places[I].Control).Count = static_cast<int>(J - I - 1);
  }
  for (TComponent* Up = Holder; Up && Up != FRoot; Up = FStructure->Parent(Up))
    if (TPlace* P = FPlaces.Find(Up)) P->Count += static_cast<int>(Places.size());
  // With a Step of 0 the new keys equal their neighbour's, and Position would fail. Renumbering
  // has to wait until FControls is filled, as it takes the keys from the indexes there.
  if (Step <= 0) Renumber();
  for (const TNewPlace& P : Places) IndexControl(P.Control, IntersectionOf(P.Rect, P.Clip), true);
  // What the first control holds is clipped to it, so its rectangle covers the rest.
  Damage.push_back(IntersectionOf(Places.front().Rect, Places.front().Clip));
  return true;
}

// No room was left between two keys: every control gets its key afresh.
void TSurfaceLayout::Renumber() {
  for (size_t I = 0; I < FControls.size(); ++I)
    Place(FControls[I]).Order = static_cast<Int64>(I) * OrderGap;
}

void TSurfaceLayout::DamageCellsFrom(size_t Index, std::vector<TRect>& Damage) const {
  if (Index >= FIcons.size()) return;
  const TRect First = IconCell(FIcons[Index]);
  // The rest of the first cell's row, then the rows below it.
  Damage.push_back(Rect(First.Left, First.Top, FTray.Right, First.Bottom));
  // Counted from FIcons and not read from FTray.Bottom, which Take updates only after the icons
  // have changed.
  const Integer Rows = (static_cast<Integer>(FIcons.size()) + FTrayColumns - 1) / FTrayColumns;
  const Integer Bottom = FTray.Top + Rows * SurfaceTrayCellHeight;
  if (Bottom > First.Bottom) Damage.push_back(Rect(FTray.Left, First.Bottom, FTray.Right, Bottom));
}

void TSurfaceLayout::DropIcon(const TComponent* C, std::vector<TRect>& Damage) {
  const size_t Index = static_cast<size_t>(*FIconIndex.Find(C));
  // Marked while the icon is still listed, so the cell left empty at the end is included: with 4
  // columns, going from 5 icons to 4 gives up a row that would otherwise be missed.
  DamageCellsFrom(Index, Damage);
  FIconIndex.Erase(C);
  FIcons.erase(FIcons.begin() + static_cast<ptrdiff_t>(Index));
  for (size_t I = Index; I < FIcons.size(); ++I) FIconIndex[FIcons[I]] = static_cast<int>(I);
}

// An icon stands after the icon of the component the form stores before it.
void TSurfaceLayout::AddIcon(TComponent* C, std::vector<TRect>& Damage) {
  const std::vector<TComponent*>& Kids = FStructure->Children(FRoot);
  size_t Index = 0;
  for (auto It = std::find(Kids.begin(), Kids.end(), C); It != Kids.begin();)
    if (const int* Icon = FIconIndex.Find(*--It)) {
      Index = static_cast<size_t>(*Icon) + 1;
      break;
    }
  FIcons.insert(FIcons.begin() + static_cast<ptrdiff_t>(Index), C);
  for (size_t I = Index; I < FIcons.size(); ++I) FIconIndex[FIcons[I]] = static_cast<int>(I);
  // Marked after the insertion, so that the extra cell now in use at the end is counted.
  DamageCellsFrom(Index, Damage);
}

TRect TSurfaceLayout::ControlRect(const TComponent* Control) const {
  const TPlace* P = FPlaces.Find(Control);
  return P ? P->Rect : TRect{};
}

TRect TSurfaceLayout::ClipRect(const TComponent* Control) const {
  return FPlaces.Contains(Control) ? ClipOf(Control) : TRect{};
}

// Climbs to the root and narrows the page by each holder's rectangle on the way. The result is not
// stored, so moving a holder changes what shows of its contents without updating them.
TRect TSurfaceLayout::ClipOf(const TComponent* C) const {
  const TComponent* Up = FStructure->Parent(C);
  const TPlace* P = Up && Up != FRoot ? FPlaces.Find(Up) : nullptr;
  return P ? IntersectionOf(ClipOf(Up), P->Rect) : FPage;
}

TRect TSurfaceLayout::ShownRect(const TComponent* Control) const {
  const TPlace* P = FPlaces.Find(Control);
  return P ? IntersectionOf(P->Rect, ClipOf(Control)) : TRect{};
}

TPoint TSurfaceLayout::Origin(const TComponent* Control) const {
  TRect B;
  const TRect R = ControlRect(Control);
  if (!GetComponentBounds(Control, B)) return Point(FPage.Left, FPage.Top);
  // A control placed at (58, 78) with Left 10 and Top 20 has its origin at (48, 58). The place
  // comes from the layout and the bounds from the component, so the result holds only while the
  // two agree.
  return Point(R.Left - B.Left, R.Top - B.Top);
}
int TSurfaceLayout::ControlIndex(const TComponent* C) const {
  // Position expects a control that has a place, so that is checked first.
  return FPlaces.Contains(C) ? static_cast<int>(Position(C)) : -1;
}

int TSurfaceLayout::IconIndex(const TComponent* C) const {
  const int* I = FIconIndex.Find(C);
  return I ? *I : -1;
}

TRect TSurfaceLayout::IconCell(const TComponent* Component) const {
  const int I = IconIndex(Component);
  if (I < 0) return TRect{};
  // With 4 columns, icon 5 stands in column 5 % 4 = 1 and row 5 / 4 = 1, which is 96 right of and
  // 56 below the tray's corner.
  const Integer L = FTray.Left + (I % FTrayColumns) * SurfaceTrayCellWidth;
  const Integer T = FTray.Top + (I / FTrayColumns) * SurfaceTrayCellHeight;
  return Rect(L, T, L + SurfaceTrayCellWidth, T + SurfaceTrayCellHeight);
}

TRect TSurfaceLayout::IconRect(const TComponent* Component) const {
  const TRect Cell = IconCell(Component);
  // A component that is not an icon has an empty cell, and that is returned as it is.
  if (Cell.Width() == 0) return Cell;
  const Integer L = Cell.Left + (Cell.Width() - SurfaceIconSize) / 2;
  return Rect(L, Cell.Top + 2, L + SurfaceIconSize, Cell.Top + 2 + SurfaceIconSize);
}

// Controls come before the page they stand on, and the root is the answer only where no control
// shows. A tray cell without an icon gives null.
TComponent* TSurfaceLayout::HitTest(TPoint P) const {
  if (FPage.Contains(P)) {
    const std::vector<TComponent*> Under = ControlsIn(Rect(P.X, P.Y, P.X + 1, P.Y + 1));
    if (!Under.empty()) return Under.back();
  }
  // The tray's cells tile it in component order, row by row.
  if (FTray.Contains(P)) {
    const size_t I = static_cast<size_t>((P.Y - FTray.Top) / SurfaceTrayCellHeight * FTrayColumns +
                                         (P.X - FTray.Left) / SurfaceTrayCellWidth);
    if (I < FIcons.size()) return FIcons[I];
  }
  if (FPage.Contains(P) || FTitle.Contains(P)) return FRoot;
  return nullptr;
}

// Handles are centred on the edges, half in and half out: for a rectangle from 10 to 50 and a size
// of 6, they start at 7, 27 and 47.
TRect HandleRect(const TRect& R, THandle Handle) {
  const Integer H = SurfaceHandleSize;
  const Integer Xs[3] = {R.Left - H / 2, (R.Left + R.Right - H) / 2, R.Right - H / 2};
  const Integer Ys[3] = {R.Top - H / 2, (R.Top + R.Bottom - H) / 2, R.Bottom - H / 2};
  // Both tables are indexed by THandle and follow its order: hRight is 3, which gives column 2 and
  // row 1, the middle of the right edge.
  static const int Col[8] = {0, 1, 2, 2, 2, 1, 0, 0};
  static const int Row[8] = {0, 0, 0, 1, 2, 2, 2, 1};
  const Integer X = Xs[Col[Handle]], Y = Ys[Row[Handle]];
  return Rect(X, Y, X + H, Y + H);
}

// A grid of 1 or less leaves V alone, which also keeps zero out of the division.
Integer SnapToGrid(Integer V, Integer Grid) {
  if (Grid <= 1) return V;
  // Division truncates towards zero, so negative values are shifted first to round down: -3 on a
  // grid of 8 gives -10 / 8 * 8 = -8.
  const Integer Down = (V >= 0 ? V : V - (Grid - 1)) / Grid * Grid;
  // The value halfway goes up: on a grid of 8, 3 snaps to 0 and 4 to 8, while -3 lies 5 above -8
  // and snaps to 0.
  return V - Down < (Grid + 1) / 2 ? Down : Down + Grid;
}

TRect IntersectionOf(const TRect& A, const TRect& B) {
  TRect R = Rect(std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                 std::min(A.Bottom, B.Bottom));
  // Rectangles that do not meet give an empty one instead of a negative size: 0 to 10 with 20 to
  // 30 becomes 20 to 20, and further cuts leave it empty.
  if (R.Right < R.Left) R.Right = R.Left;
  if (R.Bottom < R.Top) R.Bottom = R.Top;
  return R;
}

bool Intersects(const TRect& A, const TRect& B) {
  // Rectangles that only share an edge do not intersect. One of zero width inside another still
  // passes, which is why IndexControl and ControlsIn turn empty ones away beforehand.
  return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}
