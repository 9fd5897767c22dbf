#include "db/SQLiteOpen.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

const TUntrustedLimit UntrustedLimits[] = {
    {SQLITE_LIMIT_LENGTH, 1000000, "string or row length"},
    {SQLITE_LIMIT_SQL_LENGTH, 100000, "statement length"},
    {SQLITE_LIMIT_COLUMN, 500, "columns"},
    {SQLITE_LIMIT_EXPR_DEPTH, 100, "expression depth"},
    {SQLITE_LIMIT_COMPOUND_SELECT, 50, "terms of a compound SELECT"},
    {SQLITE_LIMIT_FUNCTION_ARG, 32, "function arguments"},
    {SQLITE_LIMIT_ATTACHED, 0, "attached databases"},
    {SQLITE_LIMIT_VARIABLE_NUMBER, 100, "parameters"},
    {SQLITE_LIMIT_TRIGGER_DEPTH, 10, "trigger depth"},
};
const int UntrustedLimitCount = sizeof(UntrustedLimits) / sizeof(UntrustedLimits[0]);

namespace {

// Every byte outside the unreserved set is escaped, so no character of the
// file name can end the path and start a URI parameter of its own.
String FileUri(const String& Path, bool Immutable) {
  static const char Hex[] = "0123456789ABCDEF";
  String Uri = "file:";
  for (unsigned char C : Path) {
    if ((C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '/' ||
        C == '-' || C == '.' || C == '_' || C == '~') {
      Uri += static_cast<char>(C);
    } else {
      Uri += '%';
      Uri += Hex[C >> 4];
      Uri += Hex[C & 15];
    }
  }
  return Uri + (Immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}

bool Exists(const String& Path) {
  struct stat S;
  return lstat(Path.c_str(), &S) == 0;
}

String Configure(sqlite3* Db) {
  int Ignored = 0;
  if (SQLite().db_config(Db, SQLITE_DBCONFIG_DEFENSIVE, 1, &Ignored) != SQLITE_OK ||
      SQLite().db_config(Db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &Ignored) != SQLITE_OK ||
      SQLite().db_config(Db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, &Ignored) != SQLITE_OK)
    return SQLite().errmsg(Db);
  for (int I = 0; I < UntrustedLimitCount; ++I)
    SQLite().limit(Db, UntrustedLimits[I].Id, UntrustedLimits[I].Value);
  // The untrusted schema is set above; memory mapping is refused on the file
  // itself, so that a file cut short while it is read cannot fault the
  // process; cell size checks have no setting but their pragma, which does
  // not read the schema.
  sqlite3_int64 NoMapping = 0;
  if (SQLite().file_control(Db, "main", SQLITE_FCNTL_MMAP_SIZE, &NoMapping) != SQLITE_OK)
    return SQLite().errmsg(Db);
  char* Message = nullptr;
  if (SQLite().exec(Db, "PRAGMA cell_size_check=ON", nullptr, nullptr, &Message) != SQLITE_OK) {
    const String Reason = Message ? Message : SQLite().errmsg(Db);
    SQLite().free(Message);
    return Reason;
  }
  return String();
}

}  // namespace

TDatabaseHandle OpenUntrustedDatabase(const String& Path, String& Error) {
  struct stat S;
  if (stat(Path.c_str(), &S) == 0) {
    if (S_ISDIR(S.st_mode)) {
      Error = "this is a folder, not a database file";
      return nullptr;
    }
    if (!S_ISREG(S.st_mode)) {
      Error = "this is not a regular file (a pipe, a socket or a device)";
      return nullptr;
    }
  } else if (errno != ENOENT) {
    Error = String("cannot open the database file: ") + std::strerror(errno);
    return nullptr;
  }
  // A journal or log beside the file holds content the file alone lacks;
  // only then is the file read with SQLite's locking and its shared memory.
  const bool Immutable = !Exists(Path + "-wal") && !Exists(Path + "-journal");
  if (!LoadSQLite(Error)) return nullptr;
  sqlite3* RawDb = nullptr;
  const int Result = SQLite().open_v2(FileUri(Path, Immutable).c_str(), &RawDb,
                                      SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  TDatabaseHandle Db(RawDb);
  if (Result != SQLITE_OK) {
    Error = Db ? SQLite().errmsg(Db.get()) : SQLite().errstr(Result);
    return nullptr;
  }
  Error = Configure(Db.get());
  if (!Error.empty()) return nullptr;
  return Db;
}
