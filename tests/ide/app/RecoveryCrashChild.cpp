// A designer that makes one change and then waits to be killed: the first
// life of the recovery test. Usage: recovery_crash_child STATE_FOLDER FORM
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "ide/document/RecoveryStore.h"
#include "ide/inspector/InspectorView.h"
#include "ide/window/DesignerWindow.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  QApplication App(argc, argv);
  TPackageLoader Loader;
  Loader.Load(String(std::getenv("PD_LIB_DIR")) + "/iw14orxplandedXE9upd.so");
  TRecoveryStore Store(argv[1]);
  TDesignerWindow Window(Loader);
  Window.SetRecoveryStore(&Store);
  Window.OpenForm(argv[2]);
  Window.show();
  Window.Document()->SelectComponent(Window.Document()->GetComponent("Planner1"));
  QApplication::processEvents();
  // The change goes in as the user's typing does: through the inspector.
  TInspectorView& Inspector = *Window.Inspector();
  if (!Inspector.CommitValue(Inspector.FindRow("Positions"), "9")) return 3;
  auto HasCopy = [&] {
    for (const auto& E : std::filesystem::directory_iterator(argv[1]))
      if (E.path().extension() == ".recovery") return true;
    return false;
  };
  while (!HasCopy()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  std::cout << "ready" << std::endl;
  return QApplication::exec();
}
