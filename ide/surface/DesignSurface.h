// The design surface: the open form drawn as it will look (the page, its
// visual controls drawing themselves, the other components as icons in a
// tray), where components are selected, moved, resized, deleted, copied,
// pasted, placed from the palette and double-clicked for their editor.
//
// Mouse: a click selects, Shift+click adds or removes, a drag on the empty
// page or tray selects what the rubber band touches; dragging a selected
// control moves the selection, dragging a handle resizes, both on an
// 8-pixel grid unless Alt is held. Keyboard: Ctrl+arrows move the selected
// controls by a grid step and Shift+arrows resize them (one pixel with
// Alt), Escape drops the palette's choice or selects the form. Undo, redo,
// cut, copy, paste, delete and select all are the window's Edit menu's.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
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
  // What changed in the document: components, properties or bounds lay the
  // surface out and draw it again, a new selection draws its handles.
  void DocumentChanged(const TFormUpdate& Update);
  // Lays out and draws everything again from the components as they are now.
  void Refresh();
  // How many times the surface has drawn the form: once per change.
  int Draws() const { return FDraws; }
  // The next click on the surface places a component of Class (null: none).
  void SetPlacementClass(TClass Class);
  TClass PlacementClass() const { return FPlacement; }
  // Told when the placement ends, with a component placed or without.
  std::function<void()> OnPlacementDone;

  // What the surface shows, drag outlines aside.
  const QImage& Image() const { return FImage; }
  const TSurfaceLayout& Layout() const { return *FLayout; }
  // What assistive technology is told of the components (SurfaceAccessible.h).
  TSurfaceAccessibility* Accessibility() const { return FAccessibility.get(); }
  QSize sizeHint() const override;
  // For the context menu: the component a click at Pos (widget
  // coordinates) finds, and where a component shows in widget coordinates
  // (its control, its icon's cell, the page for the form; empty elsewhere).
  TComponent* ComponentAt(QPoint Pos) const;
  QRect ComponentRect(const TComponent* C) const;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  enum TDrag { dgNone, dgMove, dgResize, dgBand };
  void Draw();
  void DrawTray(TCanvas& Canvas);
  void DrawSelection(TCanvas& Canvas);
  bool IsSelected(const TPersistent* Object) const;
  std::vector<TComponent*> SelectedControls() const;
  void Press(TPoint P, Qt::KeyboardModifiers Modifiers);
  void Drag(TPoint P, Qt::KeyboardModifiers Modifiers);
  void Release(TPoint P, Qt::KeyboardModifiers Modifiers);
  bool Key(int Key, Qt::KeyboardModifiers Modifiers);
  void Nudge(int DX, int DY, bool Resize, bool Free);
  void EndDrag();
  void EndPlacement();

  TFormDocument* FDocument = nullptr;
  std::unique_ptr<TSurfaceLayout> FLayout;
  std::unique_ptr<TSurfaceAccessibility> FAccessibility;
  QImage FImage;
  TClass FPlacement = nullptr;
  int FDraws = 0;

  TDrag FDrag = dgNone;
  bool FDragging = false;  // the pointer has gone far enough to count as a drag
  TPoint FPressAt;
  THandle FHandle = hTopLeft;
  bool FBandAdds = false;
  TComponent* FLead = nullptr;  // the control whose place the grid decides
  std::vector<TBoundsChange> FStart;
  std::vector<TBoundsChange> FPreview;
  TRect FBand;
};
