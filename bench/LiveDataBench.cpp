// Reading 2,000 records into a planner's design items and laying them out
// (each item's times read as the painter reads them), against the least
// SQLite itself needs for the same rows: open the file read-only (one
// thread's connection, as ours is), run the query of the six columns and
// copy out each value's text.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>

#include "bench/RatioReporter.h"
#include "bench/ScratchFolder.h"
#include "db/SQLiteDataSet.h"
#include "plannerrt/IWDBWebPlanner.h"
#include "plannerrt/IWWebPlanner.h"
#include "plannerrt/IWWebPlannerPaint.h"

namespace {

constexpr int Rows = 2000;

// The database, made once for the whole run in a folder of its own: a week
// of half-hour items over five positions.
struct TSchedule {
  TSchedule() : Folder("livedatabench") {
    Path = (Folder.Dir / "schedule.db").string();
    sqlite3* Db = nullptr;
    sqlite3_open(Path.c_str(), &Db);
    const int Rc = sqlite3_exec(
        Db,
        "CREATE TABLE items (Key INTEGER PRIMARY KEY, StartTime DATETIME, EndTime DATETIME,"
        " Subject VARCHAR(80), Notes TEXT, Resource INTEGER);"
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999)"
        " INSERT INTO items (StartTime, EndTime, Subject, Notes, Resource)"
        " SELECT datetime('2026-03-02 08:00', '+' || (i % 20) * 30 || ' minutes'),"
        " datetime('2026-03-02 08:30', '+' || (i % 20) * 30 || ' minutes'),"
        " 'Meeting ' || i, 'Room ' || (i % 7), i % 5 FROM n",
        nullptr, nullptr, nullptr);
    sqlite3_close(Db);
    if (Rc != SQLITE_OK) throw std::runtime_error("cannot make the schedule");
  }
  TScratchFolder Folder;
  String Path;
};

const TSchedule& Schedule() {
  static const TSchedule S;
  return S;
}

// The planner's side: the form's components as a form file makes them.
struct TForm {
  TForm() {
    DataSet->SetDatabaseName(Schedule().Path);
    DataSet->SetTableName("items");
    DataSource->SetDataSet(DataSet);
    Source->SetDataSource(DataSource);
    Source->SetStartTimeField("StartTime");
    Source->SetEndTimeField("EndTime");
    Source->SetKeyField("Key");
    Source->SetNotesField("Notes");
    Source->SetSubjectField("Subject");
    Source->SetResourceField("Resource");
    Planner->SetItemSource(Source);
  }
  // Reads and lays out; the subject of the last item, checked against the
  // other side.
  String ReadAndLayOut() {
    Planner->ReloadDesignItems();
    const TPlannerItems& Items = Planner->GetDesignItems();
    Integer Sum = 0;
    for (int I = 0; I < Items.Count(); ++I) {
      Integer Start = 0, End = 0;
      PlannerTimeOfDay(Items.Items(I)->GetStartTime(), Start);
      PlannerTimeOfDay(Items.Items(I)->GetEndTime(), End);
      Sum += End - Start + Items.Items(I)->GetResource();
    }
    benchmark::DoNotOptimize(Sum);
    if (Items.Count() != Rows || !Planner->GetDesignMessages().empty()) return String();
    return Items.Items(Rows - 1)->GetSubject();
  }
  TComponent Form{nullptr};
  TSQLiteDataSet* DataSet = new TSQLiteDataSet(&Form);
  TDataSource* DataSource = new TDataSource(&Form);
  TORXIWDBItemSource* Source = new TORXIWDBItemSource(&Form);
  TORXIWWebPlanner* Planner = new TORXIWWebPlanner(&Form);
};

String BareQuery() {
  std::vector<String> Values;
  Values.reserve(Rows * 6);
  sqlite3* Db = nullptr;
  sqlite3_open_v2(Schedule().Path.c_str(), &Db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                  nullptr);
  sqlite3_stmt* Stmt = nullptr;
  sqlite3_prepare_v2(Db, "SELECT StartTime, EndTime, Key, Notes, Subject, Resource FROM items", -1,
                     &Stmt, nullptr);
  while (sqlite3_step(Stmt) == SQLITE_ROW)
    for (int I = 0; I < 6; ++I) {
      const auto* Text = reinterpret_cast<const char*>(sqlite3_column_text(Stmt, I));
      Values.emplace_back(Text ? Text : "", static_cast<size_t>(sqlite3_column_bytes(Stmt, I)));
    }
  sqlite3_finalize(Stmt);
  sqlite3_close(Db);
  if (Values.size() != Rows * 6) return String();
  return Values[Values.size() - 2];
}

void PlannerReadsRecords(benchmark::State& State) {
  TForm Form;
  if (Form.ReadAndLayOut() != BareQuery() || BareQuery().empty())
    State.SkipWithError("the two sides read different rows");
  for (auto _ : State) benchmark::DoNotOptimize(Form.ReadAndLayOut());
}

void SQLiteQueriesRows(benchmark::State& State) {
  for (auto _ : State) benchmark::DoNotOptimize(BareQuery());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("BM_PlannerReadsRecords2000", PlannerReadsRecords);
  benchmark::RegisterBenchmark("BM_SQLiteQueriesRows2000", SQLiteQueriesRows);
  benchmark::Initialize(&argc, argv);
  TRatioReporter Reporter(TBenchClock::Real);
  Reporter.RunSpecified();
  return PrintRatio(Reporter, {"live_data_2000", "BM_PlannerReadsRecords2000",
                               "BM_SQLiteQueriesRows2000", "1.5", TBenchClock::Real});
}
