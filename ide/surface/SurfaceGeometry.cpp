#include "ide/surface/SurfaceGeometry.h"

#include <algorithm>

#include "ide/document/ComponentBounds.h"
#include "ide/document/FormStructure.h"
#include "iwcolor/IWForm.h"
#include "rtl/KeptProperties.h"
#include "rtl/Placeholder.h"
#include "rtl/Streaming.h"
#include "vcl/ComCtrls.h"

namespace {

constexpr Integer BucketSize = 128;
constexpr Integer MaxSurfaceExtent = 16384;

// The size a form of a class the designer lacks is shown at where its file
// states none (its application gives it one of its own).
constexpr Integer DefaultPageWidth = 640;
constexpr Integer DefaultPageHeight = 480;

// The size of the window a form of a class the designer lacks stands for:
// what its file states, else, for a form that shows it is a window (a
// caption, controls of its own), a default size that holds its controls.
bool PlaceholderPage(const TComponent* Root, const TFormStructure& Structure, Integer& Width,
                     Integer& Height) {
  if (!Root->Is<TPlaceholder>()) return false;
  if ((KeptInteger(Root, "ClientWidth", Width) && KeptInteger(Root, "ClientHeight", Height)) ||
      (KeptInteger(Root, "Width", Width) && KeptInteger(Root, "Height", Height)))
    return true;
  bool Window = KeptProperty(Root, "Caption") != nullptr;
  Width = DefaultPageWidth;
  Height = DefaultPageHeight;
  for (const TComponent* C : Structure.Children(Root))
    if (TRect B; GetComponentBounds(C, B)) {
      Window = true;
      Width = std::max(Width, B.Right);
      Height = std::max(Height, B.Bottom);
    }
  return Window;
}

}  // namespace

TSurfaceLayout::TSurfaceLayout(TComponent* Root,
                               const std::unordered_set<const TComponent*>& ShownPages)
    : FRoot(Root), FShownPages(ShownPages) {
  for (const TComponent* C : FShownPages)
    if (const auto* Sheet = dynamic_cast<const TTabSheet*>(C); Sheet && Sheet->PageControl())
      FFrontPages[Sheet->PageControl()] = Sheet;
  Integer TrayTop = SurfaceMargin;
  Integer Width = 400;
  Integer PageWidth = 0, PageHeight = 0;
  if (Root) FStructure = std::make_unique<TFormStructure>(Root);
  if (auto* Form = dynamic_cast<TIWWebForm*>(Root)) {
    FHasPage = true;
    PageWidth = Form->GetWidth();
    PageHeight = Form->GetHeight();
    FTitleText = Form->GetTitle().empty() ? Form->GetName() : Form->GetTitle();
  } else if (Root && PlaceholderPage(Root, *FStructure, PageWidth, PageHeight)) {
    FHasPage = true;
    PageWidth = std::clamp(PageWidth, 1, 8192);
    PageHeight = std::clamp(PageHeight, 1, 8192);
    FTitleText = KeptString(Root, "Caption");
    if (FTitleText.empty()) FTitleText = Root->GetName();
  }
  if (FHasPage) {
    FTitle = Rect(SurfaceMargin, SurfaceMargin, SurfaceMargin + PageWidth,
                  SurfaceMargin + SurfaceTitleHeight);
    FPage = Rect(FTitle.Left, FTitle.Bottom, FTitle.Right, FTitle.Bottom + PageHeight);
    TrayTop = FPage.Bottom + SurfaceMargin;
    Width = std::max(Width, FPage.Right + SurfaceMargin);
  }
  if (Root) {
    if (FHasPage) AddControls(Root, FPage, 0);
    // The tray holds what the form itself stores and the page does not show.
    for (TComponent* C : FStructure->Children(Root))
      if (!FPlaces.count(C)) {
        FIconIndex.emplace(C, static_cast<int>(FIcons.size()));
        FIcons.push_back(C);
      }
  }
  FTrayColumns = std::max(1, (Width - SurfaceMargin) / SurfaceTrayCellWidth);
  const int Rows = (static_cast<int>(FIcons.size()) + FTrayColumns - 1) / FTrayColumns;
  FTray = Rect(SurfaceMargin, TrayTop, SurfaceMargin + FTrayColumns * SurfaceTrayCellWidth,
               TrayTop + Rows * SurfaceTrayCellHeight);
  Integer Right = std::max(FPage.Right, FTray.Right);
  Integer Bottom = std::max(FPage.Bottom, FTray.Bottom);
  for (const TComponent* C : FControls) {
    const TRect R = ControlRect(C);
    Right = std::max(Right, R.Right);
    Bottom = std::max(Bottom, R.Bottom);
  }
  FSize = QSize(std::min(Right, MaxSurfaceExtent) + SurfaceMargin,
                std::min(Bottom, MaxSurfaceExtent) + SurfaceMargin);
  FBucketColumns = (FSize.width() + BucketSize - 1) / BucketSize;
  FBuckets.resize(static_cast<size_t>(FBucketColumns) *
                  ((FSize.height() + BucketSize - 1) / BucketSize));
  for (size_t I = 0; I < FControls.size(); ++I)
    IndexControl(static_cast<int>(I), ShownRect(FControls[I]), true);
}

