/*
 * Drives a TInspectorView with simulated keys and mouse clicks and checks its rows, value field,
 * drawn pixels and the properties it sets. The fixture opens a copied form, and its listener
 * passes each document change to the view, so an edit travels from the field to the planner and
 * back to the rows. Tests act, call Settle, and only then read results, since the view's answer
 * may still be queued. Key cases and drawing cases are tables of lambdas run by one test body
 * each, with a new fixture per case. Messages from the view gather in Errors, which most key cases
 * expect to stay empty.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <filesystem>
#include <functional>

#include "ide/document/FormDocument.h"
#include "ide/inspector/InspectorView.h"
#include "ide/packages/PackageLoader.h"
#include "plannerrt/IWWebPlanner.h"
#include "tests/ide/PackageFixture.h"
#include "tests/support/EventLoop.h"
#include "tests/support/PaintedRegion.h"
#include "tests/support/Rows.h"

namespace fs = std::filesystem;

namespace {

// The view over the example form's planner, with the package's editors
// registered, in a shown window, driven with real key events sent where the
// keyboard focus is.
class InspectorKeys : public TPackageFixture {
 public:
  // The order matters. The listener's Changed uses View, which is still null when the listener is
  // set, so nothing may change the document until the view exists. The window must be active
  // before the view gets the focus, because QApplication::focusWidget() gives null while no window
  // of the program is active.
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    const fs::path File = CopyExampleForm(Dir);
    Doc = TFormDocument::Open(File.string());
    TFormDocument::TListener L;
    L.EditCollection = [this](TCollection*, const String& Path) { Edited.push_back(Path); };
    L.Changed = [this](const TFormUpdate& U) { View->DocumentChanged(U); };
    Doc->SetListener(L);
    Window.resize(400, 600);
    auto* Layout = new QVBoxLayout(&Window);
    // No delete is needed: adding the view to the layout makes Window its parent, and Window
    // destroys it.
    View = new TInspectorView;
    Layout->addWidget(View);
    View->SetErrorHandler([this](const QString& M) { Errors.push_back(M.toStdString()); });
    Window.show();
    QApplication::setActiveWindow(&Window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    View->Inspect({Planner()}, Doc.get());
    View->setFocus();
    Settle();
  }
  TORXIWWebPlanner* Planner() const { return As<TORXIWWebPlanner>(Doc->GetComponent("Planner1")); }
  // The text "(none)" stands in for a missing current row, so a failed comparison prints something
  // readable and the model is not indexed with a negative row.
  String CurrentPath() const {
    const int Row = View->CurrentRow();
    return Row >= 0 ? View->Model().Row(Row).Path : String("(none)");
  }
  // Looks only among the rows the model lists now, so a sub-property of a collapsed row gives -1.
  // View->FindRow is the one to call for a row that may still be folded away.
  int Row(const String& Path) const { return View->Model().FindRow(Path); }
  // The target is looked up at each press, because an earlier key may have moved the focus from
  // the view into a value field or back. With no focus at all the view itself gets the key.
  void Press(Qt::Key Key, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    QWidget* Target = QApplication::focusWidget() ? QApplication::focusWidget() : View;
    QTest::keyClick(Target, Key, Mods);
    Settle();
  }
  // One character at a time, each to where the focus is by then.
  void Type(const QString& Text) {
    for (const QChar C : Text) {
      QWidget* Target = QApplication::focusWidget() ? QApplication::focusWidget() : View;
      QTest::keyClicks(Target, QString(C));
      Settle();
    }
  }
  // Both halves count: the field can exist without having the focus, as after Escape, where its
  // text can still be read but editing is over.
  bool Editing() const {
    return View->ValueEditor() && QApplication::focusWidget() == View->ValueEditor();
  }

  // Members are destroyed in reverse order, so Window and the view in it go before the document
  // they show, and the document goes before its folder.
  QTemporaryDir Dir;
  std::unique_ptr<TFormDocument> Doc;
  QWidget Window;
  TInspectorView* View = nullptr;
  std::vector<String> Errors;
  std::vector<String> Edited;
};

// Start is the path of the row made current first. Keys acts and Check judges, with the start
// row's number looked up again in between. The lambdas live outside the fixture, which is why its
// members are public.
struct TKeyCase {
  const char* Name;
  const char* Start;
  std::function<void(InspectorKeys&)> Keys;
  std::function<void(InspectorKeys&, int StartRow)> Check;
};

class InspectorKeyTable : public InspectorKeys, public ::testing::WithParamInterface<TKeyCase> {};

// Start is found through the view, so a case may begin on a sub-property such as Header.Height.
// The second lookup goes to the model and leaves the rows as the keys left them, giving -1 if the
// row is no longer listed.
TEST_P(InspectorKeyTable, KeyDoesWhatTheUserExpects) {
  const int Start = View->FindRow(GetParam().Start);
  ASSERT_GE(Start, 0) << GetParam().Start;
  View->SetCurrentRow(Start);
  View->setFocus();
  Settle();
  GetParam().Keys(*this);
  GetParam().Check(*this, View->Model().FindRow(GetParam().Start));
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

// Expected numbers come from the example form, where Positions is 3. Row checks are relative to
// the start row, so they hold if properties are added elsewhere in the list.
const TKeyCase KeyCases[] = {
    {"DownMovesToTheNextRow", "Positions", [](InspectorKeys& T) { T.Press(Qt::Key_Down); },
     [](InspectorKeys& T, int Start) { EXPECT_EQ((*T.View).CurrentRow(), Start + 1); }},
    {"UpMovesToThePreviousRow", "Positions", [](InspectorKeys& T) { T.Press(Qt::Key_Up); },
     [](InspectorKeys& T, int Start) { EXPECT_EQ((*T.View).CurrentRow(), Start - 1); }},
    {"EndAndHomeGoToTheLastAndFirstRows", "Positions",
     [](InspectorKeys& T) { T.Press(Qt::Key_End); },
     [](InspectorKeys& T, int) {
       EXPECT_EQ((*T.View).CurrentRow(), (*T.View).Model().RowCount() - 1);
       T.Press(Qt::Key_Home);
       EXPECT_EQ((*T.View).CurrentRow(), 0);
     }},
    {"PageDownMovesAPage", "Background", [](InspectorKeys& T) { T.Press(Qt::Key_PageDown); },
     [](InspectorKeys& T, int Start) { EXPECT_GT((*T.View).CurrentRow(), Start + 2); }},
    {"RightExpandsAndLeftCollapses", "Header", [](InspectorKeys& T) { T.Press(Qt::Key_Right); },
     [](InspectorKeys& T, int Start) {
       EXPECT_TRUE((*T.View).Model().Row(Start).Expanded);
       EXPECT_GE(T.Row("Header.Color"), 0);
       EXPECT_EQ(T.CurrentPath(), "Header");
       // The second half needs the expanded state the first key left: collapsing takes the
       // sub-rows out of the model, so the same lookup turns from a row number into -1.
       T.Press(Qt::Key_Left);
       EXPECT_EQ(T.Row("Header.Color"), -1);
     }},
    {"LeftOnASubPropertyGoesToItsParent", "Header.Height",
     [](InspectorKeys& T) { T.Press(Qt::Key_Left); },
     [](InspectorKeys& T, int) { EXPECT_EQ(T.CurrentPath(), "Header"); }},
    {"F2StartsEditingWithTheValueSelected", "Positions",
     [](InspectorKeys& T) { T.Press(Qt::Key_F2); },
     [](InspectorKeys& T, int) {
       // A failed ASSERT inside a lambda leaves only that lambda, and the test body goes on to its
       // check of Errors.
       ASSERT_TRUE(T.Editing());
       EXPECT_EQ((*T.View).ValueEditor()->selectedText(), "3");
     }},
    {"EnterStartsEditing", "Positions", [](InspectorKeys& T) { T.Press(Qt::Key_Return); },
     [](InspectorKeys& T, int) { EXPECT_TRUE(T.Editing()); }},
    {"ATypedCharacterStartsEditingWithIt", "Positions", [](InspectorKeys& T) { T.Type("7"); },
     [](InspectorKeys& T, int) {
       ASSERT_TRUE(T.Editing());
       // The typed character replaces the old value: appending would give "37".
       EXPECT_EQ((*T.View).ValueEditor()->text(), "7");
       EXPECT_EQ(T.Planner()->GetPositions(), 3) << "not committed yet";
     }},
    {"EnterCommits", "Positions",
     [](InspectorKeys& T) {
       T.Type("7");
       T.Press(Qt::Key_Return);
     },
     [](InspectorKeys& T, int) {
       EXPECT_EQ(T.Planner()->GetPositions(), 7);
       EXPECT_EQ(T.CurrentPath(), "Positions");
     }},
    {"EscapeRevertsAndLeavesTheField", "Positions",
     [](InspectorKeys& T) {
       T.Type("7");
       T.Press(Qt::Key_Escape);
     },
     [](InspectorKeys& T, int) {
       EXPECT_EQ((*T.View).ValueEditor()->text(), "3");
       EXPECT_FALSE(T.Editing());
       EXPECT_EQ(T.Planner()->GetPositions(), 3);
     }},
    {"LeavingTheFieldCommits", "Positions",
     [](InspectorKeys& T) {
       // No Enter is sent, so moving the focus back to the view is the only thing that can commit
       // the 6.
       T.Type("6");
       (*T.View).setFocus();
       Settle();
     },
     [](InspectorKeys& T, int) { EXPECT_EQ(T.Planner()->GetPositions(), 6); }},
    {"TabCommitsAndEditsTheNextValue", "Header.Height",
     [](InspectorKeys& T) {
       // The "3" opens the field and the "0" then goes to the field, since Type looks up the focus
       // for each character. The value committed by Tab is therefore 30.
       T.Type("30");
       T.Press(Qt::Key_Tab);
     },
     [](InspectorKeys& T, int Start) {
       EXPECT_EQ((*T.View).CurrentRow(), Start + 1);
       EXPECT_EQ(T.Planner()->GetHeader()->ClassType()->FindProperty("Height")->GetOrd(
                     T.Planner()->GetHeader()),
                 30);
     }},
    {"ShiftTabCommitsAndEditsThePreviousValue", "Positions",
     [](InspectorKeys& T) {
       T.Type("4");
       // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab.
       T.Press(Qt::Key_Backtab, Qt::ShiftModifier);
     },
     [](InspectorKeys& T, int Start) {
       EXPECT_EQ((*T.View).CurrentRow(), Start - 1);
       EXPECT_EQ(T.Planner()->GetPositions(), 4);
     }},
    {"AltDownOpensTheList", "Header.Visible",
     [](InspectorKeys& T) { T.Press(Qt::Key_Down, Qt::AltModifier); },
     [](InspectorKeys& T, int) {
       ASSERT_NE((*T.View).ValueList(), nullptr);
       EXPECT_TRUE((*T.View).ValueList()->view()->isVisible());
       EXPECT_GE((*T.View).ValueList()->findText("False"), 0);
       (*T.View).ValueList()->hidePopup();
     }},
    {"CtrlEnterRunsTheEditorsEdit", "Items",
     [](InspectorKeys& T) { T.Press(Qt::Key_Return, Qt::ControlModifier); },
     [](InspectorKeys& T, int) {
       // Edited is filled by the listener's EditCollection, so one entry means the request reached
       // the document's listener once.
       ASSERT_EQ(T.Edited.size(), 1u);
       EXPECT_EQ(T.Edited[0], "Planner1.Items");
     }},
};

// The case names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Keys, InspectorKeyTable, ::testing::ValuesIn(KeyCases),
                         [](const auto& Info) { return String(Info.param.Name); });

// The height of row 0 before the click is the measure for all rows after it, when one of them
// holds a value field that could have stretched it.
TEST_F(InspectorKeys, EveryRowHasOneHeightBeforeAndAfterAClick) {
  const int Height = View->visualItemRect(View->ItemOfRow(0)).height();
  EXPECT_EQ(Height, View->RowHeight());
  const int Target = Row("Positions");
  QTest::mouseClick(View->viewport(), Qt::LeftButton, {},
                    View->visualItemRect(View->ItemOfRow(Target)).center());
  Settle();
  EXPECT_EQ(View->CurrentRow(), Target);
  for (int R = 0; R < View->Model().RowCount(); ++R)
    EXPECT_EQ(View->visualItemRect(View->ItemOfRow(R)).height(), Height) << R;
  // The single click on the value put the keyboard in its field.
  EXPECT_TRUE(Editing());
}

TEST_F(InspectorKeys, DoubleClickStepsAListAndIsOneUndoableChange) {
  const int Visible = View->FindRow("Header.Visible");
  View->SetCurrentRow(Visible);
  Settle();
  // Takes the rectangle of column 1 alone, through an index built from the item's place under its
  // parent. This works because Header.Visible is a sub-property and so has a parent item.
  const QRect Cell = View->visualRect(View->model()->index(
      View->ItemOfRow(Visible)->parent()->indexOfChild(View->ItemOfRow(Visible)), 1,
      View->indexFromItem(View->ItemOfRow(Visible)->parent())));
  // QTest sends the event to the widget it is given, without looking at what lies on top. A field
  // may cover the current row's cell, so the widget under the point gets the click, with the point
  // mapped to its own coordinates.
  QWidget* Under = View->viewport()->childAt(Cell.center());
  QTest::mouseDClick(Under ? Under : View->viewport(), Qt::LeftButton, {},
                     Under ? Under->mapFrom(View->viewport(), Cell.center()) : Cell.center());
  Settle();
  EXPECT_EQ(View->Model().Row(View->Model().FindRow("Header.Visible")).Value, "False");
  // The presses that make up a double click must together leave a single step, so one Undo brings
  // "True" back.
  ASSERT_EQ(Doc->History().Stack().count(), 1);
  EXPECT_EQ(Doc->History().Stack().undoText().toStdString(), "Header.Visible");
  Doc->Undo();
  Settle();
  EXPECT_EQ(View->Model().Row(View->Model().FindRow("Header.Visible")).Value, "True");
}

TEST_F(InspectorKeys, AValueCellAtRatioTwoIsSharperThanTheCellScaledUp) {
  const int Color = View->FindRow("Header.Color");
  const QSize Size(120, View->RowHeight());
  const QImage One = View->PaintValueCell(Color, Size, false, 1.0);
  // A cell of 120 logical pixels becomes 240 device pixels wide at ratio 2, and the image carries
  // the ratio.
  const QImage Two = View->PaintValueCell(Color, Size, false, 2.0);
  EXPECT_EQ(Two.size(), Size * 2);
  EXPECT_EQ(Two.devicePixelRatio(), 2.0);
  // Brings the enlarged cell to the same size and format, so a difference can only come from the
  // pixels. The two would be equal if the cell were drawn at ratio 1 and then stretched.
  const QImage Scaled = One.scaled(Size * 2).convertToFormat(Two.format());
  EXPECT_NE(Two, Scaled);
  // The same drawing in logical pixels: the swatch covers the same place.
  EXPECT_EQ(Two.pixel(14, 14), One.pixel(7, 7));
}

// Cells and list entries are drawn on canvases the view keeps; whatever one
// drawing left on them (another size, the highlight, a bold name, an
// editor's pen and brush), the next comes out as from a view that never drew.
struct TDrawCase {
  // Shown when the images differ, and passed through RowName for the test name, since "list entry"
  // has a space that a test name cannot hold.
  const char* What;
  // Draws a cell of Size, or with Other another one unlike it (of Wide);
  // Plain and Bold are rows both views show, a default and a stored value.
  std::function<QImage(TInspectorView& V, bool Other, const String& Plain, const String& Bold,
                       QSize Size, QSize Wide)>
      Draw;
};

class InspectorDrawing : public InspectorKeys, public ::testing::WithParamInterface<TDrawCase> {};

TEST_P(InspectorDrawing, ACellDrawnAfterOthersComesOutAsOnANewView) {
  TInspectorView NewView;
  // The new view stands outside Window, so font and palette are copied to keep them from causing a
  // difference in the pixels.
  NewView.setFont(View->font());
  NewView.setPalette(View->palette());
  NewView.Inspect({Planner()}, Doc.get());
  // The header's rows are shown in both views, its color among them.
  ASSERT_GE(View->FindRow("Header.Color"), 0);
  ASSERT_GE(NewView.FindRow("Header.Color"), 0);
  String Plain, Bold;
  // The first of each kind that both views show.
  for (int R = 0; R < View->Model().RowCount(); ++R) {
    // The reference picks which of the two strings this row may fill, and a filled one is kept.
    // Paths are stored instead of row numbers, because the two views may number their rows
    // differently.
    const TInspectorRow& Row = View->Model().Row(R);
    String& Kind = Row.IsDefault ? Plain : Bold;
    if (Kind.empty() && !Row.Path.empty() && NewView.FindRow(Row.Path) >= 0) Kind = Row.Path;
  }
  ASSERT_FALSE(Plain.empty());
  ASSERT_FALSE(Bold.empty());
  const QSize Size(120, View->RowHeight());
  // Differs from Size in both directions, 200 against 120 wide and 6 pixels taller, so a canvas
  // left at the wrong size would show.
  const QSize Wide(200, View->RowHeight() + 6);
  const auto& Draw = GetParam().Draw;
  const QImage First = Draw(NewView, false, Plain, Bold, Size, Wide);
  // The image is dropped: this drawing matters only for what it may leave behind for the next one.
  Draw(*View, true, Plain, Bold, Size, Wide);
  EXPECT_TRUE(Draw(*View, false, Plain, Bold, Size, Wide) == First) << GetParam().What;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, InspectorDrawing,
    ::testing::Values(TDrawCase{"name",
                                [](TInspectorView& V, bool Other, const String& Plain,
                                   const String& Bold, QSize Size, QSize Wide) {
                                  return Other ? V.PaintNameCell(V.FindRow(Bold), Wide, true)
                                               : V.PaintNameCell(V.FindRow(Plain), Size, false);
                                }},
                      TDrawCase{"value",
                                [](TInspectorView& V, bool Other, const String& Plain,
                                   const String&, QSize Size, QSize Wide) {
                                  // The other drawing is of a color row, whose swatch uses a pen
                                  // and brush that a plain value should not inherit.
                                  return Other ? V.PaintValueCell(V.FindRow("Header.Color"), Wide,
                                                                  true)
                                               : V.PaintValueCell(V.FindRow(Plain), Size, false);
                                }},
                      TDrawCase{"list entry",
                                [](TInspectorView& V, bool Other, const String&, const String&,
                                   QSize Size, QSize Wide) {
                                  return V.PaintListEntry(V.FindRow("Header.Color"),
                                                          Other ? "clWebNavy" : "clWebRed",
                                                          Other ? Wide : Size, Other);
                                }}),
    [](const auto& I) { return RowName(I.param.What); });

TEST_F(InspectorKeys, AListEntryMeasuresTheSameEachTime) {
  const int Color = View->FindRow("Header.Color");
  // Measuring must leave nothing behind, such as a changed font, that would alter the next result.
  EXPECT_EQ(View->ListEntrySize(Color, "clWebRed"), View->ListEntrySize(Color, "clWebRed"));
}

}  // namespace

namespace {

// The form's database is not beside the copied form, so its data set cannot
// list its fields: becoming current asks nothing, opening the list gives one
// message and stays closed, and the row still takes a typed name.
TEST_F(InspectorKeys, AFieldListThatFailsIsAskedForOnOpeningOnlyAndTheRowTakesTypedText) {
  TComponent* Source = Doc->GetComponent("ItemSource1");
  // Inspecting another component replaces the rows, so the row must be found and made current
  // afresh.
  View->Inspect({Source}, Doc.get());
  Settle();
  const int Row = View->FindRow("SubjectField");
  ASSERT_GE(Row, 0);
  View->SetCurrentRow(Row);
  Settle();
  EXPECT_TRUE(Errors.empty()) << "asked for when the row became current";
  ASSERT_NE(View->ValueList(), nullptr);
  View->ValueList()->showPopup();
  Settle();
  EXPECT_EQ(Errors.size(), 1u);
  EXPECT_FALSE(View->ValueList()->view()->isVisible());
  // Puts the keyboard back on the row after the failed opening, so the "T" starts editing and the
  // rest follows into the field.
  View->setFocus();
  Type("Title");
  Press(Qt::Key_Return);
  EXPECT_EQ(Source->ClassType()->FindProperty("SubjectField")->GetStr(Source), "Title");
  // Still the one message from opening the list: neither typing nor committing asked for the
  // fields again.
  EXPECT_EQ(Errors.size(), 1u);
}

// A change repaints the cells whose look it changed and no others, whether
// it is made in the view, by Reset to Default, by an undo or to another
// object a value names: the value's cell, and the name's where the value
// leaves or comes back to its default; a sub-property's row alike. The field
// of the current row stays as it was.
TEST_F(InspectorKeys, AChangeRepaintsOnlyTheCellsItChanges) {
  // The result is not needed. The call unfolds Header, so that the later Row("Header.Visible")
  // lookups find a listed row.
  View->FindRow("Header.Visible");
  // None of the cases touches Color, so its field should live through all of them, with the same
  // pointer and text.
  View->SetCurrentRow(Row("Color"));
  Settle();
  const QLineEdit* Field = View->ValueEditor();
  ASSERT_NE(Field, nullptr);
  const QString FieldText = Field->text();
  TPaintedRegion Painted(View->viewport());
  struct TCase {
    const char* Name;
    const char* Row;
    std::function<void()> Act;
    bool NameCell;
  };
  // The cases share one document and must run in this order. Three edits set Positions from 3 to
  // 4, Header.Visible to False and then back to its default; three undos take these back, last
  // first. Positions is away from its default before and after, so its name cell keeps its look,
  // while each change of Header.Visible crosses the default.
  const std::vector<TCase> Cases = {
      {"a value other than the default already", "Positions",
       [this] { ASSERT_TRUE(View->CommitValue(Row("Positions"), "4")); }, false},
      {"a sub-property leaving its default", "Header.Visible",
       [this] { ASSERT_TRUE(View->CommitValue(Row("Header.Visible"), "False")); }, true},
      {"reset to default", "Header.Visible",
       [this] { ASSERT_TRUE(View->ResetRow(Row("Header.Visible"))); }, true},
      {"the reset's undo", "Header.Visible", [this] { Doc->Undo(); }, true},
      {"the sub-property's undo", "Header.Visible", [this] { Doc->Undo(); }, true},
      {"an undo of a value other than the default", "Positions", [this] { Doc->Undo(); }, false},
      {"a rename of the component a value names", "ItemSource",
       [this] { Doc->RenameComponent(Doc->GetComponent("ItemSource1"), "Source9"); }, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Throws away what was painted before the action, including by the previous case's last check.
    Painted.Take();
    const QString Before = View->ItemOfRow(Row(C.Row))->text(1);
    C.Act();
    Settle();
    // The item is looked up again because the action may have rebuilt the rows.
    const QTreeWidgetItem* Item = View->ItemOfRow(Row(C.Row));
    ASSERT_NE(Item, nullptr);
    // Shows that the case changed something, since otherwise the painting checks would judge a
    // change that never happened.
    EXPECT_NE(Item->text(1), Before);
    const QRect Value = View->visualRect(View->indexFromItem(Item, 1));
    const QRect Name = View->visualRect(View->indexFromItem(Item, 0));
    const QRegion Region = Painted.Take();
    const QRegion Changed = C.NameCell ? QRegion(Value) + Name : QRegion(Value);
    // Subtracting the regions both ways demands an exact match: the first difference is paint
    // outside the expected cells, the second is an expected cell left unpainted.
    EXPECT_TRUE((Region - Changed).isEmpty()) << "painted beyond the changed cells";
    EXPECT_TRUE((Changed - Region).isEmpty()) << "a changed cell is not repainted";
    EXPECT_EQ(View->ValueEditor(), Field);
    EXPECT_EQ(Field->text(), FieldText);
    EXPECT_TRUE(ShowsAsRepainted(*View->viewport())) << "the screen keeps stale pixels";
  }
}

}  // namespace
