// Opening a database file that someone else made, for reading its schema
// only. Internal to vcldb230.
#pragma once

#include <memory>

#include "db/SQLiteLibrary.h"
#include "rtl/SysUtils.h"

struct TCloseDatabase {
  void operator()(sqlite3* Db) const { SQLite().close_v2(Db); }
};
using TDatabaseHandle = std::unique_ptr<sqlite3, TCloseDatabase>;

// The run-time limits a connection to an outside file gets: generous for a
// real schema, small enough that a hostile one is refused while it is parsed
// instead of taking the designer's memory or time.
struct TUntrustedLimit {
  int Id;
  int Value;
  const char* What;
};
extern const TUntrustedLimit UntrustedLimits[];
extern const int UntrustedLimitCount;

// Opens the regular file at the absolute Path read-only, hardened as SQLite
// advises for files from untrusted sources before anything of the schema is
// read: defensive mode, untrusted schema (functions that are not innocuous
// are refused in views and triggers), cell size checks, no memory mapping,
// no extension loading and the limits above. When no journal or write-ahead
// log lies beside the file, it is opened immutable, so that reading it
// creates, changes and leaves behind no file (a WAL-mode file in a
// read-only folder included). A pipe, a device or a folder is refused by its
// type before anything opens it, so it cannot block. On failure the result is
// null and Error says why.
TDatabaseHandle OpenUntrustedDatabase(const String& Path, String& Error);
