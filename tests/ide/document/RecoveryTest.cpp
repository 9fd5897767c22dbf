#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "ide/document/RecoveryKeeper.h"
#include "ide/document/RecoveryStore.h"
#include "plannerrt/IWWebPlanner.h"
#include "rtl/Streaming.h"
#include "tests/support/EventLoop.h"
#include "tests/support/Files.h"

namespace fs = std::filesystem;

namespace {

// Counts copies by extension, so other files in the folder do not disturb the counts. Directory
// order is unspecified, which matters once there is more than one.
std::vector<fs::path> CopiesIn(const fs::path& Folder) {
  std::vector<fs::path> Result;
  for (const auto& E : fs::directory_iterator(Folder))
    if (E.path().extension() == ".recovery") Result.push_back(E.path());
  return Result;
}

class Recovery : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Root = Dir.path().toStdString();
    State = Root / "state" / "designer" / "recovery";
    Form = Root / "schedule.dfm";
    fs::copy_file(fs::path(std::getenv("PD_SOURCE_DIR")) / "examples" / "schedule.dfm", Form);
  }
  QTemporaryDir Dir;
  fs::path Root, State, Form;
};

TEST_F(Recovery, CopiesArePrivateToTheUser) {
  TRecoveryStore Store(State.string(), "101");
  Store.Write(Form.string(), "text");
  EXPECT_EQ(ModeOf(State), 0700u);
  EXPECT_EQ(ModeOf(State.parent_path()), 0700u) << "folders made on the way are private too";
  const auto Copies = CopiesIn(State);
  ASSERT_EQ(Copies.size(), 1u);
  EXPECT_EQ(ModeOf(Copies.front()), 0600u);
  Store.Remove(Form.string());
  EXPECT_TRUE(CopiesIn(State).empty());

  // A folder someone opened up is closed again before anything goes in.
  ASSERT_EQ(chmod(State.c_str(), 0777), 0);
  TRecoveryStore Again(State.string(), "102");
  EXPECT_EQ(ModeOf(State), 0700u);
}

// A link planted where the copy goes is replaced, never written through;
// a link in place of the folder is refused.
TEST_F(Recovery, SymbolicLinksAreNeverFollowed) {
  TRecoveryStore Store(State.string(), "103");
  Store.Write(Form.string(), "first");
  const fs::path Copy = CopiesIn(State).front();
  const fs::path Victim = Root / "victim.txt";
  std::ofstream(Victim) << "precious";
  fs::remove(Copy);
  fs::create_symlink(Victim, Copy);
  // The same session and form lead to the same path, which is now a link. The store must replace
  // the link with a regular file and leave the target's text as it was.
  Store.Write(Form.string(), "second");
  EXPECT_EQ(ReadBytes(Victim), "precious");
  EXPECT_FALSE(fs::is_symlink(Copy));
  EXPECT_NE(ReadBytes(Copy).find("second"), String::npos);

  const fs::path Elsewhere = Root / "elsewhere";
  fs::create_directory(Elsewhere);
  const fs::path Linked = Root / "linked";
  fs::create_symlink(Elsewhere, Linked);
  try {
    // The refusal has to come from the constructor, before anything is created, as the empty
    // target folder confirms below.
    TRecoveryStore Refused(Linked.string(), "104");
    ADD_FAILURE() << "used a linked folder";
  } catch (const EInOutError& E) {
    EXPECT_EQ(E.Message,
              "Cannot use the recovery folder " + Linked.string() + ": it is a symbolic link");
  }
  EXPECT_TRUE(fs::is_empty(Elsewhere));
}

// Only a copy whose session has ended is offered: a designer still running
// keeps its own.
TEST_F(Recovery, OnlyCopiesOfEndedSessionsAreOffered) {
  TRecoveryStore Live(State.string(), "201");
  Live.Write(Form.string(), "live text");
  // A line break in the file name would split a copy's record if it were stored as it is, so the
  // name must survive the round trip.
  const String Odd = (Root / "odd\nname.dfm").string();
  {
    // The block ends this session while its copies stay on disk. All stores here share one
    // process, so a session's end has to follow the store object and not the process.
    TRecoveryStore Ended(State.string(), "202");
    Ended.Write(Odd, "object A: TDataModule\nend\n");
    Ended.Write("", "object Untitled: TDataModule\nend\n");  // never saved
  }
  TRecoveryStore Next(State.string(), "203");
  // A map makes the comparison independent of the order in which the copies are found.
  std::map<String, String> Offered;
  for (const auto& Copy : Next.Orphans()) Offered[Copy.FormFile] = Copy.Text;
  EXPECT_EQ(Offered, (std::map<String, String>{{"", "object Untitled: TDataModule\nend\n"},
                                               {Odd, "object A: TDataModule\nend\n"}}));
  for (const auto& Copy : Next.Orphans()) TRecoveryStore::Discard(Copy);
  EXPECT_TRUE(Next.Orphans().empty());
  EXPECT_EQ(CopiesIn(State).size(), 1u) << "the live session's copy stays";
}

