// How the design surface's pixels are made, for any part of it, at any zoom
// and device pixel ratio. What the form shows (the desk, the title bar, the
// page, the controls that meet the part, the tray's icons that meet it) is
// drawn one form pixel to one image pixel, then each device pixel takes the
// form pixel under its centre, or, where the form is drawn smaller than
// that, the average of the form pixels it covers (so no thin line drops
// out); the grid's dots and the selection handles
// are then drawn in device pixels, so they keep their size at every zoom.
// A device pixel's colour thus depends on the form and where it is alone,
// never on which part was asked for: drawing what changed gives the same
// pixels as drawing everything.
#pragma once

#include <QImage>
#include <QRect>
#include <unordered_set>
#include <vector>

#include "ide/surface/SurfaceGeometry.h"

constexpr int SurfaceMinZoom = 25;
constexpr int SurfaceMaxZoom = 400;

// What one drawing of the surface shows.
struct TSurfaceFrame {
  const TSurfaceLayout& Layout;
  const std::unordered_set<const TPersistent*>& Selected;
  // The selection handles, in screen pixels of the widget.
  const std::vector<TRect>& Handles;
  int Zoom;      // percent
  Integer Grid;  // form pixels between the grid's dots
};

// A part of the surface in device pixels: Origin is its top-left corner.
struct TSurfaceTile {
  QImage Image;
  QPoint Origin;
};

// Draws Area (the widget's own pixels) at Ratio device pixels to one; adds
// to Drawn the number of controls drawn.
TSurfaceTile PaintSurface(const TSurfaceFrame& Frame, const QRect& Area, qreal Ratio, int& Drawn);

// A form coordinate on the screen at Zoom, and a form rectangle: the
// screen pixels whose centres it holds.
Integer ZoomedCoordinate(Integer V, int Zoom);
TRect ZoomedRect(const TRect& R, int Zoom);
// The form coordinate under screen coordinate V.
Integer UnzoomedCoordinate(qreal V, int Zoom);
