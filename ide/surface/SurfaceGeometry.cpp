#include "ide/surface/SurfaceGeometry.h"

#include <algorithm>

#include "ide/document/ComponentBounds.h"
#include "ide/document/FormStructure.h"
#include "iwcolor/IWForm.h"
#include "rtl/Placeholder.h"
#include "rtl/Streaming.h"
#include "vcl/ComCtrls.h"

namespace {

TRect Intersection(const TRect& A, const TRect& B) {
  TRect R = Rect(std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                 std::min(A.Bottom, B.Bottom));
  if (R.Right < R.Left) R.Right = R.Left;
  if (R.Bottom < R.Top) R.Bottom = R.Top;
  return R;
}

// A page control shows its active page only.
bool Hidden(const TComponent* C) {
  const auto* Sheet = dynamic_cast<const TTabSheet*>(C);
  return Sheet && Sheet->PageControl() && Sheet->PageControl()->ActivePage() != Sheet;
}

}  // namespace

TSurfaceLayout::TSurfaceLayout(TComponent* Root) : FRoot(Root) {
  Integer TrayTop = SurfaceMargin;
  Integer Width = 400;
  Integer PageWidth = 0, PageHeight = 0;
  if (auto* Form = dynamic_cast<TIWWebForm*>(Root)) {
    FHasPage = true;
    GetPageSize(Form, PageWidth, PageHeight);
    FTitleText = Form->GetTitle().empty() ? Form->GetName() : Form->GetTitle();
  } else if (Root && GetPageSize(Root, PageWidth, PageHeight)) {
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
    const TFormStructure Structure(Root);
    if (FHasPage) AddControls(Root, Structure, FPage, 0);
    // The tray holds what the form itself stores and the page does not show.
    for (TComponent* C : Structure.Children(Root))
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
  FSize = QSize(std::min(Right, 16384) + SurfaceMargin, std::min(Bottom, 16384) + SurfaceMargin);
}

void TSurfaceLayout::AddControls(TComponent* Parent, const TFormStructure& Structure,
                                 const TRect& Clip, int Depth) {
  if (Depth > MaxFormNesting) return;
  const TPoint At = Parent == FRoot ? Point(FPage.Left, FPage.Top)
                                    : Point(FPlaces[Parent].Rect.Left, FPlaces[Parent].Rect.Top);
  for (TComponent* C : Structure.Children(Parent)) {
    TRect B;
    if (Hidden(C) || !GetComponentBounds(C, B)) continue;
    // A page stands in its page control's display area, wherever its own
    // widget was laid out.
    if (const auto* Pages = dynamic_cast<const TPageControl*>(Parent); Pages && C->Is<TTabSheet>())
      B = Pages->DisplayRect();
    const TRect R = Rect(At.X + B.Left, At.Y + B.Top, At.X + B.Right, At.Y + B.Bottom);
    FControls.push_back(C);
    FPlaces[C] = {R, Clip};
    AddControls(C, Structure, Intersection(Clip, R), Depth + 1);
  }
}

TRect TSurfaceLayout::ControlRect(const TComponent* Control) const {
  auto It = FPlaces.find(Control);
  return It == FPlaces.end() ? TRect{} : It->second.Rect;
}

TRect TSurfaceLayout::ClipRect(const TComponent* Control) const {
  auto It = FPlaces.find(Control);
  return It == FPlaces.end() ? TRect{} : It->second.Clip;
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
  if (FPage.Contains(P))
    for (auto It = FControls.rbegin(); It != FControls.rend(); ++It)
      if (Intersection(ControlRect(*It), ClipRect(*It)).Contains(P)) return *It;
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

Integer SnapToGrid(Integer V) {
  const Integer Down = (V >= 0 ? V : V - (SurfaceGrid - 1)) / SurfaceGrid * SurfaceGrid;
  return V - Down < SurfaceGrid / 2 ? Down : Down + SurfaceGrid;
}
