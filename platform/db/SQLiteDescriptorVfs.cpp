/*
 * Serves SQLite a database through a descriptor the caller already holds, passed as a number
 * inside a made-up file name. DescriptorFileName writes that name, Open parses it back and
 * duplicates the descriptor, and the file methods then work on the duplicate until Close. Time,
 * randomness, sleeping and anonymous temporary files are handed to the default file system kept in
 * pAppData. DescriptorVfsName has to be called before a connection is opened, since it does the
 * registration.
 */
#include "db/SQLiteDescriptorVfs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sqlite3.h>

namespace {

constexpr char VfsName[] = "checked-descriptor";
constexpr char FilePrefix[] = "checked-descriptor-";

// SQLite allocates this as raw memory of szOsFile bytes and runs no constructor, so it may hold
// plain data only.
struct TDescriptorFile {
  sqlite3_file Base;  // first, as SQLite expects of every file object
  // The duplicate made by Open; this file owns it and Close closes it.
  int Fd;
};

int Fd(sqlite3_file* File) { return reinterpret_cast<TDescriptorFile*>(File)->Fd; }

int Close(sqlite3_file* File) {
  ::close(Fd(File));
  return SQLITE_OK;
}

// Loops because pread may return less than asked. It reads by position, as the duplicate shares
// its file offset with the caller's descriptor. For 100 bytes at offset 4096 of a file of 4146
// bytes, the first pass gives 50, the second gives 0, and the last 50 bytes of the buffer are
// zeroed.
int Read(sqlite3_file* File, void* Buffer, int Amount, sqlite3_int64 Offset) {
  char* To = static_cast<char*>(Buffer);
  int Done = 0;
  while (Done < Amount) {
    const ssize_t N = ::pread(Fd(File), To + Done, Amount - Done, Offset + Done);
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) return SQLITE_IOERR_READ;
    if (N == 0) break;
    Done += static_cast<int>(N);
  }
  if (Done == Amount) return SQLITE_OK;
  // SQLite asks for the missing part to be zeros on a short read.
  std::memset(To + Done, 0, Amount - Done);
  return SQLITE_IOERR_SHORT_READ;
}

int Write(sqlite3_file*, const void*, int, sqlite3_int64) { return SQLITE_READONLY; }
int Truncate(sqlite3_file*, sqlite3_int64) { return SQLITE_READONLY; }
// Nothing is ever written through this file, so there is nothing to flush.
int Sync(sqlite3_file*, int) { return SQLITE_OK; }

int FileSize(sqlite3_file* File, sqlite3_int64* Size) {
  struct stat S;
  if (::fstat(Fd(File), &S) != 0) return SQLITE_IOERR_FSTAT;
  *Size = S.st_size;
  return SQLITE_OK;
}

// An immutable file needs no locks: nobody else's changes are looked for.
int Lock(sqlite3_file*, int) { return SQLITE_OK; }
int Unlock(sqlite3_file*, int) { return SQLITE_OK; }
int CheckReservedLock(sqlite3_file*, int* Reserved) {
  *Reserved = 0;
  return SQLITE_OK;
}

int FileControl(sqlite3_file*, int Op, void* Arg) {
  // The file is never mapped: asked for its mapping size, it reports none.
  if (Op == SQLITE_FCNTL_MMAP_SIZE) {
    *static_cast<sqlite3_int64*>(Arg) = 0;
    return SQLITE_OK;
  }
  // Tells SQLite that the operation is not handled here, which is not an error for it.
  return SQLITE_NOTFOUND;
}

int SectorSize(sqlite3_file*) { return 4096; }
// Lets SQLite skip locking and the search for changes made by others.
int DeviceCharacteristics(sqlite3_file*) { return SQLITE_IOCAP_IMMUTABLE; }

// Version 1: no shared memory and no mapping.
const sqlite3_io_methods Methods = {1,
                                    Close,
                                    Read,
                                    Write,
                                    Truncate,
                                    Sync,
                                    FileSize,
                                    Lock,
                                    Unlock,
                                    CheckReservedLock,
                                    FileControl,
                                    SectorSize,
                                    DeviceCharacteristics,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    nullptr};

sqlite3_vfs* Lender(sqlite3_vfs* Vfs) { return static_cast<sqlite3_vfs*>(Vfs->pAppData); }

// The descriptor a name of DescriptorFileName stands for; -1 for any other.
int DescriptorOf(const char* Name) {
  // Leaves out the terminating zero that sizeof counts.
  const size_t Prefix = sizeof(FilePrefix) - 1;
  if (!Name || std::strncmp(Name, FilePrefix, Prefix) != 0) return -1;
  const char* Digits = Name + Prefix;
  // strtol would accept leading spaces or a sign, so the first character has to be a digit.
  if (*Digits < '0' || *Digits > '9') return -1;
  char* End = nullptr;
  errno = 0;
  const long Value = std::strtol(Digits, &End, 10);
  // Refuses overflow, trailing text and values that might not fit an int: checked-descriptor-12
  // gives 12, checked-descriptor-12x gives -1.
  if (errno != 0 || *End != '\0' || Value > 1 << 30) return -1;
  return static_cast<int>(Value);
}

