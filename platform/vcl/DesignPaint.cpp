#include "vcl/DesignPaint.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>
#include <utility>

void PaintWithStyle(TCanvas* Canvas, const TRect& Bounds, const TFont* Font,
                    const std::function<void(QPainter&, const QRect&)>& Paint) {
  const QImage* Target = Canvas->Image();
  if (!Target) return;
  // Only what can show is drawn: a control far larger than any screen is
  // drawn as if it ended a little beyond what shows of it (where its edges
  // cannot be seen), so neither this image nor the style's own caches grow
  // with it. One of a size a form holds is drawn whole, so that what shows
  // of it is the same however little of it the canvas takes.
  constexpr Integer Whole = 4096;
  constexpr Integer Margin = 64;
  const TRect Clip = Canvas->ClipRect();
  const auto Span = [](Integer Low, Integer High, Integer ClipLow, Integer ClipHigh) {
    if (High - Low <= Whole) return std::pair(Low, High);
    return std::pair(std::max(Low, ClipLow - Margin), std::min(High, ClipHigh + Margin));
  };
  const auto [Left, Right] = Span(Bounds.Left, Bounds.Right, Clip.Left, Clip.Right);
  const auto [Top, Bottom] = Span(Bounds.Top, Bounds.Bottom, Clip.Top, Clip.Bottom);
  const TRect Drawn{Left, Top, Right, Bottom};
  const TRect Area{std::max(Drawn.Left, Clip.Left), std::max(Drawn.Top, Clip.Top),
                   std::min(Drawn.Right, Clip.Right), std::min(Drawn.Bottom, Clip.Bottom)};
  if (Area.Width() <= 0 || Area.Height() <= 0) return;
  // Whole logical pixels: the copy back is then one pixel for one.
  QImage Image(Area.Width(), Area.Height(), QImage::Format_RGB32);
  Image.fill(Qt::white);
  {
    QPainter Under(&Image);
    const qreal Ratio = Target->devicePixelRatio();
    Under.drawImage(
        QRect(0, 0, Area.Width(), Area.Height()), *Target,
        QRectF(Area.Left * Ratio, Area.Top * Ratio, Area.Width() * Ratio, Area.Height() * Ratio));
  }
  {
    QPainter P(&Image);
    if (Font) P.setFont(Font->ToQFont());
    P.translate(Drawn.Left - Area.Left, Drawn.Top - Area.Top);
    Paint(P, QRect(0, 0, Drawn.Width(), Drawn.Height()));
  }
  Canvas->Draw(Area.Left, Area.Top, Image);
}

QPalette DesignPalette(TColor Face, TColor Text, bool Enabled) {
  QPalette Palette = QApplication::palette();
  const QColor F = QColor::fromRgb(ColorToQRgb(Face));
  const QColor T = QColor::fromRgb(ColorToQRgb(Text));
  for (QPalette::ColorRole Role : {QPalette::Button, QPalette::Window}) Palette.setColor(Role, F);
  // A disabled control keeps the style's greyed text.
  for (QPalette::ColorGroup Group : {QPalette::Active, QPalette::Inactive})
    for (QPalette::ColorRole Role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
      Palette.setColor(Group, Role, T);
  Palette.setCurrentColorGroup(Enabled ? QPalette::Active : QPalette::Disabled);
  return Palette;
}
