#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>

#include "db/DB.h"
#include "db/SQLiteDataSet.h"
#include "ide/document/ComponentState.h"
#include "ide/document/FormDocument.h"
#include "plannerrt/IWDBWebPlanner.h"
#include "plannerrt/IWWebPlanner.h"
#include "rtl/Streaming.h"

namespace fs = std::filesystem;

namespace {

// Writes through the property table, as an inspector would, so no setter of the class has to be
// named. The ASSERT returns from this helper alone: with an unknown name nothing is written and
// the calling test goes on, already marked as failed.
void SetOrd(TPersistent* Obj, const String& Name, Int64 Value) {
  const TPropInfo* P = Obj->ClassType()->FindProperty(Name);
  ASSERT_NE(P, nullptr) << Name;
  P->SetOrd(Obj, Value);
}

// Encodes the picture in memory, so the test needs no image file. The byte array is converted with
// its length, which keeps the zero bytes a BMP contains.
std::string SmallBitmap() {
  QImage Image(3, 2, QImage::Format_RGB32);
  Image.fill(Qt::red);
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  Image.save(&Buffer, "BMP");
  return Bytes.toStdString();
}

// Binary mode keeps line endings as they are, so text read here and written back differs only
// where a test edited it.
String ReadFileText(const fs::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  return String(std::istreambuf_iterator<char>(In), {});
}

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// a caller reopens the form.
void WriteFileText(const fs::path& Path, const String& Text) {
  std::ofstream(Path, std::ios::binary) << Text;
}

class FormHistory : public ::testing::Test {
 protected:
  // Needs PD_SOURCE_DIR in the environment. Working on a copy lets tests save without touching the
  // example, and only the form is copied, not the files next to it.
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    File = fs::path(Dir.path().toStdString()) / "schedule.dfm";
    fs::copy_file(fs::path(std::getenv("PD_SOURCE_DIR")) / "examples" / "schedule.dfm", File);
    Doc = TFormDocument::Open(File.string());
  }
  // The whole form with its components as text, the yardstick for the before and after
  // comparisons.
  String Text() const { return WriteComponent(Doc->GetRoot()); }
  // Looked up by name at each call rather than kept, so a test gets the object the form holds now,
  // even after an undo.
  TORXIWWebPlanner* Planner() const { return As<TORXIWWebPlanner>(Doc->GetComponent("Planner1")); }
  // Declared before Doc and so destroyed after it: the folder outlives the document opened from
  // it.
  QTemporaryDir Dir;
  fs::path File;
  std::unique_ptr<TFormDocument> Doc;
};

// One kind of change each; every one is made as its editor makes it and then
// reported, the ones without a scope through IDesigner::Modified alone.
struct TChangeCase {
  // Becomes the last part of the test's name, so it must be unique in its table and use just
  // letters, digits and underscores.
  const char* Name;
  std::function<void(TFormDocument&)> Make;
};

class FormHistoryChange : public FormHistory, public ::testing::WithParamInterface<TChangeCase> {};

// Goes back, forward and back again, since a redo that restored the text but damaged the command
// would show up only in the second undo.
TEST_P(FormHistoryChange, UndoAndRedoGiveTheSameTextByteForByte) {
  const String Before = Text();
  GetParam().Make(*Doc);
  const String After = Text();
  // Guards against a case that changes nothing, for which all later comparisons would pass without
  // proving anything.
  ASSERT_NE(After, Before);
  ASSERT_TRUE(Doc->History().Stack().canUndo());
  EXPECT_TRUE(Doc->IsModified());

  Doc->Undo();
  EXPECT_EQ(Text(), Before);
  // The document was opened unmodified, so undoing the single change returns it to the clean point
  // and the mark must go.
  EXPECT_FALSE(Doc->IsModified());
  Doc->Redo();
  EXPECT_EQ(Text(), After);
  EXPECT_TRUE(Doc->IsModified());
  Doc->Undo();
  EXPECT_EQ(Text(), Before);

  // What undo put back reads as the same form from the file.
  Doc->Redo();
  // The redone state is saved and read by a second document, which shows that it does not depend
  // on anything held in the first one's memory.
  Doc->Save();
  auto Again = TFormDocument::Open(File.string());
  EXPECT_EQ(WriteComponent(Again->GetRoot()), After);
}

