/*
 * Drives the designer's main window over a copy of the example form and checks what a user would
 * see. Most tests pick components in the tree, act through the inspector, a collection editor, the
 * palette or the surface, and then compare the shared document, the components' properties and the
 * saved file. The document's selection links the views: choosing in one of them decides what the
 * others show. Much of the window's work runs from the event loop, so many steps call Settle
 * before asserting. The window, the error list and the file path come from the base fixture.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>

#include "db/DB.h"
#include "ide/app/Screenshots.h"
#include "ide/dialogs/CollectionEditor.h"
#include "ide/inspector/InspectorView.h"
#include "ide/packages/PackagesDialog.h"
#include "ide/palette/ComponentPalette.h"
#include "ide/surface/DesignSurface.h"
#include "ide/tree/ComponentTree.h"
#include "ide/window/DesignerWindow.h"
#include "ide/window/EditActions.h"
#include "iwcolor/IWColor.h"
#include "tests/ide/window/ExampleWindowFixture.h"
#include "tests/support/EventLoop.h"
#include "tests/support/Files.h"
#include "tests/support/Properties.h"
#include "tests/support/TreeRows.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace fs = std::filesystem;

namespace {

// The designer as a user has it: the package loaded from the library folder,
// the example form copied into a folder of the test's own.
class DesignerWindow : public TExampleWindowFixture {
 protected:
  // The colon ends the name, so looking for "Planner1" does not match a row such as "Planner10:
  // ...". When no row matches, the index is invalid, and the deletion test relies on that to show
  // that a row has gone.
  QModelIndex TreeItem(const QString& Name) {
    return RowStartingWith(*Window->ComponentTree(), Name + ":");
  }
  // Clears the old selection and then adds the rows one by one. The plain Select flag keeps what
  // is already selected, so two names end as a selection of two objects, as a Ctrl-click would
  // leave it.
  void Select(std::initializer_list<QString> Names) {
    QItemSelectionModel* Tree = Window->ComponentTree()->selectionModel();
    Tree->clearSelection();
    for (const QString& N : Names) Tree->select(TreeItem(N), QItemSelectionModel::Select);
  }
  TInspectorView& Inspector() { return *Window->Inspector(); }
  // At is in W's own coordinates, so for an item view W must be the viewport rather than the view.
  // The events are delivered synchronously, which means the handlers have run when this returns.
  // The release reports no held buttons because Qt gives the state after the event.
  static void Click(QWidget* W, QPoint At) {
    QMouseEvent Press(QEvent::MouseButtonPress, At, W->mapToGlobal(At), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent Release(QEvent::MouseButtonRelease, At, W->mapToGlobal(At), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(W, &Press);
    QApplication::sendEvent(W, &Release);
  }
};
TEST_F(DesignerWindow, TreeListsTheRootAndItsComponents) {
  const TComponentTree& Tree = *Window->ComponentTree();
  // The form is the sole top-level row, and its components are the children of index (0, 0).
  ASSERT_EQ(TextsUnder(Tree), QStringList{"ScheduleForm: TIWWebForm"});
  EXPECT_EQ(TextsUnder(Tree, Tree.model()->index(0, 0)),
            (QStringList{"Planner1: TORXIWWebPlanner", "ItemSource1: TORXIWDBItemSource",
                         "DataSource1: TDataSource", "Schedule: TSQLiteDataSet"}));
  EXPECT_FALSE(Window->isWindowModified());
  // The "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it unexpanded, so
  // the same text matches whether or not the form has changes.
  EXPECT_TRUE(Window->windowTitle().contains("schedule.dfm[*]"));
}

TEST_F(DesignerWindow, SelectingInspectsAndSeveralHideSingleObjectProperties) {
  Select({"Planner1"});
  EXPECT_EQ(Window->Document()->Selection(), std::vector<TPersistent*>{Component("Planner1")});
  EXPECT_GE(Inspector().Model().FindRow("Items"), 0);
  EXPECT_GE(Inspector().Model().FindRow("Header"), 0);
  // FindRow gives -1 for a property with no row. The data source belongs to another component, so
  // it must not show up for the planner.
  EXPECT_EQ(Inspector().Model().FindRow("DataSource"), -1);

  Select({"Planner1", "ItemSource1"});
  ASSERT_EQ(Window->Document()->Selection().size(), 2u);
  // The collection editor and the planners' sub-objects are for one object
  // at a time; Name is never shared.
  EXPECT_EQ(Inspector().Model().FindRow("Items"), -1);
  EXPECT_EQ(Inspector().Model().FindRow("Name"), -1);
}

TEST_F(DesignerWindow, ValueCellsAreDrawnByTheColorEditor) {
  Select({"Planner1"});
  // The view's FindRow takes a dotted path and opens the parents on the way. The model's FindRow
  // looks just at the rows now listed, and would give -1 here while Header is collapsed.
  const int Row = Inspector().FindRow("Header.Color");
  ASSERT_GE(Row, 0);
  EXPECT_EQ(Inspector().Model().Row(Row).Value, "clWebSteelBlue");
  ASSERT_NE(Inspector().ItemOfRow(Row), nullptr);
  // The color's item must hang below the Header item, not stand beside it at the top level.
  EXPECT_EQ(Inspector().ItemOfRow(Row)->parent(),
            Inspector().ItemOfRow(Inspector().Model().FindRow("Header")));
  // Painted into an image of fixed size, so the pixel positions below do not depend on the
  // window's layout. (7, 7) lies within the swatch, (1, 1) on its border and (0, 0) outside it, on
  // the cell's background.
  const QImage Cell = Inspector().PaintValueCell(Row, QSize(120, 16), false);
  Integer Steel = 0;
  ASSERT_TRUE(IdentToIWColor("clWebSteelBlue", Steel));
  EXPECT_EQ(QRgbToColor(Cell.pixel(7, 7)), Steel);
  EXPECT_EQ(QRgbToColor(Cell.pixel(1, 1)), clWhite) << "selected border in the value cell";
  EXPECT_EQ(Cell.pixel(0, 0), Inspector().palette().base().color().rgb());

  // The drop-down offers the names with swatches of their own.
  Inspector().SetCurrentRow(Row);
  QComboBox* List = Inspector().ValueList();
  ASSERT_NE(List, nullptr);
  EXPECT_NE(Inspector().EllipsisButton(), nullptr);
  // The list is opened once before its entries are read, so that names filled in on opening are
  // there to be found.
  List->showPopup();
  List->hidePopup();
  EXPECT_EQ(List->itemText(0), "clBlack");
  const int Tomato = List->findText("clWebTomato");
  ASSERT_GE(Tomato, 0);
  const QImage Entry = Inspector().PaintListEntry(Row, "clWebTomato", QSize(120, 16), true);
  // A TColor keeps red in the low byte: tomato is red FF, green 63, blue 47, which gives
  // 0x004763FF. The conversion from Qt's pixel order is therefore checked along with the color.
  EXPECT_EQ(QRgbToColor(Entry.pixel(7, 7)), 0x004763FF);
  EXPECT_EQ(QRgbToColor(Entry.pixel(1, 1)), clBlack);
  // The entry was painted as selected, so its background is the highlight color, where the value
  // cell above had the base color.
  EXPECT_EQ(Entry.pixel(0, 0), Inspector().palette().highlight().color().rgb());
}

TEST_F(DesignerWindow, TypedValuesCommitOnEnterAndRefusedOnesKeepTheOldValue) {
  Select({"Planner1"});
  TComponent* Planner = Component("Planner1");
  const int Positions = Inspector().Model().FindRow("Positions");
  ASSERT_GE(Positions, 0);
  Inspector().SetCurrentRow(Positions);
  QLineEdit* Edit = Inspector().ValueEditor();
  ASSERT_NE(Edit, nullptr);
  EXPECT_EQ(Edit->text(), "3");
  Edit->setText("5");
  // Emits the signal itself instead of sending a key, so this checks the commit but not the
  // keyboard handling. Settle then lets work queued by the commit finish before the property is
  // read.
  QMetaObject::invokeMethod(Edit, "returnPressed");
  Settle();
  EXPECT_EQ(OrdProp(Planner, "Positions"), 5);
  EXPECT_TRUE(Window->isWindowModified());
  EXPECT_TRUE(Errors.empty());

  // Escape takes back what was typed.
  Inspector().ValueEditor()->setText("77");
  QKeyEvent Escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(Inspector().ValueEditor(), &Escape);
  EXPECT_EQ(Inspector().ValueEditor()->text(), "5");

  // Zero is a value the planner refuses. The property must stay at 5 and one error must be
  // reported, while the editor goes on showing "0" until Escape restores the real value.
  Inspector().ValueEditor()->setText("0");
  QMetaObject::invokeMethod(Inspector().ValueEditor(), "returnPressed");
  Settle();
  EXPECT_EQ(OrdProp(Planner, "Positions"), 5);
  ASSERT_EQ(Errors.size(), 1u);
  // The refused text stays for correction.
  EXPECT_EQ(Inspector().ValueEditor()->text(), "0");
  QApplication::sendEvent(Inspector().ValueEditor(), &Escape);
  EXPECT_EQ(Inspector().ValueEditor()->text(), "5");

  // A color typed into the drop-down's text, then one picked from its list.
  const int Color = Inspector().FindRow("SideBar.Color");
  Inspector().SetCurrentRow(Color);
  QComboBox* List = Inspector().ValueList();
  ASSERT_NE(List, nullptr);
  // A typed color is in web order and the property in TColor order: #FF8000 has red FF, green 80,
  // blue 00, and is stored as 0x000080FF.
  List->lineEdit()->setText("#FF8000");
  QMetaObject::invokeMethod(List->lineEdit(), "returnPressed");
  Settle();
  EXPECT_EQ(OrdProp(Planner, "SideBar.Color"), 0x000080FF);
  // Fetched again after the commit, so the test does not depend on the same combo box still being
  // in place.
  List = Inspector().ValueList();
  List->showPopup();
  List->hidePopup();
  const int Gold = List->findText("clWebGold");
  ASSERT_GE(Gold, 0);
  List->setCurrentIndex(Gold);
  // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so the
  // signal is raised by hand to commit the picked entry.
  QMetaObject::invokeMethod(List, "activated", Q_ARG(int, Gold));
  Settle();
  Integer GoldValue = 0;
  IdentToIWColor("clWebGold", GoldValue);
  EXPECT_EQ(OrdProp(Planner, "SideBar.Color"), GoldValue);
  EXPECT_EQ(Inspector().Model().Row(Inspector().Model().FindRow("SideBar.Color")).Value,
            "clWebGold");
  // Still the one error from the refused zero, so neither color edit reported another.
  EXPECT_EQ(Errors.size(), 1u);

  // Saved, the window is clean again and the file holds the change.
  ASSERT_TRUE(Window->SaveForm());
  EXPECT_FALSE(Window->isWindowModified());
  EXPECT_NE(ReadBytes(File).find("SideBar.Color = clWebGold"), String::npos);
  EXPECT_NE(ReadBytes(File).find("Positions = 5"), String::npos);
}

TEST_F(DesignerWindow, SubPropertiesExpandAndCollapse) {
  Select({"Planner1"});
  const int Header = Inspector().Model().FindRow("Header");
  ASSERT_GE(Header, 0);
  EXPECT_TRUE(Inspector().Model().Row(Header).Expandable());
  // A collapsed row has no child items at all, though it is marked expandable. They appear when
  // the item is expanded.
  EXPECT_EQ(Inspector().ItemOfRow(Header)->childCount(), 0);
  Inspector().ItemOfRow(Header)->setExpanded(true);
  Settle();
  // A row number is a position in a list that grows and shrinks with each expansion, so it is
  // looked up again instead of being reused.
  const int Expanded = Inspector().Model().FindRow("Header");
  EXPECT_TRUE(Inspector().Model().Row(Expanded).Expanded);
  EXPECT_GE(Inspector().ItemOfRow(Expanded)->childCount(), 4);
  EXPECT_GE(Inspector().Model().FindRow("Header.FontColor"), 0);
  // Two levels down: the display's bands.
  EXPECT_GE(Inspector().FindRow("Display.Bands.PrimaryColor"), 0);
  Inspector().SetRowExpanded(Inspector().Model().FindRow("Header"), false);
  EXPECT_EQ(Inspector().Model().FindRow("Header.FontColor"), -1);
}

TEST_F(DesignerWindow, CollectionEditorAddsDeletesMovesAndInspectsItems) {
  Select({"Planner1"});
  TComponent* Planner = Component("Planner1");
  // The planner's class is known here by name alone, so its items are reached through the
  // published property. The cast holds because Items is a collection.
  auto* Items =
      static_cast<TCollection*>(Planner->ClassType()->FindProperty("Items")->GetObj(Planner));
  const int Row = Inspector().Model().FindRow("Items");
  ASSERT_TRUE(Inspector().Model().Row(Row).HasEllipsis());
  Inspector().SetCurrentRow(Row);
  ASSERT_NE(Inspector().EllipsisButton(), nullptr);
  Inspector().EllipsisButton()->click();
  Settle();
  // Editors are looked up by the collection they show, and the answer is null when none is open
  // for it.
  TCollectionEditor* Editor = Window->CollectionEditorFor(Items);
  ASSERT_NE(Editor, nullptr);
  const QAbstractItemModel* List = Editor->ItemList()->model();
  const auto Label = [List](int Row) { return List->index(Row, 0).data().toString(); };
  ASSERT_EQ(List->rowCount(), 3);
  EXPECT_EQ(Label(0), "0 - Team stand-up");

  // Choosing a row in the editor puts that item, instead of the planner, into the document's
  // selection. This is why the inspector now lists Subject, a property of the item.
  Editor->SetCurrentRow(1);
  ASSERT_EQ(Window->Document()->Selection(), std::vector<TPersistent*>{Items->Items(1)});
  EXPECT_EQ(Inspector().Model().Row(Inspector().Model().FindRow("Subject")).Value, "Design review");
  // Editing the item in the inspector renames it in the editor.
  ASSERT_TRUE(Inspector().CommitValue(Inspector().Model().FindRow("Subject"), "Retrospective"));
  Settle();
  EXPECT_EQ(Label(1), "1 - Retrospective");

  // Moves the current item one place up, from row 1 to row 0, and the current row goes with it.
  // The number in a label is the position, so "1 - Retrospective" becomes "0 - Retrospective".
  Editor->MoveItem(-1);
  EXPECT_EQ(Label(0), "0 - Retrospective");
  EXPECT_EQ(Editor->CurrentRow(), 0);
  // A new item goes to the end and becomes current: three items become four, and the new one is
  // row 3.
  Editor->AddItem();
  EXPECT_EQ(Items->Count(), 4);
  EXPECT_EQ(Editor->CurrentRow(), 3);
  EXPECT_EQ(Window->Document()->Selection(), std::vector<TPersistent*>{Items->Items(3)});
  // With the last item deleted there is none after it, so the selection falls back to the new last
  // item, row 2.
  Editor->DeleteItem();
  EXPECT_EQ(Items->Count(), 3);
  EXPECT_EQ(Window->Document()->Selection(), std::vector<TPersistent*>{Items->Items(2)});
  EXPECT_TRUE(Window->isWindowModified());

  ASSERT_TRUE(Window->SaveForm());
  const String Saved = ReadBytes(File);
  // The file keeps the collection's order, so the item moved up must come first in the text.
  EXPECT_LT(Saved.find("Retrospective"), Saved.find("Team stand-up"));
}

// Each step on one item (the editor's own, an undo, a redo, an edit in the
// inspector) tells the editor's views of that one row, never of all of them.
TEST_F(DesignerWindow, ItemsEditorTellsItsViewsOfTheOneRowAStepTouches) {
  auto* Items = static_cast<TCollection*>(
      Component("Planner1")->ClassType()->FindProperty("Items")->GetObj(Component("Planner1")));
  // Opens the editor through the document, without the inspector's ellipsis button. The window
  // answers by creating the editor found on the next line.
  Window->Document()->EditCollection(Items, "Planner1.Items");
  TCollectionEditor* Editor = Window->CollectionEditorFor(Items);
  ASSERT_NE(Editor, nullptr);
  const QAbstractItemModel* Model = Editor->ItemList()->model();
  std::vector<std::string> Told;
  const auto Rows = [](const char* What, int First, int Last) {
    return std::string(What) + " " + std::to_string(First) + "-" + std::to_string(Last);
  };
  QObject::connect(Model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int F, int L) {
    Told.push_back(Rows("inserted", F, L));
  });
  QObject::connect(Model, &QAbstractItemModel::rowsRemoved, [&](const QModelIndex&, int F, int L) {
    Told.push_back(Rows("removed", F, L));
  });
  // Qt gives the target of a move as the row it goes in front of, counted before the move. Moving
  // row 0 down by one is therefore reported as "moved 0-0 before 2", not 1.
  QObject::connect(Model, &QAbstractItemModel::rowsMoved,
                   [&](const QModelIndex&, int F, int L, const QModelIndex&, int To) {
                     Told.push_back(Rows("moved", F, L) + " before " + std::to_string(To));
                   });
  QObject::connect(Model, &QAbstractItemModel::dataChanged,
                   [&](const QModelIndex& F, const QModelIndex& L) {
                     Told.push_back(Rows("changed", F.row(), L.row()));
                   });
  // A reset would make the views rebuild everything. It is recorded like the other signals, so a
  // step that used one would fail its comparison.
  QObject::connect(Model, &QAbstractItemModel::modelReset, [&] { Told.push_back("reset"); });
  // Runs one step with an empty log and returns a copy of what was recorded, including signals
  // sent later from the event loop. Comparing the whole list also catches an extra signal after
  // the right one.
  const auto Step = [&](const std::function<void()>& Do) {
    Told.clear();
    Do();
    Settle();
    return Told;
  };
  using TTold = std::vector<std::string>;
  TFormDocument& Doc = *Window->Document();
  EXPECT_EQ(Step([&] { Editor->AddItem(); }), TTold{"inserted 3-3"});
  // Undoing an addition must be told as the removal of that same row, and redoing it as its
  // insertion.
  EXPECT_EQ(Step([&] { Doc.Undo(); }), TTold{"removed 3-3"});
  EXPECT_EQ(Step([&] { Doc.Redo(); }), TTold{"inserted 3-3"});
  Editor->SetCurrentRow(0);
  EXPECT_EQ(Step([&] { Editor->MoveItem(1); }), TTold{"moved 0-0 before 2"});
  Editor->SetCurrentRow(2);
  ASSERT_EQ(Doc.Selection(), std::vector<TPersistent*>{Items->Items(2)});
  EXPECT_EQ(
      Step([&] { Inspector().CommitValue(Inspector().Model().FindRow("Subject"), "Planning"); }),
      TTold{"changed 2-2"});
  EXPECT_EQ(Model->index(2, 0).data().toString(), "2 - Planning");
  EXPECT_EQ(Step([&] { Doc.Undo(); }), TTold{"changed 2-2"});
  EXPECT_EQ(Step([&] { Editor->DeleteItem(); }), TTold{"removed 2-2"});
  ASSERT_EQ(Model->rowCount(), Items->Count());
  // The right signals could still leave old text behind, so each label is compared with the
  // position and display name of its item.
  for (int Row = 0; Row < Items->Count(); ++Row)
    EXPECT_EQ(Model->index(Row, 0).data().toString().toStdString(),
              std::to_string(Row) + " - " + Items->Items(Row)->GetDisplayName());
}

TEST_F(DesignerWindow, DoubleClickRunsTheComponentEditor) {
  TComponent* Planner = Component("Planner1");
  auto* Items =
      static_cast<TCollection*>(Planner->ClassType()->FindProperty("Items")->GetObj(Planner));
  // Emits the view's signal directly, so no mouse position is involved. For the planner, the
  // component editor's action is to open its Items.
  emit Window->ComponentTree()->doubleClicked(TreeItem("Planner1"));
  Settle();
  EXPECT_NE(Window->CollectionEditorFor(Items), nullptr);
}

// The data set names its database relative to the form, so the field names
// come from the database beside the copied form.
TEST_F(DesignerWindow, FieldNamesComeFromTheDatabaseBesideTheForm) {
  // PD_LIB_DIR has to be set in the environment. The copy is made before the list is opened,
  // because that is when the field names are needed.
  fs::copy_file(fs::path(std::getenv("PD_LIB_DIR")) / ".." / "examples" / "schedule.db",
                File.parent_path() / "schedule.db");
  Select({"ItemSource1"});
  const int Row = Inspector().Model().FindRow("SubjectField");
  ASSERT_GE(Row, 0);
  Inspector().SetCurrentRow(Row);
  QComboBox* List = Inspector().ValueList();
  ASSERT_NE(List, nullptr);
  List->showPopup();
  List->hidePopup();
  QStringList Names;
  for (int I = 0; I < List->count(); ++I) Names << List->itemText(I);
  // Checks that the names are present, not that they are the whole list, so further fields or
  // another order do not matter.
  for (const char* Field : {"Key", "StartTime", "EndTime", "Subject", "Notes", "Resource"})
    EXPECT_TRUE(Names.contains(QString::fromLatin1(Field))) << Field;
}

TEST_F(DesignerWindow, AFormThatCannotBeReadLeavesTheOpenOneInPlace) {
  const fs::path Bad = File.parent_path() / "bad.dfm";
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // opened. The property without a value is what makes it unreadable, since an unknown class alone
  // is accepted, as the next test shows.
  std::ofstream(Bad)
      << "object Broken: TDataModule\n  object X: TNoSuchClassAnywhere\n    Left =\n  end\nend\n";
  EXPECT_THROW(Window->OpenForm(Bad.string()), Exception);
  EXPECT_EQ(Window->Document()->FileName(), File.string());
  EXPECT_NE(Component("Planner1"), nullptr);
  const TComponentTree& Tree = *Window->ComponentTree();
  // The same four components as before, so the failed load has neither replaced nor emptied the
  // open form.
  EXPECT_EQ(Tree.model()->rowCount(Tree.model()->index(0, 0)), 4);
}

TEST_F(DesignerWindow, ClassesTheDesignerLacksShowAsNotLoaded) {
  const fs::path Foreign = File.parent_path() / "foreign.dfm";
  std::ofstream(Foreign)
      << "object Form1: TForm1\n  object Button1: TMissingButton\n    Caption = 'Go'\n"
         "  end\n  object Timer9: TDataSource\n  end\nend\n";
  Window->OpenForm(Foreign.string());
  const TComponentTree& Tree = *Window->ComponentTree();
  const QModelIndex Root = Tree.model()->index(0, 0);
  EXPECT_EQ(Root.data().toString(), "Form1: TForm1 (not loaded)");
  EXPECT_EQ(TextsUnder(Tree, Root),
            (QStringList{"Button1: TMissingButton (not loaded)", "Timer9: TDataSource"}));

  const fs::path Bin = File.parent_path() / "binary.dfm";
  // The length is given because the text contains zero bytes, at which a plain C string would end.
  // It is 4 for the signature, 1 + 11 for the class name with its length byte, 1 + 4 for the
  // object name, and 2 zeros ending the empty property and child lists: 23.
  std::ofstream(Bin, std::ios::binary) << std::string("TPF0\x0BTDataModule\x04Mod1\x00\x00", 23);
  Window->OpenForm(Bin.string());
  EXPECT_TRUE(Window->windowTitle().contains("binary.dfm (binary, saved as text)"))
      << Window->windowTitle().toStdString();
}

// Closing with unsaved changes asks first; the answer is given in the real
// message box, from inside its modal loop.
TEST_F(DesignerWindow, ClosingWithChangesAsksToSave) {
  Window->show();
  Select({"Planner1"});
  ASSERT_TRUE(Inspector().CommitValue(Inspector().Model().FindRow("Positions"), "2"));
  ASSERT_TRUE(Window->isWindowModified());
  // The prompt's buttons carry mnemonics; the test presses one by its text.
  auto Answer = [](const QString& Button) {
    QTimer::singleShot(0, [Button] {
      auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(Box, nullptr);
      QStringList Texts;
      for (QAbstractButton* B : Box->buttons()) Texts << B->text();
      EXPECT_EQ(Texts.size(), 3);
      for (const char* T : {"&Save", "&Discard", "&Cancel"})
        EXPECT_TRUE(Texts.contains(QString::fromLatin1(T))) << T;
      for (QAbstractButton* B : Box->buttons())
        if (B->text() == Button) B->click();
    });
  };
  Answer(QStringLiteral("&Cancel"));
  // Cancel must refuse the close and leave the file alone: the form in memory has 2, while the
  // file still has 3.
  EXPECT_FALSE(Window->close());
  EXPECT_TRUE(Window->isVisible());
  EXPECT_NE(ReadBytes(File).find("Positions = 3"), String::npos);

  Answer(QStringLiteral("&Save"));
  // Save writes the file and lets the close go on, so the 2 is now on disk and the modified mark
  // is gone.
  EXPECT_TRUE(Window->close());
  EXPECT_NE(ReadBytes(File).find("Positions = 2"), String::npos);
  EXPECT_FALSE(Window->isWindowModified());
}

// An error that a handler raises during the user's input in a dialog (a
// color that does not convert, say) is shown in a message box over it, and
// the dialog stays open; the window's reporter goes with the window.
TEST_F(DesignerWindow, HandlerErrorsDuringInputAreShownInAMessageBox) {
  Window->show();
  std::unique_ptr<TForm> Dialog(CreateForm<TForm>(nullptr));
  // The dialog is the button's owner and frees it, so the test does not delete Pick. SetParent is
  // a separate step, which places the button in the dialog's window.
  auto* Pick = new TButton(Dialog.get());
  Pick->SetParent(Dialog.get());
  Pick->OnClick = [](TObject*) { throw EConvertError("'clNoSuchColor' is not a valid integer"); };
  QString Shown;
  bool StayedOpen = false;
  // Queued before ShowModal, which blocks until the dialog closes, so the click happens inside the
  // modal loop.
  QTimer::singleShot(0, [&] {
    static_cast<QPushButton*>(Pick->Widget())->click();
    // The report comes from the event loop once the click has returned,
    // over the dialog, which is still in use: answer it there, then close.
    QTimer::singleShot(0, [&] {
      if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        Shown = Box->text();
        // Read while the box is still up, since after accept() it would no longer show whether the
        // dialog had stayed open beneath it.
        StayedOpen = Box->parentWidget() == Dialog->Widget() && Dialog->Widget()->isVisible();
        Box->accept();
      }
      // Queued whether or not a box was found, so a missing report ends in failed expectations and
      // not in a dialog that never closes.
      QTimer::singleShot(0, [&] { Dialog->Close(); });
    });
  });
  // Closing a modal form without choosing a result gives mrCancel, so the handler's error has not
  // ended the dialog in some other way.
  EXPECT_EQ(Dialog->ShowModal(), mrCancel);
  Settle();
  EXPECT_EQ(Shown, "'clNoSuchColor' is not a valid integer");
  EXPECT_TRUE(StayedOpen);
  Window.reset();
  // The handler belongs to the application object, which outlives the window, so it must be empty
  // once the window is destroyed.
  EXPECT_FALSE(Application->OnException);
}

TEST_F(DesignerWindow, PackagesDialogShowsTheLoadedPackage) {
  TPackagesDialog Dialog(*Loader);
  ASSERT_EQ(Dialog.PackageList()->topLevelItemCount(), 1);
  EXPECT_EQ(Dialog.PackageList()->topLevelItem(0)->text(0), "iw14orxplandedXE9upd");
  EXPECT_EQ(Dialog.PackageList()->topLevelItem(0)->text(1), "Quorvel design time support");
  const QString Details = Dialog.Details()->toPlainText();
  EXPECT_TRUE(Details.contains("design-only")) << Details.toStdString();
  EXPECT_TRUE(Details.contains("REZODURUDDsnColor")) << Details.toStdString();
}

// The palette arms the surface, a click places, and the tree, the inspector
// and the surface stay in step, an inspector edit showing at once.
TEST_F(DesignerWindow, PaletteSurfaceTreeAndInspectorWorkTogether) {
  TDesignSurface* Surface = Window->Surface();
  TComponentPalette* Palette = Window->Palette();
  QTreeWidgetItem* Item = Palette->ItemOf("TDataSource");
  ASSERT_NE(Item, nullptr);
  Window->show();
  Settle();
  // An item's rectangle is relative to the viewport and can lie outside it. The window is shown
  // and the item scrolled into view first, so that the click lands on it.
  Palette->scrollToItem(Item);
  Click(Palette->viewport(), Palette->visualItemRect(Item).center());
  EXPECT_EQ(Surface->PlacementClass(), TDataSource::StaticClass());
  const TRect Page = Surface->Layout().PageRect();
  // The offset is taken from the page's corner because the page does not start at the surface's
  // origin. The form already has a DataSource1, so the new component becomes DataSource2.
  Click(Surface, QPoint(Page.Left + 430, Page.Top + 490));
  ASSERT_NE(Component("DataSource2"), nullptr);
  // One choice in the palette places one component, and after that nothing is chosen.
  EXPECT_EQ(Palette->Chosen(), nullptr);
  ASSERT_TRUE(TreeItem("DataSource2").isValid()) << "the tree lists the new component";
  EXPECT_TRUE(Window->ComponentTree()->selectionModel()->isSelected(TreeItem("DataSource2")));

  Select({"Planner1"});
  const int Row = Inspector().FindRow("Header.Color");
  ASSERT_GE(Row, 0);
  ASSERT_TRUE(Inspector().CommitValue(Row, "clWebRed"));
  const TRect Planner =
      Surface->Layout().ControlRect(static_cast<TIWControl*>(Component("Planner1")));
  EXPECT_EQ(QRgbToColor(Surface->Picture().pixel(Planner.Left, Planner.Top)), clBlack)
      << "the tree's selection shows as handles on the surface";
  // Four pixels in from the corner is past the black selection handle and on the planner's header.
  // Red is 0x0000FF in a TColor.
  EXPECT_EQ(QRgbToColor(Surface->Picture().pixel(Planner.Left + 4, Planner.Top + 4)), 0x0000FF);
  EXPECT_EQ(Window->Document()->Selection(), std::vector<TPersistent*>{Component("Planner1")});
}

// Deleting a component on the surface closes the collection editors of its
// collections, which would otherwise show freed items.
TEST_F(DesignerWindow, DeletingAPlannerClosesItsItemsEditor) {
  auto* Planner = static_cast<TIWControl*>(Component("Planner1"));
  TCollection* Items =
      static_cast<TCollection*>(Planner->ClassType()->FindProperty("Items")->GetObj(Planner));
  TDesignSurface* Surface = Window->Surface();
  const TRect R = Surface->Layout().ControlRect(Planner);
  // Well inside the planner, away from the handles at its edges.
  const QPoint At(R.Left + 100, R.Top + 200);
  // A real double-click begins with a single one, and this one also selects the planner, which the
  // Delete action later works on.
  Click(Surface, At);
  QMouseEvent Double(QEvent::MouseButtonDblClick, At, Surface->mapToGlobal(At), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Surface, &Double);
  ASSERT_NE(Window->CollectionEditorFor(Items), nullptr);
  Window->EditActions().Delete()->trigger();
  EXPECT_EQ(Component("Planner1"), nullptr);
  EXPECT_EQ(Window->CollectionEditorFor(Items), nullptr);
  EXPECT_FALSE(TreeItem("Planner1").isValid());
  Window->Document()->Undo();
  // Looked up by name again after the undo instead of going through the old pointer.
  ASSERT_NE(Component("Planner1"), nullptr);
  EXPECT_TRUE(TreeItem("Planner1").isValid());
  // One control, because the planner is the one component of this form that is drawn on the page.
  EXPECT_EQ(Surface->Layout().Controls().size(), 1u);
}

TEST_F(DesignerWindow, ScreenshotsShowTheWindowTheListAndTheDialogPages) {
  QTemporaryDir Shots;
  // The second argument is a path prefix inside a temporary folder, which is removed with its
  // files when Shots goes out of scope.
  const std::vector<String> Files =
      WriteScreenshots(*Window, Shots.path().toStdString() + "/shots");
  ASSERT_EQ(Files.size(), 6u);
  for (const String& F : Files) {
    // Asks for the format and the size without decoding the whole picture, which is enough to tell
    // a real image from an empty file.
    QImageReader Reader(QString::fromStdString(F));
    EXPECT_EQ(Reader.format(), "png") << F;
    EXPECT_GT(Reader.size().width(), 100) << F;
  }
  // Cancelled: nothing changed.
  EXPECT_FALSE(Window->isWindowModified());
}

}  // namespace
