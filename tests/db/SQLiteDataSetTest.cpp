/*
 * Checks a data set that lists the columns of a table or query in an SQLite file by compiling the
 * statement, not running it. Each fixture test gets a new folder with a five-row database; the
 * data set is pointed at a file and asked for its field names, and the answer or the error message
 * is compared. Separate connections, file bytes and folder listings then show whether the disk was
 * touched. Parameter tables cover statements, table names, unusable files, missing settings and
 * costly schemas. The closing tests cover how relative names resolve and how forms store the data
 * set.
 */
#include "db/SQLiteDataSet.h"

#include "db/SQLiteOpen.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "rtl/Streaming.h"
#include "tests/db/DatabaseFolder.h"
#include "tests/support/Rows.h"

namespace fs = std::filesystem;

namespace {

using TNames = std::vector<String>;

// A fresh folder per test, with a schedule database made through SQLite's own
// API: a table of items with five rows.
class SQLiteDataSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer; afterwards
    // Template holds the real folder name. If it fails, the ASSERT ends SetUp and GoogleTest skips
    // the test body.
    String Template = (fs::temp_directory_path() / "dbtest-XXXXXX").string();
    ASSERT_NE(mkdtemp(Template.data()), nullptr);
    Dir = Template;
    DbPath = Dir / "schedule.db";
    // The recursive query counts i from 1 to 5 and inserts 'item 1' to 'item 5'. Only Subject is
    // given, so Key is numbered by SQLite and the other columns are NULL, which later tests depend
    // on.
    Exec(DbPath,
         "CREATE TABLE items (Key INTEGER PRIMARY KEY, StartTime DATETIME, EndTime DATETIME,"
         " Subject VARCHAR(40), Notes TEXT, Resource INTEGER);"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5)"
         " INSERT INTO items (Subject) SELECT 'item ' || i FROM n;");
    // The name becomes the prefix "Schedule: " of the error messages compared below.
    DataSet.SetName("Schedule");
    DataSet.SetDatabaseName(DbPath.string());
  }
  void TearDown() override {
    // The error-code overloads do not throw. That matters because one test makes the file
    // read-only and another moves it away, so DbPath may not exist here.
    std::error_code Ignored;
    fs::permissions(DbPath, fs::perms::owner_all, Ignored);
    fs::remove_all(Dir, Ignored);
  }

  // A failed ASSERT inside ExecSql marks the test as failed but returns from the helper alone; the
  // calling test goes on.
  static void Exec(const fs::path& File, const String& Sql) { ExecSql(File, Sql); }

  // Read back through a separate connection, so that it sees what is really
  // on disk.
  static int64_t Scalar(const fs::path& File, const String& Sql) {
    sqlite3* Db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(File.c_str(), &Db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* Stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(Db, Sql.c_str(), -1, &Stmt, nullptr), SQLITE_OK)
        << sqlite3_errmsg(Db);
    // Stays -1 when the statement does not compile or gives no row, which no count can equal.
    // Finalizing a null statement is a no-op, so the cleanup below needs no check.
    int64_t Value = -1;
    if (Stmt && sqlite3_step(Stmt) == SQLITE_ROW) Value = sqlite3_column_int64(Stmt, 0);
    sqlite3_finalize(Stmt);
    sqlite3_close(Db);
    return Value;
  }
  int64_t ItemCount() const { return Scalar(DbPath, "SELECT count(*) FROM items"); }

  // Starts from an empty list on each call, so two calls in one test show two independent readings
  // of the file.
  TNames Names() {
    TStringList List;
    DataSet.GetFieldNames(&List);
    TNames Result;
    for (int I = 0; I < List.Count(); ++I) Result.push_back(List[I]);
    return Result;
  }

  // Runs GetFieldNames expecting EDatabaseError; returns its message.
  String FailureMessage() {
    TStringList List;
    try {
      DataSet.GetFieldNames(&List);
    } catch (const EDatabaseError& E) {
      return E.Message;
    }
    // Reached when the call returns normally. The failure is recorded and an empty message handed
    // back, so the caller's comparison fails as well. Exceptions of other types pass through.
    ADD_FAILURE() << "no EDatabaseError";
    return {};
  }

  fs::path Dir;
  fs::path DbPath;
  TSQLiteDataSet DataSet{nullptr};
};

