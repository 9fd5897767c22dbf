// The example form with its database: the planner shows the data set's rows
// while it is designed, reads them again when a change may have changed
// them (and on File > Refresh Data) and at no other time.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAction>
#include <QListView>
#include <QStatusBar>

#include "ide/dialogs/CollectionEditor.h"
#include "ide/surface/DesignSurface.h"
#include "ide/window/EditActions.h"
#include "plannerrt/IWWebPlanner.h"
#include "tests/db/DatabaseFolder.h"
#include "tests/ide/window/ExampleWindowFixture.h"

namespace fs = std::filesystem;

namespace {

class DesignDataWindow : public TExampleWindowFixture {
 protected:
  void SetUp() override {
    Database = fs::path(Dir.path().toStdString()) / "schedule.db";
    fs::copy_file(fs::path(std::getenv("PD_LIB_DIR")) / ".." / "examples" / "schedule.db",
                  Database);
    TExampleWindowFixture::SetUp();
    Planner = As<TORXIWWebPlanner>(Component("Planner1"));
    ASSERT_NE(Planner, nullptr);
  }
  // The subject of the design item read from the record with Key.
  String Subject(const String& Key) const {
    const TPlannerItems& Items = Planner->GetDesignItems();
    for (int I = 0; I < Items.Count(); ++I)
      if (Items.Items(I)->GetKey() == Key) return Items.Items(I)->GetSubject();
    return "(none)";
  }
  void Commit(const char* ComponentName, const char* Row, const char* Value) {
    Window->Document()->SetSelection({Component(ComponentName)});
    TInspectorView& I = *Window->Inspector();
    ASSERT_TRUE(I.CommitValue(I.FindRow(Row), Value)) << Row;
    ASSERT_TRUE(Errors.empty()) << Errors.front();
  }
  QString Status() const { return Window->statusBar()->currentMessage(); }

  fs::path Database;
  TORXIWWebPlanner* Planner = nullptr;
};

TEST_F(DesignDataWindow, ChangesThatReachTheDataReadItAgainAndOthersDoNot) {
  ASSERT_EQ(Planner->GetDesignItems().Count(), 15);
  EXPECT_EQ(Subject("1"), "Sprint planning");
  EXPECT_EQ(Planner->GetItems()->Count(), 3) << "the stored items are apart";
  Window->Document()->EditComponent(Planner);
  TCollectionEditor* Items = Window->CollectionEditorFor(Planner->GetItems());
  ASSERT_NE(Items, nullptr);
  EXPECT_EQ(Items->ItemList()->model()->rowCount(), 3)
      << "the Items editor shows the stored items only";
  ExecSql(Database, "UPDATE items SET Subject = 'Changed' WHERE Key = 1");

  // The planner's own look and another component do not touch its data.
  Commit("Planner1", "Header.Color", "clWebGold");
  EXPECT_EQ(Subject("1"), "Sprint planning");

  // One of the six fields does, at once and from the file as it is now.
  Window->Document()->SetSelection({Component("ItemSource1")});
  const int Draws = Window->Surface()->Draws();
  Commit("ItemSource1", "SubjectField", "Notes");
  EXPECT_EQ(Subject("1"), "Ana leads; the whole team");
  EXPECT_EQ(Window->Surface()->Draws(), Draws + 1);
  Window->EditActions().Undo()->trigger();
  EXPECT_EQ(Subject("1"), "Changed");

  // So does the data set's table, with one message for what went wrong.
  Commit("Schedule", "TableName", "nothing");
  EXPECT_EQ(Planner->GetDesignItems().Count(), 0);
  EXPECT_TRUE(Status().startsWith("Planner1: Schedule: no such table: nothing"))
      << Status().toStdString();
  EXPECT_EQ(Planner->GetItems()->Count(), 3);
}

// What a change asks about its data is found again when components come
// and go: the planner undo puts back is a new object, and a change that
// reaches its data reads it again and reports on it.
TEST_F(DesignDataWindow, APlannerPutBackByUndoIsAskedAgain) {
  Window->Document()->DeleteComponents({Planner});
  Window->EditActions().Undo()->trigger();
  auto* Back = As<TORXIWWebPlanner>(Component("Planner1"));
  ASSERT_NE(Back, nullptr);
  ASSERT_EQ(Back->GetDesignItems().Count(), 15);
  Commit("Schedule", "TableName", "nothing");
  EXPECT_EQ(Back->GetDesignItems().Count(), 0);
  EXPECT_TRUE(Status().startsWith("Planner1: Schedule: no such table: nothing"))
      << Status().toStdString();
}

TEST_F(DesignDataWindow, RefreshDataReadsTheFileAgain) {
  QAction* Refresh = Window->RefreshDataAction();
  ASSERT_NE(Refresh, nullptr);
  EXPECT_EQ(Refresh->shortcut(), QKeySequence(Qt::Key_F5));
  EXPECT_EQ(Subject("2"), "Customer call");
  ExecSql(Database, "UPDATE items SET Subject = 'Moved to Friday' WHERE Key = 2");
  Window->Surface()->Refresh();
  EXPECT_EQ(Subject("2"), "Customer call") << "drawing again reads nothing";
  const int Draws = Window->Surface()->Draws();
  Refresh->trigger();
  EXPECT_EQ(Subject("2"), "Moved to Friday");
  EXPECT_EQ(Window->Surface()->Draws(), Draws + 1);
  EXPECT_EQ(Status(), "Data read again");
  EXPECT_FALSE(Window->Document()->IsModified()) << "reading data changes nothing of the form";
}

}  // namespace
