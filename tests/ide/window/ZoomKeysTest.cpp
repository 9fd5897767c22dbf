// The View menu's zoom, by its keys sent to whichever pane has the focus.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "ide/surface/DesignSurface.h"
#include "ide/tree/ComponentTree.h"
#include "ide/window/DesignerWindow.h"
#include "tests/ide/window/ExampleWindowFixture.h"

namespace {

class ZoomKeys : public TExampleWindowFixture {
 public:
  void SetUp() override {
    TExampleWindowFixture::SetUp();
    Window->show();
    Window->activateWindow();
    QApplication::setActiveWindow(Window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  }
  void Press(QWidget* To, int Key) {
    QTest::keyClick(To, Qt::Key(Key), Qt::ControlModifier);
    Settle();
  }
};

TEST_F(ZoomKeys, ViewMenuZoomsTheSurfaceFromAnyPane) {
  QMenu* View = nullptr;
  for (QAction* A : Window->menuBar()->actions())
    if (A->text() == "&View") View = A->menu();
  ASSERT_NE(View, nullptr);
  QStringList Texts;
  for (QAction* A : View->actions())
    if (!A->isSeparator()) Texts.append(A->text());
  EXPECT_TRUE(Texts.contains("Zoom &In") && Texts.contains("Zoom &Out") &&
              Texts.contains("&Actual Size"))
      << Texts.join(", ").toStdString();

  TDesignSurface* Surface = Window->Surface();
  QWidget* Tree = Window->ComponentTree();
  Tree->setFocus();
  Settle();
  const struct {
    QWidget* To;
    int Key;
    int Zoom;
  } Steps[] = {{Tree, Qt::Key_Plus, 125},
               {Tree, Qt::Key_Equal, 150},
               {Surface, Qt::Key_Minus, 125},
               {Tree, Qt::Key_0, 100}};
  for (const auto& S : Steps) {
    Press(S.To, S.Key);
    EXPECT_EQ(Surface->Zoom(), S.Zoom) << S.Key;
  }
}

}  // namespace