int Open(sqlite3_vfs* Vfs, const char* Name, sqlite3_file* File, int Flags, int* OutFlags) {
  // SQLite calls xClose even after a failed open if pMethods is set. Cleared first, it keeps the
  // early returns below from leading to a Close on a descriptor that was never stored.
  File->pMethods = nullptr;
  // An anonymous temporary file is the lender's; a named journal or log of
  // the database is never there.
  if (!(Flags & SQLITE_OPEN_MAIN_DB)) {
    if (Name) return SQLITE_CANTOPEN;
    // The lender fills File with its own methods, so later calls on that file go straight to it
    // and never reach the functions above.
    return Lender(Vfs)->xOpen(Lender(Vfs), Name, File, Flags, OutFlags);
  }
  const int Source = DescriptorOf(Name);
  if (Source < 0) return SQLITE_CANTOPEN;
  // With its own duplicate, the connection does not depend on when the caller closes Source;
  // close-on-exec keeps it out of programs started later.
  const int Own = ::fcntl(Source, F_DUPFD_CLOEXEC, 0);
  if (Own < 0) return SQLITE_CANTOPEN;
  auto* Descriptor = reinterpret_cast<TDescriptorFile*>(File);
  Descriptor->Fd = Own;
  File->pMethods = &Methods;
  if (OutFlags) *OutFlags = SQLITE_OPEN_READONLY;
  return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char*, int) { return SQLITE_IOERR_DELETE; }

// Answers that no file exists, so SQLite finds no journal or log beside the database.
int Access(sqlite3_vfs*, const char*, int, int* Result) {
  *Result = 0;
  return SQLITE_OK;
}

// The name is no path and has to come through unchanged: with a folder put in front, DescriptorOf
// would no longer recognize it. The size includes the terminating zero, so the 21 characters of
// checked-descriptor-12 need 22 bytes.
int FullPathname(sqlite3_vfs*, const char* Name, int Size, char* Out) {
  const size_t Length = std::strlen(Name);
  if (Length + 1 > static_cast<size_t>(Size)) return SQLITE_CANTOPEN;
  std::memcpy(Out, Name, Length + 1);
  return SQLITE_OK;
}

// Extension loading is switched off on every connection; these only answer.
void* DlOpen(sqlite3_vfs*, const char*) { return nullptr; }
void DlError(sqlite3_vfs*, int Size, char* Out) {
  if (Size > 0) std::snprintf(Out, static_cast<size_t>(Size), "%s", "no extensions");
}
void (*DlSym(sqlite3_vfs*, void*, const char*))(void) { return nullptr; }
void DlClose(sqlite3_vfs*, void*) {}

int Randomness(sqlite3_vfs* Vfs, int Size, char* Out) {
  return Lender(Vfs)->xRandomness(Lender(Vfs), Size, Out);
}
int Sleep(sqlite3_vfs* Vfs, int Microseconds) {
  return Lender(Vfs)->xSleep(Lender(Vfs), Microseconds);
}
int CurrentTime(sqlite3_vfs* Vfs, double* Now) {
  return Lender(Vfs)->xCurrentTime(Lender(Vfs), Now);
}
int GetLastError(sqlite3_vfs* Vfs, int Size, char* Out) {
  return Lender(Vfs)->xGetLastError(Lender(Vfs), Size, Out);
}
int CurrentTimeInt64(sqlite3_vfs* Vfs, sqlite3_int64* Now) {
  sqlite3_vfs* L = Lender(Vfs);
  // The member exists only from version 2 of the structure, so the version is tested before the
  // pointer is read.
  if (L->iVersion >= 2 && L->xCurrentTimeInt64) return L->xCurrentTimeInt64(L, Now);
  // Otherwise days are turned into milliseconds: Julian day 2440587.5, the start of 1970, becomes
  // 210866760000000.
  double Days = 0;
  const int Result = L->xCurrentTime(L, &Days);
  *Now = static_cast<sqlite3_int64>(Days * 86400000.0);
  return Result;
}

sqlite3_vfs* Register() {
  sqlite3_vfs* Default = sqlite3_vfs_find(nullptr);
  if (!Default) return nullptr;
  // Static because SQLite keeps the pointer after registration instead of copying the structure.
  static sqlite3_vfs Vfs = {};
  Vfs.iVersion = 2;
  // The same buffer may hold this file or one of the lender's, so it has to fit the larger.
  Vfs.szOsFile = std::max(static_cast<int>(sizeof(TDescriptorFile)), Default->szOsFile);
  Vfs.mxPathname = Default->mxPathname;
  Vfs.zName = VfsName;
  Vfs.pAppData = Default;
  Vfs.xOpen = Open;
  Vfs.xDelete = Delete;
  Vfs.xAccess = Access;
  Vfs.xFullPathname = FullPathname;
  Vfs.xDlOpen = DlOpen;
  Vfs.xDlError = DlError;
  Vfs.xDlSym = DlSym;
  Vfs.xDlClose = DlClose;
  Vfs.xRandomness = Randomness;
  Vfs.xSleep = Sleep;
  Vfs.xCurrentTime = CurrentTime;
  Vfs.xGetLastError = GetLastError;
  Vfs.xCurrentTimeInt64 = CurrentTimeInt64;
  // The 0 keeps this from becoming the default file system, so connections that name none are not
  // affected.
  if (sqlite3_vfs_register(&Vfs, 0) != SQLITE_OK) return nullptr;
  return &Vfs;
}

}  // namespace

const char* DescriptorVfsName() {
  // Runs once, even with several threads calling; a failure is kept too, and later calls return
  // null again.
  static sqlite3_vfs* const Vfs = Register();
  return Vfs ? Vfs->zName : nullptr;
}

String DescriptorFileName(int Fd) { return FilePrefix + std::to_string(Fd); }
