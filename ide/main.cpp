// designer: the form designer that loads design-time packages.
#include <iostream>

#include "ide/PackageCommands.h"

int main(int argc, char** argv) {
  std::vector<String> Args(argv + 1, argv + argc);
  return RunPackageCommand(Args, std::cout, std::cerr);
}
