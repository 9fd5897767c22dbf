#include "vcl/PageWidget.h"

#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Logical pixels kept whole at each side of the frame: room enough for a
// style's corners and shadows, few enough that the small frame's lines, in
// device pixels, stay below the thread pool's threshold.
int EdgeFor(int Ratio) { return std::max(2, 6 / Ratio); }
int SmallSideFor(int Ratio) { return EdgeFor(Ratio) * 2 + 1; }
// Room around the pane: at a device pixel ratio above 1 a style's one-pixel
// line on the pane's edge may fall on the device row just outside it.
constexpr int Margin = 1;

// The pane with the margin around it.
QRect Framed(const QRect& Pane) { return Pane.adjusted(-Margin, -Margin, Margin, Margin); }

// The style's frame for a pane like Option's but Side by Side, on a
// transparent image of device pixels that holds the margin too.
QImage SmallFrame(const QWidget* Widget, QStyleOptionTabWidgetFrame Option, int Side, int Ratio) {
  Option.rect.setSize(QSize(Side, Side));
  QImage Image(Framed(Option.rect).size() * Ratio, QImage::Format_ARGB32_Premultiplied);
  Image.setDevicePixelRatio(Ratio);
  Image.fill(Qt::transparent);
  QPainter Painter(&Image);
  Painter.translate(-Framed(Option.rect).topLeft());
  Widget->style()->drawPrimitive(QStyle::PE_FrameTabWidget, &Option, &Painter, Widget);
  return Image;
}

// Where pixel I of a line Length long comes from in a line of the small
// frame: the edges as they are, the middle pixel (Ratio device pixels)
// repeated between them.
int SourceIndex(int I, int Length, int Edge, int Ratio) {
  if (I < Edge) return I;
  if (I >= Length - Edge) return I - Length + 2 * Edge + Ratio;
  return Edge + (I - Edge) % Ratio;
}

// Small stretched to Size logical pixels, margins included.
QImage Stretched(const QImage& Small, QSize Size, int Ratio) {
  const int Edge = (EdgeFor(Ratio) + Margin) * Ratio;
  const int SmallWidth = Small.width();
  QImage Image(Size * Ratio, QImage::Format_ARGB32_Premultiplied);
  Image.setDevicePixelRatio(Ratio);
  const int W = Image.width(), H = Image.height();
  // Each row of the small frame stretched to the full width once; the rows
  // of the image are copies of these.
  QImage Rows(W, Small.height(), QImage::Format_ARGB32_Premultiplied);
  for (int Y = 0; Y < Small.height(); ++Y) {
    const auto* From = reinterpret_cast<const QRgb*>(Small.constScanLine(Y));
    auto* To = reinterpret_cast<QRgb*>(Rows.scanLine(Y));
    std::copy(From, From + Edge, To);
    for (int X = Edge; X < W - Edge; ++X) To[X] = From[Edge + (X - Edge) % Ratio];
    std::copy(From + SmallWidth - Edge, From + SmallWidth, To + W - Edge);
  }
  for (int Y = 0; Y < H; ++Y)
    std::memcpy(Image.scanLine(Y), Rows.constScanLine(SourceIndex(Y, H, Edge, Ratio)),
                static_cast<size_t>(Image.bytesPerLine()));
  return Image;
}

}  // namespace

// The frame for the whole pane made from a small one, or a null image when
// the style's frame does not stay the same along its sides: drawn a pixel
// larger, the small frame must only gain a copy of its middle row and column.
// The small frames are drawn at every paint, as cheap as the style makes
// them; the whole frame is made again only when one of them or the size
// changed.
const QImage& TPageWidget::StretchedFrame(const QStyleOptionTabWidgetFrame& Option, int Ratio) {
  const int Side = SmallSideFor(Ratio);
  QImage Small = SmallFrame(this, Option, Side, Ratio);
  QImage Larger = SmallFrame(this, Option, Side + 1, Ratio);
  const QSize Size = Framed(Option.rect).size() * Ratio;
  if (Small == FSmall && Larger == FLarger && Size == FFrameSize) return FFrame;
  const int LargerSide = Side + 1 + 2 * Margin;
  const bool Uniform = Stretched(Small, QSize(LargerSide, LargerSide), Ratio) == Larger;
  FFrame = Uniform ? Stretched(Small, Framed(Option.rect).size(), Ratio) : QImage();
  FSmall = std::move(Small);
  FLarger = std::move(Larger);
  FFrameSize = Size;
  return FFrame;
}

void TPageWidget::paintEvent(QPaintEvent* Event) {
  QStyleOptionTabWidgetFrame Option;
  initStyleOption(&Option);
  Option.rect = style()->subElementRect(QStyle::SE_TabWidgetTabPane, &Option, this);
  const qreal Ratio = devicePixelRatioF();
  const bool Whole = Ratio == std::floor(Ratio) && Ratio >= 1;
  const int Side = Whole ? SmallSideFor(static_cast<int>(Ratio)) : 0;
  const bool Large = Option.rect.width() > Side + 1 && Option.rect.height() > Side + 1;
  if (!documentMode() && Whole && Large) {
    const QImage& Frame = StretchedFrame(Option, static_cast<int>(Ratio));
    if (!Frame.isNull()) {
      // A copy clipped to anything but one rectangle goes through spans
      // again, and the widgets on the pages cut holes in what shows: one
      // copy per rectangle of what is left. The rectangles are the device's,
      // whose pixels need not fall on whole logical ones.
      QPainter Painter(this);
      const QTransform ToDevice = Painter.deviceTransform();
      const QRect Pane = ToDevice.mapRect(QRectF(Framed(Option.rect))).toAlignedRect();
      const QRegion System = Painter.paintEngine()->systemClip();
      const QRegion Shown = System.isEmpty() ? ToDevice.map(Event->region()) : System;
      const QTransform ToLogical = ToDevice.inverted();
      for (const QRect& Part : Shown& Pane) {
        const QRectF Target = ToLogical.mapRect(QRectF(Part));
        Painter.setClipRect(Target);
        Painter.drawImage(Target, Frame, QRectF(Part.topLeft() - Pane.topLeft(), Part.size()));
      }
      return;
    }
  }
  QTabWidget::paintEvent(Event);
}
