/*
 * Checks how form paths become short menu labels, first as plain data and then in a real window. A
 * table pairs each list of paths with the labels expected at the same positions, and one
 * parameterized body compares them. The window test opens copies of one form and reads the menu's
 * actions.
 */
#include "ide/window/RecentLabels.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <filesystem>

#include "tests/ide/window/ExampleWindowFixture.h"

namespace fs = std::filesystem;

namespace {

struct TLabelCase {
  const char* Name;
  QStringList Files;
  QStringList Labels;
};

class RecentLabel : public ::testing::TestWithParam<TLabelCase> {};

TEST_P(RecentLabel, NamesShowTheirFolderWhereTheyRepeat) {
  EXPECT_EQ(RecentLabels(GetParam().Files), GetParam().Labels);
}

// In the third row two folders are both named plans, so those labels grow to a/plans and b/plans,
// while other is already distinct and stays one folder long.
const TLabelCase LabelCases[] = {
    {"DifferentNamesStandAlone", {"/home/u/a.dfm", "/home/u/b.dfm"}, {"a.dfm", "b.dfm"}},
    {"RepeatedNamesShowTheirFolder",
     {"/p/alpha/schedule.dfm", "/p/beta/schedule.dfm", "/q/gamma/schedule.dfm", "/p/week.dfm"},
     {"schedule.dfm (alpha)", "schedule.dfm (beta)", "schedule.dfm (gamma)", "week.dfm"}},
    {"FoldersOfOneNameShowTheFolderAbove",
     {"/a/plans/s.dfm", "/b/plans/s.dfm", "/c/other/s.dfm"},
     {"s.dfm (a/plans)", "s.dfm (b/plans)", "s.dfm (other)"}},
    {"AFormAtTheTopStaysShort", {"/s.dfm", "/x/s.dfm"}, {"s.dfm", "s.dfm (x)"}},
};

INSTANTIATE_TEST_SUITE_P(Rows, RecentLabel, ::testing::ValuesIn(LabelCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Three forms of one name opened from three folders: the menu tells them
// apart and shows each path when the pointer rests on it.
TEST_F(TExampleWindowFixture, OpenRecentTellsFormsOfOneNameApart) {
  const fs::path Top = File.parent_path();
  for (const char* Folder : {"alpha", "beta", "a&b"}) {
    fs::create_directory(Top / Folder);
    fs::copy_file(File, Top / Folder / "schedule.dfm");
    Window->OpenForm((Top / Folder / "schedule.dfm").string());
  }
  QMenu* Recent = Window->RecentMenu();
  EXPECT_TRUE(Recent->toolTipsVisible());
  const QList<QAction*> Entries = Recent->actions();
  // Entries[3] is read below, so a shorter list must stop the test here.
  ASSERT_GE(Entries.size(), 4);
  // The last form opened comes first, so a&b leads. Qt menus read a single & as a shortcut mark,
  // so the folder's own & is doubled.
  const QString Expected[] = {"&1 schedule.dfm (a&&b)", "&2 schedule.dfm (beta)",
                              "&3 schedule.dfm (alpha)"};
  const QString TopName = QString::fromStdString(Top.filename().string());
  EXPECT_EQ(Entries[3]->text(), "&4 schedule.dfm (" + TopName + ")");
  for (int I = 0; I < 3; ++I) {
    EXPECT_EQ(Entries[I]->text(), Expected[I]);
    EXPECT_EQ(Entries[I]->toolTip(), Entries[I]->data().toString());
    EXPECT_TRUE(Entries[I]->toolTip().endsWith("/schedule.dfm"));
  }
}

}  // namespace