TComponent* Named(TFormDocument& D, const char* Name) { return D.GetComponent(Name); }

TPersistent* PlannerOf(TFormDocument& D) { return Named(D, "Planner1"); }

TPersistent* HeaderOf(TFormDocument& D) {
  return As<TORXIWWebPlanner>(Named(D, "Planner1"))->GetHeader();
}

TPlannerItems* ItemsOf(TFormDocument& D) {
  return As<TORXIWWebPlanner>(Named(D, "Planner1"))->GetItems();
}

const TChangeCase ChangeCases[] = {
    {"PropertyOfASubObject",
     [](TFormDocument& D) {
       TFormChange C(D, "Header.Color", {PlannerOf(D)});
       SetOrd(HeaderOf(D), "Color", 0x123456);
       D.Modified();
     }},
    {"ReportedOnlyWithModified",
     [](TFormDocument& D) {
       // Without a scope, the selected object is the one that changes here; the next case changes
       // one that is not selected.
       D.SetSelection({PlannerOf(D)});
       SetOrd(PlannerOf(D), "Positions", 5);
       D.Modified();
     }},
    {"OutsideTheSelection",
     [](TFormDocument& D) {
       // The selection points at the planner while the data set changes, so a history that
       // compared just the selected objects would miss it.
       D.SetSelection({PlannerOf(D)});
       Named(D, "Schedule")
           ->ClassType()
           ->FindProperty("TableName")
           ->SetStr(Named(D, "Schedule"), "other");
       D.Modified();
     }},
    {"CollectionItemAdded",
     [](TFormDocument& D) {
       TFormChange C(D, "Add item", {ItemsOf(D)});
       ItemsOf(D)->Add();
       D.Modified();
     }},
    {"CollectionItemDeleted",
     [](TFormDocument& D) {
       TFormChange C(D, "Delete item", {ItemsOf(D)});
       ItemsOf(D)->Delete(1);
       D.Modified();
     }},
    {"CollectionItemMoved",
     [](TFormDocument& D) {
       TFormChange C(D, "Move item", {ItemsOf(D)});
       ItemsOf(D)->Move(0, 2);
       D.Modified();
     }},
    {"PropertyOfAnItem",
     [](TFormDocument& D) {
       // Here the selection holds an item of a collection, so the change must be traced to an
       // object that has no place among the form's components.
       D.SetSelection({ItemsOf(D)->Items(2)});
       SetOrd(ItemsOf(D)->Items(2), "Resource", 7);
       D.Modified();
     }},
    {"PictureLoaded",
     [](TFormDocument& D) {
       TFormChange C(D, "Background", {PlannerOf(D)});
       As<TORXIWWebPlanner>(PlannerOf(D))->GetBackground()->LoadFromBytes(SmallBitmap(), "red.bmp");
       D.Modified();
     }},
    {"ComponentDeletedWithItsReferences",
     [](TFormDocument& D) {
       // The selection is emptied first, so it gives no hint about what was deleted. Undo must
       // bring back the component and also the properties of others that pointed to it, since both
       // are in the compared text.
       D.SetSelection({});
       delete Named(D, "DataSource1");
       D.Modified();
     }},
    {"ComponentAdded",
     [](TFormDocument& D) {
       // The root is passed as owner, which makes the new component part of the form and leaves
       // its deletion to the form.
       auto* Source = new TDataSource(D.GetRoot());
       Source->SetName("DataSource2");
       D.Modified();
     }},
    {"ComponentRenamed",
     [](TFormDocument& D) {
       // A rename changes the very name by which the component is looked up, so undo has to find
       // it as Source and give it back as ItemSource1.
       D.SetSelection({Named(D, "ItemSource1")});
       Named(D, "ItemSource1")->SetName("Source");
       D.Modified();
     }},
    {"RootResizedOnTheSurface",
     [](TFormDocument& D) {
       TFormChange C(D, "Size", {D.GetRoot()});
       SetOrd(D.GetRoot(), "Width", 911);
       D.Modified();
     }},
    {"RootRenamedOutsideTheSelection",
     [](TFormDocument& D) {
       D.SetSelection({PlannerOf(D)});
       D.GetRoot()->SetName("WeekForm");
       D.Modified();
     }},
};

