#include "vcl/QtBridge.h"

#include <QApplication>
#include <memory>

namespace {

// Qt keeps references to argc and argv for the application's lifetime.
int QtArgc = 1;
char QtArgv0[] = "vcl230";
char* QtArgv[] = {QtArgv0, nullptr};

std::unique_ptr<QApplication>& OwnedApplication() {
  static std::unique_ptr<QApplication> App;
  return App;
}

}  // namespace

void EnsureQtApplication() {
  if (QCoreApplication::instance()) return;
  OwnedApplication() = std::make_unique<QApplication>(QtArgc, QtArgv);
}

void ReleaseOwnedQtApplication() { OwnedApplication().reset(); }
