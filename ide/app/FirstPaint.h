// Waiting for a window's first complete paint: "planner-designer --first-paint"
// waits so, and the benchmarks wait so for our windows and for the Qt ones
// they are compared with. Qt alone, in this header only, so that a program of
// Qt alone can use it too.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

// Runs the event loop until Window has been painted: Qt paints a window and
// all its children in one pass that starts with the window itself, so once
// the pass that painted the window has returned, everything showing is
// drawn.
inline void WaitForFirstPaint(QWidget* Window) {
  struct TPaintSpy : QObject {
    bool Painted = false;
    bool eventFilter(QObject*, QEvent* Event) override {
      if (Event->type() == QEvent::Paint) Painted = true;
      return false;
    }
  } Spy;
  Window->installEventFilter(&Spy);
  while (!Spy.Painted) QApplication::processEvents(QEventLoop::AllEvents);
  Window->removeEventFilter(&Spy);
}