// Runs the table once per entry and uses the entry's name instead of an index in the test's name.
INSTANTIATE_TEST_SUITE_P(Kinds, FormHistoryChange, ::testing::ValuesIn(ChangeCases),
                         [](const auto& Info) { return String(Info.param.Name); });

TEST_F(FormHistory, PictureClearedComesBack) {
  As<TORXIWWebPlanner>(Planner())->GetBackground()->LoadFromBytes(SmallBitmap(), "red.bmp");
  Doc->SetSelection({Planner()});
  // Records the loading as a command of its own. Without this report, the clearing below would be
  // taken together with it and one undo would go back past the loaded picture.
  Doc->Modified();
  const String Loaded = Text();
  Planner()->GetBackground()->Assign(nullptr);
  Doc->Modified();
  Doc->Undo();
  EXPECT_EQ(Text(), Loaded);
  // The text could match while the live picture stayed empty, so the object is checked as well.
  EXPECT_FALSE(Planner()->GetBackground()->IsEmpty());
}

TEST_F(FormHistory, CommandsAreNamedAndUnchangedReportsRecordNothing) {
  Doc->SetSelection({Planner()});
  Doc->Modified();
  EXPECT_EQ(Doc->History().Stack().count(), 0);
  EXPECT_FALSE(Doc->IsModified());
  {
    TFormChange C(*Doc, "Header.Color", {Planner()});
    SetOrd(Planner()->GetHeader(), "Color", 1);
    Doc->Modified();
    Doc->Modified();
  }
  SetOrd(Planner(), "Positions", 4);
  Doc->Modified();
  ASSERT_EQ(Doc->History().Stack().count(), 2);
  EXPECT_EQ(Doc->History().Stack().text(0).toStdString(), "Header.Color");
  EXPECT_EQ(Doc->History().Stack().text(1).toStdString(), "Planner1");
}

TEST_F(FormHistory, ChangesWithOneMergeKeyMakeOneCommand) {
  const String Before = Text();
  for (int Value : {1, 2, 3}) {
    TFormChange C(*Doc, "Positions", {Planner()}, "typing Positions");
    SetOrd(Planner(), "Positions", Value);
  }
  ASSERT_EQ(Doc->History().Stack().count(), 1);
  Doc->Undo();
  EXPECT_EQ(Text(), Before);
}

TEST_F(FormHistory, SelectionFollowsItemsMadeAgainAndDropsDeletedComponents) {
  Doc->SetSelection({Planner()->GetItems()->Items(1)});
  {
    TFormChange C(*Doc, "Subject", {Planner()});
    Planner()->GetItems()->Items(1)->SetSubject("Changed");
  }
  Doc->Undo();
  ASSERT_EQ(Doc->Selection().size(), 1u);
  EXPECT_EQ(ObjectPath(Doc->Selection()[0], Doc->GetRoot()), "Planner1.Items[1]");
  EXPECT_EQ(Doc->Selection()[0], Planner()->GetItems()->Items(1));

  auto* Added = new TDataSource(Doc->GetRoot());
  Added->SetName("Extra");
  Doc->Modified();
  Doc->SetSelection({Added});
  Doc->Undo();
  EXPECT_TRUE(Doc->Selection().empty());
  EXPECT_EQ(Doc->GetComponent("Extra"), nullptr);
}