TSurfaceLayout::~TSurfaceLayout() = default;

void TSurfaceLayout::AddControls(TComponent* Parent, const TRect& Clip, int Depth) {
  std::vector<TNewPlace> Places;
  PlaceChildren(Parent, Point(FPage.Left, FPage.Top), Clip, Depth, Places);
  FControls.reserve(Places.size());
  for (const TNewPlace& P : Places) {
    FPlaces[P.Control] = {P.Rect, P.Clip, static_cast<int>(FControls.size()), 0, P.Depth};
    FControls.push_back(P.Control);
  }
  // Each control's own comes before what it holds: what it holds ends
  // where the next control not inside it starts.
  std::vector<int> Open;
  for (size_t I = 0; I <= FControls.size(); ++I) {
    const TComponent* Parent = I < FControls.size() ? FStructure->Parent(FControls[I]) : nullptr;
    while (!Open.empty() && (I == FControls.size() || FControls[Open.back()] != Parent)) {
      FPlaces[FControls[Open.back()]].End = static_cast<int>(I);
      Open.pop_back();
    }
    if (I < FControls.size()) Open.push_back(static_cast<int>(I));
  }
}

void TSurfaceLayout::PlaceChildren(TComponent* Parent, TPoint At, const TRect& Clip, int Depth,
                                   std::vector<TNewPlace>& Out) const {
  for (TComponent* C : FStructure->Children(Parent)) PlaceControl(Parent, C, At, Clip, Depth, Out);
}

bool TSurfaceLayout::PlaceControl(TComponent* Parent, TComponent* C, TPoint At, const TRect& Clip,
                                  int Depth, std::vector<TNewPlace>& Out) const {
  if (Depth > MaxFormNesting) return false;
  TRect B;
  if (Hidden(C) || !GetComponentBounds(C, B)) return false;
  // A page stands in its page control's display area, wherever its own
  // widget was laid out.
  if (const auto* Pages = dynamic_cast<const TPageControl*>(Parent); Pages && C->Is<TTabSheet>())
    B = Pages->DisplayRect();
  const TRect R = Rect(At.X + B.Left, At.Y + B.Top, At.X + B.Right, At.Y + B.Bottom);
  Out.push_back({C, R, Clip, Depth});
  PlaceChildren(C, Point(R.Left, R.Top), IntersectionOf(Clip, R), Depth + 1, Out);
  return true;
}

void TSurfaceLayout::IndexControl(int Index, const TRect& Shown, bool Add) {
  if (Shown.Width() <= 0 || Shown.Height() <= 0) return;
  const int Rows = static_cast<int>(FBuckets.size()) / std::max(1, FBucketColumns);
  const int C0 = std::clamp(Shown.Left / BucketSize, 0, FBucketColumns - 1);
  const int C1 = std::clamp((Shown.Right - 1) / BucketSize, 0, FBucketColumns - 1);
  const int R0 = std::clamp(Shown.Top / BucketSize, 0, Rows - 1);
  const int R1 = std::clamp((Shown.Bottom - 1) / BucketSize, 0, Rows - 1);
  for (int Row = R0; Row <= R1; ++Row)
    for (int Col = C0; Col <= C1; ++Col) {
      std::vector<int>& Bucket = FBuckets[static_cast<size_t>(Row * FBucketColumns + Col)];
      if (Add)
        Bucket.push_back(Index);
      else
        std::erase(Bucket, Index);
    }
}

