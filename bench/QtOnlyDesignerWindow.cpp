// The reference of the designer's start: a program of Qt alone that builds
// the designer's empty main window with the same widgets (component tree and
// property tree in a splitter, status bar, the same menus), shows it and
// writes "painted" once it is first painted, as "designer --first-paint"
// does.
#include <QApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>
#include <iostream>

#include "bench/FirstPaint.h"

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  QApplication::setApplicationName(QStringLiteral("designer"));
  QMainWindow Window;
  auto* Tree = new QTreeWidget;
  Tree->setHeaderLabel(QStringLiteral("Components"));
  Tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* Properties = new QTreeWidget;
  Properties->setColumnCount(2);
  Properties->setHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
  Properties->header()->setSectionResizeMode(0, QHeaderView::Interactive);
  Properties->header()->setStretchLastSection(true);
  Properties->header()->resizeSection(0, 160);
  Properties->setUniformRowHeights(true);
  Properties->setIndentation(12);
  auto* Splitter = new QSplitter(Qt::Vertical);
  Splitter->addWidget(Tree);
  Splitter->addWidget(Properties);
  Splitter->setStretchFactor(0, 1);
  Splitter->setStretchFactor(1, 3);
  Window.setCentralWidget(Splitter);
  Window.statusBar();
  QMenu* File = Window.menuBar()->addMenu(QStringLiteral("&File"));
  File->addAction(QStringLiteral("&Open..."), QKeySequence::Open, &Window, [] {});
  File->addAction(QStringLiteral("&Save"), QKeySequence::Save, &Window, [] {});
  File->addAction(QStringLiteral("Save &As..."), QKeySequence::SaveAs, &Window, [] {});
  File->addSeparator();
  File->addAction(QStringLiteral("E&xit"), QKeySequence::Quit, &Window, [] {});
  QMenu* Component = Window.menuBar()->addMenu(QStringLiteral("&Component"));
  Component->addAction(QStringLiteral("&Packages..."), &Window, [] {});
  Window.resize(420, 720);
  Window.setWindowTitle(QStringLiteral("Designer"));
  Window.show();
  WaitForFirstPaint(&Window);
  std::cout << "painted" << std::endl;
  return 0;
}
