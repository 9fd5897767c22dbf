// Where everything stands on the design surface. The page of a web form is
// drawn with a title bar above it, and so is a form of a class the designer
// lacks, as a window of the size its file states (ClientWidth and
// ClientHeight, else Width and Height). Its visual controls stand on the
// page at their Left and Top, whatever their class (ComponentBounds.h); a
// control stored inside another stands inside it, at its Left and Top
// there, and shows only within it. The form's other components, which the
// page does not show, stand as labelled icons in a tray below the page (at
// the top of the surface when the root is a data module, which has no page).
// The layout keeps an index of where the controls show, a grid of buckets,
// so that what stands at a point or within a rectangle is found without
// walking every control, and a change re-places only the controls it moved.
#pragma once

#include <QSize>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ide/document/ComponentTable.h"
#include "ide/document/FormEdits.h"
#include "iwcolor/IWControl.h"

constexpr Integer SurfaceGrid = DesignGrid;  // the grid a new surface snaps to
constexpr Integer SurfaceMargin = 8;
constexpr Integer SurfaceTitleHeight = 20;
constexpr Integer SurfaceIconSize = 32;
constexpr Integer SurfaceTrayCellWidth = 96;
constexpr Integer SurfaceTrayCellHeight = 56;
constexpr Integer SurfaceHandleSize = 6;

class TFormStructure;

class TSurfaceLayout {
 public:
  // Pages (tab sheets) of ShownPages stand in front of their page
  // controls' active pages.
  explicit TSurfaceLayout(TComponent* Root,
                          const std::unordered_set<const TComponent*>& ShownPages = {});
  ~TSurfaceLayout();

  TComponent* Root() const { return FRoot; }
  // True when the root is a web form or a form the designer has no class
  // for, whose page the surface shows.
  bool HasPage() const { return FHasPage; }
  TRect TitleRect() const { return FTitle; }
  // What the title bar says.
  const String& Title() const { return FTitleText; }
  // The page in surface coordinates; empty without a page.
  TRect PageRect() const { return FPage; }
  // The visual controls, each after the one it is stored inside.
  const std::vector<TComponent*>& Controls() const { return FControls; }
  const std::vector<TComponent*>& Icons() const { return FIcons; }
  // The tray's cells, row by row; empty without icons.
  TRect TrayRect() const { return FTray; }
  // A control's rectangle in surface coordinates; empty for a component
  // that is not one of Controls().
  TRect ControlRect(const TComponent* Control) const;
  // Where a control shows: inside the page and every control it is stored in.
  TRect ClipRect(const TComponent* Control) const;
  // What shows of a control: its rectangle within its clip, where it draws.
  TRect ShownRect(const TComponent* Control) const;
  bool IsControl(const TComponent* C) const { return FPlaces.Contains(C); }
  // Whether C (compared, not followed) is the root, a control or an icon here.
  bool Shows(const TComponent* C) const {
    return C && (C == FRoot || IsControl(C) || FIconIndex.Contains(C));
  }
  // Where C is in Controls(), and in Icons(); -1 when it is none of them.
  int ControlIndex(const TComponent* C) const;
  int IconIndex(const TComponent* C) const;
  // Where the origin of a control's bounds is, in surface coordinates: the
  // top-left corner of the page or of the control it is stored in.
  TPoint Origin(const TComponent* Control) const;
  // The cell of an icon in the tray: the icon above its name.
  TRect IconCell(const TComponent* Component) const;
  TRect IconRect(const TComponent* Component) const;
  // The surface's size: page and tray with their margins.
  QSize Size() const { return FSize; }

  // The component under P: the topmost control, an icon, the root on its
  // page or title; null elsewhere.
  TComponent* HitTest(TPoint P) const;
  // The controls that show within Area, in the order they are drawn, and
  // the icons whose cells meet Area.
  std::vector<TComponent*> ControlsIn(const TRect& Area) const;
  std::vector<TComponent*> IconsIn(const TRect& Area) const;
  // Places the controls among Changed again where their bounds put them now,
  // with what they hold, adding to Damage where each showed and shows now
  // (and the cell of each changed icon). False, with nothing changed, when
  // the layout must be made anew instead: a control came into view or left
  // it, or the surface's size would change.
  bool Replace(const std::vector<TComponent*>& Changed, std::vector<TRect>& Damage);
  // Drops the components that went (freed: only told apart) and takes in
  // those that came, with what they hold, in their places in the drawing
  // order and the tray, adding to Damage where they showed and show and the
  // tray's cells whose icons shifted. False, the layout then being of no
  // further use, when it must be made anew instead: the surface's size would
  // change, or what went held what stayed.
  bool Take(const std::vector<TComponent*>& Came, const std::vector<const TComponent*>& Went,
            std::vector<TRect>& Damage);
  TPoint ToForm(TPoint P) const { return Point(P.X - FPage.Left, P.Y - FPage.Top); }
  // The pages shown in front of their page controls' active ones.
  const std::unordered_set<const TComponent*>& ShownPages() const { return FShownPages; }
  // The pages that Components stand on (or are) that are not their page
  // controls' active pages: what must be in front for them to show.
  std::unordered_set<const TComponent*> PagesBehind(
      const std::vector<TComponent*>& Components) const;

