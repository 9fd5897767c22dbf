// Opening a database file that someone else made. Internal to vcldb230.
#pragma once

#include <sqlite3.h>

#include <memory>

#include "db/DbApi.h"
#include "rtl/FileDescriptor.h"
#include "rtl/SysUtils.h"

// Closes the connection, then removes the private folder a copy of the
// database was read from, if there was one.
struct PD_DB_API TCloseDatabase {
  String PrivateFolder;
  void operator()(sqlite3* Db) const;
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
PD_DB_API extern const TUntrustedLimit UntrustedLimits[];
PD_DB_API extern const int UntrustedLimitCount;

// The most memory SQLite may take, for all connections of the process
// together (SQLite's heap limit is process-wide); set by the first open.
constexpr Int64 UntrustedHeapLimit = Int64{128} << 20;

// The most a database and its log or journal may hold together to be read
// through a private copy (see OpenCheckedDatabase).
constexpr Int64 MaxCopiedDatabase = Int64{256} << 20;

// A database file opened and checked to be a regular file, with what lies
// beside it: a write-ahead log with content, a rollback journal with an
// unfinished transaction in it. Each is held open, so it is the file that
// was checked that is read, whatever is put at its name afterwards.
struct TCheckedDatabase {
  String Path;
  TFileDescriptor File;
  TFileDescriptor Log;      // open when the -wal holds frames
  TFileDescriptor Journal;  // open when the -journal holds a transaction
};

// Checks the file at the absolute Path and what lies beside it. A pipe, a
// device or a folder is refused by its type, and opened without blocking
// only to be checked again. A log or journal that is not a regular file, or
// that is damaged (non-empty without its format's magic number), is refused
// by name. False with Error set on failure.
PD_DB_API bool CheckDatabaseFile(const String& Path, TCheckedDatabase& Checked, String& Error);

// Opens a checked database read-only, hardened as SQLite advises for files
// from untrusted sources before anything of the schema is read: defensive
// mode, untrusted schema (functions that are not innocuous are refused in
// views and triggers), cell size checks, no memory mapping, no extension
// loading, queries only, temporary tables in memory, the limits above and
// the heap limit.
//
// Without a log or journal to take in, SQLite reads the checked descriptor
// itself as an immutable file: nothing is looked up by name, locked,
// created or changed, in any journal mode and in a read-only folder. With
// one, the database and its log or journal are copied from their checked
// descriptors into a private folder of the user's temporary folder and read
// from there, so SQLite takes in the committed frames or rolls back the
// unfinished transaction in the copy; the user's folder stays as it was. A
// database larger than MaxCopiedDatabase together with them is refused.
PD_DB_API TDatabaseHandle OpenCheckedDatabase(TCheckedDatabase& Checked, String& Error);

// CheckDatabaseFile and OpenCheckedDatabase in one. On failure the result is
// null and Error says why.
PD_DB_API TDatabaseHandle OpenUntrustedDatabase(const String& Path, String& Error);
