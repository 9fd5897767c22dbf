#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ide/document/FormDocument.h"
#include "plannerrt/IWWebPlanner.h"
#include "rtl/Streaming.h"

namespace fs = std::filesystem;

namespace {

// A planner of Count items, each told apart by its subject and times.
String PlannerForm(int Count) {
  String S =
      "object Form1: TIWWebForm\n  Width = 800\n  Height = 600\n"
      "  object Planner1: TORXIWWebPlanner\n    Left = 8\n    Top = 8\n"
      "    Width = 700\n    Height = 500";
  if (Count > 0) S += "\n    Items = <";
  for (int I = 0; I < Count; ++I)
    S += "\n      item\n        StartTime = '2026-03-0" + IntToStr(2 + I % 5) +
         " 09:00'\n        EndTime = '2026-03-0" + IntToStr(2 + I % 5) +
         " 10:00'\n        Subject = 'Item " + IntToStr(I) +
         "'\n        Resource = " + IntToStr(I % 3) + "\n      end";
  if (Count > 0) S += ">";
  return S + "\n  end\nend\n";
}

class ItemChange : public ::testing::Test {
 protected:
  void Open(int Count) {
    ASSERT_TRUE(Dir.isValid());
    const fs::path File = fs::path(Dir.path().toStdString()) / "items.dfm";
    std::ofstream(File, std::ios::binary) << PlannerForm(Count);
    Doc = TFormDocument::Open(File.string());
  }
  String Text() const { return WriteComponent(Doc->GetRoot()); }
  TCollection* Items() const {
    return static_cast<TORXIWWebPlanner*>(Doc->GetComponent("Planner1"))->GetItems();
  }
  // One change as the Items editor makes it, scoped to the collection, or
  // as the inspector makes it for the item at ScopeItem, scoped to that.
  void Change(const std::function<void(TCollection*)>& Make, int ScopeItem = -1) {
    TPersistent* Scope =
        ScopeItem < 0 ? static_cast<TPersistent*>(Items()) : Items()->Items(ScopeItem);
    const TFormChange C(*Doc, "Items", {Scope});
    Make(Items());
    Doc->Modified();
  }
  QTemporaryDir Dir;
  std::unique_ptr<TFormDocument> Doc;
};

struct TItemCase {
  const char* Name;
  int Count;  // items before the change
  std::function<void(TCollection*)> Make;
  bool OneItem;   // recorded as the item alone
  int ScopeItem;  // the change's scope: this item, or (-1) the collection
};

class ItemSteps : public ItemChange, public ::testing::WithParamInterface<TItemCase> {};

TItemCase ItemCases[] = {
    {"AddedAtTheEnd", 6, [](TCollection* C) { C->Add(); }, true, -1},
    {"InsertedFirst", 6, [](TCollection* C) { C->Insert(0); }, true, -1},
    {"AddedAndGivenValues", 6,
     [](TCollection* C) {
       auto* Item = static_cast<TPlannerItem*>(C->Insert(3));
       Item->SetSubject("New");
       Item->SetResource(2);
     },
     true, -1},
    {"DeletedFromTheMiddle", 6, [](TCollection* C) { C->Delete(2); }, true, -1},
    {"DeletedFirst", 6, [](TCollection* C) { C->Delete(0); }, true, -1},
    {"DeletedLast", 6, [](TCollection* C) { C->Delete(5); }, true, -1},
    {"MovedDown", 6, [](TCollection* C) { C->Move(1, 4); }, true, -1},
    {"MovedToTheTop", 6, [](TCollection* C) { C->Items(5)->SetIndex(0); }, true, -1},
    // The collection's line comes or goes with these: the planner is compared.
    {"AddedToAnEmptyCollection", 0, [](TCollection* C) { C->Add(); }, false, -1},
    {"TheOnlyItemDeleted", 1, [](TCollection* C) { C->Delete(0); }, false, -1},
    {"TwoAdded", 6,
     [](TCollection* C) {
       C->Add();
       C->Add();
     },
     false, -1},
    {"Cleared", 6, [](TCollection* C) { C->Clear(); }, false, -1},
    // Edits of one item's values from the inspector.
    {"ItemSubjectEdited", 6,
     [](TCollection* C) { static_cast<TPlannerItem*>(C->Items(2))->SetSubject("Edited"); }, true,
     2},
    {"ItemTimesAndColorEdited", 6,
     [](TCollection* C) {
       auto* Item = static_cast<TPlannerItem*>(C->Items(0));
       Item->SetStartTime("2026-03-09 11:00");
       Item->SetEndTime("2026-03-09 12:30");
       Item->SetColor(0x123456);
     },
     true, 0},
    {"TheOnlyItemEdited", 1,
     [](TCollection* C) { static_cast<TPlannerItem*>(C->Items(0))->SetNotes("Bring slides"); },
     true, 0},
    {"ItemEditedBackToItsDefault", 6,
     [](TCollection* C) { static_cast<TPlannerItem*>(C->Items(5))->SetResource(0); }, true, 5},
    {"EditThatAlsoAddsAnItem", 6,
     [](TCollection* C) {
       static_cast<TPlannerItem*>(C->Items(1))->SetSubject("Edited");
       C->Add();
     },
     false, 1},
};

// Each step undone and redone gives the form's text byte for byte, and so
// does a later change of the planner itself, which is compared against the
// planner's recorded state as the item steps left it.
TEST_P(ItemSteps, UndoAndRedoGiveTheSameTextByteForByte) {
  Open(GetParam().Count);
  const String Before = Text();
  Change(GetParam().Make, GetParam().ScopeItem);
  const String After = Text();
  ASSERT_NE(After, Before);
  const auto* Step = Doc->History().Stack().command(0);
  ASSERT_NE(Step, nullptr);

  Doc->Undo();
  EXPECT_EQ(Text(), Before);
  Doc->Redo();
  EXPECT_EQ(Text(), After);

  {
    const TFormChange C(*Doc, "Width", {Doc->GetComponent("Planner1")});
    Doc->GetComponent("Planner1")
        ->ClassType()
        ->FindProperty("Width")
        ->SetOrd(Doc->GetComponent("Planner1"), 650);
    Doc->Modified();
  }
  const String Later = Text();
  Doc->Undo();
  EXPECT_EQ(Text(), After);
  Doc->Undo();
  EXPECT_EQ(Text(), Before);
  Doc->Redo();
  EXPECT_EQ(Text(), After);
  Doc->Redo();
  EXPECT_EQ(Text(), Later);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ItemSteps, ::testing::ValuesIn(ItemCases),
                         [](const auto& Info) { return String(Info.param.Name); });

// What the step of one item of a large collection keeps is of the size of
// one item; a step of the whole planner would keep all of them twice.
TEST_F(ItemChange, OneItemsStepOfALargeCollectionKeepsOneItem) {
  for (const TItemCase& Case : ItemCases) {
    if (!Case.OneItem) continue;
    SCOPED_TRACE(Case.Name);
    Open(10000);
    const String Before = Text();
    Change(Case.Make, Case.ScopeItem);
    EXPECT_LT(Doc->History().Memory(), 2048u) << "of a form of " << Before.size() << " bytes";
    Doc->Undo();
    EXPECT_EQ(Text(), Before);
  }
}

// Typing into one item's field merges as typing into a component's does,
// and the merged step still keeps one item.
TEST_F(ItemChange, TypedEditsOfOneItemMergeIntoOneStep) {
  Open(10000);
  const String Before = Text();
  for (const char* Typed : {"R", "Re", "Rev"}) {
    auto* Item = static_cast<TPlannerItem*>(Items()->Items(7));
    const TFormChange C(*Doc, "Subject", {Item}, "typing Subject");
    Item->SetSubject(Typed);
    Doc->Modified();
  }
  const String After = Text();
  ASSERT_EQ(Doc->History().Stack().count(), 1);
  EXPECT_LT(Doc->History().Memory(), 2048u);
  Doc->Undo();
  EXPECT_EQ(Text(), Before);
  Doc->Redo();
  EXPECT_EQ(Text(), After);
  EXPECT_NE(After.find("'Rev'"), String::npos);
}

}  // namespace
