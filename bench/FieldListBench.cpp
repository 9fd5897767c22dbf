// Listing the field names of a 200-column table through the field-name
// property editor, against the least SQLite itself needs for the same
// answer: open the file read-only, compile a query of the table and read the
// result column names.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "bench/RatioReporter.h"
#include "bench/ScratchFolder.h"
#include "db/SQLiteDataSet.h"
#include "planner/IWWebPlannerDE.h"
#include "plannerrt/IWDBWebPlanner.h"
#include "tests/support/RecordingDesigner.h"

namespace {

constexpr int ColumnCount = 200;

// The database, made once for the whole run in a folder of its own.
struct TWideTable {
  TWideTable() : Folder("fieldbench") {
    Path = (Folder.Dir / "wide.db").string();
    String Sql = "CREATE TABLE wide (";
    for (int I = 0; I < ColumnCount; ++I)
      Sql += (I ? ", " : "") + String("Column") + std::to_string(I) + " VARCHAR(20)";
    Sql += ")";
    sqlite3* Db = nullptr;
    sqlite3_open(Path.c_str(), &Db);
    const int Rc = sqlite3_exec(Db, Sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(Db);
    if (Rc != SQLITE_OK) throw std::runtime_error("cannot make the table");
  }
  TScratchFolder Folder;
  String Path;
};

TWideTable& Table() {
  static TWideTable T;
  return T;
}

void BM_EditorGetValues(benchmark::State& State) {
  TComponent Form(nullptr);
  auto* DataSet = new TSQLiteDataSet(&Form);
  DataSet->SetDatabaseName(Table().Path);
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
    Names.reserve(ColumnCount);
    Editor.GetValues([&Names](const String& S) { Names.push_back(S); });
    if (Names.size() != ColumnCount) State.SkipWithError("wrong number of names");
    benchmark::DoNotOptimize(Names.data());
  }
}
BENCHMARK(BM_EditorGetValues);

void BM_SQLiteColumnNames(benchmark::State& State) {
  const String Path = Table().Path;
  for (auto _ : State) {
    std::vector<String> Names;
    Names.reserve(ColumnCount);
    sqlite3* Db = nullptr;
    sqlite3_open_v2(Path.c_str(), &Db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* Stmt = nullptr;
    sqlite3_prepare_v2(Db, "SELECT * FROM \"wide\"", -1, &Stmt, nullptr);
    const int Columns = sqlite3_column_count(Stmt);
    for (int I = 0; I < Columns; ++I) Names.emplace_back(sqlite3_column_name(Stmt, I));
    sqlite3_finalize(Stmt);
    sqlite3_close(Db);
    if (Names.size() != ColumnCount) State.SkipWithError("wrong number of names");
    benchmark::DoNotOptimize(Names.data());
  }
}
BENCHMARK(BM_SQLiteColumnNames);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  return RunAndPrintRatio(
      {"field_list", "BM_EditorGetValues", "BM_SQLiteColumnNames", "1.2", TBenchClock::Real});
}
