/*
 * Computes the fixed layout of the design surface once, in the constructor, and answers geometry
 * queries from it. The constructor places title and page first, sorts the root's components into
 * controls and icons, then sizes the tray and the whole surface from the result. Queries read
 * control bounds live but use the stored page, tray and size, so a changed form needs a new
 * layout. Free functions place selection handles and snap coordinates.
 */
#include "ide/surface/SurfaceGeometry.h"

#include <algorithm>

#include "iwcolor/IWForm.h"

TSurfaceLayout::TSurfaceLayout(TComponent* Root) : FRoot(Root) {
  Integer TrayTop = SurfaceMargin;
  Integer Width = 400;
  if (auto* Form = dynamic_cast<TIWWebForm*>(Root)) {
    FHasPage = true;
    FTitle = Rect(SurfaceMargin, SurfaceMargin, SurfaceMargin + Form->GetWidth(),
                  SurfaceMargin + SurfaceTitleHeight);
    FPage = Rect(FTitle.Left, FTitle.Bottom, FTitle.Right, FTitle.Bottom + Form->GetHeight());
    TrayTop = FPage.Bottom + SurfaceMargin;
    Width = std::max(Width, FPage.Right + SurfaceMargin);
  }
  for (int I = 0; Root && I < Root->ComponentCount(); ++I) {
    TComponent* C = Root->Components(I);
    // Without a page there is nowhere to stand a control, so even a TIWControl becomes a tray icon
    // then.
    if (auto* Control = dynamic_cast<TIWControl*>(C); Control && FHasPage)
      FControls.push_back(Control);
    else
      FIcons.push_back(C);
  }
  // At least one column, since the column count is a divisor below. Width 400 gives (400 - 8) / 96
  // = 4 columns, and 5 icons then round up to 2 rows; no icons give a tray of no height.
  FTrayColumns = std::max(1, (Width - SurfaceMargin) / SurfaceTrayCellWidth);
  const int Rows = (static_cast<int>(FIcons.size()) + FTrayColumns - 1) / FTrayColumns;
  FTray = Rect(SurfaceMargin, TrayTop, SurfaceMargin + FTrayColumns * SurfaceTrayCellWidth,
               TrayTop + Rows * SurfaceTrayCellHeight);
  Integer Right = std::max(FPage.Right, FTray.Right);
  Integer Bottom = std::max(FPage.Bottom, FTray.Bottom);
  for (const TIWControl* C : FControls) {
    const TRect R = ControlRect(C);
    Right = std::max(Right, R.Right);
    Bottom = std::max(Bottom, R.Bottom);
  }
  FSize = QSize(Right + SurfaceMargin, Bottom + SurfaceMargin);
}

TRect TSurfaceLayout::ControlRect(const TIWControl* Control) const {
  const TRect B = Control->BoundsRect();
  return Rect(FPage.Left + B.Left, FPage.Top + B.Top, FPage.Left + B.Right, FPage.Top + B.Bottom);
}

TRect TSurfaceLayout::IconCell(const TComponent* Component) const {
  const auto It = std::find(FIcons.begin(), FIcons.end(), Component);
  // A component that is not in the tray gets an empty rectangle, which IconRect recognises by its
  // zero width.
  if (It == FIcons.end()) return TRect{};
  const int I = static_cast<int>(It - FIcons.begin());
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
  // Controls count only inside the page, so a part hanging over its edge is not hit. The last
  // control is tried first because later ones lie on top.
  if (FPage.Contains(P))
    for (auto It = FControls.rbegin(); It != FControls.rend(); ++It)
      if (ControlRect(*It).Contains(P)) return *It;
  for (TComponent* C : FIcons)
    if (IconCell(C).Contains(P)) return C;
  if (FPage.Contains(P) || FTitle.Contains(P)) return FRoot;
  return nullptr;
}

TRect HandleRect(const TRect& R, THandle Handle) {
  const Integer H = SurfaceHandleSize;
  // Each handle is centred on its edge or midpoint: with size 6, Left 10 and Right 50 give 7, 27
  // and 47.
  const Integer Xs[3] = {R.Left - H / 2, (R.Left + R.Right - H) / 2, R.Right - H / 2};
  const Integer Ys[3] = {R.Top - H / 2, (R.Top + R.Bottom - H) / 2, R.Bottom - H / 2};
  // Indexed by THandle, so both tables must keep the enum's order.
  static const int Col[8] = {0, 1, 2, 2, 2, 1, 0, 0};
  static const int Row[8] = {0, 0, 0, 1, 2, 2, 2, 1};
  const Integer X = Xs[Col[Handle]], Y = Ys[Row[Handle]];
  return Rect(X, Y, X + H, Y + H);
}

Integer SnapToGrid(Integer V) {
  // Division truncates towards zero, so negative values are shifted first to round down: -3 gives
  // -8, not 0. The remainder 5 then snaps it up to 0. A value halfway between goes up, 4 to 8.
  const Integer Down = (V >= 0 ? V : V - (SurfaceGrid - 1)) / SurfaceGrid * SurfaceGrid;
  return V - Down < SurfaceGrid / 2 ? Down : Down + SurfaceGrid;
}
