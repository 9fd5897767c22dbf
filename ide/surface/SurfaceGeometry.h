// Where everything stands on the design surface. The page of a web form is
// drawn with a title bar above it; its visual controls stand on the page at
// their Left and Top. The form's other components, which the page does not
// show, stand as labelled icons in a tray below the page (at the top of the
// surface when the root is a data module, which has no page).
#pragma once

#include <QSize>
#include <vector>

#include "ide/document/FormEdits.h"
#include "iwcolor/IWControl.h"

constexpr Integer SurfaceGrid = DesignGrid;
constexpr Integer SurfaceMargin = 8;
constexpr Integer SurfaceTitleHeight = 20;
constexpr Integer SurfaceIconSize = 32;
constexpr Integer SurfaceTrayCellWidth = 96;
constexpr Integer SurfaceTrayCellHeight = 56;
constexpr Integer SurfaceHandleSize = 6;

class TSurfaceLayout {
 public:
  explicit TSurfaceLayout(TComponent* Root);

  TComponent* Root() const { return FRoot; }
  // True when the root is a web form, whose page the surface shows.
  bool HasPage() const { return FHasPage; }
  TRect TitleRect() const { return FTitle; }
  // The page in surface coordinates; empty without a page.
  TRect PageRect() const { return FPage; }
  const std::vector<TIWControl*>& Controls() const { return FControls; }
  const std::vector<TComponent*>& Icons() const { return FIcons; }
  // A control's rectangle in surface coordinates.
  TRect ControlRect(const TIWControl* Control) const;
  // The cell of an icon in the tray: the icon above its name.
  TRect IconCell(const TComponent* Component) const;
  TRect IconRect(const TComponent* Component) const;
  // The surface's size: page and tray with their margins.
  QSize Size() const { return FSize; }

  // The component under P: the topmost control, an icon, the root on its
  // page or title; null elsewhere.
  TComponent* HitTest(TPoint P) const;
  TPoint ToForm(TPoint P) const { return Point(P.X - FPage.Left, P.Y - FPage.Top); }

 private:
  TComponent* FRoot;
  bool FHasPage = false;
  TRect FTitle;
  TRect FPage;
  TRect FTray;
  int FTrayColumns = 1;
  std::vector<TIWControl*> FControls;
  std::vector<TComponent*> FIcons;
  QSize FSize;
};

// The eight handles of a selected control, clockwise from the top-left
// corner, in surface coordinates.
enum THandle { hTopLeft, hTop, hTopRight, hRight, hBottomRight, hBottom, hBottomLeft, hLeft };
TRect HandleRect(const TRect& Control, THandle Handle);

// Snaps V to the nearest multiple of the grid.
Integer SnapToGrid(Integer V);