TEST_F(FormHistory, RootKeepsItsComponentsAndStaysSelectedThroughItsRename) {
  // The pointer is used again after the undo, which relies on the root being changed in place and
  // not made anew.
  TComponent* Root = Doc->GetRoot();
  const int Components = Root->ComponentCount();
  Doc->SetSelection({Root});
  Root->SetName("WeekForm");
  Doc->Modified();
  ASSERT_EQ(Doc->History().Stack().count(), 1);
  // The command is named after the root's name at the time of the report, which is already the new
  // one.
  EXPECT_EQ(Doc->History().Stack().text(0).toStdString(), "WeekForm");
  Doc->Undo();
  EXPECT_EQ(Root->GetName(), "ScheduleForm");
  EXPECT_EQ(Root->ComponentCount(), Components);
  ASSERT_EQ(Doc->Selection().size(), 1u);
  EXPECT_EQ(Doc->Selection()[0], Root);
}

// A root keeping a property its class lacks is written through the writer's
// tree; its own state still leaves its components out, and keeps that line.
TEST_F(FormHistory, RootKeepingAnUnknownPropertyIsUndoneWithIt) {
  String Source = ReadFileText(File);
  Source.insert(Source.find('\n') + 1, "  Legacy = 3\n");
  WriteFileText(File, Source);
  Doc = TFormDocument::Open(File.string());
  TComponent* Root = Doc->GetRoot();
  const String Own = CaptureComponent(Root, Root);
  EXPECT_NE(Own.find("  Legacy = 3\n"), String::npos) << Own;
  EXPECT_EQ(Own.find("Planner1"), String::npos) << Own;

  const String Before = Text();
  {
    TFormChange C(*Doc, "Title", {Root});
    Root->ClassType()->FindProperty("Title")->SetStr(Root, "Week plan");
  }
  const String After = Text();
  ASSERT_NE(After, Before);
  Doc->Undo();
  EXPECT_EQ(Text(), Before);
  Doc->Redo();
  EXPECT_EQ(Text(), After);
}

TEST_F(FormHistory, UndoBackToTheSavedPointClearsTheMark) {
  // Follows the mark across the saved point: 4 is saved and clean, 5 is modified, undo to 4 is
  // clean again, and a further undo to the value before 4 is modified, since the file now holds 4.
  SetOrd(Planner(), "Positions", 4);
  Doc->SetSelection({Planner()});
  Doc->Modified();
  Doc->Save();
  EXPECT_FALSE(Doc->IsModified());
  SetOrd(Planner(), "Positions", 5);
  Doc->Modified();
  EXPECT_TRUE(Doc->IsModified());
  Doc->Undo();
  EXPECT_FALSE(Doc->IsModified());
  Doc->Undo();
  EXPECT_TRUE(Doc->IsModified());
}

// Past the undo history's memory the oldest steps go: the newest stay
// undoable and redoable, and the modified mark clears only at the saved
// point, which is forgotten when its step goes.
TEST_F(FormHistory, PastItsMemoryTheHistoryForgetsTheOldestSteps) {
  struct TBudget {
    ~TBudget() { SetUndoMemory(DefaultUndoMemory); }
  } Restore;
  Doc->SetSelection({Planner()});
  std::vector<String> Texts{Text()};
  auto Change = [&](int Positions) {
    SetOrd(Planner(), "Positions", Positions);
    Doc->Modified();
    Texts.push_back(Text());
  };
  Change(1);
  // Room for about four steps like this one.
  SetUndoMemory(Doc->History().Memory() * 9 / 2);
  for (const bool SaveOnTheWay : {false, true}) {
    SCOPED_TRACE(SaveOnTheWay ? "saved among the kept steps" : "saved point forgotten");
    for (int P = 2; P <= 10; ++P) {
      Change(P);
      if (SaveOnTheWay && P == 8) Doc->Save();
    }
    const int Kept = Doc->History().Stack().count();
    EXPECT_GE(Kept, 2);
    EXPECT_LE(Kept, 4);
    EXPECT_LE(Doc->History().Memory(), UndoMemory());
    const size_t Last = Texts.size() - 1;
    for (int I = 1; I <= Kept; ++I) {
      Doc->Undo();
      EXPECT_EQ(Text(), Texts[Last - I]) << I;
      EXPECT_EQ(Doc->IsModified(), !(SaveOnTheWay && Last - I == Texts.size() - 3)) << I;
    }
    EXPECT_FALSE(Doc->History().Stack().canUndo());
    for (int I = Kept - 1; I >= 0; --I) {
      Doc->Redo();
      EXPECT_EQ(Text(), Texts[Last - I]) << I;
    }
    EXPECT_TRUE(Doc->IsModified());
  }
}