std::vector<int> TSurfaceLayout::ControlsIn(const TRect& Area) const {
  std::vector<int> Found;
  if (FBuckets.empty() || Area.Width() <= 0 || Area.Height() <= 0) return Found;
  const int Rows = static_cast<int>(FBuckets.size()) / FBucketColumns;
  const int C0 = std::clamp(Area.Left / BucketSize, 0, FBucketColumns - 1);
  const int C1 = std::clamp((Area.Right - 1) / BucketSize, 0, FBucketColumns - 1);
  const int R0 = std::clamp(Area.Top / BucketSize, 0, Rows - 1);
  const int R1 = std::clamp((Area.Bottom - 1) / BucketSize, 0, Rows - 1);
  for (int Row = R0; Row <= R1; ++Row)
    for (int Col = C0; Col <= C1; ++Col)
      for (int I : FBuckets[static_cast<size_t>(Row * FBucketColumns + Col)])
        if (Intersects(ShownRect(FControls[static_cast<size_t>(I)]), Area)) Found.push_back(I);
  std::sort(Found.begin(), Found.end());
  Found.erase(std::unique(Found.begin(), Found.end()), Found.end());
  return Found;
}

std::vector<TComponent*> TSurfaceLayout::IconsIn(const TRect& Area) const {
  std::vector<TComponent*> Found;
  const TRect In = IntersectionOf(Area, FTray);
  if (In.Width() <= 0 || In.Height() <= 0) return Found;
  const int C0 = (In.Left - FTray.Left) / SurfaceTrayCellWidth;
  const int C1 = (In.Right - 1 - FTray.Left) / SurfaceTrayCellWidth;
  const int R0 = (In.Top - FTray.Top) / SurfaceTrayCellHeight;
  const int R1 = (In.Bottom - 1 - FTray.Top) / SurfaceTrayCellHeight;
  for (int Row = R0; Row <= R1; ++Row)
    for (int Col = C0; Col <= C1; ++Col) {
      const size_t I = static_cast<size_t>(Row * FTrayColumns + Col);
      if (I < FIcons.size()) Found.push_back(FIcons[I]);
    }
  return Found;
}

// A page control shows one page: its active page, unless the surface was
// asked to show another.
bool TSurfaceLayout::Hidden(const TComponent* C) const {
  const auto* Sheet = dynamic_cast<const TTabSheet*>(C);
  if (!Sheet || !Sheet->PageControl()) return false;
  const auto Front = FFrontPages.find(Sheet->PageControl());
  return (Front == FFrontPages.end() ? Sheet->PageControl()->ActivePage() : Front->second) != C;
}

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
  return (R.Right <= Right || R.Right < FSize.width() - SurfaceMargin) &&
         (R.Bottom <= Bottom || R.Bottom < FSize.height() - SurfaceMargin);
}

bool TSurfaceLayout::Replace(const std::vector<TComponent*>& Changed, std::vector<TRect>& Damage) {
  std::vector<int> Moved;
  std::vector<TRect> Cells;
  for (TComponent* C : Changed) {
    const auto Place = FPlaces.find(C);
    if (Place != FPlaces.end()) {
      Moved.push_back(Place->second.Index);
      continue;
    }
    if (!FIconIndex.count(C)) continue;
    // An icon that now has a place on the page belongs there instead.
    if (TRect B; FHasPage && !Hidden(C) && GetComponentBounds(C, B)) return false;
    Cells.push_back(IconCell(C));
  }
  // A control moved with the one holding it is placed with it, once.
  std::sort(Moved.begin(), Moved.end());
  std::vector<std::pair<int, std::vector<TNewPlace>>> Moves;
  int Covered = 0;
  for (int Index : Moved) {
    if (Index < Covered) continue;
    TComponent* C = FControls[static_cast<size_t>(Index)];
    const TPlace& Place = FPlaces[C];
    TComponent* Parent = FStructure->Parent(C);
    const TRect ParentRect = Parent == FRoot ? FPage : FPlaces[Parent].Rect;
    std::vector<TNewPlace> Places;
    if (!PlaceControl(Parent, C, Point(ParentRect.Left, ParentRect.Top), Place.Clip, Place.Depth,
                      Places) ||
        static_cast<int>(Places.size()) != Place.End - Index)
      return false;
    for (size_t I = 0; I < Places.size(); ++I)
      if (Places[I].Control != FControls[static_cast<size_t>(Index) + I] ||
          !Fits(ControlRect(Places[I].Control)) || !Fits(Places[I].Rect))
        return false;
    Covered = Place.End;
    Moves.emplace_back(Index, std::move(Places));
  }
  for (const auto& [First, Places] : Moves) {
    Damage.push_back(ShownRect(FControls[static_cast<size_t>(First)]));
    for (size_t I = 0; I < Places.size(); ++I) {
      const int Index = First + static_cast<int>(I);
      TPlace& Place = FPlaces[Places[I].Control];
      IndexControl(Index, IntersectionOf(Place.Rect, Place.Clip), false);
      Place.Rect = Places[I].Rect;
      Place.Clip = Places[I].Clip;
      IndexControl(Index, IntersectionOf(Place.Rect, Place.Clip), true);
    }
    Damage.push_back(ShownRect(FControls[static_cast<size_t>(First)]));
  }
  Damage.insert(Damage.end(), Cells.begin(), Cells.end());
  return true;
}

