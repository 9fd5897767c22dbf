// Where the controls of a form file stand once it is open: where the file
// stores them, also beside components of classes the designer lacks, which
// take their share of an aligned parent as the controls they stand for do.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <vector>

#include "ide/document/ComponentBounds.h"
#include "ide/document/FormDocument.h"
#include "ide/document/FormFile.h"
#include "ide/document/FormStructure.h"
#include "rtl/FormParser.h"
#include "rtl/Streaming.h"
#include "vcl/Controls.h"

namespace {

namespace fs = std::filesystem;

String SourceFile(const String& Name) { return String(std::getenv("PD_SOURCE_DIR")) + "/" + Name; }

std::vector<Integer> BoundsOf(const TFormDocument& Doc, const char* Name) {
  TRect B;
  TComponent* C = Doc.GetComponent(Name);
  if (!C || !GetComponentBounds(C, B)) return {};
  return {B.Left, B.Top, B.Width(), B.Height()};
}

struct TBoundsCase {
  const char* Form;
  const char* Component;
  std::vector<Integer> Bounds;  // Left, Top, Width, Height
};

const TBoundsCase BoundsCases[] = {
    // A grid filling a page above a group box of a class the designer lacks.
    {"tests/forms/MainWindow.dfm", "grdOrders", {0, 0, 776, 392}},
    {"tests/forms/MainWindow.dfm", "gbDetails", {0, 392, 776, 81}},
    // A page with unknown and known controls along every side: two along
    // the top in the order their bounds give, two along the bottom, two on
    // the left, one on the right and a grid in what is left.
    {"tests/forms/Inventory.dfm", "tsStock", {4, 24, 592, 392}},
    {"tests/forms/Inventory.dfm", "pnlTools", {0, 0, 592, 29}},
    {"tests/forms/Inventory.dfm", "edtFilter", {0, 29, 592, 21}},
    {"tests/forms/Inventory.dfm", "sbStock", {0, 373, 592, 19}},
    {"tests/forms/Inventory.dfm", "pnlTotals", {0, 332, 592, 41}},
    {"tests/forms/Inventory.dfm", "tvGroups", {0, 50, 150, 282}},
    {"tests/forms/Inventory.dfm", "bvGroups", {150, 50, 4, 282}},
    {"tests/forms/Inventory.dfm", "lbDetails", {442, 50, 150, 282}},
    {"tests/forms/Inventory.dfm", "grdStock", {154, 50, 288, 282}},
    // Hidden controls take their space as every control does while it is
    // designed: a grid between a tool panel and a hidden status panel above
    // a hidden status bar.
    {"tests/forms/Journal.dfm", "tsEntries", {4, 24, 632, 452}},
    {"tests/forms/Journal.dfm", "pnlTools", {0, 0, 632, 30}},
    {"tests/forms/Journal.dfm", "grdEntries", {0, 30, 632, 378}},
    {"tests/forms/Journal.dfm", "pnlStatus", {0, 408, 632, 25}},
    {"tests/forms/Journal.dfm", "sbEntries", {0, 433, 632, 19}},
};

TEST(FormBounds, AlignedControlsBesidePlaceholdersStandWhereTheFileHasThem) {
  std::map<String, std::unique_ptr<TFormDocument>> Docs;
  for (const TBoundsCase& Case : BoundsCases) {
    SCOPED_TRACE(String(Case.Form) + " " + Case.Component);
    auto& Doc = Docs[Case.Form];
    if (!Doc) Doc = TFormDocument::Open(SourceFile(Case.Form));
    EXPECT_EQ(BoundsOf(*Doc, Case.Component), Case.Bounds);
  }
  for (const auto& [Form, Doc] : Docs) EXPECT_EQ(Doc->FormText(), ReadFormFile(SourceFile(Form)));
}

bool StoredInteger(const TFormObject& Node, const char* Name, Integer& Value) {
  for (auto It = Node.Properties.rbegin(); It != Node.Properties.rend(); ++It)
    if (SameText(It->Name(), Name)) {
      if (It->Value.Kind != fvInteger) return false;
      Value = static_cast<Integer>(It->Value.Int);
      return true;
    }
  return false;
}

// A label sizes itself to its caption in this machine's fonts; only where
// it stands is the file's.
bool SizesItself(const TFormObject& Node) {
  if (!SameText(Node.ClassName, "TLabel")) return false;
  for (const TFormProperty& P : Node.Properties)
    if (SameText(P.Name(), "AutoSize")) return !SameText(P.Value.Text, "False");
  return true;
}

// Each block that states its four bounds, paired by name with the component
// stored in the same place of the model, as "Name: stored -> model" where
// the two differ.
void CompareBounds(const TFormObject& Node, const TComponent* C, const TFormStructure& S,
                   std::vector<String>& Differ) {
  Integer L, T, W, H;
  TRect B;
  if (StoredInteger(Node, "Left", L) && StoredInteger(Node, "Top", T) &&
      StoredInteger(Node, "Width", W) && StoredInteger(Node, "Height", H) &&
      GetComponentBounds(C, B) &&
      (B.Left != L || B.Top != T || (!SizesItself(Node) && (B.Width() != W || B.Height() != H))))
    Differ.push_back(Node.Name + ": " + IntToStr(L) + "," + IntToStr(T) + "," + IntToStr(W) + "," +
                     IntToStr(H) + " -> " + IntToStr(B.Left) + "," + IntToStr(B.Top) + "," +
                     IntToStr(B.Width()) + "," + IntToStr(B.Height()));
  for (const TFormObject& Child : Node.Children)
    for (const TComponent* K : S.Children(C))
      if (!Child.Name.empty() && SameText(K->GetName(), Child.Name)) {
        CompareBounds(Child, K, S, Differ);
        break;
      }
}

TEST(FormBounds, EveryFixtureFormsControlsStandWhereItsFileStoresThem) {
  const fs::path Source(std::getenv("PD_SOURCE_DIR"));
  int Forms = 0;
  for (const char* Dir : {"tests/forms", "tests/rtl/forms", "examples"})
    for (const auto& E : fs::directory_iterator(Source / Dir)) {
      if (E.path().extension() != ".dfm") continue;
      ++Forms;
      String Text = ReadFormFile(E.path().string());
      if (IsBinaryForm(Text)) Text = BinaryFormToText(Text, E.path().string());
      auto Doc = TFormDocument::Open(E.path().string());
      const TFormStructure S(Doc->GetRoot());
      std::vector<String> Differ;
      CompareBounds(ParseForm(Text, E.path().string()), Doc->GetRoot(), S, Differ);
      EXPECT_EQ(Differ, std::vector<String>{}) << E.path().filename().string();
    }
  EXPECT_GE(Forms, 12);
}

TEST(FormBounds, AlignedPlaceholdersFollowTheirParentAndComeBackWithUndo) {
  auto Doc = TFormDocument::Open(SourceFile("tests/forms/Inventory.dfm"));
  const String Bytes = Doc->FormText();
  // Taller by 100: the bottom row moves down, the columns grow.
  Doc->SetControlBounds({{Doc->GetComponent("pcMain"), Rect(0, 0, 600, 520)}});
  EXPECT_EQ(BoundsOf(*Doc, "sbStock"), (std::vector<Integer>{0, 473, 592, 19}));
  EXPECT_EQ(BoundsOf(*Doc, "pnlTotals"), (std::vector<Integer>{0, 432, 592, 41}));
  EXPECT_EQ(BoundsOf(*Doc, "tvGroups"), (std::vector<Integer>{0, 50, 150, 382}));
  EXPECT_EQ(BoundsOf(*Doc, "lbDetails"), (std::vector<Integer>{442, 50, 150, 382}));
  EXPECT_EQ(BoundsOf(*Doc, "grdStock"), (std::vector<Integer>{154, 50, 288, 382}));
  Doc->Undo();
  EXPECT_EQ(BoundsOf(*Doc, "pnlTotals"), (std::vector<Integer>{0, 332, 592, 41}));
  EXPECT_EQ(Doc->FormText(), Bytes);
  Doc->Redo();
  EXPECT_EQ(BoundsOf(*Doc, "lbDetails"), (std::vector<Integer>{442, 50, 150, 382}));
  Doc->Undo();

  // Dragged away, an aligned one goes back where its parent puts it.
  Doc->SetControlBounds({{Doc->GetComponent("pnlTotals"), Rect(30, 40, 130, 81)}});
  EXPECT_EQ(BoundsOf(*Doc, "pnlTotals"), (std::vector<Integer>{0, 332, 592, 41}));
  EXPECT_EQ(BoundsOf(*Doc, "grdStock"), (std::vector<Integer>{154, 50, 288, 282}));
  EXPECT_EQ(Doc->FormText(), Bytes);
}

// A hidden control keeps its space through what the designer does: its
// parent grown, the control shown and hidden again, each undone to the
// file's bytes.
TEST(FormBounds, HiddenControlsKeepTheirSpaceThroughEditsAndUndo) {
  auto Doc = TFormDocument::Open(SourceFile("tests/forms/Journal.dfm"));
  const String Bytes = Doc->FormText();
  Doc->SetControlBounds({{Doc->GetComponent("pcJournal"), Rect(0, 0, 640, 530)}});
  EXPECT_EQ(BoundsOf(*Doc, "pnlStatus"), (std::vector<Integer>{0, 458, 632, 25}));
  EXPECT_EQ(BoundsOf(*Doc, "sbEntries"), (std::vector<Integer>{0, 483, 632, 19}));
  EXPECT_EQ(BoundsOf(*Doc, "grdEntries"), (std::vector<Integer>{0, 30, 632, 428}));
  Doc->Undo();
  EXPECT_EQ(Doc->FormText(), Bytes);

  auto* Status = dynamic_cast<TControl*>(Doc->GetComponent("sbEntries"));
  ASSERT_NE(Status, nullptr);
  {
    const TFormChange Change(*Doc, "Visible", {Status});
    Status->SetVisible(true);
  }
  EXPECT_EQ(BoundsOf(*Doc, "grdEntries"), (std::vector<Integer>{0, 30, 632, 378}));
  EXPECT_NE(Doc->FormText(), Bytes);
  Doc->Undo();
  EXPECT_FALSE(Status->Visible());
  EXPECT_EQ(BoundsOf(*Doc, "grdEntries"), (std::vector<Integer>{0, 30, 632, 378}));
  EXPECT_EQ(Doc->FormText(), Bytes);
}

}  // namespace
