// Tools > Options in the real window: the values typed into the dialog hold
// at once (the surface's grid and snapping, the undo histories' memory) and
// are kept in the designer's settings file beside the recent forms, where a
// later start finds them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenuBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "ide/document/UserFolders.h"
#include "ide/surface/DesignSurface.h"
#include "ide/window/Preferences.h"
#include "ide/window/RecentFiles.h"
#include "ide/window/SettingsFile.h"
#include "iwcolor/IWControl.h"
#include "tests/ide/window/ExampleWindowFixture.h"
#include "tests/support/Files.h"

namespace {

class Options : public TExampleWindowFixture {
 public:
  void SetUp() override {
    TExampleWindowFixture::SetUp();
    Window->show();
    Window->activateWindow();
    QApplication::setActiveWindow(Window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    Settle();
  }
  void TearDown() override {
    ApplyPreferences(TPreferences());
    unlink(SettingsFileIn(ConfigFolder()).c_str());
    TExampleWindowFixture::TearDown();
  }
  // Runs Tools > Options from the menu bar, Answer working the dialog once
  // its modal loop runs.
  void RunOptions(const std::function<void(TPreferencesDialog&)>& Answer) {
    bool Answered = false;
    std::function<void()> Poll = [&] {
      auto* Dialog = dynamic_cast<TPreferencesDialog*>(QApplication::activeModalWidget());
      if (!Dialog || !Dialog->isVisible()) return QTimer::singleShot(0, Poll);
      Answered = true;
      Answer(*Dialog);
    };
    QTimer::singleShot(0, Poll);
    QAction* Tools = nullptr;
    for (QAction* A : Window->menuBar()->actions())
      if (A->text() == "&Tools") Tools = A;
    ASSERT_NE(Tools, nullptr);
    ASSERT_TRUE(Tools->menu()->actions().contains(Window->PreferencesAction()));
    Window->PreferencesAction()->trigger();
    Settle();
    EXPECT_TRUE(Answered);
  }
  // Types Value into a spin box as a user does: all of it replaced.
  static void Type(QSpinBox* Box, const QString& Value) {
    Box->setFocus();
    Box->selectAll();
    QTest::keyClicks(Box, Value);
  }
  String SettingsText() { return ReadBytes(SettingsFileIn(ConfigFolder())); }
};

TEST_F(Options, TypedValuesHoldAtOnceAndAreKept) {
  const QStringList Recent = Window->RecentFiles().Files();
  ASSERT_FALSE(Recent.isEmpty()) << "opening the form recorded it";
  RunOptions([](TPreferencesDialog& D) {
    EXPECT_EQ(D.GridSizeBox()->value(), 8);
    EXPECT_TRUE(D.SnapBox()->isChecked());
    EXPECT_EQ(D.UndoMemoryBox()->value(), 256);
    Type(D.GridSizeBox(), "12");
    D.SnapBox()->setFocus();
    QTest::keyClick(D.SnapBox(), Qt::Key_Space);
    Type(D.UndoMemoryBox(), "64");
    QTest::keyClick(D.UndoMemoryBox(), Qt::Key_Return);
  });
  EXPECT_EQ(Window->Surface()->GridSize(), 12);
  EXPECT_FALSE(Window->Surface()->SnapsToGrid());
  EXPECT_EQ(UndoMemory(), size_t{64} << 20);

  // The surface's keyboard step is the new grid.
  auto* Planner = dynamic_cast<TIWControl*>(Component("Planner1"));
  ASSERT_NE(Planner, nullptr);
  Window->Document()->SelectComponent(Planner);
  Window->Surface()->setFocus();
  Settle();
  const Integer Left = Planner->GetLeft();
  QTest::keyClick(Window->Surface(), Qt::Key_Right, Qt::ControlModifier);
  Settle();
  EXPECT_EQ(Planner->GetLeft(), Left + 12);

  // Kept beside the recent forms, which stay.
  const String Text = SettingsText();
  for (const char* Line : {"grid-size\t12\n", "snap-to-grid\tfalse\n", "undo-memory-mib\t64\n"})
    EXPECT_NE(Text.find(Line), String::npos) << Line << " in " << Text;
  EXPECT_EQ(Window->RecentFiles().Files(), Recent);
  // A form opened later has them too.
  Window->NewForm();
  Settle();
  EXPECT_EQ(Window->Surface()->GridSize(), 12);
  EXPECT_FALSE(Window->Surface()->SnapsToGrid());
  Window->RecentFiles().Add(QString::fromStdString((Dir.path() + "/other.dfm").toStdString()));
  const TPreferences Kept = LoadPreferences();
  EXPECT_EQ(Kept.GridSize, 12);
  EXPECT_FALSE(Kept.SnapToGrid);
  EXPECT_EQ(Kept.UndoMemory, size_t{64} << 20);
}

TEST_F(Options, CancelChangesNothing) {
  RunOptions([](TPreferencesDialog& D) {
    Type(D.GridSizeBox(), "20");
    QTest::keyClick(D.GridSizeBox(), Qt::Key_Escape);
  });
  EXPECT_EQ(Window->Surface()->GridSize(), DesignGrid);
  EXPECT_TRUE(Window->Surface()->SnapsToGrid());
  EXPECT_EQ(SettingsText().find("grid-size"), String::npos);
}

// What another version or a hand wrote there that is no value of ours is
// the default, and what else the file holds is kept.
TEST_F(Options, AValueOutOfRangeIsTheDefault) {
  ASSERT_TRUE(ChangeSettings([](TSettingsEntries& E) {
    E.push_back({"grid-size", "1000"});
    E.push_back({"snap-to-grid", "maybe"});
    E.push_back({"undo-memory-mib", "-3"});
    E.push_back({"colour", "blue"});
  }));
  EXPECT_EQ(LoadPreferences(), TPreferences());
  TPreferences P;
  P.GridSize = 4;
  ASSERT_TRUE(SavePreferences(P));
  EXPECT_EQ(LoadPreferences(), P);
  Window->RecentFiles().Add(QString::fromStdString((Dir.path() + "/other.dfm").toStdString()));
  EXPECT_NE(SettingsText().find("colour\tblue\n"), String::npos);
  EXPECT_EQ(LoadPreferences(), P);
}

}  // namespace
