// What a widget was asked to repaint, and whether what it shows on the
// screen is what it would draw afresh: a repaint that invalidates too much is
// slow, one that invalidates too little leaves stale pixels.
#pragma once

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPaintEvent>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <utility>

// Every region the widget's paint events carried, gathered until taken.

class TPaintedRegion : public QObject {
 public:
  explicit TPaintedRegion(QWidget* Widget) { Widget->installEventFilter(this); }
  // Everything painted since the last call.
  QRegion Take() { return std::exchange(FRegion, QRegion()); }

 protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Paint) FRegion += static_cast<QPaintEvent*>(Event)->region();
    return false;
  }

 private:
  QRegion FRegion;
};

// Whether the pixels of Widget on the screen (on the offscreen platform, the
// window's backing store, which keeps what earlier paints left) equal the
// widget drawn whole now. The widget must lie on the screen, which the
// platform makes 800×600 device pixels.
inline bool ShowsAsRepainted(QWidget& Widget) {
  QWidget* Top = Widget.window();
  // The platform takes the window's own pixels, not logical ones.
  const qreal Ratio = Top->devicePixelRatioF();
  const QRect Area(Widget.mapTo(Top, QPoint(0, 0)) * Ratio, Widget.size() * Ratio);
  const QImage Shown =
      Top->screen()
          ->grabWindow(Top->winId(), Area.x(), Area.y(), Area.width(), Area.height())
          .toImage()
          .convertToFormat(QImage::Format_RGB32);
  const QImage Full = Widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
  return Shown == Full;
}
