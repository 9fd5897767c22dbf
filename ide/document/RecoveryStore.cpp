#include "ide/document/RecoveryStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "ide/document/DocumentText.h"
#include "ide/document/FileAccess.h"
#include "ide/document/FormFile.h"
#include "ide/document/UserFolders.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* Magic = "designer recovery copy\n";
constexpr const char* CopySuffix = ".recovery";

String Reason() { return std::strerror(errno); }

constexpr const char* CopyNoun = QT_TRANSLATE_NOOP("TFormDocument", "recovery copy");

// A stable name per form file, so a session has one copy per form.
String NameOf(const String& FormFile) {
  uint64_t Hash = 14695981039346656037ull;
  for (unsigned char C : FormFile) Hash = (Hash ^ C) * 1099511628211ull;
  static const char Hex[] = "0123456789abcdef";
  String Name;
  for (int I = 60; I >= 0; I -= 4) Name += Hex[(Hash >> I) & 15];
  return Name;
}

String LockFileOf(const String& Folder, const String& Session) {
  return Folder + "/session-" + Session + ".lock";
}

// True when a live session holds the lock; a lock file left by a session
// that died is removed.
bool SessionAlive(const String& LockFile) {
  const int Fd = open(LockFile.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (Fd < 0) return false;
  const bool Held = flock(Fd, LOCK_EX | LOCK_NB) != 0;
  if (!Held) unlink(LockFile.c_str());
  close(Fd);
  return Held;
}

// The form file a copy is kept for, made absolute; empty for a form that
// has no file yet.
String KeyOf(const String& FormFile) {
  return FormFile.empty() ? String() : fs::absolute(FormFile).lexically_normal().string();
}

// A copy is the magic line, the form's file name as its length and its
// bytes (a name may hold any byte but NUL), and the form's text. A form with
// no file has its untitled name there, which no absolute file name can be.
String CopyContent(const String& FormFile, const String& Text) {
  return Magic + std::to_string(FormFile.size()) + "\n" + FormFile + "\n" + Text;
}

constexpr const char* UntitledPrefix = "Untitled";

bool ParseCopy(const String& Content, TRecoveryStore::TCopy& Copy) {
  const size_t MagicSize = std::strlen(Magic);
  if (Content.compare(0, MagicSize, Magic) != 0) return false;
  const size_t End = Content.find('\n', MagicSize);
  if (End == String::npos || End == MagicSize || End - MagicSize > 6) return false;
  size_t Length = 0;
  for (size_t I = MagicSize; I < End; ++I) {
    if (Content[I] < '0' || Content[I] > '9') return false;
    Length = Length * 10 + static_cast<size_t>(Content[I] - '0');
  }
  if (End + 1 + Length >= Content.size() || Content[End + 1 + Length] != '\n') return false;
  Copy.FormFile = Content.substr(End + 1, Length);
  if (IsUntitledName(Copy.FormFile)) {
    Copy.Untitled = std::move(Copy.FormFile);
    Copy.FormFile.clear();
  } else if (!Copy.FormFile.empty() && Copy.FormFile.front() != '/') {
    return false;
  }
  Copy.Text = Content.substr(End + 2 + Length);
  return true;
}

// A copy is named "STEM-SESSION.recovery"; false for any other name.
bool SplitCopyName(const String& Name, String& Stem, String& Session) {
  const size_t SuffixSize = std::strlen(CopySuffix);
  const size_t Dash = Name.rfind('-');
  if (Name.size() <= SuffixSize || Dash == String::npos ||
      Name.compare(Name.size() - SuffixSize, String::npos, CopySuffix) != 0 ||
      Dash + 1 > Name.size() - SuffixSize)
    return false;
  Stem = Name.substr(0, Dash);
  Session = Name.substr(Dash + 1, Name.size() - SuffixSize - Dash - 1);
  return true;
}

}  // namespace

String UntitledName(int Number) { return UntitledPrefix + std::to_string(Number); }

bool IsUntitledName(const String& Name) {
  const size_t Prefix = std::strlen(UntitledPrefix);
  return Name.size() > Prefix && Name.size() <= Prefix + 9 &&
         Name.compare(0, Prefix, UntitledPrefix) == 0 &&
         std::all_of(Name.begin() + Prefix, Name.end(),
                     [](char C) { return C >= '0' && C <= '9'; });
}

String DefaultRecoveryFolder() { return StateFolder() + "/recovery"; }