const TNames ItemColumns{"Key", "StartTime", "EndTime", "Subject", "Notes", "Resource"};
const String NotRegular = "this is not a regular file (a pipe, a socket or a device)";

TEST_F(SQLiteDataSetTest, ListsTheColumnsOfATableInTheirOrder) {
  DataSet.SetTableName("items");
  EXPECT_EQ(Names(), ItemColumns);
}

TEST_F(SQLiteDataSetTest, ListsTheResultColumnsOfAQueryInsteadOfTheTable) {
  DataSet.SetTableName("items");
  // SQL wins over the table name set just before. Resource is NULL in the five rows, so the query
  // matches nothing and the names must come from the compiled statement, not from a fetched row.
  // The aliases also come back in the query's order, not sorted.
  DataSet.SetSQL("SELECT Subject AS Zeta, Key AS Alpha FROM items WHERE Resource = 3");
  EXPECT_EQ(Names(), (TNames{"Zeta", "Alpha"}));
}

TEST_F(SQLiteDataSetTest, DeclaredTypesBecomeFieldTypes) {
  Exec(DbPath,
       "CREATE TABLE typed (a INTEGER, b BIGINT, c VARCHAR(10), d TEXT, e BLOB, f REAL,"
       " g DOUBLE PRECISION, h DATETIME, i DATE, j TIME, k BOOLEAN, l NUMERIC, m)");
  DataSet.SetTableName("typed");
  // Fills FieldDefs from the declared types without opening the data set.
  DataSet.InitFieldDefs();
  const std::vector<TFieldType> Expected{ftInteger, ftInteger, ftString,   ftMemo, ftBlob,
                                         ftFloat,   ftFloat,   ftDateTime, ftDate, ftTime,
                                         ftBoolean, ftFloat,   ftUnknown};
  // Fatal on a mismatch, because the loop indexes Expected by the position of the field
  // definition. The last column, m, has no declared type and maps to ftUnknown; NUMERIC maps to
  // ftFloat.
  ASSERT_EQ(DataSet.FieldDefs()->Count(), static_cast<int>(Expected.size()));
  for (int I = 0; I < DataSet.FieldDefs()->Count(); ++I)
    EXPECT_EQ(DataSet.FieldDefs()->Items(I)->GetDataType(), Expected[I])
        << DataSet.FieldDefs()->Items(I)->GetName();
}

TEST_F(SQLiteDataSetTest, SeesTheDatabaseAsItIsNow) {
  DataSet.SetTableName("items");
  ASSERT_EQ(Names(), ItemColumns);
  // The column is added through another connection between two listings, so a list remembered from
  // the first would miss it.
  Exec(DbPath, "ALTER TABLE items ADD COLUMN Colour INTEGER");
  EXPECT_EQ(Names().back(), "Colour");
  DataSet.SetTableName("other");
  TStringList Kept;
  // The list already holds a line, so clearing or partly filling it before the failure would show
  // in the text.
  Kept.Add("Earlier");
  EXPECT_THROW(DataSet.GetFieldNames(&Kept), EDatabaseError);
  EXPECT_EQ(Kept.Text(), "Earlier\n") << "the caller's list is left as it was";
  EXPECT_EQ(DataSet.FieldDefs()->Count(), 0) << "no stale definitions after a failure";
}

// SQL text is compiled, never run: nothing it says happens.
struct TStatementCase {
  const char* Name;
  const char* Sql;
  // A statement with no result columns, such as a plain DELETE, counts as an error. With RETURNING
  // it has columns to list, and still nothing is deleted.
  TNames Names;  // empty: EDatabaseError expected
};

class SQLiteStatement : public SQLiteDataSetTest,
                        public ::testing::WithParamInterface<TStatementCase> {};

