#include "vcl/BackedWidget.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cstring>

#include "vcl/QtBridge.h"

void TBackedWidget::SetBorder(int Value) {
  FBorder = Value;
  Invalidate();
}

QSize TBackedWidget::ClientSize() const {
  return QSize(std::max(0, width() - 2 * FBorder), std::max(0, height() - 2 * FBorder));
}

void TBackedWidget::Invalidate() {
  FDirty = true;
  update();
}

void TBackedWidget::RepaintNow() {
  // A paint handler that asks for a repaint of its own control gets the
  // drawing it is making.
  if (FDrawing) return;
  if (!isVisible()) {
    FDirty = true;
    return;
  }
  PaintImage();
  update();
}

void TBackedWidget::ImageChanged() {
  if (!FDrawing) update();
}

void TBackedWidget::ImageChanged(const QRect& Area) {
  if (!FDrawing) update(Area.translated(FBorder, FBorder));
}

void TBackedWidget::Detach() {
  PaintAll = nullptr;
  PaintFrame = nullptr;
  FocusChanged = nullptr;
  KeyPressed = nullptr;
}

qreal TBackedWidget::ImageRatio() const { return FDevicePixels ? devicePixelRatioF() : 1.0; }

bool TBackedWidget::ImageFits() const {
  const qreal Ratio = ImageRatio();
  const QSize S = ClientSize();
  return Image.devicePixelRatio() == Ratio &&
         Image.size() == QSize(qRound(S.width() * Ratio), qRound(S.height() * Ratio));
}

void TBackedWidget::PaintImage() {
  const QSize S = ClientSize();
  FNewImage = !ImageFits();
  if (FNewImage) {
    const qreal Ratio = ImageRatio();
    Image = QImage(qRound(S.width() * Ratio), qRound(S.height() * Ratio), QImage::Format_RGB32);
    Image.setDevicePixelRatio(Ratio);
  }
  FDirty = false;
  if (S.isEmpty() || !PaintAll) return;
  FDrawing = true;
  GuardQtEntry(PaintAll);
  FDrawing = false;
  FNewImage = false;
}

void TBackedWidget::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  // A control that becomes visible (its page brought to the front, its
  // window shown or restored) draws itself afresh, as it would when first
  // shown, but only once the code that showed it has returned: whatever that
  // code changes on the way (a page switch followed by new values) is what
  // the drawing shows.
  Invalidate();
}

void TBackedWidget::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  RepaintNow();
}

bool TBackedWidget::CopyStraight(const QRegion& Region) const {
  // Where this paint goes: Qt's backing store for a window repaint, a pixmap
  // for a grab, whatever a render names, with the widget's origin at -Offset;
  // a painter shared with a render is the render's own to use.
  QPoint Offset;
  QPaintDevice* Device = redirected(&Offset);
  if (sharedPainter() || !Device || Device->devType() != QInternal::Image) return false;
  QImage& To = *static_cast<QImage*>(Device);
  // Writing into an image that shares its pixels with a copy would give it
  // pixels of its own first, which the window may never see.
  if (!To.isDetached()) return false;
  const qreal Ratio = Image.devicePixelRatio();
  const int Scale = static_cast<int>(Ratio);
  // Opaque pixels of the image's own format are the same bytes in either
  // format a raster backing store has.
  const bool SameBytes =
      To.format() == QImage::Format_RGB32 || To.format() == QImage::Format_ARGB32_Premultiplied;
  if (!SameBytes || Image.format() != QImage::Format_RGB32 || Scale < 1 || Scale != Ratio ||
      To.devicePixelRatio() != Ratio)
    return false;
  const QPoint Origin = (QPoint(FBorder, FBorder) - Offset) * Scale;
  const QRect Inside = QRect(Origin, Image.size()).intersected(To.rect());
  const qsizetype FromStride = Image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  const qsizetype ToStride = To.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  const QRgb* FromBits = reinterpret_cast<const QRgb*>(Image.constBits());
  QRgb* ToBits = reinterpret_cast<QRgb*>(To.bits());
  for (const QRect& Logical : Region) {
    const QRect Part =
        QRect((Logical.topLeft() - Offset) * Scale, Logical.size() * Scale).intersected(Inside);
    if (Part.isEmpty()) continue;
    const QRgb* From =
        FromBits + (Part.top() - Origin.y()) * FromStride + (Part.left() - Origin.x());
    QRgb* Row = ToBits + Part.top() * ToStride + Part.left();
    const size_t RowBytes = static_cast<size_t>(Part.width()) * sizeof(QRgb);
    for (int Y = Part.top(); Y <= Part.bottom(); ++Y, From += FromStride, Row += ToStride)
      std::memcpy(Row, From, RowBytes);
  }
  return true;
}

void TBackedWidget::paintEvent(QPaintEvent* Event) {
  // The drawing asked for since the last paint (the control became visible,
  // Invalidate, a grab of a hidden control) is made now and copied below
  // without asking for another paint. Only what Qt asks for is copied, so a
  // change of a few pixels copies only those: straight into the backing
  // store where it takes the image's pixels as they are, else through a
  // painter clipped to it.
  if (!FDrawing && (FDirty || !ImageFits())) PaintImage();
  if (Image.isNull() && !PaintFrame) return;
  if (!PaintFrame && CopyStraight(Event->region())) return;
  QPainter P(this);
  if (!Image.isNull()) P.drawImage(FBorder, FBorder, Image);
  if (PaintFrame) PaintFrame(P);
}

void TBackedWidget::focusInEvent(QFocusEvent* Event) {
  QWidget::focusInEvent(Event);
  if (FocusChanged) GuardQtEntry(FocusChanged);
}

void TBackedWidget::focusOutEvent(QFocusEvent* Event) {
  QWidget::focusOutEvent(Event);
  if (FocusChanged) GuardQtEntry(FocusChanged);
}

void TBackedWidget::keyPressEvent(QKeyEvent* Event) {
  bool Used = false;
  if (KeyPressed) GuardQtEntry([&] { Used = KeyPressed(Event); });
  if (!Used) QWidget::keyPressEvent(Event);
}
