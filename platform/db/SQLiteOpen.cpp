#include "db/SQLiteOpen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "db/SQLiteDescriptorVfs.h"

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

void TCloseDatabase::operator()(sqlite3* Db) const {
  sqlite3_close_v2(Db);
  if (PrivateFolder.empty()) return;
  std::error_code Ignored;
  std::filesystem::remove_all(PrivateFolder, Ignored);
}

namespace {

namespace fs = std::filesystem;

// Every byte outside the unreserved set is escaped, so no character of the
// file name can end the path and start a URI parameter of its own.
String FileUri(const String& Path, const char* Parameters) {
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
  return Uri + Parameters;
}

String SystemError(const String& What) { return What + ": " + std::strerror(errno); }

int OpenForReading(const String& Path) {
  int Fd;
  do Fd = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  while (Fd < 0 && errno == EINTR);
  return Fd;
}

bool ReadStart(int Fd, unsigned char* Buffer, size_t Size) {
  ssize_t N;
  do N = ::pread(Fd, Buffer, Size, 0);
  while (N < 0 && errno == EINTR);
  return N == static_cast<ssize_t>(Size);
}

// What lies beside the database under one of SQLite's suffixes.
struct TCompanion {
  const char* Suffix;
  const char* What;
  // Whether a non-empty file of this kind holds content SQLite would take
  // in; false when it is damaged. Zero set when it holds nothing.
  bool (*Holds)(int Fd, Int64 Size, bool& Empty);
};

bool LogHolds(int Fd, Int64 Size, bool& Empty) {
  // A log begins with a 32-byte header whose magic number names the order
  // of its checksums.
  unsigned char Magic[4];
  Empty = false;
  if (Size < 32 || !ReadStart(Fd, Magic, sizeof Magic)) return false;
  return Magic[0] == 0x37 && Magic[1] == 0x7F && Magic[2] == 0x06 &&
         (Magic[3] == 0x82 || Magic[3] == 0x83);
}

bool JournalHolds(int Fd, Int64 Size, bool& Empty) {
  static const unsigned char Magic[8] = {0xD9, 0xD5, 0x05, 0xF9, 0x20, 0xA1, 0x63, 0xD7};
  unsigned char Start[8] = {};
  Empty = false;
  if (!ReadStart(Fd, Start, Size < 8 ? 1 : 8)) return false;
  // A journal whose first byte is zero was finished and kept (journal_mode
  // PERSIST): it holds nothing.
  Empty = Start[0] == 0;
  return Empty || (Size >= 8 && std::memcmp(Start, Magic, sizeof Magic) == 0);
}

const TCompanion LogCompanion{"-wal", "write-ahead log", LogHolds};
const TCompanion JournalCompanion{"-journal", "rollback journal", JournalHolds};

// Opens the companion when it holds something to take in; leaves Into
// closed when there is none or it is empty.
bool CheckCompanion(const String& Path, const TCompanion& C, TFileDescriptor& Into, String& Error) {
  const String Name = Path + C.Suffix;
  const String Shown = fs::path(Name).filename().string();
  struct stat S;
  if (::stat(Name.c_str(), &S) != 0) {
    if (errno == ENOENT) return true;
    Error = SystemError(String("cannot read the ") + C.What + " " + Shown);
    return false;
  }
  const String NotRegular = String("the ") + C.What + " " + Shown + " is not a regular file";
  if (!S_ISREG(S.st_mode)) {
    Error = NotRegular;
    return false;
  }
  if (S.st_size == 0) return true;
  TFileDescriptor Fd(OpenForReading(Name));
  if (!Fd) {
    Error = SystemError(String("cannot read the ") + C.What + " " + Shown);
    return false;
  }
  if (::fstat(Fd.Get(), &S) != 0 || !S_ISREG(S.st_mode)) {
    Error = NotRegular;
    return false;
  }
  bool Empty = false;
  if (!C.Holds(Fd.Get(), S.st_size, Empty)) {
    Error = String("the ") + C.What + " " + Shown + " beside the database is damaged";
    return false;
  }
  if (!Empty) Into = std::move(Fd);
  return true;
}

String Configure(sqlite3* Db) {
  int Ignored = 0;
  if (sqlite3_db_config(Db, SQLITE_DBCONFIG_DEFENSIVE, 1, &Ignored) != SQLITE_OK ||
      sqlite3_db_config(Db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &Ignored) != SQLITE_OK ||
      sqlite3_db_config(Db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, &Ignored) != SQLITE_OK)
    return sqlite3_errmsg(Db);
  for (int I = 0; I < UntrustedLimitCount; ++I)
    sqlite3_limit(Db, UntrustedLimits[I].Id, UntrustedLimits[I].Value);
  // The untrusted schema is set above; memory mapping is refused on the file
  // itself, so that a file cut short while it is read cannot fault the
  // process; cell size checks, queries only and temporary tables in memory
  // have no setting but their pragmas, none of which reads the schema.
  sqlite3_int64 NoMapping = 0;
  if (sqlite3_file_control(Db, "main", SQLITE_FCNTL_MMAP_SIZE, &NoMapping) != SQLITE_OK)
    return sqlite3_errmsg(Db);
  char* Message = nullptr;
  if (sqlite3_exec(Db, "PRAGMA cell_size_check=ON; PRAGMA query_only=ON; PRAGMA temp_store=2",
                   nullptr, nullptr, &Message) != SQLITE_OK) {
    const String Reason = Message ? Message : sqlite3_errmsg(Db);
    sqlite3_free(Message);
    return Reason;
  }
  return String();
}

TDatabaseHandle OpenConfigured(const String& Name, int Flags, const char* Vfs,
                               const String& PrivateFolder, String& Error) {
  sqlite3* RawDb = nullptr;
  // A connection is used by the thread that opened it only, so it needs no
  // lock of its own around every call.
  const int Result =
      sqlite3_open_v2(Name.c_str(), &RawDb, Flags | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, Vfs);
  TDatabaseHandle Db(RawDb, TCloseDatabase{PrivateFolder});
  if (Result != SQLITE_OK) {
    Error = Db ? sqlite3_errmsg(Db.get()) : sqlite3_errstr(Result);
    return nullptr;
  }
  Error = Configure(Db.get());
  if (!Error.empty()) return nullptr;
  return Db;
}

String TooLargeToCopy() {
  return "the database has a log or journal beside it and is, with it, larger than " +
         std::to_string(MaxCopiedDatabase >> 20) +
         " MiB, the most the designer copies to read it safely";
}

Int64 SizeOf(const TFileDescriptor& Fd) {
  struct stat S;
  return Fd && ::fstat(Fd.Get(), &S) == 0 ? S.st_size : 0;
}

// Copies From into a new file To; false when it cannot, or when more than
// Budget bytes are left to copy (Budget is reduced by what was copied).
bool CopyInto(int From, const String& To, Int64& Budget, String& Error) {
  TFileDescriptor Out(
      ::open(To.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!Out) {
    Error = SystemError("cannot make a private copy of the database");
    return false;
  }
  char Buffer[1 << 16];
  for (Int64 Offset = 0;;) {
    const ssize_t N = ::pread(From, Buffer, sizeof Buffer, Offset);
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) {
      Error = SystemError("cannot read the database");
      return false;
    }
    if (N == 0) return true;
    if (N > Budget) {
      Error = TooLargeToCopy();
      return false;
    }
    for (ssize_t Done = 0; Done < N;) {
      const ssize_t W = ::write(Out.Get(), Buffer + Done, static_cast<size_t>(N - Done));
      if (W < 0 && errno == EINTR) continue;
      if (W < 0) {
        Error = SystemError("cannot make a private copy of the database");
        return false;
      }
      Done += W;
    }
    Budget -= N;
    Offset += N;
  }
}

TDatabaseHandle OpenPrivateCopy(TCheckedDatabase& Checked, String& Error) {
  // Known sizes are held to the bound before anything is copied; what grows
  // while it is copied is held to it as it comes.
  if (SizeOf(Checked.File) + SizeOf(Checked.Log) + SizeOf(Checked.Journal) > MaxCopiedDatabase) {
    Error = TooLargeToCopy();
    return nullptr;
  }
  std::error_code Failed;
  const fs::path Temporary = fs::temp_directory_path(Failed);
  if (Failed) {
    Error = "no temporary folder for a private copy of the database: " + Failed.message();
    return nullptr;
  }
  String Folder = (Temporary / "designer-db-XXXXXX").string();
  if (!::mkdtemp(Folder.data())) {
    Error = SystemError("cannot make a private copy of the database");
    return nullptr;
  }
  const String Copy = Folder + "/db";
  Int64 Budget = MaxCopiedDatabase;
  if (CopyInto(Checked.File.Get(), Copy, Budget, Error) &&
      (!Checked.Log || CopyInto(Checked.Log.Get(), Copy + "-wal", Budget, Error)) &&
      (!Checked.Journal || CopyInto(Checked.Journal.Get(), Copy + "-journal", Budget, Error))) {
    // Read and write, in the private folder only: SQLite rolls back an
    // unfinished transaction in the copy; queries only are allowed.
    TDatabaseHandle Db =
        OpenConfigured(FileUri(Copy, "?mode=rw"), SQLITE_OPEN_READWRITE, nullptr, Folder, Error);
    if (Db) return Db;
  }
  fs::remove_all(Folder, Failed);
  return nullptr;
}

}  // namespace

