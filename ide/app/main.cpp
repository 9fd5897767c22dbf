// designer: the form designer that loads design-time packages.
#include <iostream>

#include "ide/app/DesignerMain.h"
#include "ide/packages/PackageCommands.h"

int main(int argc, char** argv) {
  // Leaves out the program's name, so Args[0] is the first option.
  std::vector<String> Args(argv + 1, argv + argc);
  if (const std::optional<int> Result = RunInfoOption(Args, std::cout)) return *Result;
  // Gets the untouched argc and argv, which QApplication needs.
  if (!IsPackageCommand(Args)) return RunDesigner(argc, argv);
  return RunPackageCommand(Args, std::cout, std::cerr);
}
