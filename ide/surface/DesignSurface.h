// The design surface: the open form drawn as it will look (the page, its
// visual controls drawing themselves, the other components as icons in a
// tray), where components are selected, moved, resized, deleted, copied,
// pasted, placed from the palette and double-clicked for their editor.
//
// Mouse: a click selects, Shift+click adds or removes, a drag on the empty
// page or tray selects what the rubber band touches; dragging a selected
// control moves the selection, dragging a handle resizes, both on the grid
// (8 pixels unless told otherwise) unless Shift or Alt is held while
// dragging. With a class chosen in the palette, a click places one at its
// default size, a drag places one of the size dragged. Ctrl+wheel zooms.
// The cursor shows a handle's sizing arrows, or the cross while placing.
// Keyboard: Ctrl+arrows move the selected controls by a grid step and
// Shift+arrows resize them (one pixel with Alt), Ctrl+plus and Ctrl+minus
// zoom in and out, Ctrl+0 shows the form at its size, Escape drops the
// palette's choice or selects the form. Undo, redo, cut, copy, paste,
// delete and select all are the window's Edit menu's.
//
// The surface keeps its layout and draws only what Qt asks it to paint: a
// change marks as damaged where the changed components showed and show now,
// with their handles, and a scroll paints what comes into view.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "ide/document/FormDocument.h"
#include "ide/surface/SurfaceAccessible.h"
#include "ide/surface/SurfaceGeometry.h"

class TDesignSurface : public QWidget {
 public:
  explicit TDesignSurface(QWidget* Parent = nullptr);
  ~TDesignSurface() override;

  // Shows Doc (null: nothing); the surface never owns it.
  void SetDocument(TFormDocument* Doc);
  TFormDocument* Document() const { return FDocument; }
  // What changed in the document: the changed components are placed again
  // and drawn again where they were and are (components that came or went,
  // or a change of the form itself, lay out everything); a new selection
  // draws the handles that went and came.
  void DocumentChanged(const TFormUpdate& Update);
  // Lays out and draws everything again from the components as they are now.
  void Refresh();
  // How many times the surface has taken a change to draw: once per change.
  int Draws() const { return FDraws; }
  // What the surface's paint events have drawn: the pixels of the widget
  // and the controls drawn for them.
  struct TPaintCounts {
    qint64 Area = 0;
    int Controls = 0;
  };
  const TPaintCounts& Painted() const { return FPainted; }
  // The next click on the surface places a component of Class (null: none).
  void SetPlacementClass(TClass Class);
  TClass PlacementClass() const { return FPlacement; }
  // Told when the placement ends, with a component placed or without.
  std::function<void()> OnPlacementDone;

  // The zoom in percent (25 to 400); Zoom In and Zoom Out go to the next
  // of the usual steps. The form's point amid what the pane shows stays
  // there, as far as its scroll bars reach.
  int Zoom() const { return FZoom; }
  void SetZoom(int Percent);
  void ZoomIn();
  void ZoomOut();
  // The grid the surface shows on the page and snaps to.
  int GridSize() const { return FGrid; }
  void SetGridSize(int Pixels);
  bool SnapsToGrid() const { return FSnap; }
  void SetSnapToGrid(bool Snap);

  // What the surface shows of Area (its own pixels, at the current zoom and
  // one device pixel to one), drag outlines aside; all of it without Area.
  QImage Picture(const QRect& Area) const;
  QImage Picture() const { return Picture(rect()); }
  const TSurfaceLayout& Layout() const { return *FLayout; }
  // A rectangle of the layout on the widget, and the layout's point under a
  // point of the widget.
  QRect ToScreen(const TRect& R) const;
  TPoint ToLayout(QPointF P) const;
  // What assistive technology is told of the components (SurfaceAccessible.h).
  TSurfaceAccessibility* Accessibility() const { return FAccessibility.get(); }
  QSize sizeHint() const override;

 protected:
  bool event(QEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;

 private:
  enum TDrag { dgNone, dgMove, dgResize, dgBand, dgPlace };
  bool IsSelected(const TPersistent* Object) const { return FSelected.count(Object) > 0; }
  std::vector<TComponent*> SelectedControls() const;
  // Takes the document's selection: its handles and framed icons are drawn
  // again where they were and where they are.
  void FollowSelection();
  // The pages behind others that the selection stands on, which the
  // surface shows in front.
  std::unordered_set<const TComponent*> PagesToShow() const;
  void Damage(const TRect& R);
  // Asks for Area (screen pixels) to be painted again where the pane shows
  // the surface; what lies outside is painted when it scrolls into view, so
  // changes far from the view cost nothing however many they are.
  void Repaint(const QRect& Area);
  void DamageOutlines();
  void Resize();
  // The scroll area whose viewport holds the surface, if any.
  QAbstractScrollArea* ShowingPane() const;
  // Zooms to Percent keeping the form's point under At (on the surface)
  // where it is in the pane.
  void ZoomAbout(int Percent, QPointF At);
  // The usual step after the zoom now, in or out; the zoom itself at the end.
  int NextZoom(bool In) const;
  // The bounds a placement dragged from the press to P gives, on the page.
  TRect PlacedBounds(TPoint P, bool Free) const;
  // The handle of the one selected control under At (screen pixels), or -1.
  int HandleAt(QPointF At) const;
  // The cursor for a press at At: a handle's sizing arrows, the cross while
  // placing, else the arrow.
  void ShowCursorAt(QPointF At);
  void Press(QPointF At, Qt::KeyboardModifiers Modifiers);
  void Drag(QPointF At, Qt::KeyboardModifiers Modifiers);
  void Release(QPointF At, Qt::KeyboardModifiers Modifiers);
  bool Key(int Key, Qt::KeyboardModifiers Modifiers);
  void Nudge(int DX, int DY, bool Resize, bool Free);
  void EndDrag();
  void EndPlacement();

  TFormDocument* FDocument = nullptr;
  std::unique_ptr<TSurfaceLayout> FLayout;
  std::unique_ptr<TSurfaceAccessibility> FAccessibility;
  TClass FPlacement = nullptr;
  int FDraws = 0;
  TPaintCounts FPainted;
  int FZoom = 100;
  int FGrid = SurfaceGrid;
  bool FSnap = true;
  // The selection as drawn: a set to ask, the handles on the screen, the
  // icons framed.
  std::unordered_set<const TPersistent*> FSelected;
  std::vector<TRect> FHandles;
  std::vector<const TComponent*> FFramed;

  TDrag FDrag = dgNone;
  bool FDragging = false;  // the pointer has gone far enough to count as a drag
  QPointF FPressScreen;
  TPoint FPressAt;
  THandle FHandle = hTopLeft;
  bool FBandAdds = false;
  TComponent* FLead = nullptr;  // the control whose place the grid decides
  std::vector<TBoundsChange> FStart;
  std::vector<TBoundsChange> FPreview;
  TRect FBand;
  TRect FPlaced;  // a placement's dragged bounds, on the page
};
