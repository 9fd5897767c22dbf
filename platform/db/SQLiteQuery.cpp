#include "db/SQLiteQuery.h"

namespace {

// A table name becomes one quoted identifier, so that no character of it can
// end the name and start SQL of its own.
String QuoteIdentifier(const String& Name) {
  String Quoted = "\"";
  for (char C : Name) {
    if (C == '"') Quoted += '"';
    Quoted += C;
  }
  return Quoted + '"';
}

// Functions that reach outside the database or change how it is read.
bool HasSideEffects(const char* Function) {
  if (!Function) return true;
  for (const char* Name : {"load_extension", "fts3_tokenizer", "readfile", "writefile", "edit"})
    if (SameText(Function, Name)) return true;
  return false;
}

// Reading only: selecting, reading columns, recursive queries and functions
// without side effects. Everything else, PRAGMA and ATTACH included, is
// refused while the statement is compiled.
int AuthorizeReading(void*, int Action, const char* /*First*/, const char* Second,
                     const char* /*Database*/, const char* /*Trigger*/) {
  switch (Action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
      return SQLITE_OK;
    case SQLITE_FUNCTION:
      return HasSideEffects(Second) ? SQLITE_DENY : SQLITE_OK;
    default:
      return SQLITE_DENY;
  }
}

}  // namespace

void QueryError(const TSQLiteDataSet& DataSet, const String& Path, const String& Message) {
  DatabaseError(Message + " (" + Path + ")", &DataSet);
}

TSQLiteQuery CompileQuery(const TSQLiteDataSet& DataSet, bool ReadingOnly) {
  if (DataSet.GetDatabaseName().empty()) DatabaseError("no database file given", &DataSet);
  // The path reaches SQLite as a C string: a NUL inside would silently name
  // another file.
  if (DataSet.GetDatabaseName().find('\0') != String::npos)
    DatabaseError("the database file name contains a NUL character", &DataSet);
  String Text = DataSet.GetSQL();
  if (Text.empty()) {
    if (DataSet.GetTableName().empty())
      DatabaseError("neither a table name nor an SQL statement given", &DataSet);
    Text = "SELECT * FROM " + QuoteIdentifier(DataSet.GetTableName());
  }

  TSQLiteQuery Query;
  Query.Path = DataSet.DatabasePath();
  String OpenError;
  Query.Db = OpenUntrustedDatabase(Query.Path, OpenError);
  if (!Query.Db) QueryError(DataSet, Query.Path, OpenError);
  sqlite3* Db = Query.Db.get();
  if (ReadingOnly) sqlite3_set_authorizer(Db, AuthorizeReading, nullptr);
  sqlite3_stmt* RawStmt = nullptr;
  const int Result =
      sqlite3_prepare_v2(Db, Text.data(), static_cast<int>(Text.size()), &RawStmt, nullptr);
  Query.Stmt.reset(RawStmt);
  if (Result != SQLITE_OK) QueryError(DataSet, Query.Path, sqlite3_errmsg(Db));
  if (!Query.Stmt) QueryError(DataSet, Query.Path, "the SQL statement is empty");
  if (sqlite3_column_count(Query.Stmt.get()) == 0)
    QueryError(DataSet, Query.Path, "the SQL statement returns no rows");
  if (ReadingOnly && !sqlite3_stmt_readonly(Query.Stmt.get()))
    QueryError(DataSet, Query.Path, "the SQL statement would change the database");
  return Query;
}
