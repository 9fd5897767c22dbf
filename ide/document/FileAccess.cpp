#include "ide/document/FileAccess.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "ide/document/DocumentText.h"
#include "rtl/FileDescriptor.h"

namespace {

String Reason(int Error) { return std::strerror(Error); }

String SizeText(size_t Bytes) {
  if (Bytes % (size_t{1} << 20) == 0)
    return FillText(TDocumentText::tr("%1 MiB"), {std::to_string(Bytes >> 20)});
  return FillText(TDocumentText::tr("%1 bytes"), {std::to_string(Bytes)});
}

String IsAFolder() { return FillText(TDocumentText::tr("it is a folder")); }

String NotARegularFile() {
  return FillText(TDocumentText::tr("it is not a regular file (a pipe, a socket or a device)"));
}

String IsALink() { return FillText(TDocumentText::tr("it is a symbolic link")); }

// What a message names a file or folder as, in the user's language.
String Noun(const String& What) { return FillText(TDocumentText::tr(What.c_str())); }

// A name beside Target that no other file has; the caller creates it with
// O_EXCL, so a name taken meanwhile (or planted as a link) is never opened.
// It carries the writing process's id, so that one left by a process that
// died can be told from one being written.
String TemporaryNameBeside(const std::filesystem::path& Target) {
  static std::mt19937_64 Random{std::random_device{}()};
  static const char Digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  String Suffix;
  for (int I = 0; I < 12; ++I) Suffix += Digits[Random() % 36];
  return (Target.parent_path() / ("." + Target.filename().string() + "." +
                                  std::to_string(getpid()) + "-" + Suffix + ".tmp"))
      .string();
}

// The process id in a name TemporaryNameBeside made, or 0.
pid_t WriterOf(std::string_view Name) {
  constexpr std::string_view End = ".tmp";
  constexpr size_t Random = 12;
  if (Name.size() < 1 + End.size() || Name[0] != '.' || !Name.ends_with(End)) return 0;
  Name.remove_suffix(End.size());
  if (Name.size() < Random + 1) return 0;
  for (char C : Name.substr(Name.size() - Random))
    if (!std::isdigit(static_cast<unsigned char>(C)) &&
        !std::islower(static_cast<unsigned char>(C)))
      return 0;
  Name.remove_suffix(Random);
  if (!Name.ends_with('-')) return 0;
  Name.remove_suffix(1);
  const size_t Dot = Name.rfind('.');
  if (Dot == 0 || Dot == std::string_view::npos) return 0;
  const std::string_view Digits = Name.substr(Dot + 1);
  if (Digits.empty() || Digits.size() > 9) return 0;
  pid_t Pid = 0;
  for (char C : Digits) {
    if (!std::isdigit(static_cast<unsigned char>(C))) return 0;
    Pid = Pid * 10 + (C - '0');
  }
  return Pid;
}

// Removes the temporary files of ours in Folder that a designer killed while
// saving left behind: the name is one TemporaryNameBeside makes, the file is
// a regular file of this user, its process is gone and nobody holds its
// lock (a writer holds one on it until the rename). Anything else, and any
// failure, leaves the folder as it is.
void RemoveStaleTemporaries(const std::filesystem::path& Folder) {
  const String Path = Folder.empty() ? String(".") : Folder.string();
  DIR* D = opendir(Path.c_str());
  if (!D) return;
  while (const dirent* E = readdir(D)) {
    const pid_t Pid = WriterOf(E->d_name);
    if (Pid <= 0 || Pid == getpid() || kill(Pid, 0) == 0 || errno != ESRCH) continue;
    TFileDescriptor Fd(
        ::openat(dirfd(D), E->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat S;
    if (Fd.Get() < 0 || fstat(Fd.Get(), &S) != 0 || !S_ISREG(S.st_mode) || S.st_uid != geteuid() ||
        flock(Fd.Get(), LOCK_EX | LOCK_NB) != 0)
      continue;
    ::unlinkat(dirfd(D), E->d_name, 0);
  }
  closedir(D);
}

// Why Target may not be replaced, or empty: it must be a regular file the
// user may write, or not exist. Checked on the file itself, opened without
// being read (a device or a pipe is never opened for real); Private targets
// may also be a symbolic link, which the rename replaces. Existing tells
// whether there is a file to replace, and Identity which one.
String TargetRefusal(const String& Target, bool Private, bool& Existing, struct stat& Identity) {
  TFileDescriptor Fd(::open(Target.c_str(), O_PATH | O_CLOEXEC | (Private ? O_NOFOLLOW : 0)));
  Existing = Fd.Get() >= 0;
  if (!Existing) return errno == ENOENT ? String() : Reason(errno);
  if (fstat(Fd.Get(), &Identity) != 0) return Reason(errno);
  if (Private && S_ISLNK(Identity.st_mode)) {
    Existing = false;
    return {};
  }
  if (S_ISDIR(Identity.st_mode)) return IsAFolder();
  if (!S_ISREG(Identity.st_mode)) return NotARegularFile();
  if (Private) return {};
  // The system's own answer for this user (access lists, read-only file
  // systems included); a user who may write anything is still held to the
  // file's mode, so a read-only file is not replaced behind its owner's back.
  const String Self = "/proc/self/fd/" + std::to_string(Fd.Get());
  if (faccessat(AT_FDCWD, Self.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
    return Reason(errno);
  if ((Identity.st_mode & 0222) == 0) return Reason(EACCES);
  return {};
}

String ReadWhole(const String& FileName, const TReadRules& Rules) {
  auto Refuse = [&](const String& Why) {
    throw EFOpenError(
        FillText(TDocumentText::tr("Cannot open %1 %2: %3"), {Noun(Rules.What), FileName, Why}));
  };
  // Non-blocking, so that opening a pipe returns at once and its type can be
  // refused; for a regular file the flag changes nothing.
  int Flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  if (!Rules.FollowLinks) Flags |= O_NOFOLLOW;
  TFileDescriptor Fd(::open(FileName.c_str(), Flags));
  if (Fd.Get() < 0) Refuse(errno == ELOOP && !Rules.FollowLinks ? IsALink() : Reason(errno));
  struct stat S;
  if (fstat(Fd.Get(), &S) != 0) Refuse(Reason(errno));
  if (S_ISDIR(S.st_mode)) Refuse(IsAFolder());
  if (!S_ISREG(S.st_mode)) Refuse(NotARegularFile());
  auto TooLarge = [&] {
    Refuse(FillText(TDocumentText::tr("it is larger than the %1 a %2 may have"),
                    {SizeText(Rules.Cap), Noun(Rules.What)}));
  };
  if (static_cast<uintmax_t>(S.st_size) > Rules.Cap) TooLarge();
  String Text;
  Text.reserve(static_cast<size_t>(S.st_size));
  char Buffer[65536];
  // Read to the end rather than to the size the file had: it may be growing,
  // and files the kernel makes up claim a size of 0.
  while (true) {
    const ssize_t Got = ::read(Fd.Get(), Buffer, sizeof Buffer);
    if (Got < 0) {
      if (errno == EINTR) continue;
      throw EInOutError(FillText(TDocumentText::tr("Cannot read %1 %2: %3"),
                                 {Noun(Rules.What), FileName, Reason(errno)}));
    }
    if (Got == 0) break;
    if (Text.size() + static_cast<size_t>(Got) > Rules.Cap) TooLarge();
    Text.append(Buffer, static_cast<size_t>(Got));
  }
  return Text;
}

}  // namespace

String ReadWholeFile(const String& FileName, const TReadRules& Rules) {
  try {
    return ReadWhole(FileName, Rules);
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory(FillText(TDocumentText::tr("not enough memory to open %1"), {FileName}));
  }
}

void WriteWholeFile(const String& FileName, const String& Text, const String& What, mode_t NewMode,
                    bool Private) {
  namespace fs = std::filesystem;
  auto Refuse = [&](const String& Why) {
    throw EFCreateError(
        FillText(TDocumentText::tr("Cannot save %1 %2: %3"), {Noun(What), FileName, Why}));
  };
  auto Fail = [&](int Error) { Refuse(Reason(Error)); };
  fs::path Target(FileName);
  struct stat S;
  if (!Private && lstat(FileName.c_str(), &S) == 0 && S_ISLNK(S.st_mode)) {
    std::error_code Error;
    Target = fs::canonical(Target, Error);
    if (Error) Fail(Error.value());
  }
  bool Existing = false;
  if (const String Why = TargetRefusal(Target.string(), Private, Existing, S); !Why.empty())
    Refuse(Why);
  const struct stat Identity = S;
  RemoveStaleTemporaries(Target.parent_path());
  // A replaced file keeps its permission bits; a new one gets NewMode less
  // the umask, which open applies.
  const mode_t Mode = Private ? 0600 : Existing ? (S.st_mode & 07777) : NewMode;
  const String Temporary = TemporaryNameBeside(Target);
  TFileDescriptor Fd(
      ::open(Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, Mode));
  if (Fd.Get() < 0) Fail(errno);
  auto RefuseAndRemove = [&](const String& Why) {
    ::unlink(Temporary.c_str());
    Refuse(Why);
  };
  auto FailAndRemove = [&](int Error) { RefuseAndRemove(Reason(Error)); };
  // Held while the file is written: a temporary file that nobody holds and
  // whose process is gone is one a dead designer left.
  if (flock(Fd.Get(), LOCK_EX) != 0) FailAndRemove(errno);
  if ((Existing || Private) && fchmod(Fd.Get(), Mode) != 0) FailAndRemove(errno);
  // A short write is retried for the rest, so the call that cannot go on
  // is the one that says why (a full disk, a file-size limit).
  size_t Done = 0;
  while (Done < Text.size()) {
    const ssize_t Put = ::write(Fd.Get(), Text.data() + Done, Text.size() - Done);
    if (Put < 0) {
      if (errno == EINTR) continue;
      FailAndRemove(errno);
    }
    Done += static_cast<size_t>(Put);
  }
  if (fsync(Fd.Get()) != 0) FailAndRemove(errno);
  if (const int Error = Fd.Close()) FailAndRemove(Error);
  // The target may have been swapped meanwhile; what is there now must
  // still be the file that was checked, or nothing.
  bool Now = false;
  if (const String Why = TargetRefusal(Target.string(), Private, Now, S); !Why.empty())
    RefuseAndRemove(Why);
  if (Now && Existing && (S.st_dev != Identity.st_dev || S.st_ino != Identity.st_ino))
    RefuseAndRemove(FillText(TDocumentText::tr("it was replaced by another file while saving")));
  if (::rename(Temporary.c_str(), Target.c_str()) != 0) FailAndRemove(errno);
}

namespace {

void MakeFolders(const std::filesystem::path& P, const String& What) {
  struct stat S;
  if (P.has_parent_path() && P.parent_path() != P && lstat(P.parent_path().c_str(), &S) != 0)
    MakeFolders(P.parent_path(), What);
  if (mkdir(P.c_str(), 0700) != 0 && errno != EEXIST)
    throw EInOutError(FillText(TDocumentText::tr("Cannot make the %1 %2: %3"),
                               {Noun(What), P.string(), Reason(errno)}));
}

}  // namespace

void EnsurePrivateFolder(const String& Path, const String& What) {
  MakeFolders(Path, What);
  auto Refuse = [&](const String& Why) {
    throw EInOutError(
        FillText(TDocumentText::tr("Cannot use the %1 %2: %3"), {Noun(What), Path, Why}));
  };
  struct stat S;
  if (lstat(Path.c_str(), &S) != 0) Refuse(Reason(errno));
  if (S_ISLNK(S.st_mode)) Refuse(IsALink());
  if (!S_ISDIR(S.st_mode)) Refuse(FillText(TDocumentText::tr("it is not a folder")));
  if (S.st_uid != geteuid()) Refuse(FillText(TDocumentText::tr("it belongs to another user")));
  if ((S.st_mode & 077) != 0 && chmod(Path.c_str(), 0700) != 0)
    throw EInOutError(FillText(TDocumentText::tr("Cannot make the %1 %2 private: %3"),
                               {Noun(What), Path, Reason(errno)}));
}

String UserFolder(const char* XdgVariable, const char* HomeRelative) {
  const char* Xdg = std::getenv(XdgVariable);
  if (Xdg && Xdg[0] == '/') return Xdg;
  const char* Home = std::getenv("HOME");
  if (!Home || Home[0] != '/')
    throw EInOutError(
        FillText(TDocumentText::tr("Neither %1 nor HOME names a folder"), {XdgVariable}));
  return String(Home) + "/" + HomeRelative;
}
