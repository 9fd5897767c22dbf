#include "ide/dialogs/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// A frame's title bar and borders, before the window is shown and its frame
// can be measured.
constexpr int FrameAllowance = 40;

}  // namespace

QRect ScreenRoom(const QWidget* Window) {
  const QScreen* Screen = Window->screen() ? Window->screen() : QGuiApplication::primaryScreen();
  if (!Screen) return QRect(0, 0, 1024, 768);
  const QRect Avail = Screen->availableGeometry();
  return Avail.adjusted(0, 0, 0, -FrameAllowance);
}

void FitToScreen(QWidget* Window, const QSize& Wanted) {
  const QRect Room = ScreenRoom(Window);
  Window->resize(Wanted.boundedTo(Room.size()));
}
