// What a widget was asked to repaint: every region its paint events carried,
// gathered until taken, so that a test can tell what a step invalidated.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>
#include <utility>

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
