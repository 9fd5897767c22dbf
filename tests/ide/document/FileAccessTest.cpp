// Saving never damages anything but the file the user chose: a target that
// is not a regular file the user may write is refused and left as it is,
// and what a killed save left behind is cleaned up by the next one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "ide/document/FileAccess.h"
#include "tests/support/Files.h"

namespace fs = std::filesystem;

namespace {

std::set<String> Listing(const fs::path& Folder) {
  std::set<String> Names;
  for (const auto& E : fs::directory_iterator(Folder)) Names.insert(E.path().filename().string());
  return Names;
}

struct TTargetCase {
  const char* Name;
  // Makes the target in Folder and returns its name; empty to skip the row.
  std::function<fs::path(const fs::path& Folder)> Make;
  String Reason;
  std::function<bool(const fs::path& Target)> StillThere;
};

bool IsType(const fs::path& P, mode_t Type) {
  struct stat S;
  return lstat(P.c_str(), &S) == 0 && (S.st_mode & S_IFMT) == Type;
}

const String NotRegular = "it is not a regular file (a pipe, a socket or a device)";

TEST(SaveTarget, AnythingButAWritableRegularFileIsRefusedAndLeftAsItIs) {
  const TTargetCase Cases[] = {
      {"device",
       [](const fs::path& F) {
         // Making a device node takes privilege; without it the row is skipped.
         const fs::path P = F / "null";
         return mknod(P.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? P : fs::path();
       },
       NotRegular, [](const fs::path& P) { return IsType(P, S_IFCHR); }},
      {"fifo",
       [](const fs::path& F) {
         const fs::path P = F / "pipe";
         EXPECT_EQ(mkfifo(P.c_str(), 0600), 0);
         return P;
       },
       NotRegular, [](const fs::path& P) { return IsType(P, S_IFIFO); }},
      {"link_to_a_fifo",
       [](const fs::path& F) {
         EXPECT_EQ(mkfifo((F / "pipe").c_str(), 0600), 0);
         fs::create_symlink("pipe", F / "link.dfm");
         return F / "link.dfm";
       },
       NotRegular,
       [](const fs::path& P) {
         return IsType(P, S_IFLNK) && IsType(P.parent_path() / "pipe", S_IFIFO);
       }},
      {"read_only_file",
       [](const fs::path& F) {
         const fs::path P = F / "locked.dfm";
         std::ofstream(P) << "kept";
         fs::permissions(P, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         return P;
       },
       "Permission denied", [](const fs::path& P) { return ReadBytes(P) == "kept"; }},
      {"folder",
       [](const fs::path& F) {
         fs::create_directory(F / "sub");
         return F / "sub";
       },
       "it is a folder", [](const fs::path& P) { return fs::is_directory(P) && fs::is_empty(P); }},
      {"missing_folder", [](const fs::path& F) { return F / "missing" / "x.dfm"; },
       "No such file or directory", [](const fs::path& P) { return !fs::exists(P.parent_path()); }},
  };
  for (const TTargetCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    QTemporaryDir Dir;
    const fs::path Folder = Dir.path().toStdString();
    const fs::path Target = C.Make(Folder);
    if (Target.empty()) {
      std::cout << "row " << C.Name << " skipped: cannot make it here\n";
      continue;
    }
    const std::set<String> Before = Listing(Folder);
    try {
      WriteWholeFile(Target.string(), "object A: TB\nend\n", "form file");
      ADD_FAILURE() << "saved onto " << Target;
    } catch (const EFCreateError& E) {
      EXPECT_EQ(E.Message, "Cannot save form file " + Target.string() + ": " + C.Reason);
    }
    EXPECT_TRUE(C.StillThere(Target));
    EXPECT_EQ(Listing(Folder), Before);
  }
}

// A temporary file whose designer was killed while saving goes at the next
// save into its folder; one still being written, and files that only look
// alike, stay.
TEST(SaveTarget, TemporaryFilesOfADeadSaveAreRemovedByTheNext) {
  QTemporaryDir Dir;
  const fs::path Folder = Dir.path().toStdString();
  const pid_t Dead = fork();
  if (Dead == 0) _exit(0);
  ASSERT_GT(Dead, 0);
  ASSERT_EQ(waitpid(Dead, nullptr, 0), Dead);
  const String Stale = ".form.dfm." + std::to_string(Dead) + "-0123456789ab.tmp";
  const std::set<String> Kept = {
      ".form.dfm." + std::to_string(getppid()) + "-0123456789ab.tmp",  // a live process
      ".form.dfm." + std::to_string(Dead) + "-0123456789AB.tmp",       // not a name of ours
      ".notes." + std::to_string(Dead) + ".tmp",                       // nor this
  };
  for (const String& Name : Kept) std::ofstream(Folder / Name) << "x";
  std::ofstream(Folder / Stale) << String(4096, 'x');

  WriteWholeFile((Folder / "other.dfm").string(), "object A: TB\nend\n", "form file");
  std::set<String> Expected = Kept;
  Expected.insert("other.dfm");
  EXPECT_EQ(Listing(Folder), Expected);
}

}  // namespace
