#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <filesystem>
#include <fstream>

#include "ide/app/LegacyFiles.h"
#include "ide/app/ProgramIdentity.h"
#include "ide/document/RecoveryStore.h"
#include "ide/document/UserFolders.h"
#include "ide/window/RecentFiles.h"
#include "tests/support/Files.h"

namespace fs = std::filesystem;

namespace {

// The window system finds the desktop entry and the icon by the program's
// name; Qt's own folders for it are named so too.
TEST(ProgramIdentity, NamesTheProgramItsDesktopEntryAndItsIcon) {
  SetProgramIdentity();
  EXPECT_EQ(QApplication::applicationName(), "planner-designer");
  EXPECT_EQ(QGuiApplication::desktopFileName(), "planner-designer");
  const QList<QSize> Sizes = QApplication::windowIcon().availableSizes();
  EXPECT_TRUE(Sizes.contains(QSize(16, 16)) && Sizes.contains(QSize(256, 256))) << Sizes.size();
  // Each size is its own picture; a size between them is the next larger
  // one scaled down.
  const QIcon Icon = QApplication::windowIcon();
  auto Pixels = [](const QImage& I) {
    return I.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  };
  EXPECT_EQ(Pixels(Icon.pixmap(48, 48).toImage()),
            Pixels(QImage(":/icons/48/planner-designer.png")));
  EXPECT_EQ(Icon.pixmap(40, 40).size(), QSize(40, 40));
  EXPECT_EQ(Icon.actualSize(QSize(512, 512)), QSize(256, 256));
}

void WriteText(const fs::path& File, const std::string& Text) {
  fs::create_directories(File.parent_path());
  std::ofstream(File, std::ios::binary) << Text;
}

// A user of the program under its former name keeps the unsaved forms and
// the recent files that one left behind: the next start moves them to the
// program's own folders and leaves no old folder behind.
TEST(LegacyFiles, RecoveryCopiesAndRecentFilesMoveToTheProgramsFolders) {
  const fs::path OldState = StateFolder(LegacyFolderName);
  const fs::path OldConfig = ConfigFolder(LegacyFolderName);
  { TRecoveryStore(OldState / "recovery", "4242").Write("/forms/lost.dfm", "unsaved text"); }
  WriteText(OldConfig / "recent", "folder\t/forms\nfile\t/forms/old.dfm\nfile\t/forms/both.dfm\n");
  TRecentFiles Recent;
  Recent.Add(QStringLiteral("/forms/both.dfm"));
  Recent.Add(QStringLiteral("/forms/new.dfm"));

  TRecoveryStore Store(DefaultRecoveryFolder());
  AdoptLegacyFiles(&Store);
  const std::vector<TRecoveryStore::TCopy> Orphans = Store.Orphans();
  ASSERT_EQ(Orphans.size(), 1u);
  EXPECT_EQ(Orphans[0].FormFile, "/forms/lost.dfm");
  EXPECT_EQ(Orphans[0].Text, "unsaved text");
  EXPECT_EQ(Recent.Files(), (QStringList{"/forms/new.dfm", "/forms/both.dfm", "/forms/old.dfm"}));
  EXPECT_FALSE(fs::exists(OldState));
  EXPECT_FALSE(fs::exists(OldConfig));
  TRecoveryStore::Discard(Orphans[0]);
}

// "designer" is a common word: a folder of that name that is not ours keeps
// its files.
TEST(LegacyFiles, AFileOfAnotherFormatStays) {
  const fs::path OldConfig = ConfigFolder(LegacyFolderName);
  WriteText(OldConfig / "recent", "[General]\nlast=/elsewhere\n");
  AdoptLegacyFiles(nullptr);
  EXPECT_EQ(ReadBytes(OldConfig / "recent"), "[General]\nlast=/elsewhere\n");
  fs::remove_all(OldConfig);
}

}  // namespace
