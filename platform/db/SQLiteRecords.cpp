// Reading a bounded look at a SQLite data set's records.
#include <algorithm>
#include <chrono>

#include "db/SQLiteQuery.h"

namespace {

using TClock = std::chrono::steady_clock;

// Asked every ProgressSteps steps of SQLite's machine: a non-zero answer
// stops the statement with SQLITE_INTERRUPT.
constexpr int ProgressSteps = 1000;

int PastDeadline(void* Deadline) {
  return TClock::now() >= *static_cast<TClock::time_point*>(Deadline);
}

// Leaves Value as it was for SQL NULL, which in ReadRecords means a freshly made element. Blobs
// take the default branch and are read as text.
void ReadValue(sqlite3_stmt* Stmt, int Column, TRecordValue& Value) {
  switch (sqlite3_column_type(Stmt, Column)) {
    case SQLITE_NULL:
      return;
    case SQLITE_INTEGER:
      Value.Kind = TRecordValue::vkInteger;
      Value.Integer = sqlite3_column_int64(Stmt, Column);
      Value.Text = std::to_string(Value.Integer);  // as SQLite writes it
      return;
    case SQLITE_FLOAT:
      Value.Kind = TRecordValue::vkFloat;
      Value.Float = sqlite3_column_double(Stmt, Column);
      break;
    default:
      Value.Kind = TRecordValue::vkText;
      break;
  }
  // The text is fetched before its length, because sqlite3_column_text may convert the value and
  // sqlite3_column_bytes then counts the converted form. Taking the length from SQLite keeps NUL
  // characters inside the text.
  const auto* Text = reinterpret_cast<const char*>(sqlite3_column_text(Stmt, Column));
  if (Text) Value.Text.assign(Text, static_cast<size_t>(sqlite3_column_bytes(Stmt, Column)));
}

}  // namespace

void TSQLiteDataSet::ReadRecords(const TRecordRequest& Request, TRecords& Into) {
  // Emptied first, so that a query that raises leaves no records of an earlier call behind.
  Into = TRecords();
  TSQLiteQuery Query = CompileQuery(*this, true);
  sqlite3* Db = Query.Db.get();
  sqlite3_stmt* Stmt = Query.Stmt.get();

  TRecords Records;
  const int ResultColumns = sqlite3_column_count(Stmt);
  for (const String& Field : Request.Fields) {
    int Found = -1;
    // An empty or unmatched field keeps -1, so Columns stays in step with Request.Fields; of
    // several matching columns the first wins.
    for (int I = 0; !Field.empty() && Found < 0 && I < ResultColumns; ++I) {
      const char* Name = sqlite3_column_name(Stmt, I);
      if (Name && SameText(Name, Field)) Found = I;
    }
    Records.Columns.push_back(Found);
  }

  TClock::time_point Deadline = TClock::now() + std::chrono::milliseconds(Request.TimeBudgetMs);
  sqlite3_progress_handler(Db, ProgressSteps, PastDeadline, &Deadline);
  const size_t Width = Records.Columns.size();
  const int MaxRows = std::max(0, Request.MaxRows);
  // Reserving stops at 1024 rows, so a very large MaxRows costs no memory until rows arrive.
  Records.Values.reserve(Width * static_cast<size_t>(std::min(MaxRows, 1024)));
  for (;;) {
    const int Result = sqlite3_step(Stmt);
    if (Result == SQLITE_DONE) break;
    if (Result == SQLITE_INTERRUPT)
      QueryError(*this, Query.Path,
                 "the query took longer than " + std::to_string(Request.TimeBudgetMs) +
                     " ms and was stopped");
    if (Result != SQLITE_ROW) QueryError(*this, Query.Path, sqlite3_errmsg(Db));
    // This row is one past the limit: with MaxRows 2, the third row sets MoreRows and is not
    // stored.
    if (Records.RowCount == MaxRows) {
      Records.MoreRows = true;
      break;
    }
    Records.Values.resize(Records.Values.size() + Width);
    TRecordValue* Row = Records.Values.data() + Records.Values.size() - Width;
    for (size_t I = 0; I < Width; ++I)
      if (Records.Columns[I] >= 0) ReadValue(Stmt, Records.Columns[I], Row[I]);
    ++Records.RowCount;
  }
  Into = std::move(Records);
}
