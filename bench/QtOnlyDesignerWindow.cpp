// The reference of the designer's start: a program of Qt alone that builds
// the designer's empty main window with the same widgets (palette, component
// tree and property tree in a splitter beside the tabs of the open forms,
// none open yet, status bar, the undo history in a hidden dock, the same
// menus), shows it and writes "painted" once it is first painted, as
// "planner-designer --first-paint" does, at the size the designer gives its
// window. The palette and the menus are what the arguments give, as the
// designer's own window lists them (bench/WindowListing): "--group NAME"
// starts a palette group, and the arguments after it are its classes, each
// with an icon of its initials, under a filter box; "--menu TEXT" starts a
// menu of the menu bar and "--submenu TEXT" one inside the menu being made,
// "--end" ends either, and "--separator" and "--action TEXT SHORTCUTS
// CHECKABLE" are their entries.
#include <QApplication>
#include <QDockWidget>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUndoView>
#include <QVBoxLayout>
#include <iostream>
#include <vector>

#include "ide/app/FirstPaint.h"

namespace {

// The palette's icon of a class: its first capitals after the T on a tile of
// a colour its name gives, at both sizes the palette makes.
QIcon InitialsIcon(const QString& Name) {
  QString Letters;
  for (qsizetype I = 1; I < Name.size() && Letters.size() < 2; ++I)
    if (Name[I].isUpper()) Letters += Name[I];
  if (Letters.isEmpty()) Letters = Name.left(2);
  uint32_t Hash = 2166136261u;
  for (unsigned char C : Name.toStdString()) Hash = (Hash ^ C) * 16777619u;
  QIcon Icon;
  for (int Size : {16, 32}) {
    QPixmap Tile(Size, Size);
    Tile.fill(Qt::transparent);
    QPainter P(&Tile);
    P.setRenderHint(QPainter::Antialiasing);
    P.setPen(Qt::NoPen);
    P.setBrush(QColor::fromHsv(static_cast<int>(Hash % 360), 150, 170));
    P.drawRoundedRect(QRectF(0, 0, Size, Size), Size / 6.0, Size / 6.0);
    QFont Font = P.font();
    Font.setPixelSize(Size * 9 / 16);
    Font.setBold(true);
    P.setFont(Font);
    P.setPen(Qt::white);
    P.drawText(QRect(0, 0, Size, Size), Qt::AlignCenter, Letters);
    P.end();
    Icon.addPixmap(Tile);
  }
  return Icon;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  QApplication::setApplicationName(QStringLiteral("planner-designer"));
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
  auto* Palette = new QTreeWidget;
  Palette->setHeaderLabel(QStringLiteral("Palette"));
  QTreeWidgetItem* Group = nullptr;
  std::vector<QMenu*> Menus;  // the one being made last
  const QStringList Arguments = QApplication::arguments();
  auto Next = [&](qsizetype& I) { return I + 1 < Arguments.size() ? Arguments[++I] : QString(); };
  for (qsizetype I = 1; I < Arguments.size(); ++I) {
    const QString& A = Arguments[I];
    if (A == QStringLiteral("--group")) {
      Group = new QTreeWidgetItem(Palette, {Next(I)});
      Group->setFlags(Qt::ItemIsEnabled);
    } else if (A == QStringLiteral("--menu")) {
      Group = nullptr;
      Menus.push_back(Window.menuBar()->addMenu(Next(I)));
    } else if (A == QStringLiteral("--submenu") && !Menus.empty()) {
      Menus.push_back(Menus.back()->addMenu(Next(I)));
    } else if (A == QStringLiteral("--end") && !Menus.empty()) {
      Menus.pop_back();
    } else if (A == QStringLiteral("--separator") && !Menus.empty()) {
      Menus.back()->addSeparator();
    } else if (A == QStringLiteral("--action") && !Menus.empty()) {
      QAction* Action = Menus.back()->addAction(Next(I));
      Action->setShortcuts(QKeySequence::listFromString(Next(I), QKeySequence::PortableText));
      Action->setCheckable(Next(I) == QStringLiteral("1"));
      QObject::connect(Action, &QAction::triggered, &Window, [] {});
    } else if (Group) {
      auto* Item = new QTreeWidgetItem(Group, {A});
      Item->setIcon(0, InitialsIcon(A));
    }
  }
  Palette->expandAll();
  auto* PalettePane = new QWidget;
  auto* PaletteLayout = new QVBoxLayout(PalettePane);
  PaletteLayout->setContentsMargins(0, 0, 0, 0);
  PaletteLayout->setSpacing(2);
  auto* Filter = new QLineEdit;
  Filter->setPlaceholderText(QStringLiteral("Filter components"));
  Filter->setClearButtonEnabled(true);
  PaletteLayout->addWidget(Filter);
  PaletteLayout->addWidget(Palette);
  auto* Splitter = new QSplitter(Qt::Vertical);
  Splitter->addWidget(PalettePane);
  Splitter->addWidget(Tree);
  Splitter->addWidget(Properties);
  Splitter->setStretchFactor(0, 1);
  Splitter->setStretchFactor(1, 1);
  Splitter->setStretchFactor(2, 3);
  // The open forms' tabs, empty as the designer starts without a form.
  auto* Forms = new QTabWidget;
  Forms->setDocumentMode(true);
  Forms->setTabsClosable(true);
  Forms->setMovable(true);
  auto* Sides = new QSplitter(Qt::Horizontal);
  Sides->addWidget(Splitter);
  Sides->addWidget(Forms);
  Sides->setStretchFactor(1, 1);
  Sides->setSizes({400, 700});
  Window.setCentralWidget(Sides);
  Window.statusBar();
  auto* UndoView = new QUndoView;
  UndoView->setEmptyLabel(QStringLiteral("<opened>"));
  auto* UndoDock = new QDockWidget(QStringLiteral("Undo History"), &Window);
  UndoDock->setWidget(UndoView);
  Window.addDockWidget(Qt::RightDockWidgetArea, UndoDock);
  UndoDock->hide();
  // As large as the designer makes its window: 1000 by 720 where the screen
  // has room, less a title bar's height of the screen's free area where not.
  const QRect Room = QGuiApplication::primaryScreen()->availableGeometry().adjusted(0, 0, 0, -40);
  Window.resize(QSize(1000, 720).boundedTo(Room.size()));
  Window.setWindowTitle(QStringLiteral("Designer"));
  Window.show();
  WaitForFirstPaint(&Window);
  std::cout << "painted" << std::endl;
  return 0;
}
