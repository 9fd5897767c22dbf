// The tab widget behind a page control.
#pragma once

#include <QImage>
#include <QTabWidget>

#include "vcl/VclApi.h"

class QStyleOptionTabWidgetFrame;

// Draws its pane's frame as the style draws it, without the style drawing
// it at full size. Qt's raster engine hands a run of more than about a
// hundred spans to a thread pool, and a translucent frame line is drawn as
// one span per pixel, even where the device clips it: every paint of a page
// control would wake several threads, and the first would start them, to
// draw a few lines. The frame is drawn for a small pane instead and stretched
// by repeating its middle row and column, which is exact for any frame that
// stays the same along its sides; a frame that does not (a gradient) is
// drawn the style's way.
class PD_VCL_API TPageWidget final : public QTabWidget {
 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  const QImage& StretchedFrame(const QStyleOptionTabWidgetFrame& Option, int Ratio);
  // The small frames the last whole frame was made from, its size in device
  // pixels, and the frame itself (null when the style's was not uniform).
  QImage FSmall, FLarger, FFrame;
  QSize FFrameSize;
};
