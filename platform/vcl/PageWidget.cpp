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

// Pixels kept whole at each side of the frame: room enough for a style's
// corners and shadows, few enough that the small frame's lines stay below
// the thread pool's threshold.
constexpr int EdgePixels = 6;
constexpr int SmallSide = EdgePixels * 2 + 1;

// The style's frame for a pane like Option's but Side by Side, on a
// transparent image of device pixels.
QImage SmallFrame(const QWidget* Widget, QStyleOptionTabWidgetFrame Option, int Side, int Ratio) {
  Option.rect.setSize(QSize(Side, Side));
  QImage Image(Option.rect.size() * Ratio, QImage::Format_ARGB32_Premultiplied);
  Image.setDevicePixelRatio(Ratio);
  Image.fill(Qt::transparent);
  QPainter Painter(&Image);
  Painter.translate(-Option.rect.topLeft());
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

QImage Stretched(const QImage& Small, QSize Size, int Ratio) {
  const int Edge = EdgePixels * Ratio;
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

// The frame for the whole pane made from a small one, or a null image when
// the style's frame does not stay the same along its sides: drawn a pixel
// larger, the small frame must only gain a copy of its middle row and column.
QImage StretchedFrame(const QWidget* Widget, const QStyleOptionTabWidgetFrame& Option, int Ratio) {
  const QImage Small = SmallFrame(Widget, Option, SmallSide, Ratio);
  const QImage Larger = SmallFrame(Widget, Option, SmallSide + 1, Ratio);
  if (Stretched(Small, QSize(SmallSide + 1, SmallSide + 1), Ratio) != Larger) return {};
  return Stretched(Small, Option.rect.size(), Ratio);
}

}  // namespace

void TPageWidget::paintEvent(QPaintEvent* Event) {
  QStyleOptionTabWidgetFrame Option;
  initStyleOption(&Option);
  Option.rect = style()->subElementRect(QStyle::SE_TabWidgetTabPane, &Option, this);
  const qreal Ratio = devicePixelRatioF();
  const bool Large = Option.rect.width() > SmallSide + 1 && Option.rect.height() > SmallSide + 1;
  if (!documentMode() && Large && Ratio == std::floor(Ratio)) {
    const QImage Frame = StretchedFrame(this, Option, static_cast<int>(Ratio));
    if (!Frame.isNull()) {
      // A copy clipped to anything but one rectangle goes through spans
      // again, and the widgets on the pages cut holes in what shows: one
      // copy per rectangle of what is left.
      QPainter Painter(this);
      const QRegion Shown =
          Painter.deviceTransform().inverted().map(Painter.paintEngine()->systemClip());
      for (const QRect& Part : (Shown.isEmpty() ? Event->region() : Shown) & Option.rect) {
        Painter.setClipRect(Part);
        Painter.drawImage(
            Part.topLeft(), Frame,
            QRect((Part.topLeft() - Option.rect.topLeft()) * Ratio, Part.size() * Ratio));
      }
      return;
    }
  }
  QTabWidget::paintEvent(Event);
}