// The history keeps its memory as a sum as commands come and go: after every
// kind of step it is what counting every command afresh gives.
TEST_F(FormHistory, ItsMemoryIsTheSumOfItsCommandsAfterEveryStep) {
  struct TBudget {
    ~TBudget() { SetUndoMemory(DefaultUndoMemory); }
  } Restore;
  TFormHistory& H = Doc->History();
  const auto Same = [&](const char* After) { EXPECT_EQ(H.Memory(), H.CountMemory()) << After; };
  const auto Edit = [&](int Positions, const String& MergeKey) {
    const TFormChange Change(*Doc, "Positions", {Planner()}, MergeKey);
    SetOrd(Planner(), "Positions", Positions);
    Doc->Modified();
  };
  Edit(1, String());
  Same("a change");
  Edit(2, "typing");
  Edit(3, "typing");
  Same("changes merged into one");
  Doc->Undo();
  Same("an undo");
  Edit(4, String());
  Same("a change dropping the one undone");
  Doc->PlaceComponent(GetClass("TDataSource"), Point(0, 0));
  Same("a placing");
  Doc->DeleteComponents(Doc->SelectedComponents());
  Same("a deletion");
  Doc->Undo();
  Doc->Redo();
  Same("an undo and a redo");
  SetUndoMemory(H.Memory() / 2);
  Edit(5, String());
  EXPECT_LT(H.Stack().count(), 6);
  Same("the oldest commands forgotten");
  Edit(6, String());
  Same("a change after forgetting");
}

// A data set made again by undo finds its database beside the form, as the
// one read from the file did.
TEST_F(FormHistory, ADataSetBackFromDeletionResolvesItsDatabaseBesideTheForm) {
  // Taken before the deletion, as the pointer is gone afterwards; the data set is then looked up
  // again by name.
  const String Path = As<TSQLiteDataSet>(Doc->GetComponent("Schedule"))->DatabasePath();
  delete Doc->GetComponent("Schedule");
  Doc->Modified();
  Doc->Undo();
  auto* Back = As<TSQLiteDataSet>(Doc->GetComponent("Schedule"));
  ASSERT_NE(Back, nullptr);
  EXPECT_EQ(Back->DatabasePath(), Path);
}

// The history starts from what the reader made of the form, each state
// written out only when first compared. Right after opening, those states are
// the form's own: comparing every component finds nothing, and a rename that
// rewrites references elsewhere undoes to the file's very bytes.
struct TOpenedCase {
  const char* Name;
  const char* File;  // below the source folder
  const char* Renamed;
};

class FormHistoryOpened : public ::testing::TestWithParam<TOpenedCase> {
 protected:
  std::unique_ptr<TFormDocument> Open() const {
    return TFormDocument::Open(String(std::getenv("PD_SOURCE_DIR")) + "/" + GetParam().File);
  }
};

