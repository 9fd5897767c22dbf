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
#include "ide/document/FormFile.h"
#include "plannerrt/IWDBWebPlanner.h"
#include "rtl/Placeholder.h"
#include "rtl/Streaming.h"
#include "tests/support/Files.h"
#include "tests/support/Rows.h"
#include "tests/support/ThrowMessage.h"
#include "vcl/Controls.h"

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
  L.Changed = [&](const TFormUpdate&) { ++Changes; };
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
    String Message;
    try {
      Doc->Save();
    } catch (const EFCreateError& E) {
      Message = E.Message;
    }
    setrlimit(RLIMIT_FSIZE, &Old);
    signal(SIGXFSZ, OldHandler);
    EXPECT_EQ(Message, "Cannot save form file " + File.string() + ": File too large");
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
  EXPECT_THROW_MSG(Doc->SaveAs((Folder / "missing" / "x.dfm").string()), EFCreateError, "x.dfm");
  EXPECT_EQ(Doc->FileName(), File.string());
}

TEST_F(FormDocument, DamagedFormIsRefusedWithTheFileAndLine) {
  const fs::path Bad = Folder / "bad.dfm";
  std::ofstream(Bad) << "object Form1: TNoSuchClassAnywhere\n  Caption = 'open\nend\n";
  EXPECT_THROW_MSG(TFormDocument::Open(Bad.string()), Exception, "bad.dfm(2:");
}

// What cannot be read whole is refused as what it is, with the system's
// reason, never taken for a damaged form; nothing of it blocks or is read
// without end.
struct TUnreadableCase {
  const char* Name;
  std::function<fs::path(const fs::path& Folder)> Make;
  bool ReadError;  // EInOutError rather than EFOpenError
  String Reason;
};
void PrintTo(const TUnreadableCase& C, std::ostream* Out) { *Out << C.Name; }

class UnreadableFormFile : public FormDocument,
                           public ::testing::WithParamInterface<TUnreadableCase> {};

TEST_P(UnreadableFormFile, IsRefusedWithTheReason) {
  const fs::path Path = GetParam().Make(Folder);
  try {
    TFormDocument::Open(Path.string());
    ADD_FAILURE() << "opened " << Path;
  } catch (const EInOutError& E) {
    EXPECT_TRUE(GetParam().ReadError) << E.Message;
    EXPECT_EQ(E.Message, "Cannot read form file " + Path.string() + ": " + GetParam().Reason);
  } catch (const EFOpenError& E) {
    EXPECT_FALSE(GetParam().ReadError) << E.Message;
    EXPECT_EQ(E.Message, "Cannot open form file " + Path.string() + ": " + GetParam().Reason);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableFormFile,
    ::testing::Values(
        TUnreadableCase{"Missing", [](const fs::path& F) { return F / "absent.dfm"; }, false,
                        "No such file or directory"},
        TUnreadableCase{"Folder",
                        [](const fs::path& F) {
                          fs::create_directory(F / "folder.dfm");
                          return F / "folder.dfm";
                        },
                        false, "it is a folder"},
        TUnreadableCase{"NamedPipe",
                        [](const fs::path& F) {
                          EXPECT_EQ(mkfifo((F / "pipe.dfm").c_str(), 0600), 0);
                          return F / "pipe.dfm";
                        },
                        false, "it is not a regular file (a pipe, a socket or a device)"},
        TUnreadableCase{"Device", [](const fs::path&) { return fs::path("/dev/zero"); }, false,
                        "it is not a regular file (a pipe, a socket or a device)"},
        TUnreadableCase{"TooLarge",
                        [](const fs::path& F) {
                          // Sparse: its size is what counts, not its blocks.
                          std::ofstream(F / "huge.dfm");
                          fs::resize_file(F / "huge.dfm", MaxFormFileSize + 1);
                          return F / "huge.dfm";
                        },
                        false, "it is larger than the 256 MiB a form file may have"},
        // A regular file by its type whose every read fails.
        TUnreadableCase{"ReadError", [](const fs::path&) { return fs::path("/proc/self/mem"); },
                        true, "Input/output error"}),
    [](const auto& Info) { return String(Info.param.Name); });

// A class the reader cannot create again (its package gone, say).
class TUnregisteredPart : public TComponent {
 public:
  using TComponent::TComponent;
  RTL_CLASS_METADATA()
};

TClass TUnregisteredPart::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TUnregisteredPart, TComponent>("TUnregisteredPart").Build();
  return &Meta;
}

