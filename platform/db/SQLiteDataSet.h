// A data set whose columns come from a SQLite database file: a table's, or
// those of a query.
//
// The designer asks such a data set for its field names, and a planner that
// shows live data for a bounded look at its records. It opens the file as
// an untrusted, read-only database for either (db/SQLiteOpen.h): asking
// changes nothing, a missing file is not created. Field names come from
// compiling the query without running it; records from running it under an
// authorizer that allows only reading, with a row cap and a time budget.
//
// A relative DatabaseName is resolved against BaseDirectory, the folder of
// the form file the data set was read from. The host sets it when it opens a
// form file, saves it under another folder or adds a data set to it
// (SetFormBaseDirectory does it for a whole form). BaseDirectory is not
// published, so it is never stored: the form stays valid when its folder
// moves together with the database. Without a BaseDirectory a relative name
// is resolved against the current working directory.
#pragma once

#include <memory>

#include "db/DB.h"
#include "db/DbApi.h"

// Sets BaseDirectory of every SQLite data set that Root owns, directly or
// through owned components; they share one copy of the name.
PD_DB_API void SetFormBaseDirectory(TComponent* Root, const String& Folder);

class PD_DB_API TSQLiteDataSet : public TDataSet {
 public:
  explicit TSQLiteDataSet(TComponent* AOwner);
  RTL_CLASS_METADATA()

  const String& GetDatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(const String& Value) { FDatabaseName = Value; }
  // The table whose columns are the fields; used when SQL is empty. It is a
  // name, never SQL text: any character may be part of it.
  const String& GetTableName() const { return FTableName; }
  void SetTableName(const String& Value) { FTableName = Value; }
  // A query whose result columns are the fields; takes precedence over
  // TableName. Only its first statement counts.
  const String& GetSQL() const;
  void SetSQL(const String& Value);
  const String& GetBaseDirectory() const;
  void SetBaseDirectory(const String& Value);

  // The absolute path of the file SQLite is given. Raises EDatabaseError when
  // a relative name cannot be resolved (the working folder is gone).
  String DatabasePath() const;

  // Reads the column names and declared types of the table or query. A
  // missing or unreadable file, a file that is not a database, a missing
  // table and a query SQLite rejects or that returns no rows raise
  // EDatabaseError with SQLite's message, this data set's name and the file.
  void InitFieldDefs() override;
  // Runs the table's or query's statement: only one that reads (no ATTACH,
  // no PRAGMA, no function with side effects) and stops it at the request's
  // row cap or time budget. A statement that would change the database is
  // refused while it is compiled. Failures as for InitFieldDefs.
  void ReadRecords(const TRecordRequest& Request, TRecords& Into) override;

 private:
  String FDatabaseName;
  String FTableName;
  // Made with the first statement: most data sets name a table instead.
  std::unique_ptr<String> FSQL;
  friend void SetFormBaseDirectory(TComponent* Root, const String& Folder);
  // Null for none. Every data set of a form has the form's folder.
  std::shared_ptr<const String> FBaseDirectory;
};