TRect TSurfaceLayout::ControlRect(const TComponent* Control) const {
  auto It = FPlaces.find(Control);
  return It == FPlaces.end() ? TRect{} : It->second.Rect;
}

TRect TSurfaceLayout::ClipRect(const TComponent* Control) const {
  auto It = FPlaces.find(Control);
  return It == FPlaces.end() ? TRect{} : It->second.Clip;
}

TRect TSurfaceLayout::ShownRect(const TComponent* Control) const {
  auto It = FPlaces.find(Control);
  return It == FPlaces.end() ? TRect{} : IntersectionOf(It->second.Rect, It->second.Clip);
}

TPoint TSurfaceLayout::Origin(const TComponent* Control) const {
  TRect B;
  const TRect R = ControlRect(Control);
  if (!GetComponentBounds(Control, B)) return Point(FPage.Left, FPage.Top);
  return Point(R.Left - B.Left, R.Top - B.Top);
}
TRect TSurfaceLayout::IconCell(const TComponent* Component) const {
  const auto It = FIconIndex.find(Component);
  if (It == FIconIndex.end()) return TRect{};
  const int I = It->second;
  const Integer L = FTray.Left + (I % FTrayColumns) * SurfaceTrayCellWidth;
  const Integer T = FTray.Top + (I / FTrayColumns) * SurfaceTrayCellHeight;
  return Rect(L, T, L + SurfaceTrayCellWidth, T + SurfaceTrayCellHeight);
}

TRect TSurfaceLayout::IconRect(const TComponent* Component) const {
  const TRect Cell = IconCell(Component);
  if (Cell.Width() == 0) return Cell;
  const Integer L = Cell.Left + (Cell.Width() - SurfaceIconSize) / 2;
  return Rect(L, Cell.Top + 2, L + SurfaceIconSize, Cell.Top + 2 + SurfaceIconSize);
}

TComponent* TSurfaceLayout::HitTest(TPoint P) const {
  if (FPage.Contains(P)) {
    const std::vector<int> Under = ControlsIn(Rect(P.X, P.Y, P.X + 1, P.Y + 1));
    if (!Under.empty()) return FControls[static_cast<size_t>(Under.back())];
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

TRect HandleRect(const TRect& R, THandle Handle) {
  const Integer H = SurfaceHandleSize;
  const Integer Xs[3] = {R.Left - H / 2, (R.Left + R.Right - H) / 2, R.Right - H / 2};
  const Integer Ys[3] = {R.Top - H / 2, (R.Top + R.Bottom - H) / 2, R.Bottom - H / 2};
  static const int Col[8] = {0, 1, 2, 2, 2, 1, 0, 0};
  static const int Row[8] = {0, 0, 0, 1, 2, 2, 2, 1};
  const Integer X = Xs[Col[Handle]], Y = Ys[Row[Handle]];
  return Rect(X, Y, X + H, Y + H);
}

Integer SnapToGrid(Integer V, Integer Grid) {
  if (Grid <= 1) return V;
  const Integer Down = (V >= 0 ? V : V - (Grid - 1)) / Grid * Grid;
  return V - Down < (Grid + 1) / 2 ? Down : Down + Grid;
}

TRect IntersectionOf(const TRect& A, const TRect& B) {
  TRect R = Rect(std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                 std::min(A.Bottom, B.Bottom));
  if (R.Right < R.Left) R.Right = R.Left;
  if (R.Bottom < R.Top) R.Bottom = R.Top;
  return R;
}

bool Intersects(const TRect& A, const TRect& B) {
  return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}
