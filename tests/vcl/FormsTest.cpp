/*
 * Builds a form from its linked resource, then drives it with synthetic Qt input and checks what
 * its event handlers recorded. The test form's handlers do little but write to public fields, so a
 * test acts on a control and then reads those fields to learn which event arrived and with what
 * arguments. Tests of modal windows must queue their input before the call that shows the window,
 * because that call does not return until the window closes. Application is shared by the tests,
 * so a test that sets its OnException handler resets it before ending. Further tests cover
 * rendering to PNG files, filter text conversion and the picture dialog.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "rtl/Streaming.h"
#include "tests/support/EventLoop.h"
#include "tests/support/Rows.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/ExtDlgs.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/QtEntry.h"
#include "vcl/StdCtrls.h"

// The form of VclTestForm.dfm: one control of every kind, one handler of
// every event kind.
class TVclTestForm : public TForm {
 public:
  // The flag is set as the last step, after InitResource has read the resource. A create handler
  // fired from inside InitResource would therefore copy false, and one fired after construction
  // copies true.
  explicit TVclTestForm(TComponent* AOwner) : TForm(AOwner) {
    InitResource(StaticClass());
    ConstructorDone = true;
  }
  RTL_CLASS_METADATA()

  TLabel* Label1 = nullptr;
  TPaintBox* PaintBox1 = nullptr;
  TStatusBar* StatusBar1 = nullptr;
  TPageControl* PageControl1 = nullptr;
  TTabSheet* TabSheet1 = nullptr;
  TDrawGrid* DrawGrid1 = nullptr;
  TTabSheet* TabSheet2 = nullptr;
  TEdit* Edit1 = nullptr;
  TTrackBar* TrackBar1 = nullptr;
  TButton* Button1 = nullptr;
  TButton* Button2 = nullptr;

  void FormCreate(TObject*) { CreateSawConstructorDone = ConstructorDone; }
  // Runs while the form is being destroyed and reads Edit1, so the controls must still exist at
  // that point. A form whose test sets no log records nothing.
  void FormDestroy(TObject*) {
    // The derived form is still whole here.
    if (DestroyLog) DestroyLog->push_back(Edit1->Text());
  }
  void FormMouseMove(TObject*, TShiftState, Integer, Integer) { ++Moves; }
  void PaintBox1MouseDown(TObject*, TMouseButton B, TShiftState, Integer X, Integer Y) {
    LastDown = {static_cast<int>(B), X, Y};
  }
  // The brush is not set here: the fill uses the color the box's canvas already carries. The PNG
  // test relies on this when it expects a white pixel from a box whose Color is clWhite.
  void PaintBox1Paint(TObject*) {
    ++Paints;
    PaintBox1->Canvas()->FillRect(Rect(0, 0, PaintBox1->Width() - 1, PaintBox1->Height() - 1));
  }
  void DrawGrid1DrawCell(TObject*, Integer, Integer, TRect, TGridDrawState) { ++CellsDrawn; }
  // Column 8, the last of the nine, is refused through CanSelect. Selected holds the cell as one
  // number, row times column count plus column, and is written for a refused cell too, so a test
  // must read it before trying column 8.
  void DrawGrid1SelectCell(TObject*, Integer ACol, Integer ARow, bool& CanSelect) {
    CanSelect = ACol != 8;
    Selected = ARow * DrawGrid1->ColCount() + ACol;
  }
  void DrawGrid1KeyDown(TObject*, Word& Key, TShiftState) { LastKey = Key; }
  // Serves both the edit and the track bar, which is why the sender is recorded. The sender is
  // stored before the throw, so a refused change is still logged.
  void Edit1Change(TObject* Sender) {
    ChangedBy.push_back(Sender);
    if (ThrowOnChange) throw EConvertError("change refused");
  }
  void Button2Click(TObject*) { ++CancelClicks; }

  bool ConstructorDone = false;
  bool CreateSawConstructorDone = false;
  // Selected starts at -1 because 0 is a real cell, column 0 of row 0.
  int Moves = 0, Paints = 0, CellsDrawn = 0, Selected = -1, CancelClicks = 0;
  Word LastKey = 0;
  bool ThrowOnChange = false;
  // Holds button, X and Y of the latest press over the paint box, and is empty until there is one.
  std::vector<int> LastDown;
  std::vector<TObject*> ChangedBy;
  // Not owned. The log is written during the form's destruction, so it must outlive the form.
  std::vector<String>* DestroyLog = nullptr;
};

// The names in the resource are matched to members through this table, so a control or handler
// added to the form's resource needs both a member above and an entry here, spelled alike. The
// table is a function static: it is built on the first call, and the returned pointer stays valid
// afterwards.
TClass TVclTestForm::StaticClass() {
  using F = TVclTestForm;
  static const TClassMeta Meta = TClassBuilder<F, TForm>("TVclTestForm")
                                     .Field("Label1", &F::Label1)
                                     .Field("PaintBox1", &F::PaintBox1)
                                     .Field("StatusBar1", &F::StatusBar1)
                                     .Field("PageControl1", &F::PageControl1)
                                     .Field("TabSheet1", &F::TabSheet1)
                                     .Field("DrawGrid1", &F::DrawGrid1)
                                     .Field("TabSheet2", &F::TabSheet2)
                                     .Field("Edit1", &F::Edit1)
                                     .Field("TrackBar1", &F::TrackBar1)
                                     .Field("Button1", &F::Button1)
                                     .Field("Button2", &F::Button2)
                                     .Method("FormCreate", &F::FormCreate)
                                     .Method("FormDestroy", &F::FormDestroy)
                                     .Method("FormMouseMove", &F::FormMouseMove)
                                     .Method("PaintBox1MouseDown", &F::PaintBox1MouseDown)
                                     .Method("PaintBox1Paint", &F::PaintBox1Paint)
                                     .Method("DrawGrid1DrawCell", &F::DrawGrid1DrawCell)
                                     .Method("DrawGrid1SelectCell", &F::DrawGrid1SelectCell)
                                     .Method("DrawGrid1KeyDown", &F::DrawGrid1KeyDown)
                                     .Method("Edit1Change", &F::Edit1Change)
                                     .Method("Button2Click", &F::Button2Click)
                                     .Build();
  return &Meta;
}

// A designed form class that no library links a resource for.
class TNoResourceForm : public TForm {
 public:
  // InitResource throws here because there is no resource under this class's name, so the
  // exception leaves through the constructor and no form comes into being.
  explicit TNoResourceForm(TComponent* AOwner) : TForm(AOwner) { InitResource(StaticClass()); }
  RTL_CLASS_METADATA()
};

TClass TNoResourceForm::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TNoResourceForm, TForm>("TNoResourceForm").Build();
  return &Meta;
}

namespace {

using TFormPtr = std::unique_ptr<TVclTestForm>;

// The form has Application as its owner and is also held by the unique_ptr. Deleting it through
// the pointer takes it off Application's component list, so it is not left there to be deleted
// again.
TFormPtr MakeForm() { return TFormPtr(CreateForm<TVclTestForm>(Application)); }

// Whether the modal window W has been given no result yet: a form whose
// loop is still to end, or a dialog still showing.
bool StillWaiting(QWidget* W) {
  // Forms are judged by their result rather than by visibility: input that has set a ModalResult
  // was accepted, even if the loop has not yet hidden the window. The search covers only forms
  // owned by Application, which is how MakeForm creates them.
  for (int I = 0; I < Application->ComponentCount(); ++I)
    if (auto* F = dynamic_cast<TForm*>(Application->Components(I)); F && F->Widget() == W)
      return F->Modal() && F->ModalResult() == mrNone;
  // W belongs to none of those forms, so it is taken for a dialog, which is waiting as long as it
  // is visible.
  return W->isVisible();
}

// Runs Action once the modal loop that follows has started, on the active
// modal window, as a user's input would arrive. The input is delivered
// synchronously, so a window still modal at the next turn of the loop has
// ignored it: that fails the test and closes the window instead of hanging.
void WhenModal(std::function<void(QWidget*)> Action) {
  // The zero timer only queues the action; it fires once an event loop runs, which is the modal
  // loop of the call that follows. Callers may capture locals by reference because that call keeps
  // their stack frame alive meanwhile.
  QTimer::singleShot(0, [Action = std::move(Action)] {
    QWidget* W = QApplication::activeModalWidget();
    ASSERT_NE(W, nullptr);
    Action(W);
    // This check waits one more turn so that the modal loop can react to the input first. The
    // QPointer turns null if the window is destroyed in between, which counts as closed.
    QTimer::singleShot(0, [P = QPointer<QWidget>(W)] {
      if (!P || !StillWaiting(P)) return;
      ADD_FAILURE() << "the window ignored the input and is still modal";
      P->close();
    });
  });
}

TEST(FormResource, BuildsEveryControlWithItsSettingsAndEvents) {
  TFormPtr F = MakeForm();
  EXPECT_TRUE(F->CreateSawConstructorDone);  // OnCreate after the constructor returned
  EXPECT_EQ(F->GetName(), "VclTestForm");
  EXPECT_EQ(F->Caption(), "Test 'form'");
  EXPECT_EQ(F->BorderStyle(), bsDialog);
  EXPECT_EQ(F->Position(), poDesktopCenter);
  EXPECT_EQ(F->ClientWidth(), 320);
  EXPECT_EQ(F->ClientHeight(), 300);
  EXPECT_EQ(F->Font()->Name(), "MS Sans Serif");
  EXPECT_EQ(F->Font()->Height(), -11);
  EXPECT_EQ(F->Color(), clBtnFace);

  ASSERT_NE(F->DrawGrid1, nullptr);
  EXPECT_EQ(F->DrawGrid1->Parent(), F->TabSheet1);
  EXPECT_EQ(F->TabSheet1->PageControl(), F->PageControl1);
  EXPECT_EQ(F->DrawGrid1->ColCount(), 9);
  EXPECT_EQ(F->DrawGrid1->RowCount(), 6);
  EXPECT_EQ(F->DrawGrid1->DefaultRowHeight(), 24);
  EXPECT_EQ(F->DrawGrid1->Options(),
            (TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine}));
  EXPECT_EQ(F->PageControl1->ActivePage(), F->TabSheet2);
  EXPECT_EQ(F->TabSheet2->ImageIndex(), 2);
  EXPECT_EQ(F->TabSheet2->PageIndex(), 1);
  EXPECT_EQ(F->TrackBar1->Orientation(), trVertical);
  EXPECT_EQ(F->TrackBar1->Max(), 199);
  EXPECT_EQ(F->TrackBar1->Position(), 2);
  EXPECT_EQ(F->Button1->Caption(), "&OK");
  EXPECT_TRUE(F->Button1->Default());
  EXPECT_EQ(F->Button1->ModalResult(), mrOk);
  EXPECT_EQ(F->Button2->Anchors(), (TAnchors{akRight, akBottom}));
  EXPECT_TRUE(F->StatusBar1->SimplePanel());
  EXPECT_EQ(F->PaintBox1->Color(), clWhite);
  EXPECT_FALSE(F->PaintBox1->ParentColor());
  EXPECT_EQ(F->Label1->Caption(), "Selection:");

  // Every kind of event is bound to the form's method of that name.
  EXPECT_EQ(F->DrawGrid1->OnSelectCell.Ref().Name, "DrawGrid1SelectCell");
  EXPECT_EQ(F->DrawGrid1->OnMouseMove.Ref().Data, F.get());
  // Setting values from code raises the change events too. The track bar limits 300 to its Max of
  // 199 and reports a single change, so the log holds exactly one entry for each control.
  F->Edit1->SetText("5");
  F->TrackBar1->SetPosition(300);
  EXPECT_EQ(F->ChangedBy, (std::vector<TObject*>{F->Edit1, F->TrackBar1}));
  EXPECT_EQ(F->TrackBar1->Position(), 199);
  F->DrawGrid1->SetCol(3);
  F->DrawGrid1->SetRow(2);
  // Row 2 of nine columns, column 3: 2 * 9 + 3 = 21.
  EXPECT_EQ(F->Selected, 21);
  F->DrawGrid1->SetCol(8);  // vetoed by the handler
  EXPECT_EQ(F->DrawGrid1->Col(), 3);

  // The structure a writer walks: the form's children, then each parent's.
  std::vector<String> Names;
  // Only direct children are listed: the tab sheets, and the controls on them, are reached through
  // PageControl1 and so are missing from the expected names.
  F->GetChildren([&](TComponent* C) { Names.push_back(C->GetName()); }, F.get());
  EXPECT_EQ(Names, (std::vector<String>{"Label1", "PaintBox1", "StatusBar1", "PageControl1",
                                        "Button1", "Button2"}));
}

TEST(FormResource, WritingTheReadFormGivesTextThatReadsBackTheSame) {
  TFormPtr F = MakeForm();
  const String Text = WriteComponent(F.get());
  // A second form of the class, emptied, reads the written text.
  TFormPtr Again(CreateForm<TVclTestForm>(nullptr));
  // Runs from the last index down because each deletion shortens the list, which would make a
  // rising index skip components.
  for (int I = Again->ComponentCount() - 1; I >= 0; --I) delete Again->Components(I);
  // The name is cleared as well, so that it has to come back from the text.
  Again->SetName("");
  // The read must also point the form's fields at the new controls, since TrackBar1 is used
  // through its field below.
  ReadRootComponent(Text, Again.get(), "again");
  EXPECT_EQ(Again->ComponentCount(), F->ComponentCount());
  EXPECT_EQ(Again->TrackBar1->Position(), F->TrackBar1->Position());
  EXPECT_EQ(WriteComponent(Again.get()), Text);
}

TEST(FormResource, ShownFormPaintsAndRoutesInput) {
  TFormPtr F = MakeForm();
  // The resource leaves TabSheet2 active. The grid sits on TabSheet1 and gets no paint or key
  // input while its page is hidden.
  F->PageControl1->SetActivePage(F->TabSheet1);
  F->Show();
  // Lets the pending window events run, so that the paint counters are filled before they are
  // read.
  Settle();
  const QRect Screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The position is worked out from the client size. On an available area of 1920 by 1080 at the
  // origin, the form lands at 800, 390.
  EXPECT_EQ(F->Left(), Screen.x() + (Screen.width() - 320) / 2);  // poDesktopCenter
  EXPECT_EQ(F->Top(), Screen.y() + (Screen.height() - 300) / 2);
  EXPECT_EQ(F->Paints, 1);
  // Nine columns times six rows, each cell drawn once.
  EXPECT_EQ(F->CellsDrawn, 54);
  QTest::mouseClick(F->PaintBox1->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 4));
  EXPECT_EQ(F->LastDown, (std::vector<int>{mbLeft, 3, 4}));
  // The handler takes Key by reference but leaves it unchanged, so the grid still acts on it and
  // moves from row 0 to row 1.
  QTest::keyClick(F->DrawGrid1->Widget(), Qt::Key_Down);
  EXPECT_EQ(F->LastKey, VK_DOWN);
  EXPECT_EQ(F->DrawGrid1->Row(), 1);
  QTest::mouseMove(F->Widget(), QPoint(5, 5));
  // A lower bound, because the number of move events Qt delivers is not fixed.
  EXPECT_GE(F->Moves, 1);
  F->Close();
  EXPECT_FALSE(F->Widget()->isVisible());
}

TEST(FormResource, DestroyingTheFormRunsOnDestroyWhileItIsWhole) {
  std::vector<String> Log;
  // The test takes the form out of its unique_ptr in order to delete it at a chosen moment and
  // inspect the log afterwards.
  TVclTestForm* F = MakeForm().release();
  F->DestroyLog = &Log;
  F->Edit1->SetText("last");
  const int Before = Application->ComponentCount();
  delete F;
  EXPECT_EQ(Log, std::vector<String>{"last"});
  EXPECT_EQ(Application->ComponentCount(), Before - 1);
}

TEST(FormResource, AMissingResourceIsAnError) {
  EXPECT_THROW(CreateForm<TNoResourceForm>(nullptr), EResNotFound);
}

// One way of ending a modal form. What is the message shown on failure and also the source of the
// test's name, so the rows need texts that give distinct names.
struct TModalCase {
  const char* What;
  std::function<void(TVclTestForm*, QWidget*)> Act;
  TModalResult Result;
};

class ShowModalResult : public ::testing::TestWithParam<TModalCase> {};

TEST_P(ShowModalResult, IsTheModalResultOfTheButtonThatClosedIt) {
  const TModalCase& C = GetParam();
  TFormPtr F = MakeForm();
  TVclTestForm* Raw = F.get();
  WhenModal([&C, Raw](QWidget* W) {
    EXPECT_EQ(W, Raw->Widget());
    C.Act(Raw, W);
  });
  // Blocks until the queued action has closed the form; the expectations inside the action have
  // run by the time it returns.
  EXPECT_EQ(F->ShowModal(), C.Result) << C.What;
  EXPECT_FALSE(F->Widget()->isVisible()) << C.What;
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << C.What;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ShowModalResult,
    ::testing::Values(
        TModalCase{"Enter in an edit presses the default button",
                   [](TVclTestForm* F, QWidget*) {
                     // The edit needs the focus first. It has no use for Return itself, so the key
                     // goes on to the default button, Button1, whose result is mrOk.
                     F->Edit1->SetFocus();
                     QTest::keyClick(F->Edit1->Widget(), Qt::Key_Return);
                   },
                   mrOk},
        TModalCase{"Enter on the form",
                   [](TVclTestForm*, QWidget* W) { QTest::keyClick(W, Qt::Key_Enter); }, mrOk},
        TModalCase{"Enter on a focused button presses that one",
                   [](TVclTestForm* F, QWidget*) {
                     // Button1 remains the default button here, so mrCancel shows that a focused
                     // button takes precedence over it.
                     F->Button2->SetFocus();
                     QTest::keyClick(F->Button2->Widget(), Qt::Key_Return);
                   },
                   mrCancel},
        TModalCase{"Escape presses the cancel button",
                   [](TVclTestForm*, QWidget* W) { QTest::keyClick(W, Qt::Key_Escape); }, mrCancel},
        TModalCase{"clicking OK",
                   [](TVclTestForm* F, QWidget*) {
                     QTest::mouseClick(F->Button1->Widget(), Qt::LeftButton);
                   },
                   mrOk},
        TModalCase{"clicking Cancel",
                   [](TVclTestForm* F, QWidget*) {
                     QTest::mouseClick(F->Button2->Widget(), Qt::LeftButton);
                   },
                   mrCancel},
        TModalCase{"closing the window", [](TVclTestForm*, QWidget* W) { W->close(); }, mrCancel},
        TModalCase{"the program sets a result",
                   [](TVclTestForm* F, QWidget*) { F->SetModalResult(mrRetry); }, mrRetry}),
    [](const auto& I) { return RowName(I.param.What); });

TEST(ShowModal, AnExceptionInAHandlerIsReportedAndTheFormStaysOpen) {
  TFormPtr F = MakeForm();
  F->ThrowOnChange = true;
  std::vector<String> Reported;
  // The handler refers to a local vector, so it has to be removed before this test returns;
  // Application lives on.
  Application->OnException = [&](TObject*, const Exception& E) { Reported.push_back(E.Message); };
  TVclTestForm* Raw = F.get();
  bool StillOpen = false;
  WhenModal([&](QWidget* W) {
    // One character makes one change, hence exactly one report.
    QTest::keyClicks(Raw->Edit1->Widget(), "x");
    // Sampled before Return is sent, since that key closes the form.
    StillOpen = W->isVisible() && QApplication::activeModalWidget() == W;
    QTest::keyClick(W, Qt::Key_Return);
  });
  const TModalResult R = F->ShowModal();
  Application->OnException = TExceptionEvent();
  EXPECT_EQ(Reported, std::vector<String>{"change refused"});
  EXPECT_TRUE(StillOpen);
  EXPECT_EQ(R, mrOk);
  // The text had already changed when the handler threw, and the exception does not take it back.
  EXPECT_EQ(F->Edit1->Text(), "x");
}

// A failed allocation at a Qt entry is reported as such, and a report that
// fails as well ends at the guard rather than unwinding into Qt.
TEST(QtEntry, WantOfMemoryIsReportedAndNeverCrossesTheGuard) {
  std::vector<String> Reported;
  Application->OnException = [&](TObject*, const Exception& E) { Reported.push_back(E.Message); };
  // std::bad_alloc comes from the standard library, yet it reaches the handler as an Exception
  // with a fixed message.
  EXPECT_NO_THROW(GuardQtEntry([] { throw std::bad_alloc(); }));
  EXPECT_EQ(Reported, std::vector<String>{"not enough memory to finish the action"});
  // Now the report itself fails: the guard catches the first exception, calls this handler and
  // must stop the second one as well.
  Application->OnException = [](TObject*, const Exception&) { throw std::bad_alloc(); };
  EXPECT_NO_THROW(GuardQtEntry([] { throw EInvalidOperation("refused"); }));
  Application->OnException = TExceptionEvent();
}

TEST(ShowModal, AShowingFormCannotBeMadeModal) {
  TFormPtr F = MakeForm();
  F->Show();
  EXPECT_THROW(F->ShowModal(), EInvalidOperation);
}

TEST(Png, FormsAndControlsRenderToFiles) {
  QTemporaryDir Dir;
  TFormPtr F = MakeForm();
  const String FormPath = Dir.filePath("form.png").toStdString();
  const String BoxPath = Dir.filePath("box.png").toStdString();
  // The form is rendered without having been shown.
  ASSERT_TRUE(SaveControlToPng(F.get(), FormPath));
  ASSERT_TRUE(SaveControlToPng(F->PaintBox1, BoxPath));
  const QImage Form(QString::fromStdString(FormPath));
  // The image has the size of the client area, without the window's frame.
  EXPECT_EQ(Form.size(), QSize(320, 300));
  const QImage Box(QString::fromStdString(BoxPath));
  ASSERT_EQ(Box.size(), QSize(25, 25));
  EXPECT_EQ(Box.pixel(2, 2), ColorToQRgb(clWhite));  // PaintBox1Paint filled with its Color
  // The directory does not exist, and the failure comes back as false, not as an exception.
  EXPECT_FALSE(SaveControlToPng(F.get(), Dir.filePath("missing/dir/x.png").toStdString()));
}

TEST(OpenPictureDialog, FilterTextBecomesQtNameFilters) {
  // The text alternates description and patterns, split at the bars. Patterns are rejoined with
  // spaces and put in parentheses after the description, even when it already lists them. The bar
  // at the end adds no empty entry.
  EXPECT_EQ(FilterToNameFilters("All (*.jpg;*.jpeg;*.gif;*.bmp)|*.jpg;*.jpeg;*.gif;*.bmp|"
                                "GIF files (*.gif)|*.gif|"),
            (std::vector<String>{"All (*.jpg;*.jpeg;*.gif;*.bmp) (*.jpg *.jpeg *.gif *.bmp)",
                                 "GIF files (*.gif) (*.gif)"}));
  EXPECT_EQ(FilterToNameFilters("Bitmaps|*.bmp"), std::vector<String>{"Bitmaps (*.bmp)"});
  EXPECT_TRUE(FilterToNameFilters("").empty());
}

class OpenPictureDialogTest : public ::testing::Test {
 protected:
  // A failed ASSERT in here makes the framework skip the test body, so the tests can rely on both
  // pictures existing.
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Picture = Dir.filePath("red.bmp");
    QImage Red(40, 20, QImage::Format_RGB32);
    Red.fill(Qt::red);
    ASSERT_TRUE(Red.save(Picture, "BMP"));
    // The same image in another format, so only the file's kind can explain a different preview.
    OtherKind = Dir.filePath("red.png");
    ASSERT_TRUE(Red.save(OtherKind, "PNG"));
    Dialog.SetFilter(
        "All (*.jpg;*.jpeg;*.gif;*.bmp)|*.jpg;*.jpeg;*.gif;*.bmp|Bitmap files (*.bmp)|*.bmp|");
    Dialog.SetInitialDir(Dir.path().toStdString());
  }
  QTemporaryDir Dir;
  QString Picture;
  QString OtherKind;  // a picture of a kind the preview does not decode
  TOpenPictureDialog Dialog{nullptr};
};

TEST_F(OpenPictureDialogTest, TypingAFileNameAndEnterChoosesIt) {
  QStringList Filters, Selected, Shown;
  // Both flags start at the opposite of what is expected, so an action that stops early fails the
  // test.
  bool Previewed = false, OtherKindPreviewed = true;
  WhenModal([&](QWidget* W) {
    auto* D = qobject_cast<QFileDialog*>(W);
    // An ASSERT inside the lambda leaves only the lambda. The dialog is then still showing, and
    // the follow-up check in WhenModal closes it.
    ASSERT_NE(D, nullptr);
    EXPECT_EQ(D, Dialog.Dialog());
    EXPECT_TRUE(D->testOption(QFileDialog::DontUseNativeDialog));
    Filters = D->nameFilters();
    Selected << D->selectedNameFilter();
    // The combo box and the line edit are found by the object names Qt gives them in its own
    // dialog, which is why the native dialog must be off.
    if (auto* Types = D->findChild<QComboBox*>("fileTypeCombo"))
      for (int I = 0; I < Types->count(); ++I) Shown << Types->itemText(I);
    auto* Edit = D->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(Edit, nullptr);
    // Emitting the signal stands in for highlighting a file in the list.
    emit D->currentChanged(Picture);
    auto* Preview = D->findChild<QLabel*>("previewLabel");
    Previewed = Preview && !Preview->pixmap().isNull();
    // Comes second on purpose: the label already holds the red picture, so an empty pixmap shows
    // that the old preview was cleared.
    emit D->currentChanged(OtherKind);
    OtherKindPreviewed = Preview && !Preview->pixmap().isNull();
    Edit->setText("red.bmp");
    QTest::keyClick(Edit, Qt::Key_Return);
  });
  ASSERT_TRUE(Dialog.Execute());
  // Only the bare name was typed; the directory comes from SetInitialDir.
  EXPECT_EQ(QString::fromStdString(Dialog.FileName()), QDir(Picture).absolutePath());
  ASSERT_EQ(Filters.size(), 2);
  // The dialog shows the filter texts as given, the first one selected.
  EXPECT_EQ(Selected.value(0), "All (*.jpg;*.jpeg;*.gif;*.bmp)");
  EXPECT_EQ(Shown, (QStringList{"All (*.jpg;*.jpeg;*.gif;*.bmp)", "Bitmap files (*.bmp)"}));
  EXPECT_TRUE(Previewed);
  // Only JPEG, GIF and bitmap files reach a decoder, chosen by their first bytes.
  EXPECT_FALSE(OtherKindPreviewed);
  // The Qt dialog is reachable only while Execute runs: the action above saw it, and now it is
  // gone.
  EXPECT_EQ(Dialog.Dialog(), nullptr);
}

TEST_F(OpenPictureDialogTest, EscapeCancels) {
  WhenModal([](QWidget* W) { QTest::keyClick(W, Qt::Key_Escape); });
  EXPECT_FALSE(Dialog.Execute());
  EXPECT_TRUE(Dialog.FileName().empty());
}

}  // namespace
