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
  if (isVisible())
    EnsurePainted(true);
  else
    FDirty = true;
}

void TBackedWidget::ImageChanged() {
  if (!FDrawing) update();
}

void TBackedWidget::Detach() {
  PaintAll = nullptr;
  PaintFrame = nullptr;
  FocusChanged = nullptr;
  KeyPressed = nullptr;
}

void TBackedWidget::EnsurePainted(bool Force) {
  // A paint handler that asks for a repaint of its own control gets the
  // drawing it is making.
  if (FDrawing) return;
  const QSize S = ClientSize();
  if (!Force && !FDirty && Image.size() == S) return;
  if (Image.size() != S) Image = QImage(S, QImage::Format_RGB32);
  FDirty = false;
  if (S.isEmpty() || !PaintAll) return;
  FDrawing = true;
  GuardQtEntry(PaintAll);
  FDrawing = false;
  update();
}

void TBackedWidget::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  EnsurePainted(false);
}

void TBackedWidget::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  if (isVisible())
    EnsurePainted(true);
  else
    FDirty = true;
}

void TBackedWidget::paintEvent(QPaintEvent*) {
  const QSize S = ClientSize();
  if (!FDrawing && (FDirty || Image.size() != S)) {
    // Only reached when Qt paints a widget that was never shown (a grab of
    // a hidden control): draw it once without asking for another paint.
    if (Image.size() != S) Image = QImage(S, QImage::Format_RGB32);
    FDirty = false;
    if (!S.isEmpty() && PaintAll) {
      FDrawing = true;
      GuardQtEntry(PaintAll);
      FDrawing = false;
    }
  }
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
