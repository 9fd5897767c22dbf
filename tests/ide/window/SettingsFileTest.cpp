/*
 * Checks the stored list of recent files on disk: its permissions, an unusual name read back, and
 * a symbolic link standing where the file belongs.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "ide/window/RecentFiles.h"
#include "tests/support/Files.h"

namespace fs = std::filesystem;

namespace {

// The settings name the forms a user opened: they are the user's alone, and
// a link planted in their place is replaced, not written through.
TEST(SettingsFile, IsPrivateAndNeverFollowsALink) {
  QTemporaryDir Config;
  const char* Previous = std::getenv("XDG_CONFIG_HOME");
  // Copied before setenv, which may invalidate the pointer getenv returned; afterwards Previous
  // only tells whether the variable was set.
  const std::string Saved = Previous ? Previous : "";
  setenv("XDG_CONFIG_HOME", Config.path().toLocal8Bit().constData(), 1);
  const fs::path Folder = fs::path(Config.path().toStdString()) / "planner-designer";
  const fs::path File = Folder / "recent";

  TRecentFiles Recent;
  // A line feed and a backslash in one name must read back as a single unchanged entry.
  const QString Odd = Config.path() + QStringLiteral("/odd\nname\\.dfm");
  Recent.Add(Odd);
  EXPECT_EQ(ModeOf(Folder), 0700u);
  EXPECT_EQ(ModeOf(File), 0600u);
  EXPECT_EQ(Recent.Files(), QStringList{Odd});

  const fs::path Victim = fs::path(Config.path().toStdString()) / "victim";
  std::ofstream(Victim) << "precious";
  fs::remove(File);
  fs::create_symlink(Victim, File);
  EXPECT_TRUE(Recent.Files().isEmpty()) << "a link is not read either";
  Recent.Add(Config.path() + QStringLiteral("/b.dfm"));
  EXPECT_EQ(ReadBytes(Victim), "precious");
  EXPECT_FALSE(fs::is_symlink(File));
  EXPECT_EQ(ModeOf(File), 0600u);

  // A variable that was not set before is removed again rather than left empty.
  if (Previous)
    setenv("XDG_CONFIG_HOME", Saved.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
