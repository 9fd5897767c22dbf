/*
 * Window sizes and places are worked out from ScreenRoom, so that each dialog is cut down to the
 * same usable area before it is placed.
 */
#include "ide/dialogs/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

// A frame's title bar and borders, before the window is shown and its frame
// can be measured.
constexpr int FrameAllowance = 40;

}  // namespace

QRect ScreenRoom(const QWidget* Window) {
  const QScreen* Screen = Window->screen() ? Window->screen() : QGuiApplication::primaryScreen();
  // Without any screen a fixed room keeps the callers' arithmetic going.
  if (!Screen) return QRect(0, 0, 1024, 768);
  const QRect Avail = Screen->availableGeometry();
  return Avail.adjusted(0, 0, 0, -FrameAllowance);
}

void FitToScreen(QWidget* Window, const QSize& Wanted) {
  const QRect Room = ScreenRoom(Window);
  Window->resize(Wanted.boundedTo(Room.size()));
}

void PlaceBeside(QWidget* Dialog, const QWidget* Window, const QWidget* Avoid) {
  const QRect Room = ScreenRoom(Window);
  const QSize Size = Dialog->size().boundedTo(Room.size());
  Dialog->resize(Size);
  const QRect Frame = Window->frameGeometry();
  // Mapped to global coordinates, as the window frame and the screen room are.
  const QRect Avoided(Avoid->mapToGlobal(QPoint(0, 0)), Avoid->size());
  // QRect's bottom is top + height - 1, so a dialog as tall as the room gives a limit one above
  // the top; the max keeps the clamp's upper bound from falling below its lower one.
  const int Y =
      std::clamp(Frame.top(), Room.top(), std::max(Room.top(), Room.bottom() - Size.height()));
  const int Gap = 8;
  // Tried in order: right of the window, left of it, right of Avoid, left of Avoid. The first
  // place wholly in the room and clear of Avoid wins.
  for (const int X : {Frame.right() + Gap, Frame.left() - Gap - Size.width(), Avoided.right() + Gap,
                      Avoided.left() - Gap - Size.width()}) {
    const QRect Place(QPoint(X, Y), Size);
    if (Room.contains(Place) && !Place.intersects(Avoided)) {
      Dialog->move(Place.topLeft());
      return;
    }
  }
  // No place was free, so the dialog lines up with the window's right edge, kept in the room, and
  // may cover Avoid.
  Dialog->move(std::clamp(Frame.right() - Size.width(), Room.left(),
                          std::max(Room.left(), Room.right() - Size.width())),
               Y);
}
