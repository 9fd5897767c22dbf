// Prints the designer's palette as the Qt-only window takes it on its
// command line: "--group NAME" and the group's classes, one argument a line,
// for every group, read from the designer's own palette with the package
// given loaded as the designer loads it. A program of its own, so that the
// start benchmark itself maps none of our libraries while it launches both
// sides.
#include <QApplication>
#include <iostream>

#include "ide/packages/PackageLoader.h"
#include "ide/palette/ComponentPalette.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: PaletteListing PACKAGE\n";
    return 2;
  }
  // Nothing is shown, so no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  try {
    TPackageLoader Loader;
    Loader.Load(argv[1]);
    const TComponentPalette Palette;
    for (int G = 0; G < Palette.topLevelItemCount(); ++G) {
      const QTreeWidgetItem* Group = Palette.topLevelItem(G);
      std::cout << "--group\n" << Group->text(0).toStdString() << "\n";
      for (int C = 0; C < Group->childCount(); ++C)
        std::cout << Group->child(C)->text(0).toStdString() << "\n";
    }
    return 0;
  } catch (const std::exception& E) {
    std::cerr << E.what() << "\n";
    return 1;
  }
}
