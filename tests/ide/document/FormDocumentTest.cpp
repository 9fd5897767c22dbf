#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "db/SQLiteDataSet.h"
#include "ide/document/FormDocument.h"
#include "plannerrt/IWDBWebPlanner.h"
#include "tests/ide/FileBytes.h"

namespace fs = std::filesystem;

namespace {

fs::path ExampleForm() {
  return fs::path(std::getenv("PD_SOURCE_DIR")) / "examples" / "schedule.dfm";
}

class FormDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Folder = Dir.path().toStdString();
    File = Folder / "schedule.dfm";
    fs::copy_file(ExampleForm(), File);
    Original = ReadBytes(File);
  }
  QTemporaryDir Dir;
  fs::path Folder;
  fs::path File;
  String Original;
};

TEST_F(FormDocument, OpenAndSaveWithoutChangesKeepsTheBytes) {
  auto Doc = TFormDocument::Open(File.string());
  ASSERT_NE(Doc->GetRoot(), nullptr);
  EXPECT_FALSE(Doc->IsModified());
  Doc->Save();
  EXPECT_EQ(ReadBytes(File), Original);

  const fs::path Copy = Folder / "copy.dfm";
  Doc->SaveAs(Copy.string());
  EXPECT_EQ(Doc->FileName(), Copy.string());
  Doc.reset();
  auto Again = TFormDocument::Open(Copy.string());
  Again->Save();
  EXPECT_EQ(ReadBytes(Copy), Original);
}

TEST_F(FormDocument, ExampleHoldsAPlannerAndADataBoundItemSource) {
  auto Doc = TFormDocument::Open(File.string());
  TComponent* Root = Doc->GetRoot();
  auto* Planner = As<TORXIWWebPlanner>(Doc->GetComponent("Planner1"));
  ASSERT_NE(Planner, nullptr);
  EXPECT_GE(Planner->GetItems()->Count(), 3);
  auto* Source = As<TORXIWDBItemSource>(Doc->GetComponent("ItemSource1"));
  ASSERT_NE(Source, nullptr);
  ASSERT_NE(Source->GetDataSource(), nullptr);
  auto* Data = As<TSQLiteDataSet>(Source->GetDataSource()->GetDataSet());
  ASSERT_NE(Data, nullptr);
  // The database is named relative to the form, so it resolves next to it.
  EXPECT_FALSE(fs::path(Data->GetDatabaseName()).is_absolute());
  EXPECT_EQ(fs::path(Data->DatabasePath()).parent_path(), fs::path(Folder));
  EXPECT_EQ(Doc->GetComponent(Root->GetName()), Root);
  EXPECT_EQ(Doc->GetComponent("NoSuchComponent"), nullptr);
}

TEST_F(FormDocument, ModifiedNoticeAndSaveDriveTheModifiedState) {
  auto Doc = TFormDocument::Open(File.string());
  std::vector<bool> Notices;
  int Changes = 0;
  TFormDocument::TListener L;
  L.ModifiedChanged = [&](bool M) { Notices.push_back(M); };
  L.ObjectsChanged = [&] { ++Changes; };
  Doc->SetListener(L);
  auto* Planner = As<TORXIWWebPlanner>(Doc->GetComponent("Planner1"));
  Planner->SetPositions(Planner->GetPositions() + 1);
  Doc->Modified();
  Doc->Modified();
  EXPECT_TRUE(Doc->IsModified());
  EXPECT_EQ(Changes, 2);
  Doc->Save();
  EXPECT_FALSE(Doc->IsModified());
  EXPECT_EQ(Notices, (std::vector<bool>{true, false}));
  EXPECT_NE(ReadBytes(File), Original);
}

// The temporary file and the rename are what protect the old file; each way
// a write can fail must leave it byte for byte as it was.
TEST_F(FormDocument, FailedSaveLeavesTheFileIntact) {
  auto Doc = TFormDocument::Open(File.string());
  auto* Planner = As<TORXIWWebPlanner>(Doc->GetComponent("Planner1"));
  Planner->GetItems()->Add()->SetSubject(String(4096, 'x'));
  Doc->Modified();

  // Writes stop short of the end, as on a full disk: the temporary file
  // cannot be completed, so nothing may be renamed over the form.
  {
    struct rlimit Old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Old), 0);
    struct rlimit Small = Old;
    Small.rlim_cur = Original.size() + 16;
    auto* OldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
    EXPECT_THROW(Doc->Save(), EFCreateError);
    setrlimit(RLIMIT_FSIZE, &Old);
    signal(SIGXFSZ, OldHandler);
  }
  EXPECT_EQ(ReadBytes(File), Original);
  EXPECT_TRUE(Doc->IsModified());
  for (const auto& E : fs::directory_iterator(Folder))
    EXPECT_EQ(E.path().filename(), "schedule.dfm") << "left behind: " << E.path();

  // A folder that cannot be written to (root may write anywhere, so this
  // half only means something for other users).
  if (geteuid() != 0) {
    ASSERT_EQ(chmod(Folder.c_str(), 0555), 0);
    EXPECT_THROW(Doc->Save(), EFCreateError);
    chmod(Folder.c_str(), 0755);
    EXPECT_EQ(ReadBytes(File), Original);
  }
  // A target whose folder does not exist: the error names the file.
  try {
    Doc->SaveAs((Folder / "missing" / "x.dfm").string());
    ADD_FAILURE() << "saved into a folder that does not exist";
  } catch (const EFCreateError& E) {
    EXPECT_NE(String(E.Message).find("x.dfm"), String::npos) << E.Message;
  }
  EXPECT_EQ(Doc->FileName(), File.string());
}

TEST_F(FormDocument, DamagedFormIsRefusedWithTheFileAndLine) {
  const fs::path Bad = Folder / "bad.dfm";
  std::ofstream(Bad) << "object Form1: TNoSuchClassAnywhere\n  Caption = 'open\nend\n";
  try {
    TFormDocument::Open(Bad.string());
    ADD_FAILURE() << "opened a form with an unterminated string";
  } catch (const Exception& E) {
    EXPECT_NE(E.Message.find("bad.dfm(2:"), String::npos) << E.Message;
  }
  EXPECT_THROW(TFormDocument::Open((Folder / "absent.dfm").string()), EFOpenError);
}

}  // namespace
