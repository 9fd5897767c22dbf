#include "vcl/DesignPaint.h"

#include <QApplication>
#include <QPainter>

void PaintWithStyle(TCanvas* Canvas, const TRect& Bounds, const TFont* Font,
                    const std::function<void(QPainter&, const QRect&)>& Paint) {
  const QImage* Target = Canvas->Image();
  if (!Target || Bounds.Width() <= 0 || Bounds.Height() <= 0) return;
  // Whole logical pixels: the copy back is then one pixel for one.
  QImage Image(Bounds.Width(), Bounds.Height(), QImage::Format_RGB32);
  Image.fill(Qt::white);
  {
    QPainter Under(&Image);
    const qreal Ratio = Target->devicePixelRatio();
    Under.drawImage(QRect(0, 0, Bounds.Width(), Bounds.Height()), *Target,
                    QRectF(Bounds.Left * Ratio, Bounds.Top * Ratio, Bounds.Width() * Ratio,
                           Bounds.Height() * Ratio));
  }
  {
    QPainter P(&Image);
    if (Font) P.setFont(Font->ToQFont());
    Paint(P, QRect(0, 0, Bounds.Width(), Bounds.Height()));
  }
  Canvas->Draw(Bounds.Left, Bounds.Top, Image);
}

QPalette DesignPalette(TColor Face, TColor Text) {
  QPalette Palette = QApplication::palette();
  const QColor F = QColor::fromRgb(ColorToQRgb(Face));
  const QColor T = QColor::fromRgb(ColorToQRgb(Text));
  for (QPalette::ColorRole Role : {QPalette::Button, QPalette::Window}) Palette.setColor(Role, F);
  for (QPalette::ColorRole Role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
    Palette.setColor(Role, T);
  return Palette;
}
