// Prints the designer's palette and menus as the Qt-only window takes them on
// its command line, one argument a line, read from the designer's own window
// with the package given loaded as the designer loads it: for every palette
// group "--group NAME" and the group's classes; then for every menu of the
// menu bar "--menu TEXT", its entries ("--action TEXT SHORTCUTS CHECKABLE",
// "--separator", "--submenu TEXT" with its own entries) and "--end". A program
// of its own, so that the start benchmark itself maps none of our libraries
// while it launches both sides.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <iostream>

#include "ide/packages/PackageLoader.h"
#include "ide/palette/ComponentPalette.h"
#include "ide/window/DesignerWindow.h"

namespace {

void Print(const QString& Line) { std::cout << Line.toStdString() << "\n"; }

void PrintMenu(const char* Kind, const QMenu& Menu) {
  Print(QString::fromLatin1(Kind));
  Print(Menu.title());
  for (const QAction* A : Menu.actions()) {
    if (A->isSeparator()) {
      Print(QStringLiteral("--separator"));
    } else if (A->menu()) {
      PrintMenu("--submenu", *A->menu());
    } else {
      Print(QStringLiteral("--action"));
      Print(A->text());
      Print(QKeySequence::listToString(A->shortcuts(), QKeySequence::PortableText));
      Print(A->isCheckable() ? QStringLiteral("1") : QStringLiteral("0"));
    }
  }
  Print(QStringLiteral("--end"));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: WindowListing PACKAGE\n";
    return 2;
  }
  // Nothing is shown, so no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  try {
    TPackageLoader Loader;
    Loader.Load(argv[1]);
    {
      const TComponentPalette Palette;
      for (int G = 0; G < Palette.topLevelItemCount(); ++G) {
        const QTreeWidgetItem* Group = Palette.topLevelItem(G);
        Print(QStringLiteral("--group"));
        Print(Group->text(0));
        for (int C = 0; C < Group->childCount(); ++C) Print(Group->child(C)->text(0));
      }
      const TDesignerWindow Window(Loader);
      for (const QAction* A : Window.menuBar()->actions())
        if (A->menu()) PrintMenu("--menu", *A->menu());
    }
    return 0;
  } catch (const std::exception& E) {
    std::cerr << E.what() << "\n";
    return 1;
  }
}
