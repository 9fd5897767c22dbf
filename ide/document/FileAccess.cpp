#include "ide/document/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

namespace {

String Reason(int Error) { return std::strerror(Error); }

// Closes the descriptor on every way out.
class TFd {
 public:
  explicit TFd(int Fd) : FFd(Fd) {}
  ~TFd() {
    if (FFd >= 0) ::close(FFd);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return FFd; }
  // Closes now, so that a failure of close (a late write error on some file
  // systems) is seen; the system's error number, or 0.
  int Close() {
    const int Result = ::close(FFd);
    FFd = -1;
    return Result == 0 ? 0 : errno;
  }

 private:
  int FFd;
};

String SizeText(size_t Bytes) {
  if (Bytes % (size_t{1} << 20) == 0) return std::to_string(Bytes >> 20) + " MiB";
  return std::to_string(Bytes) + " bytes";
}

// A name beside Target that no other file has; the caller creates it with
// O_EXCL, so a name taken meanwhile (or planted as a link) is never opened.
String TemporaryNameBeside(const std::filesystem::path& Target) {
  static std::mt19937_64 Random{std::random_device{}()};
  static const char Digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  String Suffix;
  for (int I = 0; I < 12; ++I) Suffix += Digits[Random() % 36];
  return (Target.parent_path() / ("." + Target.filename().string() + "." + Suffix + ".tmp"))
      .string();
}

}  // namespace

String ReadWholeFile(const String& FileName, const TReadRules& Rules) {
  const String Name = Rules.What + " " + FileName;
  // Non-blocking, so that opening a pipe returns at once and its type can be
  // refused; for a regular file the flag changes nothing.
  int Flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  if (!Rules.FollowLinks) Flags |= O_NOFOLLOW;
  TFd Fd(::open(FileName.c_str(), Flags));
  if (Fd.Get() < 0) {
    if (errno == ELOOP && !Rules.FollowLinks)
      throw EFOpenError("Cannot open " + Name + ": it is a symbolic link");
    throw EFOpenError("Cannot open " + Name + ": " + Reason(errno));
  }
  struct stat S;
  if (fstat(Fd.Get(), &S) != 0) throw EFOpenError("Cannot open " + Name + ": " + Reason(errno));
  if (S_ISDIR(S.st_mode)) throw EFOpenError("Cannot open " + Name + ": it is a folder");
  if (!S_ISREG(S.st_mode))
    throw EFOpenError("Cannot open " + Name +
                      ": it is not a regular file (a pipe, a socket or a device)");
  auto TooLarge = [&] {
    throw EFOpenError("Cannot open " + Name + ": it is larger than the " + SizeText(Rules.Cap) +
                      " a " + Rules.What + " may have");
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
      throw EInOutError("Cannot read " + Name + ": " + Reason(errno));
    }
    if (Got == 0) break;
    if (Text.size() + static_cast<size_t>(Got) > Rules.Cap) TooLarge();
    Text.append(Buffer, static_cast<size_t>(Got));
  }
  return Text;
}

void WriteWholeFile(const String& FileName, const String& Text, const String& What, mode_t NewMode,
                    bool Private) {
  namespace fs = std::filesystem;
  auto Fail = [&](int Error) {
    throw EFCreateError("Cannot save " + What + " " + FileName + ": " + Reason(Error));
  };
  fs::path Target(FileName);
  struct stat S;
  if (!Private && lstat(FileName.c_str(), &S) == 0 && S_ISLNK(S.st_mode)) {
    std::error_code Error;
    Target = fs::canonical(Target, Error);
    if (Error) Fail(Error.value());
  }
  // A replaced file keeps its permission bits; a new one gets NewMode less
  // the umask, which open applies.
  const bool Existing = !Private && stat(Target.c_str(), &S) == 0;
  const mode_t Mode = Private ? 0600 : Existing ? (S.st_mode & 07777) : NewMode;
  const String Temporary = TemporaryNameBeside(Target);
  TFd Fd(::open(Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, Mode));
  if (Fd.Get() < 0) Fail(errno);
  auto FailAndRemove = [&](int Error) {
    ::unlink(Temporary.c_str());
    Fail(Error);
  };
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
  if (::rename(Temporary.c_str(), Target.c_str()) != 0) FailAndRemove(errno);
}

namespace {

void MakeFolders(const std::filesystem::path& P, const String& What) {
  struct stat S;
  if (P.has_parent_path() && P.parent_path() != P && lstat(P.parent_path().c_str(), &S) != 0)
    MakeFolders(P.parent_path(), What);
  if (mkdir(P.c_str(), 0700) != 0 && errno != EEXIST)
    throw EInOutError("Cannot make the " + What + " " + P.string() + ": " + Reason(errno));
}

}  // namespace

void EnsurePrivateFolder(const String& Path, const String& What) {
  MakeFolders(Path, What);
  auto Refuse = [&](const String& Why) {
    throw EInOutError("Cannot use the " + What + " " + Path + ": " + Why);
  };
  struct stat S;
  if (lstat(Path.c_str(), &S) != 0) Refuse(Reason(errno));
  if (S_ISLNK(S.st_mode)) Refuse("it is a symbolic link");
  if (!S_ISDIR(S.st_mode)) Refuse("it is not a folder");
  if (S.st_uid != geteuid()) Refuse("it belongs to another user");
  if ((S.st_mode & 077) != 0 && chmod(Path.c_str(), 0700) != 0)
    throw EInOutError("Cannot make the " + What + " " + Path + " private: " + Reason(errno));
}

String UserFolder(const char* XdgVariable, const char* HomeRelative) {
  const char* Xdg = std::getenv(XdgVariable);
  if (Xdg && Xdg[0] == '/') return Xdg;
  const char* Home = std::getenv("HOME");
  if (!Home || Home[0] != '/')
    throw EInOutError(String("Neither ") + XdgVariable + " nor HOME names a folder");
  return String(Home) + "/" + HomeRelative;
}