// Whatever Save would write that Open refuses is refused before the file is
// touched, and the form stays modified, ready to be saved once put right.
struct TSpoilCase {
  const char* Name;
  std::function<void(TFormDocument&)> Spoil;
};

class FormDocumentSpoiled : public FormDocument,
                            public ::testing::WithParamInterface<TSpoilCase> {};

TEST_P(FormDocumentSpoiled, SaveNeverWritesWhatOpenRefuses) {
  auto Doc = TFormDocument::Open(File.string());
  GetParam().Spoil(*Doc);
  Doc->Modified();
  EXPECT_THROW(Doc->Save(), Exception);
  EXPECT_THROW(Doc->SaveAs((Folder / "other.dfm").string()), Exception);
  EXPECT_EQ(ReadBytes(File), Original);
  EXPECT_FALSE(fs::exists(Folder / "other.dfm"));
  EXPECT_TRUE(Doc->IsModified());
  EXPECT_EQ(Doc->FileName(), File.string());
  for (const auto& E : fs::directory_iterator(Folder))
    EXPECT_EQ(E.path().filename(), "schedule.dfm") << "left behind: " << E.path();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FormDocumentSpoiled,
    ::testing::Values(TSpoilCase{"string beyond the reader's cap",
                                 [](TFormDocument& D) {
                                   As<TORXIWDBItemSource>(D.GetComponent("ItemSource1"))
                                       ->SetSubjectField(String(MaxFormString + 1, 'x'));
                                 }},
                      TSpoilCase{"string of a collection item beyond the reader's cap",
                                 [](TFormDocument& D) {
                                   As<TORXIWWebPlanner>(D.GetComponent("Planner1"))
                                       ->GetItems()
                                       ->Add()
                                       ->SetSubject(String(MaxFormString + 1, 'x'));
                                 }}),
    [](const auto& I) { return RowName(I.param.Name); });

// A class the reader cannot create again (its package gone, say) is saved,
// and opens again as a placeholder that keeps what the file says of it.
TEST_F(FormDocument, AComponentOfAnUnknownClassIsKeptNotRefused) {
  auto Doc = TFormDocument::Open(File.string());
  (new TUnregisteredPart(Doc->GetRoot()))->SetName("Stray");
  Doc->Modified();
  Doc->Save();
  auto Again = TFormDocument::Open(File.string());
  auto* Stray = dynamic_cast<TPlaceholder*>(Again->GetComponent("Stray"));
  ASSERT_NE(Stray, nullptr);
  EXPECT_EQ(Stray->FormClassName(), "TUnregisteredPart");
  const String Saved = ReadBytes(File);
  Again->Save();
  EXPECT_EQ(ReadBytes(File), Saved);
}

// A binary form file opens, says so, and is saved as text that opens again.
TEST_F(FormDocument, BinaryFormFileIsSavedAsText) {
  const fs::path Bin = Folder / "binary.dfm";
  std::ofstream(Bin, std::ios::binary) << std::string(
      "TPF0\x0BTDataModule\x04Mod1\x00\x0BTDataSource\x03"
      "Ds1\x00\x00\x00",
      41);
  auto Doc = TFormDocument::Open(Bin.string());
  EXPECT_TRUE(Doc->WasBinary());
  ASSERT_NE(Doc->GetComponent("Ds1"), nullptr);
  Doc->Save();
  EXPECT_EQ(ReadBytes(Bin), "object Mod1: TDataModule\n  object Ds1: TDataSource\n  end\nend\n");
  EXPECT_FALSE(TFormDocument::Open(Bin.string())->WasBinary());
}

}  // namespace

// A page states no bounds of its own: it stands in its page control's
// display area, and a control aligned to fill it takes that width.
// Regression: pages kept a made-up 200 by 150, so the grid came out a
// quarter of its width.
TEST(FormDocumentPages, APageStandsInItsPageControlsDisplayArea) {
  auto Doc =
      TFormDocument::Open(String(std::getenv("PD_SOURCE_DIR")) + "/tests/forms/MainWindow.dfm");
  auto* Page = dynamic_cast<TControl*>(Doc->GetComponent("tsOrders"));
  auto* Grid = dynamic_cast<TControl*>(Doc->GetComponent("grdOrders"));
  ASSERT_NE(Page, nullptr);
  ASSERT_NE(Grid, nullptr);
  EXPECT_EQ((std::vector<int>{Page->Left(), Page->Top(), Page->Width(), Page->Height()}),
            (std::vector<int>{4, 24, 776, 473}));
  EXPECT_EQ(Grid->Width(), 776);
}