TRecoveryStore::TRecoveryStore(String Folder, String Session)
    : FFolder(std::move(Folder)),
      FSession(Session.empty() ? std::to_string(getpid()) : std::move(Session)) {
  EnsurePrivateFolder(FFolder, QT_TRANSLATE_NOOP("TFormDocument", "recovery folder"));
  // Another start may find the new lock file before it is locked and remove
  // it as stale; the lock only counts while the name still leads to it.
  const String LockFile = LockFileOf(FFolder, FSession);
  for (int Attempt = 0; Attempt < 3 && FLock < 0; ++Attempt) {
    const int Fd = open(LockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (Fd < 0 || flock(Fd, LOCK_EX | LOCK_NB) != 0) {
      const String Why = Reason();
      if (Fd >= 0) close(Fd);
      throw EInOutError(
          FillText(TDocumentText::tr("Cannot start a recovery session in %1: %2"), {FFolder, Why}));
    }
    struct stat Held, Named;
    if (fstat(Fd, &Held) == 0 && lstat(LockFile.c_str(), &Named) == 0 &&
        Held.st_ino == Named.st_ino && Held.st_dev == Named.st_dev)
      FLock = Fd;
    else
      close(Fd);
  }
  if (FLock < 0)
    throw EInOutError(
        FillText(TDocumentText::tr(
                     "Cannot start a recovery session in %1: its lock file keeps being removed"),
                 {FFolder}));
}

TRecoveryStore::~TRecoveryStore() {
  unlink(LockFileOf(FFolder, FSession).c_str());
  close(FLock);
}

// An untitled form's copy is named after it, so that the names in use show
// in the folder's listing.
String TRecoveryStore::CopyFileOf(const String& FormFile, const String& Untitled) const {
  const String Base = FormFile.empty() && IsUntitledName(Untitled) ? Untitled : NameOf(FormFile);
  return FFolder + "/" + Base + "-" + FSession + CopySuffix;
}

void TRecoveryStore::Write(const String& FormFile, const String& Text, const String& Untitled) {
  const String Absolute = KeyOf(FormFile);
  const String Kept = Absolute.empty() && IsUntitledName(Untitled) ? Untitled : Absolute;
  WriteWholeFile(CopyFileOf(Absolute, Untitled), CopyContent(Kept, Text), CopyNoun, 0600, true);
}

void TRecoveryStore::Remove(const String& FormFile, const String& Untitled) {
  unlink(CopyFileOf(KeyOf(FormFile), Untitled).c_str());
}

bool TRecoveryStore::UntitledNameTaken(const String& Name) const {
  std::error_code Error;
  for (const auto& Entry : fs::directory_iterator(FFolder, Error)) {
    const String File = Entry.path().filename().string();
    if (File.size() > Name.size() && File.compare(0, Name.size(), Name) == 0 &&
        File[Name.size()] == '-')
      return true;
  }
  return false;
}

std::vector<TRecoveryStore::TCopy> TRecoveryStore::Orphans() const {
  std::vector<std::pair<fs::file_time_type, TCopy>> Found;
  std::error_code Error;
  for (const auto& Entry : fs::directory_iterator(FFolder, Error)) {
    const String Name = Entry.path().filename().string();
    // Lock files of sessions that died without a copy go too.
    if (Name.rfind("session-", 0) == 0 && Name != "session-" + FSession + ".lock") {
      SessionAlive(Entry.path().string());
      continue;
    }
    String Stem;
    String Session;
    if (!SplitCopyName(Name, Stem, Session)) continue;
    if (Session == FSession || SessionAlive(LockFileOf(FFolder, Session))) continue;
    TCopy Copy;
    Copy.CopyFile = Entry.path().string();
    try {
      const String Content =
          ReadWholeFile(Copy.CopyFile, {CopyNoun, MaxFormFileSize + 4096, false});
      if (!ParseCopy(Content, Copy)) continue;
    } catch (const Exception&) {
      continue;
    }
    std::error_code TimeError;
    Found.emplace_back(fs::last_write_time(Entry.path(), TimeError), std::move(Copy));
  }
  std::stable_sort(Found.begin(), Found.end(),
                   [](const auto& A, const auto& B) { return A.first > B.first; });
  std::vector<TCopy> Result;
  for (auto& F : Found) Result.push_back(std::move(F.second));
  return Result;
}

void TRecoveryStore::Discard(const TCopy& Copy) { unlink(Copy.CopyFile.c_str()); }

size_t TRecoveryStore::AdoptOrphans(const String& OldFolder) {
  struct stat Folder;
  if (lstat(OldFolder.c_str(), &Folder) != 0 || !S_ISDIR(Folder.st_mode) ||
      Folder.st_uid != geteuid())
    return 0;
  std::vector<String> Names;
  std::error_code Error;
  for (const auto& Entry : fs::directory_iterator(OldFolder, Error))
    Names.push_back(Entry.path().filename().string());
  size_t Moved = 0;
  for (const String& Name : Names) {
    const String Path = OldFolder + "/" + Name;
    String Stem;
    String Session;
    if (Name.rfind("session-", 0) == 0) {
      SessionAlive(Path);  // removes the lock file of a session that ended
      continue;
    }
    struct stat Copy;
    if (!SplitCopyName(Name, Stem, Session) || SessionAlive(LockFileOf(OldFolder, Session)) ||
        lstat(Path.c_str(), &Copy) != 0 || !S_ISREG(Copy.st_mode))
      continue;
    // Under a session no designer here runs as, so it is an orphan here too,
    // and under a name no copy here has.
    String Target;
    struct stat Taken;
    for (int N = 0; Target.empty() || lstat(Target.c_str(), &Taken) == 0; ++N)
      Target = FFolder + "/" + Stem + "-moved" + Session + (N ? "." + std::to_string(N) : "") +
               CopySuffix;
    if (rename(Path.c_str(), Target.c_str()) != 0) {
      // Another file system: copied, and the old one removed only once the
      // new one is written; on failure it stays for the next start.
      try {
        WriteWholeFile(Target, ReadWholeFile(Path, {CopyNoun, MaxFormFileSize + 4096, false}),
                       CopyNoun, 0600, true);
      } catch (const Exception&) {
        continue;
      }
      unlink(Path.c_str());
    }
    ++Moved;
  }
  rmdir(OldFolder.c_str());  // only once nothing is left in it
  return Moved;
}
