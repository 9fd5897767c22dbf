// The slider behind a track bar.
#pragma once

#include <QSlider>

#include "vcl/VclApi.h"

// Draws a track bar as the toolkit's own: a sunken channel along the thumb's
// travel, a raised thumb pointing at the ticks (square when there are ticks
// on both sides or none), a tick at every tick interval and a dotted focus
// frame. The thumb is drawn where the style puts the handle, so the style's
// hit testing and dragging stay right. Everything is drawn with opaque fills
// of whole pixels from the widget's palette: a style's antialiased groove
// down a tall bar makes Qt's raster engine wake its thread pool on every
// paint, and start it on the first.
class PD_VCL_API TTrackWidget : public QSlider {
 protected:
  void paintEvent(QPaintEvent* Event) override;
};
