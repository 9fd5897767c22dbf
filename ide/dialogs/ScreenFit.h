// Sizes for windows that must fit the screen they open on, whatever its
// size or scale.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// The room a window has on the screen it is on: the screen's available
// area, less what the window system's frame takes.
QRect ScreenRoom(const QWidget* Window);
// Resizes Window to Wanted, or less where the screen is smaller.
void FitToScreen(QWidget* Window, const QSize& Wanted);
// Moves Dialog (resized to fit the screen) beside Window where the screen
// has room, else beside Avoid inside the window, else wherever the screen has
// room away from Avoid. Avoid is a pane the dialog must not cover (the
// inspector, whose values the dialog edits).
void PlaceBeside(QWidget* Dialog, const QWidget* Window, const QWidget* Avoid);
