// A planner bound to a SQLite data set shows the data set's records as items
// while it is designed: drawn with the stored items, never stored.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "db/SQLiteDataSet.h"
#include "plannerrt/IWDBWebPlanner.h"
#include "plannerrt/IWWebPlanner.h"
#include "plannerrt/RecordTime.h"
#include "rtl/Streaming.h"
#include "tests/db/DatabaseFolder.h"
#include "vcl/Graphics.h"

namespace fs = std::filesystem;

namespace {

// The first three repeat values that FormText gives in decimal, such as 60945 for 0x00EE11 and
// 11163084 for 0xAA55CC, so a change here needs the same change there.
constexpr TColor ActiveColor = 0x00EE11;
constexpr TColor BorderColor = 0x202020;
constexpr TColor StoredColor = 0xAA55CC;
constexpr TColor DesignColor = clWhite;  // an item's own default

using TMessages = std::vector<String>;

// Item, as the planner got it from a record.
struct TShown {
  String Start, End, Subject;
  Integer Resource;
  bool operator==(const TShown&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TShown; without it a failed comparison prints raw bytes.
void PrintTo(const TShown& S, std::ostream* Out) {
  *Out << "{" << S.Start << ", " << S.End << ", " << S.Subject << ", " << S.Resource << "}";
}

// A planner painted at (0, 0), 400 x 600, with a header of 24 and a side bar
// of 50, so the grid starts at (50, 24); three columns of 100 and slots of
// half an hour from 08:00, all of them working time. One stored item sits in
// the third column at 08:00.
const char* const FormText =
    "object Form1: TComponent\n"
    "  object Planner1: TORXIWWebPlanner\n"
    "    Left = 0\n"
    "    Top = 0\n"
    "    Width = 480\n"
    "    Height = 360\n"
    "    Items = <\n"
    "      item\n"
    "        StartTime = '08:00'\n"
    "        EndTime = '08:30'\n"
    "        Resource = 2\n"
    "        Color = 11163084\n"
    "      end>\n"
    "    Display.DisplayStart = 16\n"
    "    Display.DisplayEnd = 40\n"
    "    Display.ActiveStart = 0\n"
    "    Display.ActiveEnd = 48\n"
    "    Display.ActiveColor = 60945\n"
    "    SideBar.Width = 50\n"
    "    PositionProp.Width = 100\n"
    "    PositionProp.BorderColor = 2105376\n"
    "    Positions = 3\n"
    "    ItemSource = ItemSource1\n"
    "  end\n"
    "  object ItemSource1: TORXIWDBItemSource\n"
    "    DataSource = DataSource1\n"
    "    StartTimeField = 'StartTime'\n"
    "    EndTimeField = 'EndTime'\n"
    "    KeyField = 'Key'\n"
    "    NotesField = 'Notes'\n"
    "    SubjectField = 'Subject'\n"
    "    ResourceField = 'Resource'\n"
    "  end\n"
    "  object DataSource1: TDataSource\n"
    "    DataSet = Schedule\n"
    "  end\n"
    "  object Schedule: TSQLiteDataSet\n"
    "    DatabaseName = 'schedule.db'\n"
    "    TableName = 'items'\n"
    "  end\n"
    "end\n";

// Each test starts with an empty folder and a newly read form. A test that needs the database
// writes it with ExecSql before the first paint or access, because that first use reads the data
// set.
class DesignItemsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // QGuiApplication keeps references to the argument count and strings for its whole life, so
    // they are static and the application is not deleted.
    static int Argc = 1;
    static char Name[] = "plannerrt_design_items_tests";
    static char* Argv[] = {Name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(Argc, Argv);
  }
  void SetUp() override {
    String Template = (fs::temp_directory_path() / "designitems-XXXXXX").string();
    // mkdtemp replaces the X's in place, so Template holds the real folder name only after this
    // call.
    ASSERT_NE(mkdtemp(Template.data()), nullptr);
    Dir = Template;
    ReadRootComponent(FormText, &Form, "Form1.dfm");
    // The form names its database by the relative path 'schedule.db'; the base directory makes
    // that the file in this test's own folder, so it is set before anything reads.
    SetFormBaseDirectory(&Form, Dir.string());
    Planner = As<TORXIWWebPlanner>(Form.FindComponent("Planner1"));
    Source = As<TORXIWDBItemSource>(Form.FindComponent("ItemSource1"));
    DataSet = As<TSQLiteDataSet>(Form.FindComponent("Schedule"));
    ASSERT_TRUE(Planner && Source && DataSet);
    // Generous, so that a slow machine or a sanitizer never cuts a read short.
    Source->SetDesignTimeBudgetMs(20000);
  }
  void TearDown() override { fs::remove_all(Dir); }

  void Paint() {
    // The whole canvas is wiped first, beyond the painted 400 x 600 as well, so that pixels of an
    // earlier paint cannot satisfy a later check.
    Canvas.Brush()->SetColor(clWhite);
    Canvas.FillRect(Rect(0, 0, 500, 700));
    Planner->PaintDesign(&Canvas, Rect(0, 0, 400, 600));
  }

  // The rectangle of an item in Column from minute Start to End: outline in
  // the border color, inside in Color.
  void ExpectDrawn(Integer Column, Integer Start, Integer End, TColor Color) {
    // An item keeps 2 pixels free on both sides of its 100 pixel column, and 30 minutes are 20
    // pixels, counted from 480, which is 08:00. Column 1 from 660 to 750 gives Left 152, Right
    // 248, Top 144 and Bottom 204. The multiplication has to come before the division, as 20 / 30
    // alone is 0 in integers.
    const Integer Left = 50 + Column * 100 + 2, Right = Left + 96;
    const Integer Top = 24 + (Start - 480) * 20 / 30, Bottom = 24 + (End - 480) * 20 / 30;
    // Right and Bottom are exclusive, hence the - 1 for the last outlined pixel and the - 3 for
    // one inside the outline. The last check looks at the first row below the item, so no other
    // item may follow directly in the same column.
    EXPECT_EQ(Canvas.GetPixel(Left, Top), BorderColor) << Column << " " << Start;
    EXPECT_EQ(Canvas.GetPixel(Right - 1, Bottom - 1), BorderColor) << Column << " " << Start;
    EXPECT_EQ(Canvas.GetPixel(Right - 3, Bottom - 3), Color) << Column << " " << Start;
    EXPECT_EQ(Canvas.GetPixel(Left, Bottom), ActiveColor) << "nothing below the end";
  }

  // Copies the items in the planner's order, so comparing with a list checks the order too. Asking
  // for the design items also reads them if that has not happened yet.
  std::vector<TShown> Shown() const {
    std::vector<TShown> Result;
    const TPlannerItems& Items = Planner->GetDesignItems();
    for (int I = 0; I < Items.Count(); ++I) {
      const TPlannerItem& It = *Items.Items(I);
      Result.push_back({It.GetStartTime(), It.GetEndTime(), It.GetSubject(), It.GetResource()});
    }
    return Result;
  }

  fs::path Dir;
  // The components live in the form; the three pointers below only refer to them and must not be
  // deleted.
  TComponent Form{nullptr};
  TORXIWWebPlanner* Planner = nullptr;
  TORXIWDBItemSource* Source = nullptr;
  TSQLiteDataSet* DataSet = nullptr;
  TBitmapCanvas Canvas{500, 700};
};

// StartTime, EndTime and Resource have no declared type, so SQLite keeps text, integers and reals
// as they were inserted and each form reaches the planner unconverted. Subject is TEXT, so a
// number stored there comes back as text. Key is the row id and numbers itself when left out.
const String Table =
    "CREATE TABLE items (Key INTEGER PRIMARY KEY, StartTime, EndTime, Subject TEXT, Notes TEXT,"
    " Resource);";

// Each data set: what the planner takes from it, what it draws, what it
// says, and that the database is left byte for byte as it was.
TEST_F(DesignItemsTest, DataSetsBecomeItemsOnTheSurface) {
  struct TDrawn {
    Integer Column, Start, End;
  };
  struct TCase {
    const char* What;
    String Sql;                 // makes the database
    String Query;               // the data set's SQL, when set
    String EndField;            // EndTimeField, when not "EndTime"
    std::vector<TShown> Items;  // the design items, in order
    // This list can be shorter than Items: a record without a start or an end still becomes an
    // item but has no rectangle to check.
    std::vector<TDrawn> Drawn;  // their rectangles
    TMessages Messages;
  };
  // Rectangles are in minutes of the day, so 09:00 is 540. An offset is taken off to reach UTC:
  // 11:30+01:00 becomes 10:30. Unix seconds 1772446500 are 4500 after 1772442000, so 09:00 becomes
  // 10:15. Names get numbers by first appearance: Ben 0, Ana 1, then Ben 0 again; a null resource
  // counts as 0. Skipped rows are grouped by field, the start field first, even though the twelve
  // rows with a bad end come earlier in the table.
  const TCase Cases[] = {
      {"times as text",
       Table + "INSERT INTO items VALUES (1, '2026-03-02 09:00', '2026-03-02 10:00', 'A', '', 0),"
               " (2, '11:00', '12:30:00', 'B', NULL, 1)",
       "",
       "",
       {{"2026-03-02 09:00", "2026-03-02 10:00", "A", 0}, {"11:00", "12:30:00", "B", 1}},
       {{0, 540, 600}, {1, 660, 750}},
       {}},
      {"times as SQLite date-time text",
       Table + "INSERT INTO items VALUES (1, '2026-03-02T09:00:00.000Z',"
               " '2026-03-02 11:30+01:00', 'A', '', 1)",
       "",
       "",
       {{"2026-03-02 09:00:00", "2026-03-02 10:30", "A", 1}},
       {{1, 540, 630}},
       {}},
      {"times as Unix seconds",
       Table + "INSERT INTO items VALUES (1, 1772442000, 1772446500.0, 'A', '', 0)",
       "",
       "",
       {{"2026-03-02 09:00", "2026-03-02 10:15", "A", 0}},
       {{0, 540, 615}},
       {}},
      {"resources as names, in the order first seen",
       Table + "INSERT INTO items VALUES (1, '09:00', '10:00', 'A', '', 'Ben'),"
               " (2, '10:00', '11:00', 'B', '', 'Ana'), (3, '11:00', '12:00', 'C', '', 'Ben')",
       "",
       "",
       {{"09:00", "10:00", "A", 0}, {"10:00", "11:00", "B", 1}, {"11:00", "12:00", "C", 0}},
       {{0, 540, 600}, {1, 600, 660}, {0, 660, 720}},
       {}},
      {"nulls leave their part empty",
       Table + "INSERT INTO items VALUES (1, NULL, '10:00', 'no start', '', 1),"
               " (2, '10:00', '11:00', NULL, NULL, NULL)",
       "",
       "",
       {{"", "10:00", "no start", 1}, {"10:00", "11:00", "", 0}},
       {{0, 600, 660}},
       {}},
      {"rows that do not read are counted once",
       Table + "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12)"
               " INSERT INTO items (StartTime, EndTime) SELECT '09:00', 'soon' FROM n;"
               "INSERT INTO items (StartTime, EndTime, Subject) VALUES ('09:00', '09:30', 'A'),"
               " ('25:00', '26:00', 'B');",
       "",
       "",
       {{"09:00", "09:30", "A", 0}},
       {{0, 540, 570}},
       {"1 row skipped: StartTime does not read as a time",
        "12 rows skipped: EndTime does not read as a time"}},
      {"a missing column",
       Table + "INSERT INTO items VALUES (1, '09:00', '10:00', 'A', '', 0)",
       "",
       "Finish",
       {{"09:00", "", "A", 0}},
       {},
       {"Finish is not a field of Schedule"}},
      {"a query instead of the table",
       Table + "INSERT INTO items VALUES (1, '09:00', '10:00', 'A', '', 0)",
       "SELECT StartTime, EndTime, upper(Subject) AS Subject, 2 AS Resource FROM items",
       "",
       {{"09:00", "10:00", "A", 2}},
       {{2, 540, 600}},
       {"Key is not a field of Schedule", "Notes is not a field of Schedule"}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    // The cases share one folder and each creates the same table, which would fail on the file of
    // the case before.
    fs::remove(Dir / "schedule.db");
    ExecSql(Dir / "schedule.db", C.Sql);
    // Taken after the database is made and before the planner reads it, so a difference later can
    // only come from reading or painting.
    const auto Before = FolderContents(Dir);
    // Both settings are written in every pass, also when the case leaves them blank, because the
    // form is shared and would keep the query or field of an earlier case. A blank query falls
    // back to the table.
    DataSet->SetSQL(C.Query);
    Source->SetEndTimeField(C.EndField.empty() ? String("EndTime") : C.EndField);
    Planner->ReloadDesignItems();
    Paint();
    EXPECT_EQ(Shown(), C.Items);
    EXPECT_EQ(Planner->GetDesignMessages(), C.Messages);
    for (const TDrawn& D : C.Drawn) ExpectDrawn(D.Column, D.Start, D.End, DesignColor);
    // The stored item must survive every case, and its own color tells it apart from a design item
    // in the same column.
    ExpectDrawn(2, 480, 510, StoredColor);
    EXPECT_EQ(FolderContents(Dir), Before);
  }
}

// What cannot be read is one message; the stored items are still drawn and
// the database is left as it was.
TEST_F(DesignItemsTest, FailuresAreOneMessageEach) {
  const String Path = (Dir / "schedule.db").string();
  struct TCase {
    const char* What;
    String Table, Query;
    String Message;  // the start of the one message
  };
  // The DELETE and INSERT cases use RETURNING and so yield rows like a query; having result
  // columns is not enough to be allowed to run. The cases with a table name go through the data
  // set's generated read, those with a query run the given text.
  const TCase Cases[] = {
      {"a table that is not there", "nothing", "", "Schedule: no such table: nothing"},
      {"a view that never ends", "endless", "",
       "Schedule: the query took longer than 100 ms and was stopped"},
      {"a statement that would write", "", "DELETE FROM items RETURNING StartTime",
       "Schedule: not authorized"},
      {"a pragma that writes", "", "PRAGMA user_version = 7", "Schedule: not authorized"},
      {"attaching another file", "", "ATTACH 'other.db' AS other", "Schedule: not authorized"},
      {"a view with a function that is not harmless", "loader", "",
       "Schedule: unsafe use of load_extension()"},
      {"a trigger that would write", "", "INSERT INTO items (Subject) VALUES ('x') RETURNING *",
       "Schedule: not authorized"},
  };
  // In endless, i starts at 1 and only grows, so i = 0 never holds and no row comes out. A row
  // limit therefore cannot end it, only the time budget can.
  ExecSql(Dir / "schedule.db",
          Table +
              "INSERT INTO items VALUES (1, '09:00', '10:00', 'A', '', 0);"
              "CREATE VIEW endless AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1"
              " FROM n) SELECT * FROM items, n WHERE i = 0;"
              "CREATE VIEW loader AS SELECT load_extension('/nonexistent/x') AS StartTime;"
              "CREATE TABLE log (n);"
              "CREATE TRIGGER logged AFTER INSERT ON items BEGIN INSERT INTO log VALUES (1); END;");
  const auto Before = FolderContents(Dir);
  // The message expected for the endless view quotes this number, so the two change together.
  Source->SetDesignTimeBudgetMs(100);
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    DataSet->SetTableName(C.Table);
    DataSet->SetSQL(C.Query);
    Planner->ReloadDesignItems();
    Paint();
    EXPECT_EQ(Planner->GetDesignItems().Count(), 0);
    // Indexing Messages[0] needs exactly one entry, hence ASSERT here, which ends the test, and
    // not EXPECT.
    const TMessages& Messages = Planner->GetDesignMessages();
    ASSERT_EQ(Messages.size(), 1u);
    // rfind with position 0 returns 0 just when the message starts with the expected text; the
    // rest holds the path, which differs from run to run.
    EXPECT_EQ(Messages[0].rfind(C.Message, 0), 0u) << Messages[0];
    EXPECT_NE(Messages[0].find(Path), String::npos) << "names the file";
    ExpectDrawn(2, 480, 510, StoredColor);
    EXPECT_EQ(FolderContents(Dir), Before);
  }
  // SQLite by default creates a database file that is missing, so the test also checks that the
  // read left none behind. The table name is set again because the last case blanked it.
  fs::remove(Dir / "schedule.db");
  DataSet->SetTableName("items");
  DataSet->SetSQL("");
  Planner->ReloadDesignItems();
  EXPECT_EQ(Planner->GetDesignMessages(),
            TMessages{"Schedule: the database file does not exist (" + Path + ")"});
  EXPECT_FALSE(fs::exists(Dir / "schedule.db"));
}

// A data set of another kind: one without records, and one that answers
// with records of the wrong shape, is one message, never a crash.
class TMisshapenDataSet : public TDataSet {
 public:
  using TDataSet::TDataSet;
  // Claims three rows while everything else in the records stays at its default, so a reader that
  // relied on RowCount alone would reach for values that are not there.
  void ReadRecords(const TRecordRequest&, TRecords& Into) override {
    Into = TRecords();
    Into.RowCount = 3;
  }
};

TEST_F(DesignItemsTest, OtherDataSetsAreOneMessage) {
  auto* Link = As<TDataSource>(Form.FindComponent("DataSource1"));
  // The form is the owner, so neither data set is deleted here. Pointing the data source at them
  // takes Schedule out of the chain, which is why this test needs no database.
  auto* Plain = new TDataSet(&Form);
  Plain->SetName("Plain");
  Link->SetDataSet(Plain);
  Planner->ReloadDesignItems();
  EXPECT_EQ(Planner->GetDesignMessages(), TMessages{"Plain: this data set has no records to show"});
  auto* Misshapen = new TMisshapenDataSet(&Form);
  Misshapen->SetName("Misshapen");
  Link->SetDataSet(Misshapen);
  Planner->ReloadDesignItems();
  EXPECT_EQ(Planner->GetDesignMessages(),
            TMessages{"Misshapen: the records do not have the fields asked for"});
  EXPECT_EQ(Planner->GetDesignItems().Count(), 0);
}

TEST_F(DesignItemsTest, RowsBeyondTheCapAreLeftUnread) {
  // One row more than the default limit of 2000, the smallest table that shows the limit at work.
  ExecSql(Dir / "schedule.db",
          Table +
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2001)"
              " INSERT INTO items (StartTime, EndTime, Subject) SELECT '09:00', '10:00', i FROM n");
  // No reload is needed before this line, as the first access reads. Index 1999 holds the row with
  // i = 2000, which proves that rows come from the start of the table without gaps.
  EXPECT_EQ(Planner->GetDesignItems().Count(), 2000);
  EXPECT_EQ(Planner->GetDesignItems().Items(1999)->GetSubject(), "2000");
  EXPECT_EQ(Planner->GetDesignMessages(),
            TMessages{"only the first 2000 rows of Schedule are shown"});
  Source->SetDesignMaxRows(10);
  Planner->ReloadDesignItems();
  EXPECT_EQ(Planner->GetDesignItems().Count(), 10);
  // A negative limit shows nothing. SQLite's own LIMIT takes a negative number as no limit, so the
  // value cannot be handed on to it unchanged.
  Source->SetDesignMaxRows(-1);
  Planner->ReloadDesignItems();
  EXPECT_EQ(Planner->GetDesignItems().Count(), 0);
}

// Reading is a fill of what is shown: painting again reads nothing, and a
// changed database shows only after a reload.
TEST_F(DesignItemsTest, ItemsAreReadOncePerReload) {
  const fs::path Db = Dir / "schedule.db";
  ExecSql(Db, Table + "INSERT INTO items VALUES (1, '09:00', '10:00', 'A', 'n', 0)");
  // This paint does the reading. The second one runs after the update and must still find 'A'.
  Paint();
  ExecSql(Db, "UPDATE items SET Subject = 'B'");
  Paint();
  EXPECT_EQ(Planner->GetDesignItems().Items(0)->GetSubject(), "A");
  EXPECT_EQ(Planner->GetDesignItems().Items(0)->GetNotes(), "n");
  EXPECT_EQ(Planner->GetDesignItems().Items(0)->GetKey(), "1");
  Source->SetSubjectField("Notes");
  Planner->ReloadDesignItems();
  EXPECT_EQ(Planner->GetDesignItems().Items(0)->GetSubject(), "n");
  // Taking the source away empties the items at once, without a reload.
  Planner->SetItemSource(nullptr);
  EXPECT_EQ(Planner->GetDesignItems().Count(), 0);
}

// Shown, never stored: the form writes the same text with its data on the
// surface as without, and its Items are only the stored ones.
TEST_F(DesignItemsTest, TheSavedFormIsTheSameWithDataShown) {
  ExecSql(Dir / "schedule.db",
          Table + "INSERT INTO items VALUES (1, '09:00', '10:00', 'A', '', 0)");
  // Holds before any data is read, so FormText has to stay exactly as the writer formats it, in
  // property order and spacing. It also shows that the time budget given in SetUp is not written
  // to the form.
  EXPECT_EQ(WriteComponent(&Form), FormText);
  Paint();
  // Makes sure that data really is on the surface; otherwise the second comparison of the text
  // would prove nothing.
  ASSERT_EQ(Planner->GetDesignItems().Count(), 1);
  ExpectDrawn(0, 540, 600, DesignColor);
  EXPECT_EQ(Planner->GetItems()->Count(), 1);
  EXPECT_EQ(WriteComponent(&Form), FormText);
}

TEST(RecordTimeText, ReadsThePlannersTextSQLitesTextAndUnixSeconds) {
  // The three helpers fill the value in the order kind, integer, real, text and leave the unused
  // parts at zero or empty.
  auto Text = [](const String& S) { return TRecordValue{TRecordValue::vkText, 0, 0, S}; };
  auto Whole = [](Int64 N) { return TRecordValue{TRecordValue::vkInteger, N, 0, ""}; };
  auto Real = [](double F) { return TRecordValue{TRecordValue::vkFloat, 0, F, ""}; };
  struct TCase {
    TRecordValue Value;
    const char* Expected;  // null: does not read
  };
  // A null or blank value reads as an empty time and is no failure. Fractions are cut, not
  // rounded: 1772442000.9 stays 09:00. Second -1 is 23:59:59 of the day before, so the day has to
  // be found by rounding down. With an offset the date can move as well: 00:30+01:00 falls on the
  // previous day and 23:30-01:00 on December 31 in the next year. Numbers too large for a date are
  // refused.
  const TCase Cases[] = {
      {TRecordValue{}, ""},
      {Text("  "), ""},
      {Text("2026-03-02 09:30"), "2026-03-02 09:30"},
      {Text("09:30:15"), "09:30:15"},
      {Text("2026-03-02"), "2026-03-02 00:00"},
      {Text("2026-03-02T09:30"), "2026-03-02 09:30"},
      {Text("2026-03-02 09:30:15.250"), "2026-03-02 09:30:15"},
      {Text("2026-03-02T23:30Z"), "2026-03-02 23:30"},
      {Text("2026-03-02 00:30+01:00"), "2026-03-01 23:30"},
      {Text("2026-12-31 23:30-01:00"), "2027-01-01 00:30"},
      {Text("1772442000"), "2026-03-02 09:00"},
      {Whole(0), "1970-01-01 00:00"},
      {Whole(-1), "1969-12-31 23:59:59"},
      {Whole(1772442015), "2026-03-02 09:00:15"},
      {Real(1772442000.9), "2026-03-02 09:00"},
      {Text("2026-13-02T09:30"), nullptr},
      {Text("2026-13-02 09:30"), "2026-13-02 09:30"},  // the planner reads the time only
      {Text("2026-03-02 24:00"), nullptr},
      {Text("09:60"), nullptr},
      {Text("soon"), nullptr},
      {Text("2026-03-02 09:30 and then"), nullptr},
      {Whole(Int64{1} << 60), nullptr},
      {Real(1e300), nullptr},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Value.Text + " " + std::to_string(C.Value.Integer));
    // No case expects this word, so a call that returns true without writing Out fails the
    // comparison. After a refusal Out is not checked.
    String Out = "unchanged";
    const bool Read = RecordTimeText(C.Value, Out);
    EXPECT_EQ(Read, C.Expected != nullptr);
    if (C.Expected) {
      EXPECT_EQ(Out, C.Expected);
    }
  }
}

}  // namespace
