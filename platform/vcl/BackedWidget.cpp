#include "vcl/BackedWidget.h"

#include <QKeyEvent>
#include <QPainter>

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

void TBackedWidget::paintEvent(QPaintEvent*) {
  // The drawing asked for since the last paint (the control became visible,
  // Invalidate, a grab of a hidden control) is made now and copied below
  // without asking for another paint. The painter is clipped to what Qt asks
  // for, so a change of a few pixels copies only those.
  if (!FDrawing && (FDirty || !ImageFits())) PaintImage();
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
