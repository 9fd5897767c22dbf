// The compiled statement of a SQLite data set, on its file opened as an
// untrusted database. Internal to vcldb230.
#pragma once

#include <memory>

#include "db/SQLiteDataSet.h"
#include "db/SQLiteOpen.h"

struct TFinalizeStatement {
  void operator()(sqlite3_stmt* Stmt) const { sqlite3_finalize(Stmt); }
};
using TStatementHandle = std::unique_ptr<sqlite3_stmt, TFinalizeStatement>;

// Declared before the statement, so the statement is finalized first.
struct TSQLiteQuery {
  String Path;
  TDatabaseHandle Db;
  TStatementHandle Stmt;
};

// Opens the data set's file and compiles its statement: the first statement
// of its SQL, or all columns of its table (the name one quoted identifier).
// With ReadingOnly, the statement is compiled under an authorizer that
// allows reading and nothing else, and one that would change the database
// is refused. Every failure raises EDatabaseError naming the data set and
// the file.
TSQLiteQuery CompileQuery(const TSQLiteDataSet& DataSet, bool ReadingOnly);

// Raises EDatabaseError for the data set with Message and the file.
[[noreturn]] void QueryError(const TSQLiteDataSet& DataSet, const String& Path,
                             const String& Message);