 private:
  // Where it shows is not kept: it is what shows of the control it is
  // stored in (the page for one stored in the root).
  struct TPlace {
    TRect Rect;
    // Where it is drawn: Controls() is in the order of these keys, which
    // leave room between them for controls that come.
    Int64 Order;
    int Count;  // the controls it holds, at every depth, which follow it
    int Depth;  // how deep it is stored below the root
  };
  struct TNewPlace {
    TComponent* Control;
    TRect Rect;
    TRect Clip;
    int Depth;
  };
  void AddControls(TComponent* Parent, const TRect& Clip, int Depth);
  // Where Parent's controls and theirs stand, in drawing order, Parent's
  // own place being Origin's.
  void PlaceChildren(TComponent* Parent, TPoint Origin, const TRect& Clip, int Depth,
                     std::vector<TNewPlace>& Out) const;
  // The same for one control stored in Parent; false when it has no place.
  bool PlaceControl(TComponent* Parent, TComponent* C, TPoint Origin, const TRect& Clip, int Depth,
                    std::vector<TNewPlace>& Out) const;
  bool Fits(const TRect& R) const;
  // A page that is not in front of its page control.
  bool Hidden(const TComponent* C) const;
  void IndexControl(TComponent* C, const TRect& Shown, bool Add);
  // Where a control that has a place shows, from those it is stored in.
  TRect ClipOf(const TComponent* C) const;
  // The place of a control that has one.
  TPlace& Place(const TComponent* C) { return *FPlaces.Find(C); }
  const TPlace& Place(const TComponent* C) const { return *FPlaces.Find(C); }
  // Where C is in Controls().
  size_t Position(const TComponent* C) const;
  bool Drop(const TComponent* C, const std::unordered_set<const TComponent*>& Went,
            std::vector<TRect>& Damage);
  bool Add(TComponent* C, std::vector<TRect>& Damage);
  void DropIcon(const TComponent* C, std::vector<TRect>& Damage);
  void AddIcon(TComponent* C, std::vector<TRect>& Damage);
  // The tray's cells from the Index-th icon on, which shift.
  void DamageCellsFrom(size_t Index, std::vector<TRect>& Damage) const;
  void Renumber();
  QSize SizeFor(Integer TrayBottom) const;

  TComponent* FRoot;
  std::unordered_set<const TComponent*> FShownPages;
  // Each page control with a page of FShownPages, and that page.
  std::unordered_map<const TComponent*, const TComponent*> FFrontPages;
  bool FHasPage = false;
  String FTitleText;
  TRect FTitle;
  TRect FPage;
  TRect FTray;
  int FTrayColumns = 1;
  std::vector<TComponent*> FControls;
  TComponentTable<TPlace> FPlaces;
  std::vector<TComponent*> FIcons;
  TComponentTable<int> FIconIndex;  // each icon's place in FIcons
  QSize FSize;
  std::unique_ptr<TFormStructure> FStructure;
  // How far the controls reach, right and down.
  Integer FReachRight = 0, FReachBottom = 0;
  // The surface cut into square buckets, row by row, each listing the
  // controls that show in it.
  int FBucketColumns = 0;
  std::vector<std::vector<TComponent*>> FBuckets;
};

// The eight handles of a selected control, clockwise from the top-left
// corner, in surface coordinates.
enum THandle { hTopLeft, hTop, hTopRight, hRight, hBottomRight, hBottom, hBottomLeft, hLeft };
TRect HandleRect(const TRect& Control, THandle Handle);

// Snaps V to the nearest multiple of Grid.
Integer SnapToGrid(Integer V, Integer Grid);

TRect IntersectionOf(const TRect& A, const TRect& B);
bool Intersects(const TRect& A, const TRect& B);
