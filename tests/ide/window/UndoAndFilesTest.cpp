/*
 * Drives a designer window on an example form and checks that each kind of edit can be undone,
 * redone and saved without a byte of difference. A table of changes feeds one parameterised test:
 * a row's function makes the edit through the inspector, a collection editor or the document, and
 * snapshots of the form's text are compared around the Edit menu's actions. Other tests cover the
 * Items editor, the recent files, the save actions and the choice of color editors. They share the
 * fixture's window, form file and list of reported errors. Helpers call Settle() after acting, so
 * pending events are handled before anything is read.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "ide/dialogs/CollectionEditor.h"
#include "ide/inspector/InspectorView.h"
#include "ide/window/DesignerWindow.h"
#include "ide/window/EditActions.h"
#include "iwcolor/IWColor.h"
#include "plannerrt/IWWebPlanner.h"
#include "rtl/Streaming.h"
#include "tests/ide/window/ExampleWindowFixture.h"
#include "tests/support/Files.h"
#include "vcl/Graphics.h"

namespace fs = std::filesystem;

namespace {

// Answers the next modal file dialog once its loop runs, as a user would:
// the file's name typed into its field, then Enter.
void AnswerFileDialog(const QString& Path) {
  // Call this before the code that opens the dialog, because that call does not return until the
  // dialog closes. The zero timer fires inside the dialog's own event loop, and arms itself again
  // for as long as no visible file dialog is the active modal widget.
  QTimer::singleShot(0, [Path] {
    auto* Dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!Dialog || !Dialog->isVisible()) return AnswerFileDialog(Path);
    // This is the object name Qt gives the name field in its own widget dialog; a native platform
    // dialog has no such child, and the assertion below would report it.
    auto* Edit = Dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(Edit, nullptr);
    Edit->setText(Path);
    QTest::keyClick(Edit, Qt::Key_Return);
  });
}

// The window with the package loaded and the example form. CTest points the
// settings (recent files, last folder) at a folder in the build tree.
class WindowUndo : public TExampleWindowFixture {
 public:
  // Streams the live component tree from its root, so comparisons see the state in memory and not
  // the file on disk. Going through the root also keeps it working after the root is renamed.
  String Text() const { return WriteComponent(Window->Document()->GetRoot()); }
  TInspectorView& Inspector() { return *Window->Inspector(); }
  void Select(const String& Name) { Window->Document()->SelectComponent(Component(Name)); }
  // Leaves Planner1 selected. Editing the Items row opens the editor, which is then looked up by
  // the collection object itself, so the row must be edited before the lookup.
  TCollectionEditor* ItemsEditor() {
    Select("Planner1");
    Inspector().EditRow(Inspector().Model().FindRow("Items"));
    Settle();
    TComponent* P = Component("Planner1");
    return Window->CollectionEditorFor(
        static_cast<TCollection*>(P->ClassType()->FindProperty("Items")->GetObj(P)));
  }
  void Trigger(QAction* A) {
    // Triggering a disabled QAction does nothing, so without this check a missing undo step would
    // only show later as a text mismatch.
    ASSERT_TRUE(A->isEnabled()) << A->text().toStdString();
    A->trigger();
    Settle();
  }
};
// One change of each kind the window makes, through the same calls the
// user's clicks end in; each is undone and redone from the Edit menu.
struct TWindowChange {
  // Becomes the test's name suffix, so it must be unique in the table and made of letters, digits
  // or underscores.
  const char* Name;
  // What follows "&Undo " and "&Redo " in the menu: for InspectorValue the undo action reads
  // "&Undo Header.Color".
  const char* UndoText;
  // Runs outside the fixture class and gets the fixture as its argument, so what it uses there has
  // to be public.
  std::function<void(WindowUndo&)> Make;
};

class WindowChange : public WindowUndo, public ::testing::WithParamInterface<TWindowChange> {};

TEST_P(WindowChange, EditMenuUndoesAndRedoesItByteForByte) {
  const String Before = Text();
  GetParam().Make(*this);
  Settle();
  const String After = Text();
  // An assertion that fails inside Make only leaves Make. This check stops a change that did
  // nothing from passing as a perfect undo.
  ASSERT_NE(After, Before);
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  const TEditActions& Edit = Window->EditActions();
  EXPECT_EQ(Edit.Undo()->text().toStdString(), String("&Undo ") + GetParam().UndoText);
  EXPECT_TRUE(Window->isWindowModified());

  Trigger(Edit.Undo());
  EXPECT_EQ(Text(), Before);
  EXPECT_FALSE(Window->isWindowModified()) << "back at the saved state";
  EXPECT_EQ(Edit.Redo()->text().toStdString(), String("&Redo ") + GetParam().UndoText);
  Trigger(Edit.Redo());
  EXPECT_EQ(Text(), After);
  // The second round shows that a redone step can itself be undone. The final redo leaves the
  // changed text in place, which is what the save below must write.
  Trigger(Edit.Undo());
  EXPECT_EQ(Text(), Before);
  Trigger(Edit.Redo());
  ASSERT_TRUE(Window->SaveForm());
  EXPECT_EQ(ReadBytes(File), After);
}

const TWindowChange WindowChanges[] = {
    {"InspectorValue", "Header.Color",
     [](WindowUndo& T) {
       T.Select("Planner1");
       ASSERT_TRUE(T.Inspector().CommitValue(T.Inspector().FindRow("Header.Color"), "clWebGold"));
     }},
    {"RootColor", "Color",
     [](WindowUndo& T) {
       T.Window->Document()->SelectComponent(T.Window->Document()->GetRoot());
       ASSERT_TRUE(T.Inspector().CommitValue(T.Inspector().FindRow("Color"), "clWebGold"));
     }},
    {"RootTitle", "Title",
     [](WindowUndo& T) {
       T.Window->Document()->SelectComponent(T.Window->Document()->GetRoot());
       ASSERT_TRUE(T.Inspector().CommitValue(T.Inspector().FindRow("Title"), "Week plan"));
     }},
    {"RootName", "Name",
     [](WindowUndo& T) {
       T.Window->Document()->SelectComponent(T.Window->Document()->GetRoot());
       ASSERT_TRUE(T.Inspector().CommitValue(T.Inspector().FindRow("Name"), "WeekForm"));
     }},
    {"InspectorReference", "ItemSource",
     [](WindowUndo& T) {
       T.Select("Planner1");
       ASSERT_TRUE(T.Inspector().CommitValue(T.Inspector().FindRow("ItemSource"), ""));
     }},
    {"ItemAdded", "Add to Planner1.Items", [](WindowUndo& T) { T.ItemsEditor()->AddItem(); }},
    {"ItemDeleted", "Delete Planner1.Items[1]",
     [](WindowUndo& T) {
       TCollectionEditor* E = T.ItemsEditor();
       E->SetCurrentRow(1);
       E->DeleteItem();
     }},
    {"ItemMoved", "Move Planner1.Items[2]",
     [](WindowUndo& T) {
       // The example has three items, so row 2 is the last and moves to row 1. The undo text names
       // the index the item had before the move.
       TCollectionEditor* E = T.ItemsEditor();
       E->SetCurrentRow(2);
       E->MoveItem(-1);
     }},
    {"ItemProperty", "Subject",
     [](WindowUndo& T) {
       TCollectionEditor* E = T.ItemsEditor();
       // The row has to be chosen and the events settled first, since the inspector finds the
       // Subject row only once it shows the item instead of the planner.
       E->SetCurrentRow(0);
       Settle();
       ASSERT_TRUE(T.Inspector().CommitValue(T.Inspector().FindRow("Subject"), "Planning"));
     }},
    {"PictureLoadedByItsEditor", "Background",
     [](WindowUndo& T) {
       QImage Image(4, 3, QImage::Format_RGB32);
       Image.fill(Qt::blue);
       const QString Path = QString::fromStdString((T.File.parent_path() / "blue.bmp").string());
       ASSERT_TRUE(Image.save(Path, "BMP"));
       T.Select("Planner1");
       // Queued before EditRow, which stays inside the file dialog until it is answered.
       AnswerFileDialog(Path);
       ASSERT_TRUE(T.Inspector().EditRow(T.Inspector().FindRow("Background")));
     }},
    {"ReportedByAPackage", "ItemSource1",
     [](WindowUndo& T) {
       // What an editor of a package does: change an object, then tell the
       // designer.
       TComponent* Source = T.Component("ItemSource1");
       // Writing through the property's type information bypasses the inspector, so the document
       // learns of the change only from Modified(). The step is therefore named after the
       // component and not after SubjectField.
       Source->ClassType()->FindProperty("SubjectField")->SetStr(Source, "Title");
       T.Window->Document()->Modified();
     }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, WindowChange, ::testing::ValuesIn(WindowChanges),
                         [](const auto& Info) { return String(Info.param.Name); });

TEST_F(WindowUndo, UndoAndRedoHaveTheirShortcutsAndStartDisabled) {
  const TEditActions& Edit = Window->EditActions();
  EXPECT_FALSE(Edit.Undo()->isEnabled());
  EXPECT_FALSE(Edit.Redo()->isEnabled());
  EXPECT_EQ(Edit.Undo()->shortcuts(), QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Z"))});
  // Redo is only checked for containing its two shortcuts, so it may have more, whereas Undo must
  // have exactly one.
  EXPECT_TRUE(Edit.Redo()->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Shift+Z"))));
  EXPECT_TRUE(Edit.Redo()->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Y"))));
}

TEST_F(WindowUndo, UndoingTheAdditionOfTheSelectedItemDropsItFromTheSelection) {
  TCollectionEditor* E = ItemsEditor();
  E->AddItem();
  ASSERT_EQ(E->ItemList()->model()->rowCount(), 4);
  Trigger(Window->EditActions().Undo());
  EXPECT_EQ(E->ItemList()->model()->rowCount(), 3);
  // The added item was the selected one; a selection that kept it would refer to an object no
  // longer in the collection.
  EXPECT_TRUE(Window->Document()->Selection().empty());
  EXPECT_TRUE(Errors.empty());
}

TEST_F(WindowUndo, ItemsEditorTakesInsertAndDeleteAndOpensBesideTheInspector) {
  Window->show();
  TCollectionEditor* E = ItemsEditor();
  ASSERT_NE(E, nullptr);
  Settle();
  // Both fit the screen, however small it is.
  const QRect Screen = Window->screen()->availableGeometry();
  EXPECT_LE(Window->height(), Screen.height());
  EXPECT_LE(Window->width(), Screen.width());
  EXPECT_TRUE(Screen.contains(E->geometry()))
      << "the Items editor is on the screen: " << E->geometry().x() << "," << E->geometry().y()
      << " " << E->width() << "x" << E->height() << " in " << Screen.width() << "x"
      << Screen.height();
  // The inspector is a child widget, so its corner is mapped to screen coordinates to compare with
  // the editor's window. The editor's frameGeometry counts its title bar and borders too.
  const QRect Inspector(Window->Inspector()->mapToGlobal(QPoint(0, 0)),
                        Window->Inspector()->size());
  EXPECT_FALSE(E->frameGeometry().intersects(Inspector));
  E->activateWindow();
  QApplication::setActiveWindow(E);
  // Keyboard focus takes effect only in an active window, so this wait comes before setFocus and
  // the key clicks.
  ASSERT_TRUE(QTest::qWaitForWindowActive(E));
  E->ItemList()->setFocus();
  QTest::keyClick(E->ItemList(), Qt::Key_Insert);
  EXPECT_EQ(E->ItemList()->model()->rowCount(), 4);
  QTest::keyClick(E->ItemList(), Qt::Key_Delete);
  EXPECT_EQ(E->ItemList()->model()->rowCount(), 3);
}

TEST_F(WindowUndo, NewRecentAndSaveFollowTheOpenForm) {
  EXPECT_TRUE(Window->SaveAction()->isEnabled());
  Window->CloseForm();
  EXPECT_FALSE(Window->SaveAction()->isEnabled());
  EXPECT_FALSE(Window->SaveAsAction()->isEnabled());

  Window->NewForm();
  ASSERT_NE(Window->Document(), nullptr);
  EXPECT_EQ(Window->Document()->GetRoot()->ComponentCount(), 0);
  EXPECT_TRUE(Window->SaveAction()->isEnabled());
  const fs::path Other = File.parent_path() / "new.dfm";
  ASSERT_TRUE(Window->SaveFormAs(Other.string()));
  EXPECT_EQ(Window->statusBar()->currentMessage().toStdString(), "Saved " + Other.string());
  EXPECT_EQ(ReadBytes(Other), "object IWForm1: TIWWebForm\nend\n");

  // Newest first; both forms are in the menu, and the last folder is theirs.
  const QStringList Recent = Window->RecentFiles().Files();
  // At least two and not exactly two, because the stored list may already hold other entries.
  ASSERT_GE(Recent.size(), 2);
  EXPECT_EQ(Recent[0].toStdString(), Other.string());
  EXPECT_EQ(Recent[1].toStdString(), File.string());
  EXPECT_EQ(Window->RecentFiles().LastFolder().toStdString(), File.parent_path().string());
  ASSERT_GE(Window->RecentMenu()->actions().size(), 2);
  EXPECT_EQ(Window->RecentMenu()->actions()[0]->text(), "&1 new.dfm");
  // The second entry is the original form; opening it must also redirect SaveForm, which last
  // wrote new.dfm.
  Window->RecentMenu()->actions()[1]->trigger();
  EXPECT_EQ(Window->Document()->FileName(), File.string());
  ASSERT_TRUE(Window->SaveForm());
  EXPECT_EQ(Window->statusBar()->currentMessage().toStdString(), "Saved " + File.string());
}

TEST(RecentFiles, KeepsTheLastEightNewestFirstWithoutRepeats) {
  QTemporaryDir Config;
  TRecentFiles Recent;
  // Ten additions to a list of eight leave f9 down to f2, pushing out f0, f1 and whatever was
  // there before. Adding f5 again moves it to the front and drops nothing: f5, f9, f8, f7, f6, f4,
  // f3, f2.
  for (int I = 0; I < 10; ++I) Recent.Add(Config.path() + QStringLiteral("/f%1.dfm").arg(I));
  Recent.Add(Config.path() + QStringLiteral("/f5.dfm"));
  const QStringList Files = Recent.Files();
  ASSERT_EQ(Files.size(), TRecentFiles::MaxCount);
  EXPECT_TRUE(Files[0].endsWith("f5.dfm"));
  EXPECT_TRUE(Files[1].endsWith("f9.dfm"));
  EXPECT_EQ(Files.count(Config.path() + QStringLiteral("/f5.dfm")), 1);
  EXPECT_FALSE(Files.contains(Config.path() + QStringLiteral("/f1.dfm")));
}

}  // namespace

namespace {

// The framework's editor covers every web color; the package's own
// registrations for its classes are nearer and win.
TEST_F(WindowUndo, BothColorEditorsAreFoundByTheLookupRule) {
  const TClass Planner = Component("Planner1")->ClassType();
  const TClass General = FindPropertyEditorClass(TypeInfo_TIWColor(), Planner, "Color");
  ASSERT_NE(General, nullptr);
  EXPECT_EQ(General->ClassName, "TIWColorProperty");
  const TClass Header = As<TORXIWWebPlanner>(Component("Planner1"))->GetHeader()->ClassType();
  // Same property type and name as the first lookup; only the owning class differs, so that alone
  // decides which editor is found.
  const TClass Own = FindPropertyEditorClass(TypeInfo_TIWColor(), Header, "Color");
  ASSERT_NE(Own, nullptr);
  EXPECT_NE(Own, General);
  EXPECT_EQ(Own->ClassName, "TREZODURUDColorEditor");
}

// The planner's own Color through the general editor: a name, a swatch,
// the framework's names in the list, typed names and numbers, and a clear
// refusal of anything else.
TEST_F(WindowUndo, ThePlannersOwnColorIsEditedAsAWebColor) {
  Select("Planner1");
  const int Row = Inspector().FindRow("Color");
  ASSERT_GE(Row, 0);
  EXPECT_EQ(Inspector().Model().Row(Row).Value, "clWebLavender");
  EXPECT_TRUE(Inspector().Model().Row(Row).CustomValueDrawing);
  const std::vector<String> Values = Inspector().Model().Values(Row);
  EXPECT_NE(std::find(Values.begin(), Values.end(), "clWebTomato"), Values.end());
  const QImage Cell = Inspector().PaintValueCell(Row, QSize(120, 16), false);
  Integer Lavender = 0;
  ASSERT_TRUE(IdentToIWColor("clWebLavender", Lavender));
  // Pixel 7, 7 of the 120 by 16 cell lies within the swatch. Its Qt color is converted to the
  // integer form that IdentToIWColor yields before the two are compared.
  EXPECT_EQ(QRgbToColor(Cell.pixel(7, 7)), Lavender);

  ASSERT_TRUE(Inspector().CommitValue(Row, "clwebtomato"));
  // A name typed in lower case comes back in its registered spelling. The row is looked up afresh
  // after each commit instead of trusting the earlier index.
  EXPECT_EQ(Inspector().Model().Row(Inspector().Model().FindRow("Color")).Value, "clWebTomato");
  ASSERT_TRUE(Inspector().CommitValue(Inspector().Model().FindRow("Color"), "$00123456"));
  EXPECT_EQ(Inspector().Model().Row(Inspector().Model().FindRow("Color")).Value, "$00123456");
  EXPECT_FALSE(Inspector().CommitValue(Inspector().Model().FindRow("Color"), "notacolor"));
  // Exactly one error: the refused text reported it, and the two accepted commits before it
  // reported none.
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_NE(Errors[0].find("Invalid property value"), String::npos) << Errors[0];
}

}  // namespace
