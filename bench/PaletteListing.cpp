// Prints the designer's palette as the Qt-only window takes it on its
// command line: "--group NAME" and the group's classes, one argument a line,
// for every group, with the package given loaded as the designer loads it.
// A program of its own, so that the start benchmark itself maps none of our
// libraries while it launches both sides.
#include <iostream>
#include <map>
#include <vector>

#include "ide/packages/PackageLoader.h"
#include "ide/palette/ComponentPalette.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: PaletteListing PACKAGE\n";
    return 2;
  }
  try {
    TPackageLoader Loader;
    Loader.Load(argv[1]);
    std::map<String, std::vector<String>> Groups;
    EnumRegisteredClasses([&](TClass C) {
      if (IsPaletteClass(C)) Groups[PackageOfClass(C)].push_back(C->ClassName);
    });
    for (const auto& [Group, Classes] : Groups) {
      std::cout << "--group\n" << Group << "\n";
      for (const String& Class : Classes) std::cout << Class << "\n";
    }
    return 0;
  } catch (const std::exception& E) {
    std::cerr << E.what() << "\n";
    return 1;
  }
}