// The keeper writes once the delay has passed after a change, and the copy
// goes with a save or a close.
TEST_F(Recovery, TheKeeperFollowsTheUnsavedChanges) {
  TRecoveryStore Store(State.string(), "301");
  auto Doc = TFormDocument::Open(Form.string());
  std::vector<String> Errors;
  auto Keeper = std::make_unique<TRecoveryKeeper>(
      *Doc, Store, [&](const String& M) { Errors.push_back(M); }, 1);
  Keeper->Changed();
  EXPECT_FALSE(Keeper->Pending()) << "nothing unsaved, nothing to keep";

  auto* Planner = As<TORXIWWebPlanner>(Doc->GetComponent("Planner1"));
  Planner->SetPositions(Planner->GetPositions() + 2);
  Doc->Modified();
  Keeper->Changed();
  ASSERT_TRUE(Keeper->Pending());
  ASSERT_TRUE(WaitUntil([&] { return !Keeper->Pending(); }));
  auto Copies = CopiesIn(State);
  ASSERT_EQ(Copies.size(), 1u);
  EXPECT_NE(ReadBytes(Copies.front()).find(Doc->FormText()), String::npos);

  Doc->Save();
  Keeper->Changed();
  EXPECT_TRUE(CopiesIn(State).empty()) << "a save removes the copy";

  Planner->SetPositions(Planner->GetPositions() + 1);
  Doc->Modified();
  Keeper->WriteNow();
  EXPECT_EQ(CopiesIn(State).size(), 1u);
  Keeper.reset();
  EXPECT_TRUE(CopiesIn(State).empty()) << "a normal close removes the copy";
  EXPECT_TRUE(Errors.empty());
}

// Copies from the folder of the program's former name join this store's
// orphans: those of ended sessions only, each under a name that no session
// here can take for its own, even one with the same number.
TEST_F(Recovery, OrphansOfAnotherFolderAreTakenOverOnceTheirSessionEnded) {
  const fs::path Old = Root / "old" / "recovery";
  { TRecoveryStore(Old.string(), "7").Write(Form.string(), "ended"); }
  auto Live = std::make_unique<TRecoveryStore>(Old.string(), "8");
  Live->Write(Form.string(), "live");

  TRecoveryStore Store(State.string(), "7");
  EXPECT_EQ(Store.AdoptOrphans(Old.string()), 1u);
  std::vector<TRecoveryStore::TCopy> Orphans = Store.Orphans();
  ASSERT_EQ(Orphans.size(), 1u);
  EXPECT_EQ(Orphans[0].Text, "ended");
  EXPECT_EQ(Orphans[0].FormFile, Form.string());
  EXPECT_EQ(CopiesIn(Old).size(), 1u) << "the running session's copy stays";

  Live.reset();  // ended without removing its copy
  EXPECT_EQ(Store.AdoptOrphans(Old.string()), 1u);
  EXPECT_EQ(Store.Orphans().size(), 2u);
  EXPECT_FALSE(fs::exists(Old)) << "the emptied folder goes";
  EXPECT_EQ(Store.AdoptOrphans(Old.string()), 0u);

  // A link in the old folder's place is not followed.
  const fs::path Elsewhere = Root / "elsewhere";
  { TRecoveryStore(Elsewhere.string(), "9").Write(Form.string(), "not ours to move"); }
  fs::create_directories(Old.parent_path());
  fs::create_directory_symlink(Elsewhere, Old);
  EXPECT_EQ(Store.AdoptOrphans(Old.string()), 0u);
  EXPECT_EQ(CopiesIn(Elsewhere).size(), 1u);
}

}  // namespace