bool CheckDatabaseFile(const String& Path, TCheckedDatabase& Checked, String& Error) {
  Checked = TCheckedDatabase{Path, {}, {}, {}};
  const String NotRegular = "this is not a regular file (a pipe, a socket or a device)";
  struct stat S;
  // By type first, so that a device is never opened at all.
  if (::stat(Path.c_str(), &S) != 0) {
    Error = errno == ENOENT ? String("the database file does not exist")
                            : SystemError("cannot open the database file");
    return false;
  }
  if (S_ISDIR(S.st_mode)) {
    Error = "this is a folder, not a database file";
    return false;
  }
  if (!S_ISREG(S.st_mode)) {
    Error = NotRegular;
    return false;
  }
  Checked.File = TFileDescriptor(OpenForReading(Path));
  if (!Checked.File) {
    Error = SystemError("cannot open the database file");
    return false;
  }
  // What was opened is what counts: the name may have been given to another
  // file since.
  if (::fstat(Checked.File.Get(), &S) != 0 || !S_ISREG(S.st_mode)) {
    Error = NotRegular;
    return false;
  }
  return CheckCompanion(Path, LogCompanion, Checked.Log, Error) &&
         CheckCompanion(Path, JournalCompanion, Checked.Journal, Error);
}

TDatabaseHandle OpenCheckedDatabase(TCheckedDatabase& Checked, String& Error) {
  static const bool HeapLimited = (sqlite3_hard_heap_limit64(UntrustedHeapLimit), true);
  (void)HeapLimited;
  if (Checked.Log || Checked.Journal) return OpenPrivateCopy(Checked, Error);
  const char* Vfs = DescriptorVfsName();
  if (!Vfs) {
    Error = "SQLite has no file system to read the database through";
    return nullptr;
  }
  return OpenConfigured(FileUri(DescriptorFileName(Checked.File.Get()), "?mode=ro&immutable=1"),
                        SQLITE_OPEN_READONLY, Vfs, String(), Error);
}

TDatabaseHandle OpenUntrustedDatabase(const String& Path, String& Error) {
  TCheckedDatabase Checked;
  if (!CheckDatabaseFile(Path, Checked, Error)) return nullptr;
  return OpenCheckedDatabase(Checked, Error);
}
