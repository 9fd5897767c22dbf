// A form of many components in the designer's window: what a step costs is
// counted in the calls and readings it makes, which must follow what the
// step touches, not the size of the form.
#include <gtest/gtest.h>

#include <QAction>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <optional>
#include <set>

#include "ide/document/FormStructure.h"
#include "ide/inspector/InspectorView.h"
#include "ide/surface/DesignSurface.h"
#include "ide/tree/ComponentTree.h"
#include "ide/window/DesignerWindow.h"
#include "ide/window/EditActions.h"
#include "tests/ide/PackageFixture.h"
#include "tests/support/EventLoop.h"
#include "tests/support/PaintedRegion.h"
#include "tests/support/TreeRows.h"

namespace {

// Panels of a class the designer lacks, each storing an edit box, beside data
// sources and their data sets: visual and non-visual components, and items at two depths.
String FormOf(int Groups) {
  String S = "object Big: TIWWebForm\n  Width = 2000\n  Height = 2000\n";
  for (int I = 0; I < Groups; ++I) {
    const String N = IntToStr(I), X = IntToStr(I % 20 * 90), Y = IntToStr(I / 20 * 60);
    S += "  object Panel" + N + ": TOldPanel\n    Left = " + X + "\n    Top = " + Y +
         "\n    Width = 80\n    Height = 50\n    object Edit" + N +
         ": TOldEdit\n      Left = 4\n      Top = 4\n      Width = 60\n      Height = 20\n    end\n"
         "  end\n  object Source" +
         N + ": TDataSource\n    DataSet = Data" + N + "\n  end\n  object Data" + N +
         ": TSQLiteDataSet\n    TableName = 'items'\n  end\n";
  }
  return S + "end\n";
}

class LargeForm : public TPackageFixture {
 protected:
  void SetUp() override { Open(100); }
  void Open(int Groups) {
    ASSERT_TRUE(Dir.isValid());
    const String File = Dir.filePath("big.dfm").toStdString();
    std::ofstream(File) << FormOf(Groups);
    Window.reset();
    Window = std::make_unique<TDesignerWindow>(*Loader);
    Window->Inspector()->SetErrorHandler(
        [](const QString& M) { ADD_FAILURE() << M.toStdString(); });
    Window->OpenForm(File);
  }
  void TearDown() override { Window.reset(); }

  TFormDocument& Doc() { return *Window->Document(); }
  std::vector<TPersistent*> Components(const std::function<bool(int)>& Take) {
    std::vector<TPersistent*> Result;
    for (int I = 0; I < Doc().GetRoot()->ComponentCount(); ++I)
      if (Take(I)) Result.push_back(Doc().GetRoot()->Components(I));
    return Result;
  }
  std::set<TPersistent*> TreeSelection() {
    std::set<TPersistent*> Result;
    const TComponentTree& Tree = *Window->ComponentTree();
    for (const QModelIndex& Row : Tree.selectionModel()->selectedIndexes())
      Result.insert(Tree.ComponentAt(Row));
    return Result;
  }