TEST_P(SQLiteStatement, ThatWouldChangeDataChangesNothing) {
  const TStatementCase& C = GetParam();
  DataSet.SetSQL(C.Sql);
  if (C.Names.empty())
    EXPECT_NE(FailureMessage().find("Schedule: "), String::npos);
  else
    EXPECT_EQ(Names(), C.Names);
  // The two checks complement each other. A DELETE that ran would lower the count and an INSERT
  // would raise it to 6, while an UPDATE would keep 5 rows and show up only in the search for 'x'.
  EXPECT_EQ(ItemCount(), 5);
  EXPECT_EQ(Scalar(DbPath, "SELECT count(*) FROM items WHERE Subject = 'x'"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SQLiteStatement,
    ::testing::Values(TStatementCase{"Delete", "DELETE FROM items", {}},
                      TStatementCase{"Drop", "DROP TABLE items", {}},
                      TStatementCase{"Update", "UPDATE items SET Subject = 'x'", {}},
                      TStatementCase{"DeleteReturning", "DELETE FROM items RETURNING Key", {"Key"}},
                      TStatementCase{"SelectThenDelete", "SELECT 1 AS a; DELETE FROM items", {"a"}},
                      TStatementCase{"InsertReturning",
                                     "INSERT INTO items (Subject) VALUES ('x') RETURNING Subject",
                                     {"Subject"}}),
    TRowNames());

// A table name is a name: its characters never reach SQLite as SQL.
struct TTableNameCase {
  const char* Name;
  const char* Table;
  TNames Names;  // empty: "no such table" expected
};

class SQLiteTableName : public SQLiteDataSetTest,
                        public ::testing::WithParamInterface<TTableNameCase> {};

TEST_P(SQLiteTableName, IsNeverSQL) {
  // The first table is named a"b, with the quote doubled inside a quoted identifier, and the
  // second has a name that reads like a statement. Both have to be found by their exact names.
  Exec(DbPath,
       "CREATE TABLE \"a\"\"b\" (Quoted INTEGER);"
       "CREATE TABLE \"x'; DROP TABLE items; --\" (Odd INTEGER)");
  const TTableNameCase& C = GetParam();
  DataSet.SetTableName(C.Table);
  // For a missing table the message must repeat the name unchanged. Even main.items is looked up
  // as one whole name and not split into schema and table.
  if (C.Names.empty())
    EXPECT_EQ(FailureMessage(),
              "Schedule: no such table: " + String(C.Table) + " (" + DbPath.string() + ")");
  else
    EXPECT_EQ(Names(), C.Names);
  EXPECT_EQ(ItemCount(), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SQLiteTableName,
    ::testing::Values(TTableNameCase{"QuoteInside", "a\"b", {"Quoted"}},
                      TTableNameCase{"QuotedStatement", "x'; DROP TABLE items; --", {"Odd"}},
                      TTableNameCase{"MissingQuotedStatement", "y'; DROP TABLE items; --", {}},
                      TTableNameCase{"ClosingDoubleQuote", "items\"; DROP TABLE items; --", {}},
                      TTableNameCase{
                          "ClosingQuoteAndWhere", "items\" WHERE 1; DELETE FROM items; --", {}},
                      TTableNameCase{"ClosingBracket", "items]", {}},
                      TTableNameCase{"SchemaPrefix", "main.items", {}}),
    TRowNames());

// The file each row asks about, made in the test's folder.
struct TFailureCase {
  const char* Name;
  // The rows are built before a test runs, when no folder exists yet. The path is therefore made
  // by a callback, called once SetUp has created the folder and the database.
  std::function<fs::path(const fs::path& Dir, const fs::path& Db)> File;
  const char* Table;
  // Empty leaves the table name in charge. Text that holds just an SQL comment still counts as
  // SQL, compiles to nothing and gets its own error.
  const char* Sql;
  String Reason;
};

class SQLiteFailure : public SQLiteDataSetTest,
                      public ::testing::WithParamInterface<TFailureCase> {};

TEST_P(SQLiteFailure, NamesTheDataSetTheFileAndSQLitesReason) {
  const TFailureCase& C = GetParam();
  const fs::path File = C.File(Dir, DbPath);
  // Taken after the callback has made its file but before the data set looks at it, so a file that
  // appears because of the lookup is noticed.
  const bool Existed = fs::exists(File);
  DataSet.SetDatabaseName(File.string());
  DataSet.SetTableName(C.Table);
  DataSet.SetSQL(C.Sql);
  EXPECT_EQ(FailureMessage(), "Schedule: " + C.Reason + " (" + File.string() + ")");
  EXPECT_EQ(fs::exists(File), Existed) << "asking must not create the file";
}

fs::path TheDatabase(const fs::path&, const fs::path& Db) { return Db; }

INSTANTIATE_TEST_SUITE_P(
    Rows, SQLiteFailure,
    ::testing::Values(
        TFailureCase{"missing file",
                     [](const fs::path& Dir, const fs::path&) { return Dir / "missing.db"; },
                     "items", "", "the database file does not exist"},
        TFailureCase{"not a database",
                     [](const fs::path& Dir, const fs::path&) {
                       const fs::path NotADb = Dir / "notes.txt";
                       // The temporary stream is closed at the end of this statement, so the text
                       // is on disk before the path is returned.
                       std::ofstream(NotADb) << "These are not the tables you are looking for.\n";
                       return NotADb;
                     },
                     "items", "", "file is not a database"},
        TFailureCase{"missing table", TheDatabase, "nothing", "", "no such table: nothing"},
        TFailureCase{"bad SQL", TheDatabase, "", "SELEKT 1", "near \"SELEKT\": syntax error"},
        TFailureCase{"unknown column", TheDatabase, "", "SELECT Colour FROM items",
                     "no such column: Colour"},
        TFailureCase{"empty SQL", TheDatabase, "", "  -- just a comment",
                     "the SQL statement is empty"},
        TFailureCase{"folder", [](const fs::path& Dir, const fs::path&) { return Dir; }, "items",
                     "", "this is a folder, not a database file"},
        // Opening either would block or read without end.
        TFailureCase{"named pipe",
                     [](const fs::path& Dir, const fs::path&) {
                       const fs::path Pipe = Dir / "pipe.db";
                       // Opening a pipe for reading waits until a writer comes, and there is none
                       // here. A data set that opened it before checking its type would hang the
                       // test.
                       EXPECT_EQ(mkfifo(Pipe.c_str(), 0600), 0);
                       return Pipe;
                     },
                     "items", "", NotRegular},
        TFailureCase{"device",
                     [](const fs::path&, const fs::path&) { return fs::path("/dev/zero"); },
                     "items", "", NotRegular}),
    TRowNames());

struct TIncompleteCase {
  const char* Name;
  // Message is the complete text, with no file name in brackets at the end. In the row with
  // database "x" no such file is made, yet the missing table is what is reported, so the settings
  // are checked before the file is looked for.
  String Database, Table, Message;
};

class SQLiteIncomplete : public SQLiteDataSetTest,
                         public ::testing::WithParamInterface<TIncompleteCase> {};

TEST_P(SQLiteIncomplete, SettingsAreReported) {
  DataSet.SetDatabaseName(GetParam().Database);
  DataSet.SetTableName(GetParam().Table);
  EXPECT_EQ(FailureMessage(), GetParam().Message);
}

// The row with the NUL gives its length: 11 characters, the NUL and 4 more make 16. Built from the
// bare literal, the string would end at the NUL and the row would test an ordinary name.
INSTANTIATE_TEST_SUITE_P(
    Rows, SQLiteIncomplete,
    ::testing::Values(TIncompleteCase{"NoDatabase", "", "items",
                                      "Schedule: no database file given"},
                      TIncompleteCase{"NoTableOrSQL", "x", "",
                                      "Schedule: neither a table name nor an SQL statement given"},
                      TIncompleteCase{"NulInTheFileName", String("schedule.db\0.txt", 16), "items",
                                      "Schedule: the database file name contains a NUL character"}),
    TRowNames());

TEST_F(SQLiteDataSetTest, AnUnnamedDataSetIsNamedByItsClass) {
  DataSet.SetDatabaseName("");
  DataSet.SetTableName("items");
  DataSet.SetName("");
  // rfind with position 0 can match only at the start, so a result of 0 means the message begins
  // with this prefix.
  EXPECT_EQ(FailureMessage().rfind("TSQLiteDataSet: ", 0), 0u) << "unnamed: the class names it";
}

TEST_F(SQLiteDataSetTest, AReadOnlyFileListsAndStaysAsItWas) {
  auto Bytes = [this] {
    std::ifstream In(DbPath, std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
  };
  // Read before the permissions change, so the comparison at the end covers listing and refused
  // statement together.
  const String Before = Bytes();
  fs::permissions(DbPath, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  DataSet.SetTableName("items");
  EXPECT_EQ(Names(), ItemColumns);
  DataSet.SetSQL("DELETE FROM items");
  // Called for its own check that an EDatabaseError is thrown; the message itself does not matter
  // here.
  FailureMessage();
  EXPECT_EQ(Bytes(), Before);
  // SQLite puts its rollback journal and write-ahead log beside the database under these names, so
  // either one would betray an attempt to write.
  EXPECT_FALSE(fs::exists(DbPath.string() + "-journal"));
  EXPECT_FALSE(fs::exists(DbPath.string() + "-wal"));
}

// A WAL-mode file is read as it is: no shared-memory or log file appears
// beside it, so a readable database in a folder the user cannot write lists
// too.
TEST_F(SQLiteDataSetTest, AWALModeFileListsWithoutTouchingItsFolder) {
  // The mode is stored in the file and outlasts this connection. Closing the last connection
  // merges the log and removes the side files, which is why the folder must hold one file at the
  // next check.
  Exec(DbPath, "PRAGMA journal_mode=WAL");
  const auto Before = FolderContents(Dir);
  ASSERT_EQ(Before.size(), 1u);
  DataSet.SetTableName("items");
  EXPECT_EQ(Names(), ItemColumns);
  EXPECT_EQ(FolderContents(Dir), Before);
  if (geteuid() != 0) {  // the superuser writes into a read-only folder anyway
    fs::permissions(Dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(Names(), ItemColumns);
    // Restored before the test ends, because TearDown cannot delete entries from a folder without
    // write permission and resets the permissions of the database file alone.
    fs::permissions(Dir, fs::perms::owner_all);
  }
  EXPECT_EQ(FolderContents(Dir), Before);
}

// While a writer has the file open its log holds committed changes, so the
// listing reads through the log and sees them.
TEST_F(SQLiteDataSetTest, AWALModeFileInUseShowsWhatItsLogHolds) {
  // Has to stay open until the listing is done. Closing the last connection would move the log
  // into the database and delete it, and the test would then read an ordinary file. Turning off
  // automatic checkpoints keeps the new column in the log meanwhile.
  sqlite3* Writer = nullptr;
  ASSERT_EQ(sqlite3_open(DbPath.c_str(), &Writer), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(Writer,
                         "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                         "ALTER TABLE items ADD COLUMN Colour INTEGER",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  DataSet.SetTableName("items");
  EXPECT_EQ(Names().back(), "Colour");
  sqlite3_close(Writer);
}

// A schema made to cost memory or time is refused while it is parsed, with
// SQLite's reason.
struct TLimitCase {
  const char* Name;
  String Schema;
  const char* Reason;
};
// Prints the name alone, since one schema here is more than 120,000 characters long.
void PrintTo(const TLimitCase& C, std::ostream* Out) { *Out << C.Name; }

class SQLiteSchemaLimitTest : public SQLiteDataSetTest,
                              public ::testing::WithParamInterface<TLimitCase> {};

// Puts the separator between parts and not after the last: Repeated("a", 3, " + ") gives "a + a +
// a", and a count of 0 gives an empty string.
String Repeated(const String& Part, int Count, const String& Separator) {
  String Result;
  for (int I = 0; I < Count; ++I) Result += (I ? Separator : "") + Part;
  return Result;
}

TEST_P(SQLiteSchemaLimitTest, IsRefusedWithTheReason) {
  Exec(DbPath, GetParam().Schema);
  // The table asked for is the ordinary one. SQLite parses the whole schema before it can look up
  // a name, so the extra object fails the request although nothing refers to it. Exec can create
  // that object because its own connection has SQLite's default limits.
  DataSet.SetTableName("items");
  const String Message = FailureMessage();
  EXPECT_NE(Message.find(GetParam().Reason), String::npos) << Message;
  EXPECT_EQ(Message.rfind("Schedule: ", 0), 0u) << Message;
}

// Makes 501 columns, c0 to c500.
String WideTable() {
  String Columns;
  for (int I = 0; I < 501; ++I) Columns += (I ? ", c" : "c") + std::to_string(I);
  return "CREATE TABLE wide (" + Columns + ")";
}

INSTANTIATE_TEST_SUITE_P(
    Schemas, SQLiteSchemaLimitTest,
    ::testing::Values(TLimitCase{"Columns", WideTable(), "too many columns on wide"},
                      TLimitCase{"ExpressionDepth",
                                 "CREATE TABLE deep (a INTEGER CHECK (" +
                                     Repeated("a", 120, " + ") + " > 0))",
                                 "Expression tree is too large (maximum depth 100)"},
                      TLimitCase{"CompoundSelect",
                                 "CREATE VIEW many AS " + Repeated("SELECT 1", 60, " UNION ALL "),
                                 "too many terms in compound SELECT"},
                      TLimitCase{"StatementLength",
                                 "CREATE TABLE long (a TEXT DEFAULT '" + String(120000, 'x') + "')",
                                 "string or blob too big"}),
    [](const auto& Info) { return String(Info.param.Name); });

// Views and triggers of the file are compiled, never run, and a function
// that is not harmless is refused inside them (the schema is not trusted).
// What the connection to an outside file holds before the schema is read.
// Read through its own descriptor, and through a private copy when a writer
// has committed frames to its log.
TEST_F(SQLiteDataSetTest, AnOutsideFileIsReadWithEveryHardeningInForce) {
  // The pass without a log must come first: it expects no row with Notes = 'x', and the second
  // pass writes that value to the five rows.
  for (const bool WithLog : {false, true}) {
    SCOPED_TRACE(WithLog ? "with a log" : "alone");
    // Stays null in the pass without a log, and closing a null connection at the end of the loop
    // is a no-op. With a log it must be open while the database is read, or the log would be
    // merged away.
    sqlite3* Writer = nullptr;
    if (WithLog) {
      ASSERT_EQ(sqlite3_open(DbPath.c_str(), &Writer), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(Writer,
                             "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                             "UPDATE items SET Notes = 'x'",
                             nullptr, nullptr, nullptr),
                SQLITE_OK);
    }
    String Error;
    const TDatabaseHandle Db = OpenUntrustedDatabase(DbPath.string(), Error);
    ASSERT_TRUE(Db) << Error;
    // The handle's deleter carries the folder of the private copy. Empty means the file was read
    // in place, which is expected exactly when there is no log.
    EXPECT_EQ(Db.get_deleter().PrivateFolder.empty(), !WithLog);
    auto Pragma = [&Db](const char* Sql) {
      sqlite3_stmt* Stmt = nullptr;
      EXPECT_EQ(sqlite3_prepare_v2(Db.get(), Sql, -1, &Stmt, nullptr), SQLITE_OK);
      int64_t Value = -1;
      if (Stmt && sqlite3_step(Stmt) == SQLITE_ROW) Value = sqlite3_column_int64(Stmt, 0);
      sqlite3_finalize(Stmt);
      return Value;
    };
    EXPECT_EQ(Pragma("PRAGMA trusted_schema"), 0);
    EXPECT_EQ(Pragma("PRAGMA cell_size_check"), 1);
    EXPECT_EQ(Pragma("PRAGMA query_only"), 1);
    EXPECT_EQ(Pragma("PRAGMA temp_store"), 2) << "temporary tables in memory";
    // The update exists only in the log, so 5 proves that the copy took the log along; without a
    // log the Notes are still NULL and the count is 0.
    EXPECT_EQ(Pragma("SELECT count(*) FROM items WHERE Notes = 'x'"), WithLog ? 5 : 0);
    // A negative argument asks for the limit without changing it. This limit belongs to the
    // process and not to one connection.
    EXPECT_EQ(sqlite3_hard_heap_limit64(-1), UntrustedHeapLimit);
    sqlite3_int64 Mapping = -1;  // negative: asks without changing
    ASSERT_EQ(sqlite3_file_control(Db.get(), "main", SQLITE_FCNTL_MMAP_SIZE, &Mapping), SQLITE_OK);
    EXPECT_EQ(Mapping, 0);
    int Defensive = -1, Extensions = -1;
    // The -1 again only queries: SQLite leaves the setting alone and writes its present state to
    // the last argument.
    sqlite3_db_config(Db.get(), SQLITE_DBCONFIG_DEFENSIVE, -1, &Defensive);
    sqlite3_db_config(Db.get(), SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, -1, &Extensions);
    EXPECT_EQ(Defensive, 1);
    EXPECT_EQ(Extensions, 0);
    // Compares what the connection reports with the table entry by entry, so a limit added to the
    // table is checked here without a change to the test.
    for (int I = 0; I < UntrustedLimitCount; ++I)
      EXPECT_EQ(sqlite3_limit(Db.get(), UntrustedLimits[I].Id, -1), UntrustedLimits[I].Value)
          << UntrustedLimits[I].What;
    sqlite3_close(Writer);
  }
}

TEST_F(SQLiteDataSetTest, AHostileViewOrTriggerRunsNothing) {
  // The first view never ends if it is run, so getting its column name at all shows that it was
  // just compiled. The second view and the trigger name a function that is refused during
  // compilation; creating them works because SQLite does not resolve the function at that point.
  Exec(DbPath,
       "CREATE VIEW endless AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n)"
       " SELECT i AS Counter FROM n;"
       "CREATE VIEW loader AS SELECT load_extension('/nonexistent/evil') AS Loaded;"
       "CREATE TRIGGER wipe BEFORE DELETE ON items BEGIN SELECT load_extension('/x'); END;");
  DataSet.SetTableName("endless");
  EXPECT_EQ(Names(), TNames{"Counter"});
  DataSet.SetTableName("loader");
  EXPECT_NE(FailureMessage().find("unsafe use of load_extension()"), String::npos);
  // Compiling a DELETE on items also compiles its trigger, which is where the refusal comes from.
  // The SQL text takes over from the table name still set above.
  DataSet.SetSQL("DELETE FROM items RETURNING Key");
  EXPECT_NE(FailureMessage().find("unsafe use of load_extension()"), String::npos);
  EXPECT_EQ(ItemCount(), 5);
}

TEST_F(SQLiteDataSetTest, ARelativeNameIsResolvedAgainstTheFormFolder) {
  fs::create_directories(Dir / "forms" / "data");
  // The database leaves DbPath, so from here on helpers such as ItemCount that read DbPath no
  // longer apply in this test.
  fs::rename(DbPath, Dir / "forms" / "data" / "schedule.db");
  DataSet.SetDatabaseName("data/schedule.db");
  DataSet.SetTableName("items");
  DataSet.SetBaseDirectory((Dir / "forms").string());
  EXPECT_EQ(DataSet.DatabasePath(), (Dir / "forms" / "data" / "schedule.db").string());
  EXPECT_EQ(Names(), ItemColumns);
  // The dots are resolved in the path returned: from forms, going up and back into forms/data
  // gives the same file name as before.
  DataSet.SetDatabaseName("../forms/./data/schedule.db");
  EXPECT_EQ(DataSet.DatabasePath(), (Dir / "forms" / "data" / "schedule.db").string());
  // An absolute name ignores the folder.
  DataSet.SetBaseDirectory("/nonexistent");
  DataSet.SetDatabaseName((Dir / "forms" / "data" / "schedule.db").string());
  EXPECT_EQ(Names(), ItemColumns);
}

// A relative name needs the working folder; when that folder has gone, the
// failure is still the data set's own.
TEST_F(SQLiteDataSetTest, ARelativeNameWithoutAWorkingFolderIsADataSetError) {
  // The working folder is shared by the whole process, so it has to be put back whatever happens
  // in between.
  const fs::path Previous = fs::current_path();
  const fs::path Gone = Dir / "gone";
  fs::create_directory(Gone);
  fs::current_path(Gone);
  // Removing the folder while it is current leaves the process without a usable working folder, so
  // a relative name can no longer be made absolute.
  fs::remove(Gone);
  DataSet.SetDatabaseName("schedule.db");
  DataSet.SetTableName("items");
  String Message;
  try {
    Message = FailureMessage();
  } catch (const std::exception& E) {
    ADD_FAILURE() << "not a data set error: " << E.what();
  }
  fs::current_path(Previous);
  EXPECT_EQ(Message.rfind("Schedule: ", 0), 0u) << Message;
  EXPECT_NE(Message.find("schedule.db"), String::npos) << Message;
}

TEST_F(SQLiteDataSetTest, ANameThatLooksLikeAURIIsAFileName) {
  // Were it read as a URI, mode=rwc would ask SQLite to create the file.
  DataSet.SetBaseDirectory(Dir.string());
  DataSet.SetDatabaseName("file:y.db?mode=rwc");
  DataSet.SetTableName("items");
  EXPECT_NE(FailureMessage().find("the database file does not exist"), String::npos);
  // Looks in the places a wrong reading could put a file: y.db in the base folder, y.db in the
  // working folder, and the literal name itself.
  EXPECT_FALSE(fs::exists(Dir / "y.db"));
  EXPECT_FALSE(fs::exists("y.db"));
  EXPECT_FALSE(fs::exists(Dir / "file:y.db?mode=rwc"));
}

TEST_F(SQLiteDataSetTest, TheFormFolderReachesEveryDataSetOfAForm) {
  TComponent Form(nullptr);
  // The components are owned by the one passed to their constructor and are freed with it, so
  // nothing is deleted here. Nested sits one level deeper, under Frame, so setting the folder on
  // direct children alone would miss it.
  auto* Direct = new TSQLiteDataSet(&Form);
  auto* Frame = new TComponent(&Form);
  auto* Nested = new TSQLiteDataSet(Frame);
  SetFormBaseDirectory(&Form, Dir.string());
  EXPECT_EQ(Direct->GetBaseDirectory(), Dir.string());
  EXPECT_EQ(Nested->GetBaseDirectory(), Dir.string());
}

TEST_F(SQLiteDataSetTest, FormsStoreTheSourceSettings) {
  // A form reader finds a class by the name in the text, so the class must be registered under
  // exactly this name.
  EXPECT_EQ(GetClass("TSQLiteDataSet"), TSQLiteDataSet::StaticClass());
  TClass C = TSQLiteDataSet::StaticClass();
  for (const char* Name : {"DatabaseName", "TableName", "SQL"}) {
    const TPropInfo* P = C->FindProperty(Name);
    ASSERT_NE(P, nullptr) << Name;
    EXPECT_EQ(P->PropType, TypeInfo_String());
  }
  // A setting without a property entry cannot be written to a form file, so the folder has to be
  // set again after loading.
  EXPECT_EQ(C->FindProperty("BaseDirectory"), nullptr) << "the form folder is never stored";
}

// A form file stores the data set, its persistent fields inside it and the
// data source's reference to it, and reads them back as they were.
TEST(SQLiteDataSetFormTest, AFormFileRoundTrips) {
  // A quote inside a string is doubled, so ''x''' stands for 'x' followed by the closing quote.
  // TableName is left out because it is empty, and the writer has to leave it out as well.
  const String Text =
      "object Form1: TComponent\n"
      "  object Schedule: TSQLiteDataSet\n"
      "    DatabaseName = 'data/schedule.db'\n"
      "    SQL = 'SELECT Subject FROM items WHERE Notes <> ''x'''\n"
      "    object ScheduleSubject: TField\n"
      "      FieldName = 'Subject'\n"
      "      DataType = ftString\n"
      "    end\n"
      "  end\n"
      "  object DataSource1: TDataSource\n"
      "    DataSet = Schedule\n"
      "  end\n"
      "end\n";
  TComponent Form(nullptr);
  ReadRootComponent(Text, &Form, "Form1.dfm");
  auto* DataSet = As<TSQLiteDataSet>(Form.FindComponent("Schedule"));
  auto* Source = As<TDataSource>(Form.FindComponent("DataSource1"));
  ASSERT_NE(DataSet, nullptr);
  ASSERT_NE(Source, nullptr);
  EXPECT_EQ(DataSet->GetDatabaseName(), "data/schedule.db");
  EXPECT_EQ(DataSet->GetSQL(), "SELECT Subject FROM items WHERE Notes <> 'x'");
  EXPECT_EQ(DataSet->GetTableName(), "");
  // The text holds just the name Schedule; reading must turn it into a pointer to the component
  // loaded from the same form.
  EXPECT_EQ(Source->GetDataSet(), DataSet);
  // Fatal on a mismatch, because the next line takes the field at index 0.
  ASSERT_EQ(DataSet->Fields()->Count(), 1);
  EXPECT_EQ(DataSet->Fields()->Fields(0)->GetName(), "ScheduleSubject");
  // Compares the complete text, so order, indentation, quoting and omitted defaults all have to
  // match the input.
  EXPECT_EQ(WriteComponent(&Form), Text);
}

}  // namespace
