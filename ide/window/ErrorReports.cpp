/*
 * Queues failure messages and shows them later from a zero-delay timer, with an application-wide
 * event filter noting whether the user has pressed anything since the last box.
 */
#include "ide/window/ErrorReports.h"

#include <QApplication>
#include <QTimer>

#include "ide/window/WarningBox.h"
#include "vcl/QtEntry.h"

TErrorReports::TErrorReports(QWidget* Window) : FWindow(Window) { qApp->installEventFilter(this); }

TErrorReports::~TErrorReports() { qApp->removeEventFilter(this); }

void TErrorReports::Report(const QString& Title, const QString& Message) {
  // Only the text is compared: the same message under another title counts as a repeat.
  if (Message == FShowing || (Message == FLastShown && !FInputSinceLast)) return;
  for (const TReport& R : FPending)
    if (R.Message == Message) return;
  FPending.push_back({Title, Message});
  if (FScheduled || !FWindow) return;
  FScheduled = true;
  QTimer::singleShot(0, FWindow, Guarded([this] { ShowPending(); }));
}

void TErrorReports::ShowPending() {
  FScheduled = false;
  while (!FPending.empty() && FWindow) {
    // Copied and taken off the queue first, because the box runs an event loop in which Report may
    // add to FPending.
    const TReport R = FPending.front();
    FPending.erase(FPending.begin());
    FShowing = R.Message;
    QWidget* Over = QApplication::activeModalWidget();
    ShowWarning(Over ? Over : FWindow.data(), R.Title, R.Message);
    FShowing.clear();
    FLastShown = R.Message;
    FInputSinceLast = false;
  }
}

// Input that answers a box on screen does not count as the user moving on.
bool TErrorReports::eventFilter(QObject*, QEvent* Event) {
  if (Event->type() == QEvent::KeyPress || Event->type() == QEvent::MouseButtonPress)
    GuardQtEntry([this] {
      if (FShowing.isEmpty()) FInputSinceLast = true;
    });
  return false;
}
