// The palette in the real window, driven by clicks and keys: a chosen class
// shows as armed (its entry marked, the surface's cross cursor, a word in
// the status bar) until it is placed or Escape drops it; a double-click
// places one in the middle of the form as one step, undone and redone to
// the byte.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>

#include "ide/palette/ComponentPalette.h"
#include "ide/surface/DesignSurface.h"
#include "ide/window/DesignerWindow.h"
#include "iwcolor/IWControl.h"
#include "plannerrt/IWWebPlanner.h"
#include "tests/ide/window/ExampleWindowFixture.h"

namespace {

class PaletteWindow : public TExampleWindowFixture {
 public:
  void SetUp() override {
    TExampleWindowFixture::SetUp();
    Window->show();
    Window->activateWindow();
    QApplication::setActiveWindow(Window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    Settle();
  }
  TComponentPalette& Palette() { return *Window->Palette(); }
  QPoint EntryOf(const String& Class) {
    QTreeWidgetItem* Item = Palette().ItemOf(Class);
    EXPECT_NE(Item, nullptr) << Class;
    Palette().scrollToItem(Item);
    return Palette().visualItemRect(Item).center();
  }
  // A double-click as the window system gives one: a click, then the
  // second press.
  void DoubleClickEntry(const String& Class) {
    const QPoint At = EntryOf(Class);
    QTest::mouseClick(Palette().viewport(), Qt::LeftButton, {}, At);
    QTest::mouseDClick(Palette().viewport(), Qt::LeftButton, {}, At);
    QTest::mouseRelease(Palette().viewport(), Qt::LeftButton, {}, At);
    Settle();
  }
  void ClickEntry(const String& Class) {
    QTest::mouseClick(Palette().viewport(), Qt::LeftButton, {}, EntryOf(Class));
    Settle();
  }
  bool Armed(const String& Class) {
    TDesignSurface* S = Window->Surface();
    const bool Marked = Palette().ItemOf(Class)->font(0).bold();
    const bool Told = Window->statusBar()->currentMessage().contains(QString::fromStdString(Class));
    const bool Surface = S->PlacementClass() && S->PlacementClass()->ClassName == Class;
    const bool Cross = S->cursor().shape() == Qt::CrossCursor;
    EXPECT_TRUE(Marked == Told && Told == Surface && Surface == Cross)
        << "marked " << Marked << ", told " << Told << ", surface " << Surface << ", cursor "
        << Cross;
    return Marked && Told && Surface && Cross;
  }
  String Text() { return Window->Document()->FormText(); }
};

TEST_F(PaletteWindow, AChosenClassShowsArmedUntilEscapeOrPlacing) {
  ClickEntry("TDataSource");
  EXPECT_TRUE(Armed("TDataSource"));
  QTest::keyClick(&Palette(), Qt::Key_Escape);
  Settle();
  EXPECT_FALSE(Armed("TDataSource"));
  EXPECT_EQ(Palette().Chosen(), nullptr);

  // Escape in the empty filter box drops it too.
  ClickEntry("TDataSource");
  auto* Filter = Window->findChild<QLineEdit*>(QStringLiteral("PaletteFilter"));
  ASSERT_NE(Filter, nullptr);
  Filter->setFocus();
  QTest::keyClick(Filter, Qt::Key_Escape);
  Settle();
  EXPECT_FALSE(Armed("TDataSource"));

  // A click on the form places one and ends it.
  ClickEntry("TDataSource");
  const TRect Page = Window->Surface()->Layout().PageRect();
  QTest::mouseClick(Window->Surface(), Qt::LeftButton, {}, QPoint(Page.Left + 430, Page.Top + 490));
  Settle();
  EXPECT_NE(Component("DataSource2"), nullptr);
  EXPECT_FALSE(Armed("TDataSource"));
}

// A visual control stands centred on the page; the component placed is
// selected, nothing stays armed, and Ctrl+Z and Ctrl+Y take the step back
// and make it again to the byte.
TEST_F(PaletteWindow, ADoubleClickPlacesOneInTheMiddleOfTheForm) {
  const String Before = Text();
  DoubleClickEntry("TORXIWWebPlanner");
  auto* Placed = dynamic_cast<TIWControl*>(Component("ORXIWWebPlanner1"));
  ASSERT_NE(Placed, nullptr);
  // The page is 440 by 496; a planner wider than it stands at its left.
  EXPECT_EQ(Placed->GetLeft(), std::max(0, (440 - Placed->GetWidth()) / 2));
  EXPECT_EQ(Placed->GetTop(), (496 - Placed->GetHeight()) / 2);
  EXPECT_GT(Placed->GetTop(), 0);
  EXPECT_EQ(Window->Document()->Selection(), std::vector<TPersistent*>{Placed});
  EXPECT_FALSE(Armed("TORXIWWebPlanner"));
  EXPECT_EQ(Window->Document()->History().Stack().undoText().toStdString(),
            "Place TORXIWWebPlanner");
  const String After = Text();
  EXPECT_NE(After.find("Left = " + IntToStr(Placed->GetLeft())), String::npos);

  QTest::keyClick(&Palette(), Qt::Key_Z, Qt::ControlModifier);
  Settle();
  EXPECT_EQ(Text(), Before);
  EXPECT_EQ(Component("ORXIWWebPlanner1"), nullptr);
  QTest::keyClick(&Palette(), Qt::Key_Y, Qt::ControlModifier);
  Settle();
  EXPECT_EQ(Text(), After);

  // A component the page does not show goes to the tray, as a click would
  // put it.
  DoubleClickEntry("TDataSource");
  EXPECT_NE(Component("DataSource2"), nullptr);
  EXPECT_EQ(Window->Document()->History().Stack().count(), 2);
}

}  // namespace