TEST_P(FormHistoryOpened, StartsFromTheFormAsRead) {
  auto Doc = Open();
  Doc->SetSelection({});
  Doc->Modified();
  EXPECT_EQ(Doc->History().Stack().count(), 0);

  Doc = Open();
  const String Bytes = Doc->FormText();
  TComponent* Renamed = Doc->GetComponent(GetParam().Renamed);
  ASSERT_NE(Renamed, nullptr);
  {
    TFormChange Change(*Doc, "Name", {Renamed});
    Renamed->SetName("Renamed");
  }
  ASSERT_EQ(Doc->History().Stack().count(), 1);
  Doc->Undo();
  EXPECT_EQ(Doc->FormText(), Bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FormHistoryOpened,
    ::testing::Values(TOpenedCase{"Example", "examples/schedule.dfm", "DataSource1"},
                      TOpenedCase{"NestedPanels", "tests/rtl/forms/MainForm.dfm", "pnlTop"},
                      TOpenedCase{"InheritedWithFrame", "tests/rtl/forms/Inherited.dfm",
                                  "dsOrders"},
                      TOpenedCase{"DesktopMainWindow", "tests/forms/MainWindow.dfm", "StatusBar1"},
                      TOpenedCase{"DesktopNotebookPages", "tests/forms/Customers.dfm", "btnOK"}),
    [](const auto& Info) { return String(Info.param.Name); });

// A component that keeps what the form file said of it and its class cannot
// take (here a reference to another form's data set) comes back from
// deletion with it.
TEST(FormHistoryKept, ADeletedComponentComesBackWithWhatItKept) {
  QTemporaryDir Dir;
  const fs::path File = fs::path(Dir.path().toStdString()) / "kept.dfm";
  WriteFileText(File,
                "object Kept: TDataModule\n"
                "  object Source1: TDataSource\n    DataSet = Data.Orders\n  end\n"
                "  object Source2: TDataSource\n  end\n"
                "end\n");
  auto Doc = TFormDocument::Open(File.string());
  const String Bytes = Doc->FormText();
  Doc->DeleteComponents({Doc->GetComponent("Source1")});
  ASSERT_EQ(Doc->GetComponent("Source1"), nullptr);
  Doc->Undo();
  EXPECT_EQ(Doc->FormText(), Bytes);
}

// A component deleted from a form file and brought back by undo is written
// where and as the file had it, among the others its holder stores, also
// when the form was saved without it in between.
struct TComebackCase {
  const char* Name;
  const char* File;  // below the source folder
  const char* Deleted;
};

class DeletedAndUndone : public ::testing::TestWithParam<TComebackCase> {};

TEST_P(DeletedAndUndone, ComesBackAsTheFileHadIt) {
  QTemporaryDir Dir;
  const fs::path Source = fs::path(std::getenv("PD_SOURCE_DIR")) / GetParam().File;
  const fs::path File = fs::path(Dir.path().toStdString()) / Source.filename();
  fs::copy_file(Source, File);
  const String Bytes = ReadFileText(File);
  auto Doc = TFormDocument::Open(File.string());
  TComponent* Deleted = Doc->GetComponent(GetParam().Deleted);
  ASSERT_NE(Deleted, nullptr);
  Doc->DeleteComponents({Deleted});
  ASSERT_EQ(Doc->GetComponent(GetParam().Deleted), nullptr);
  Doc->Undo();
  EXPECT_EQ(Doc->FormText(), Bytes);
  Doc->Redo();
  EXPECT_EQ(Doc->GetComponent(GetParam().Deleted), nullptr);
  Doc->Undo();
  EXPECT_EQ(Doc->FormText(), Bytes);

  // Saved while it was gone, it still comes back with the file's bytes.
  Doc->DeleteComponents({Doc->GetComponent(GetParam().Deleted)});
  Doc->Save();
  ASSERT_NE(ReadFileText(File), Bytes);
  Doc->Undo();
  Doc->Save();
  EXPECT_EQ(ReadFileText(File), Bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, DeletedAndUndone,
    ::testing::Values(
        // A page of a page control, before another.
        TComebackCase{"PageBeforeAnother", "tests/forms/MainWindow.dfm", "tsOrders"},
        // An unknown group box in a page, after a known grid.
        TComebackCase{"UnknownAfterAKnownSibling", "tests/forms/MainWindow.dfm", "gbDetails"},
        // An unknown panel holding known and unknown controls.
        TComebackCase{"UnknownPanel", "tests/rtl/forms/MainForm.dfm", "pnlTop"},
        // A grid aligned beside an unknown group box, and the group box.
        TComebackCase{"AlignedBesideAnUnknown", "tests/forms/MainWindow.dfm", "grdOrders"},
        // A page whose aligned controls are known and unknown.
        TComebackCase{"PageOfAlignedControls", "tests/forms/Inventory.dfm", "tsStock"},
        // An unknown panel stored before known siblings.
        TComebackCase{"UnknownBeforeKnownSiblings", "tests/forms/Inventory.dfm", "pnlTools"},
        // A hidden unknown panel whose space a grid beside it takes meanwhile.
        TComebackCase{"HiddenAlignedPanel", "tests/forms/Journal.dfm", "pnlStatus"},
        // The only page of a page control, which names it its active page.
        TComebackCase{"OnlyPage", "tests/forms/Journal.dfm", "tsEntries"}),
    [](const auto& Info) { return String(Info.param.Name); });

// A component that counts how often its state is written.
class TCountedState : public TComponent {
 public:
  RTL_CLASS_METADATA()
  using TComponent::TComponent;
  Integer GetMark() const {
    ++Writes;
    return FMark;
  }
  void SetMark(Integer Value) { FMark = Value; }
  static inline int Writes = 0;

 private:
  Integer FMark = 0;
};

TClass TCountedState::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TCountedState, TComponent>("TCountedState")
          .Prop("Mark", TypeInfo_Integer(), &TCountedState::GetMark, &TCountedState::SetMark)
          .Build();
  return &Meta;
}

// Components coming or going on a large form: the step writes what it
// touched, not every component, and keeps about that much; undo and redo
// give the text back byte for byte, also for a reference the deletion
// cleared in a component that stayed.
TEST(FormHistoryMembership, AStepWritesWhatCameOrWentAndWhatItChanged) {
  RegisterClass(TCountedState::StaticClass());
  QTemporaryDir Dir;
  const fs::path File = fs::path(Dir.path().toStdString()) / "counted.dfm";
  String Text = "object Counted: TDataModule\n";
  for (int I = 1; I <= 1000; ++I)
    Text += "  object Counter" + IntToStr(I) + ": TCountedState\n    Mark = " + IntToStr(I) +
            "\n  end\n";
  Text +=
      "  object Source1: TDataSource\n    DataSet = Data1\n  end\n"
      "  object Data1: TSQLiteDataSet\n    TableName = 'items'\n  end\nend\n";
  WriteFileText(File, Text);
  auto Doc = TFormDocument::Open(File.string());
  struct TCase {
    const char* Name;
    std::function<void()> Act;
  };
  const std::vector<TCase> Cases = {
      {"a deletion", [&] { Doc->DeleteComponents({Doc->GetComponent("Counter500")}); }},
      {"a placement", [&] { Doc->PlaceComponent(TCountedState::StaticClass(), Point(0, 0)); }},
      {"a paste",
       [&] {
         Doc->PasteComponents(Doc->CopyComponents(
             {Doc->GetComponent("Counter1"), Doc->GetComponent("Counter1000")}));
       }},
      {"a deletion that clears a reference",
       [&] { Doc->DeleteComponents({Doc->GetComponent("Data1")}); }},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const String Before = Doc->FormText();
    TCountedState::Writes = 0;
    C.Act();
    EXPECT_LT(TCountedState::Writes, 10);
    // The step is the only one: each before it was undone.
    ASSERT_EQ(Doc->History().Stack().count(), 1);
    EXPECT_LT(Doc->History().Memory(), 4096u);
    const String After = Doc->FormText();
    ASSERT_NE(After, Before);
    // Compared whole: the texts are too long to print.
    Doc->Undo();
    EXPECT_TRUE(Doc->FormText() == Before) << "undone";
    Doc->Redo();
    EXPECT_TRUE(Doc->FormText() == After) << "redone";
    Doc->Undo();
  }
  Doc.reset();
  UnRegisterClass(TCountedState::StaticClass());
}

// Putting a component's state back from another, both ways, wherever in its
// text the two differ: at the first or last property, inside one line only,
// in several places, in a line one side leaves out, or inside an item.
struct TRestoreCase {
  // Names the place of the difference and, like the other table's names, ends up in the test's
  // name.
  const char* Name;
  std::function<void(TORXIWWebPlanner*)> Change;
};

class RestoreFrom : public FormHistory, public ::testing::WithParamInterface<TRestoreCase> {};

TEST_P(RestoreFrom, EitherStateComesBackFromTheOther) {
  TORXIWWebPlanner* P = Planner();
  TComponent* Form = Doc->GetRoot();
  const String Before = CaptureComponent(P, Form);
  GetParam().Change(P);
  const String After = CaptureComponent(P, Form);
  ASSERT_NE(After, Before);
  // The arguments are the state the component is in, then the state wanted. They swap for the way
  // back, so a case with a line missing on one side tests both adding and removing it.
  RestoreComponentFrom(P, After, Before, Form);
  EXPECT_EQ(CaptureComponent(P, Form), Before);
  RestoreComponentFrom(P, Before, After, Form);
  EXPECT_EQ(CaptureComponent(P, Form), After);
}

const TRestoreCase RestoreCases[] = {
    {"FirstProperty", [](TORXIWWebPlanner* P) { SetOrd(P, "Left", 17); }},
    {"SharedStartOfTheLine", [](TORXIWWebPlanner* P) { SetOrd(P, "Left", 1); }},
    {"SharedEndOfTheLine", [](TORXIWWebPlanner* P) { SetOrd(P->GetDisplay(), "DisplayStart", 6); }},
    {"LastPropertyLeftOut",
     [](TORXIWWebPlanner* P) { P->ClassType()->FindProperty("ItemSource")->SetObj(P, nullptr); }},
    {"TwoPlacesApart",
     [](TORXIWWebPlanner* P) {
       SetOrd(P, "Top", 20);
       SetOrd(P, "Positions", 4);
     }},
    {"InsideAnItem", [](TORXIWWebPlanner* P) { SetOrd(P->GetItems()->Items(1), "Resource", 5); }},
};

INSTANTIATE_TEST_SUITE_P(Places, RestoreFrom, ::testing::ValuesIn(RestoreCases),
                         [](const auto& Info) { return String(Info.param.Name); });

TEST(ObjectPaths, NameComponentsSubObjectsAndItems) {
  // The form lives on the stack without an owner and frees the planner created under it.
  TComponent Form(nullptr);
  Form.SetName("Form");
  auto* P = new TORXIWWebPlanner(&Form);
  P->SetName("Planner1");
  P->GetItems()->Add();
  P->GetItems()->Add();
  EXPECT_EQ(ObjectPath(P, &Form), "Planner1");
  EXPECT_EQ(ObjectPath(P->GetHeader(), &Form), "Planner1.Header");
  EXPECT_EQ(ObjectPath(P->GetItems()->Items(1), &Form), "Planner1.Items[1]");
  // A path turned into an object and back must give the same path; the root answers to its own
  // name.
  for (const char* Path : {"Planner1", "Planner1.Header", "Planner1.Items[1]", "Form"})
    EXPECT_EQ(ObjectPath(FindObjectPath(Path, &Form), &Form), Path);
  // Two items exist, so index 2 is just past the end. Unknown names, an index that is no number
  // and a missing bracket must likewise give null rather than an exception.
  for (const char* Path : {"Planner2", "Planner1.Items[2]", "Planner1.Nothing", "Planner1.Items[x]",
                           "Planner1.Items[1"})
    EXPECT_EQ(FindObjectPath(Path, &Form), nullptr) << Path;
}

}  // namespace
