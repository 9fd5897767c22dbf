// The View menu's zoom, by its keys sent to whichever pane has the focus.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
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

namespace {

// Zooming by the keys keeps the form's point amid the pane where it was, as
// the wheel keeps the one under the pointer: the user stays where they were
// looking on a form scrolled away from its top-left corner.
TEST_F(ZoomKeys, KeysZoomAboutTheMiddleOfThePane) {
  Window->resize(900, 600);
  TDesignSurface* Surface = Window->Surface();
  Surface->SetZoom(200);
  Settle();
  auto* Pane = qobject_cast<QAbstractScrollArea*>(Surface->parentWidget()->parentWidget());
  ASSERT_NE(Pane, nullptr);
  Pane->horizontalScrollBar()->setValue(Pane->horizontalScrollBar()->maximum() / 2);
  Pane->verticalScrollBar()->setValue(Pane->verticalScrollBar()->maximum() / 2);
  Settle();
  const auto Middle = [&] {
    const QPointF At =
        Surface->mapFrom(Pane->viewport(), QRectF(Pane->viewport()->rect()).center());
    return Surface->ToLayout(At);
  };
  const TPoint Before = Middle();
  QWidget* Tree = Window->ComponentTree();
  // Down to 150 %, where the pane still scrolls both ways.
  for (int Key : {Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Minus}) {
    Press(Tree, Key);
    const TPoint Now = Middle();
    EXPECT_LE(std::abs(Now.X - Before.X) + std::abs(Now.Y - Before.Y), 2)
        << Surface->Zoom() << ": " << Now.X << "," << Now.Y << " was " << Before.X << ","
        << Before.Y;
  }
  EXPECT_EQ(Surface->Zoom(), 150);
}

}  // namespace
