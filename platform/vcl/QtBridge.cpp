#include "vcl/QtBridge.h"

#include <QApplication>

namespace {

// Qt keeps references to argc and argv for the application's lifetime.
int QtArgc = 1;
char QtArgv0[] = "vcl230";
char* QtArgv[] = {QtArgv0, nullptr};

// The QApplication vcl230 made for a host without one. It lives until the
// process ends: destroying it among the exit handlers would run after Qt's
// own globals are gone.
QApplication* OwnedApplication = nullptr;

}  // namespace

void EnsureQtApplication() {
  if (QCoreApplication::instance()) return;
  OwnedApplication = new QApplication(QtArgc, QtArgv);
}
