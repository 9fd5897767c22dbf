// Listing the field names of a table through the field-name property
// editor, against the least SQLite itself needs for the same answer: open
// the file read-only, compile a query of the table and read the result
// column names. Both open it the same way, read-only and immutable with one
// thread's connection (the editor opens a file with no journal or log beside
// it so, so that reading it leaves nothing behind), and must list the same
// names. At 10 columns, where the cost of each listing shows, and at 200,
// where the cost per field does.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>

#include "bench/RatioReporter.h"
#include "bench/ScratchFolder.h"
#include "db/SQLiteDataSet.h"
#include "planner/IWWebPlannerDE.h"
#include "plannerrt/IWDBWebPlanner.h"
#include "tests/support/RecordingDesigner.h"

namespace {

// The database, made once for the whole run in a folder of its own.
struct TWideTables {
  TWideTables() : Folder("fieldbench") {}
  // The file of a table named "wide" with Columns columns.
  const String& Path(int Columns) {
    String& P = Paths[Columns];
    if (!P.empty()) return P;
    P = (Folder.Dir / ("wide" + std::to_string(Columns) + ".db")).string();
    String Sql = "CREATE TABLE wide (";
    for (int I = 0; I < Columns; ++I)
      Sql += (I ? ", " : "") + String("Column") + std::to_string(I) + " VARCHAR(20)";
    Sql += ")";
    sqlite3* Db = nullptr;
    sqlite3_open(P.c_str(), &Db);
    const int Rc = sqlite3_exec(Db, Sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(Db);
    if (Rc != SQLITE_OK) throw std::runtime_error("cannot make the table");
    return P;
  }
  TScratchFolder Folder;
  std::map<int, String> Paths;
};

TWideTables& Tables() {
  static TWideTables T;
  return T;
}

// The names each side listed last, per column count.
std::map<int, std::vector<String>> EditorNames, SQLiteNames;

void EditorGetValues(benchmark::State& State, int Columns) {
  TComponent Form(nullptr);
  auto* DataSet = new TSQLiteDataSet(&Form);
  DataSet->SetDatabaseName(Tables().Path(Columns));
  DataSet->SetTableName("wide");
  auto* DataSource = new TDataSource(&Form);
  DataSource->SetDataSet(DataSet);
  auto* Source = new TORXIWDBItemSource(&Form);
  Source->SetDataSource(DataSource);
  TRecordingDesigner Designer(&Form);
  TPlannerFieldNameProperty Editor(&Designer, 1);
  Editor.SetPropEntry(0, Source, Source->ClassType()->FindProperty("SubjectField"));
  Editor.Initialize();
  for (auto _ : State) {
    std::vector<String> Names;
    Names.reserve(Columns);
    Editor.GetValues([&Names](const String& S) { Names.push_back(S); });
    benchmark::DoNotOptimize(Names.data());
    EditorNames[Columns] = std::move(Names);
  }
}

void SQLiteColumnNames(benchmark::State& State, int Columns) {
  // The folder's name needs no escaping in a URI.
  const String Uri = "file:" + Tables().Path(Columns) + "?mode=ro&immutable=1";
  for (auto _ : State) {
    std::vector<String> Names;
    Names.reserve(Columns);
    sqlite3* Db = nullptr;
    sqlite3_open_v2(Uri.c_str(), &Db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    sqlite3_stmt* Stmt = nullptr;
    sqlite3_prepare_v2(Db, "SELECT * FROM \"wide\"", -1, &Stmt, nullptr);
    const int Count = sqlite3_column_count(Stmt);
    for (int I = 0; I < Count; ++I) Names.emplace_back(sqlite3_column_name(Stmt, I));
    sqlite3_finalize(Stmt);
    sqlite3_close(Db);
    benchmark::DoNotOptimize(Names.data());
    SQLiteNames[Columns] = std::move(Names);
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (const int Columns : {10, 200}) {
    const String N = std::to_string(Columns);
    benchmark::RegisterBenchmark(("BM_EditorGetValues" + N).c_str(), EditorGetValues, Columns);
    benchmark::RegisterBenchmark(("BM_SQLiteColumnNames" + N).c_str(), SQLiteColumnNames, Columns);
  }
  benchmark::Initialize(&argc, argv);
  TRatioReporter Reporter(TBenchClock::Real);
  Reporter.RunSpecified();
  int Failed = 0;
  for (const int Columns : {10, 200}) {
    const String N = std::to_string(Columns);
    const String Name = "field_list_" + N, Measured = "BM_EditorGetValues" + N,
                 Reference = "BM_SQLiteColumnNames" + N;
    const TBenchRatio Ratio{Name.c_str(), Measured.c_str(), Reference.c_str(), "1.1",
                            TBenchClock::Real};
    // Both sides must have listed the table's columns, the same names in
    // the same order.
    const std::vector<String>& Names = EditorNames[Columns];
    if (static_cast<int>(Names.size()) != Columns || Names != SQLiteNames[Columns]) {
      std::printf("the two sides listed different names for %d columns\n", Columns);
      Failed |= PrintUnmeasured(Ratio);
      continue;
    }
    Failed |= PrintRatio(Reporter, Ratio);
  }
  return Failed;
}