  QTemporaryDir Dir;
  std::unique_ptr<TDesignerWindow> Window;
};

// The tree takes any selection the document makes in one call of its
// selection model, and shows exactly that selection: whole runs of siblings,
// broken runs, items at both depths.
TEST_F(LargeForm, TheTreeTakesASelectionInOneCall) {
  const std::vector<std::pair<const char*, std::function<bool(int)>>> Cases = {
      {"everything", [](int) { return true; }},
      {"every other component", [](int I) { return I % 2 == 0; }},
      {"the edits inside the panels", [](int I) { return I % 4 == 1; }},
      {"a run with a gap", [](int I) { return I < 40 && I != 20; }},
  };
  int Calls = 0;
  // The counting ends with the test's body: the window, freed after, still
  // changes its selection.
  const QObject Counting;
  QObject::connect(Window->ComponentTree()->selectionModel(),
                   &QItemSelectionModel::selectionChanged, &Counting, [&] { ++Calls; });
  for (const auto& [Name, Take] : Cases) {
    SCOPED_TRACE(Name);
    Doc().SelectComponent(Doc().GetRoot());
    Calls = 0;
    const std::vector<TPersistent*> Chosen = Components(Take);
    Doc().SetSelection(Chosen);
    EXPECT_EQ(Calls, 1);
    EXPECT_EQ(TreeSelection(), std::set<TPersistent*>(Chosen.begin(), Chosen.end()));
  }
}

// Copying everything writes each block once, the edits inside their panels;
// pasting it back gives each copy the next free number of its stem and keeps
// each edit inside its own panel's copy.
TEST_F(LargeForm, CopyAndPasteEverythingKeepsTheBlocksWhole) {
  Doc().SetSelection(Components([](int) { return true; }));
  const String All = Doc().CopyComponents(Doc().SelectedComponents());
  size_t Blocks = 0;
  for (size_t At = All.find("object "); At != String::npos; At = All.find("object ", At + 1))
    ++Blocks;
  EXPECT_EQ(Blocks, 400u);
  const std::vector<TComponent*> Pasted = Doc().PasteComponents(All);
  ASSERT_EQ(Pasted.size(), 300u);  // the edits come inside their panels
  EXPECT_EQ(Doc().GetRoot()->ComponentCount(), 800);
  const TFormStructure Structure(Doc().GetRoot());
  for (int I : {0, 57, 99}) {
    TComponent* Panel = Doc().GetComponent("Panel" + IntToStr(100 + I));
    ASSERT_NE(Panel, nullptr) << I;
    ASSERT_EQ(Structure.Children(Panel).size(), 1u);
    EXPECT_EQ(Structure.Children(Panel)[0]->GetName(), "Edit" + IntToStr(100 + I));
  }
}

// The tray's cells tile it row by row in component order, and a point in a
// cell finds that cell's component; beside the tray there is none.
TEST_F(LargeForm, EachTrayIconIsFoundInItsOwnCell) {
  const TSurfaceLayout& Layout = Window->Surface()->Layout();
  const std::vector<TComponent*>& Icons = Layout.Icons();
  ASSERT_EQ(Icons.size(), 200u);
  for (size_t I = 0; I < Icons.size(); ++I) {
    const TRect Cell = Layout.IconCell(Icons[I]);
    if (I > 0) {
      const TRect Before = Layout.IconCell(Icons[I - 1]);
      EXPECT_TRUE(Cell.Top == Before.Top ? Cell.Left == Before.Right : Cell.Top == Before.Bottom)
          << I;
    }
    for (const TPoint P : {Point(Cell.Left, Cell.Top), Point(Cell.Right - 1, Cell.Bottom - 1)})
      EXPECT_EQ(Layout.HitTest(P), Icons[I]) << I;
  }
  // Just right of the first row is beside the tray, not the next row's first.
  const TRect Tray = Layout.TrayRect();
  EXPECT_EQ(Layout.HitTest(Point(Tray.Right, Tray.Top + 1)), nullptr);
  EXPECT_EQ(Layout.IconCell(Doc().GetComponent("Panel3")).Width(), 0);
}

// What one change reads on a form of 10,000 components: the tree changes
// the items of the changed components only (one that comes or goes takes or
// drops its own, the form's other items stay), and the inspector reads its
// rows only when the change touched what it shows.
TEST_F(LargeForm, OneChangeReadsOnlyWhatItTouches) {
  Open(2500);
  ASSERT_EQ(Doc().GetRoot()->ComponentCount(), 10000);
  TComponentTree& Tree = *Window->ComponentTree();
  int Items = 0;
  const QObject Counting;
  QObject::connect(Tree.model(), &QAbstractItemModel::dataChanged, &Counting, [&] { ++Items; });
  for (auto Signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    QObject::connect(Tree.model(), Signal, &Counting, [&] { ++Items; });
  int Resets = 0;
  QObject::connect(Tree.model(), &QAbstractItemModel::modelReset, &Counting, [&] { ++Resets; });
  // Reads is left out where the inspector takes its objects afresh.
  struct TCase {
    const char* Name;
    const char* Selected;
    std::function<void()> Act;
    int Items;
    std::optional<int> Reads;
  };
  TInspectorView& Inspector = *Window->Inspector();
  const std::vector<TCase> Cases = {
      {"a rename in the inspector", "Source7",
       [&] { ASSERT_TRUE(Inspector.CommitValue(Inspector.FindRow("Name"), "Renamed7")); }, 1, 1},
      {"a value in the inspector", "Data7",
       [&] { ASSERT_TRUE(Inspector.CommitValue(Inspector.FindRow("TableName"), "others")); }, 0, 1},
      {"a move of a control not shown", "Data7",
       [&] {
         Doc().SetControlBounds(
             {{static_cast<TComponent*>(Doc().GetComponent("Panel9")), Rect(8, 8, 88, 58)}});
       },
       0, 0},
      {"its undo", "Data7", [&] { Doc().Undo(); }, 0, std::nullopt},
      {"the value's undo", "Data7", [&] { Doc().Undo(); }, 0, std::nullopt},
      {"the rename's undo", "Data7", [&] { Doc().Undo(); }, 1, std::nullopt},
      {"a deletion", "Source9", [&] { Doc().DeleteComponents(Doc().SelectedComponents()); }, 1,
       std::nullopt},
      {"its undo", "Data7", [&] { Doc().Undo(); }, 1, std::nullopt},
      {"a deletion of a panel with its edit", "Panel9",
       [&] { Doc().DeleteComponents(Doc().SelectedComponents()); }, 1, std::nullopt},
      {"its undo", "Data7", [&] { Doc().Undo(); }, 1, std::nullopt},
      {"a placement", "Data7", [&] { Doc().PlaceComponent(GetClass("TDataSource"), Point(0, 0)); },
       1, std::nullopt},
      {"its undo", "Data7", [&] { Doc().Undo(); }, 1, std::nullopt},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Doc().SetSelection({Doc().GetComponent(C.Selected)});
    Settle();
    Items = 0;
    const int Reads = Inspector.Reads();
    C.Act();
    Settle();
    EXPECT_EQ(Items, C.Items);
    EXPECT_EQ(Resets, 0);
    if (C.Reads) {
      EXPECT_EQ(Inspector.Reads() - Reads, *C.Reads);
    }
  }
  EXPECT_NE(Doc().GetComponent("Source7"), nullptr);
  EXPECT_EQ(Doc().GetRoot()->ComponentCount(), 10000);
  ASSERT_NE(Doc().GetComponent("Edit9"), nullptr);
  EXPECT_EQ(RowsStartingWith(Tree, "Edit9: ").size(), 1);
  // Each component shows once, the form's row holding them all.
  EXPECT_EQ(AllRows(Tree).size(), 10001u);
}

// A change of one value, and its undo and redo from the Edit menu, repaint
// in the inspector the cells whose look changed and nothing else: the
// value's cell, and the name's where the value leaves or comes back to its
// default (a bold name); the in-place editor of another row stays open.
TEST_F(LargeForm, AChangeRepaintsOnlyTheInspectorCellsItChanges) {
  Window->resize(800, 600);
  Window->show();
  Doc().SetSelection({Doc().GetComponent("Data7")});
  Settle();
  TInspectorView& Inspector = *Window->Inspector();
  Inspector.SetCurrentRow(Inspector.FindRow("Name"));
  Settle();
  const QLineEdit* Editor = Inspector.ValueEditor();
  ASSERT_NE(Editor, nullptr);
  TPaintedRegion Painted(Inspector.viewport());
  struct TCase {
    const char* Name;
    const char* Row;
    std::function<void()> Act;
    bool NameCell;  // the name's look changes too
  };
  const TEditActions& Edit = Window->EditActions();
  const auto Commit = [&](const char* Row, const char* Text) {
    return [&Inspector, Row, Text] {
      ASSERT_TRUE(Inspector.CommitValue(Inspector.FindRow(Row), Text));
    };
  };
  const std::vector<TCase> Cases = {
      {"a value other than the default already", "TableName", Commit("TableName", "others"), false},
      {"a default left", "DatabaseName", Commit("DatabaseName", "items.db"), true},
      {"its undo", "DatabaseName", [&] { Edit.Undo()->trigger(); }, true},
      {"its redo", "DatabaseName", [&] { Edit.Redo()->trigger(); }, true},
      {"the first undo", "DatabaseName", [&] { Edit.Undo()->trigger(); }, true},
      {"the second undo", "TableName", [&] { Edit.Undo()->trigger(); }, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Painted.Take();
    ASSERT_GE(Inspector.FindRow(C.Row), 0);
    const QString Before = Inspector.ItemOfRow(Inspector.FindRow(C.Row))->text(1);
    C.Act();
    Settle();
    const QTreeWidgetItem* Item = Inspector.ItemOfRow(Inspector.FindRow(C.Row));
    ASSERT_NE(Item, nullptr);
    EXPECT_NE(Item->text(1), Before);
    const QRect Value = Inspector.visualRect(Inspector.indexFromItem(Item, 1));
    const QRect Name = Inspector.visualRect(Inspector.indexFromItem(Item, 0));
    const QRegion Region = Painted.Take();
    const QRegion Allowed = C.NameCell ? QRegion(Value) + Name : QRegion(Value);
    EXPECT_TRUE((Region - Allowed).isEmpty()) << "painted beyond the changed cells";
    EXPECT_TRUE((QRegion(Value) - Region).isEmpty()) << "the value's cell is not repainted";
    if (C.NameCell) {
      EXPECT_TRUE((QRegion(Name) - Region).isEmpty()) << "the name's cell is not repainted";
    }
    EXPECT_EQ(Inspector.ValueEditor(), Editor);
    EXPECT_TRUE(ShowsAsRepainted(*Inspector.viewport())) << "the screen keeps stale pixels";
  }
}

}  // namespace
