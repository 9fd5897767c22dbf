/*
 * Drives the VCL-style controls on a real form and checks what they report, which events they
 * raise and which pixels they leave. Each fixture builds a fresh form, and controls made on it are
 * worked either by program calls or by simulated keys and clicks from QTest sent to the Qt widget
 * underneath. Handlers append to local vectors, counters or a probe struct, which the test
 * compares with the expected order and count. Painting is partly deferred, so tests that look at
 * pixels or paint counts first show the form and then let the event loop run. Parameterized suites
 * repeat one check over several grid sizes, mouse positions and control classes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QPaintEvent>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>
#include <set>

#include "tests/support/EventLoop.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace {

// A shown form to put controls on; everything dies with it.
class ControlsTest : public ::testing::Test {
 protected:
  // The form gets no owner, so the unique_ptr is what frees it after each test. The 400 by 400
  // size matters: the anchor and alignment tests count from it.
  void SetUp() override {
    Form.reset(CreateForm<TForm>(nullptr));
    Form->SetBounds(0, 0, 400, 400);
  }
  // The form is passed to the constructor even when another control is the parent, so a control on
  // a tab sheet still belongs to the form. Parent only decides where the control lies.
  template <class C>
  C* Make(TWinControl* Parent = nullptr) {
    C* Control = new C(Form.get());
    Control->SetParent(Parent ? Parent : Form.get());
    return Control;
  }
  std::unique_ptr<TForm> Form;
};

// Setting the same text again must be silent, since that is what ends the recursion when a handler
// writes to its own edit.
TEST_F(ControlsTest, EditRaisesChangeInsideADifferentWriteOnly) {
  TEdit* E = Make<TEdit>();
  std::vector<String> Seen;
  E->OnChange = [&](TObject* Sender) {
    EXPECT_EQ(Sender, E);
    Seen.push_back(E->Text());
  };
  E->SetText("12");
  ASSERT_EQ(Seen, std::vector<String>{"12"});
  E->SetText("12");
  EXPECT_EQ(Seen.size(), 1u);
  // A handler that writes back is re-entered once with the new text and
  // not again for the same text.
  E->OnChange = [&](TObject*) {
    // Recorded before the write, so the outer call comes first: "007" is logged, SetText("7")
    // re-enters and logs "7", and the inner SetText("7") changes nothing and stops there.
    Seen.push_back(E->Text());
    E->SetText("7");
  };
  E->SetText("007");
  EXPECT_EQ(Seen, (std::vector<String>{"12", "007", "7"}));
  EXPECT_EQ(E->Text(), "7");
}

// Keys go to the Qt widget, so the change has to travel from Qt up to OnChange, and Text() must
// already hold the new text when the handler runs.
TEST_F(ControlsTest, TypingIntoAnEditRaisesChangePerKeystroke) {
  TEdit* E = Make<TEdit>();
  Form->Show();
  std::vector<String> Seen;
  E->OnChange = [&](TObject*) { Seen.push_back(E->Text()); };
  QTest::keyClicks(E->Widget(), "4a");
  EXPECT_EQ(Seen, (std::vector<String>{"4", "4a"}));
  // A handler that rejects the keystroke by writing the old text back.
  E->OnChange = [&](TObject*) {
    // The guard ends the re-entry. Backspace on "4a" leaves "4", which the handler accepts without
    // writing.
    if (E->Text() != "4") E->SetText("4");
  };
  QTest::keyClick(E->Widget(), Qt::Key_Backspace);
  EXPECT_EQ(E->Text(), "4");
}

// The rows run in order on one track bar, so each starts from the position the row before left,
// and the Changes column is a running total rather than a count per row.
TEST_F(ControlsTest, TrackBarHoldsItsPositionInRangeAndRaisesOncePerChange) {
  TTrackBar* T = Make<TTrackBar>();
  int Changes = 0;
  T->OnChange = [&](TObject*) { ++Changes; };
  struct {
    // Printed when a row fails, because the loop gives every row the same source line.
    const char* What;
    std::function<void()> Do;
    Integer Position;
    int Changes;
  } Cases[] = {
      {"inside", [&] { T->SetPosition(4); }, 4, 1},
      {"same", [&] { T->SetPosition(4); }, 4, 1},
      {"clamped above", [&] { T->SetPosition(50); }, 10, 2},
      {"clamped to the same", [&] { T->SetPosition(11); }, 10, 2},
      {"below", [&] { T->SetPosition(-3); }, 0, 3},
      {"range grows", [&] { T->SetMax(199); }, 0, 3},
      {"min pushes", [&] { T->SetMin(20); }, 20, 4},
      {"max pulls", [&] { T->SetMax(5); }, 5, 5},
  };
  // For example, 50 is clamped to the default maximum 10 and counts as the second change. 11 is
  // then clamped to 10 again, which is no change, so the total stays 2.
  for (const auto& C : Cases) {
    C.Do();
    EXPECT_EQ(T->Position(), C.Position) << C.What;
    EXPECT_EQ(Changes, C.Changes) << C.What;
  }
  // The last row set Max to 5 while Min was 20. The new maximum wins: it pulls both the position
  // and Min down to 5, so the range never turns upside down.
  EXPECT_EQ(T->Min(), 5);
  T->SetOrientation(trVertical);
  // The cast relies on the track bar's widget being a QSlider.
  auto* Slider = static_cast<QSlider*>(T->Widget());
  EXPECT_EQ(Slider->orientation(), Qt::Vertical);
  EXPECT_TRUE(Slider->invertedAppearance());  // Min at the top
}

TEST_F(ControlsTest, DraggingTheTrackBarRaisesChange) {
  TTrackBar* T = Make<TTrackBar>();
  // Raising the maximum leaves the position at 0, so the single step below must end at exactly 1.
  T->SetMax(100);
  Form->Show();
  int Changes = 0;
  T->OnChange = [&](TObject*) { ++Changes; };
  // The move comes from a key press on the slider widget, not from SetPosition, so this covers the
  // way from Qt's own change to Position and OnChange.
  QTest::keyClick(T->Widget(), Qt::Key_Right);
  EXPECT_EQ(T->Position(), 1);
  EXPECT_EQ(Changes, 1);
}

TEST_F(ControlsTest, PageControlPagesAndActivePage) {
  TPageControl* P = Make<TPageControl>();
  TTabSheet* A = Make<TTabSheet>(P);
  TTabSheet* B = Make<TTabSheet>(P);
  TTabSheet* C = Make<TTabSheet>(P);
  A->SetCaption("Web Colors");
  // Moving C to the front shifts the others back: A, B, C becomes C, A, B.
  C->SetPageIndex(0);
  EXPECT_EQ(C->PageIndex(), 0);
  EXPECT_EQ(A->PageIndex(), 1);
  EXPECT_EQ(B->PageIndex(), 2);
  int Changes = 0;
  P->OnChange = [&](TObject*) { ++Changes; };
  P->SetActivePage(B);
  EXPECT_EQ(P->ActivePage(), B);
  // B is at index 2 in the order C, A, B, and index 1 is therefore A, which the next step selects.
  EXPECT_EQ(P->ActivePageIndex(), 2);
  P->SetActivePageIndex(1);
  EXPECT_EQ(P->ActivePage(), A);
  EXPECT_EQ(Changes, 0);  // the program's choice is no user change
  // Deleting the page that is active must take it out of the page control and also out of the
  // form, which would otherwise delete it a second time. The order left is C, B.
  delete A;
  EXPECT_EQ(P->PageCount(), 2);
  EXPECT_EQ(B->PageIndex(), 1);
  std::vector<TComponent*> Children;
  P->GetChildren([&](TComponent* Ch) { Children.push_back(Ch); }, Form.get());
  // Children are listed in the order they were made, not in page order: the pages stand as C, B
  // while this gives B, C.
  EXPECT_EQ(Children, (std::vector<TComponent*>{B, C}));
}

TEST_F(ControlsTest, TabMovesFocusInTabOrder) {
  TEdit* A = Make<TEdit>();
  TEdit* B = Make<TEdit>();
  TButton* C = Make<TButton>();
  // The resulting order is B, C, A, which differs from the order of creation, so a Tab that merely
  // followed creation order would fail.
  A->SetTabOrder(2);
  B->SetTabOrder(0);
  C->SetTabOrder(1);
  Form->Show();
  // Qt gives a widget the keyboard focus only while its window is the active one. Without this the
  // focus checks below would not hold.
  QApplication::setActiveWindow(Form->Widget());
  B->SetFocus();
  // An assertion that stops the test: if B lacks the focus, the Tab presses that follow prove
  // nothing.
  ASSERT_TRUE(B->Focused());
  QTest::keyClick(B->Widget(), Qt::Key_Tab);
  EXPECT_TRUE(C->Focused());
  QTest::keyClick(C->Widget(), Qt::Key_Tab);
  EXPECT_TRUE(A->Focused());
}

// A control whose widget has parts of its own (the page control's tab bar)
// holds the focus while a part does; a child control's focus is the child's.
TEST_F(ControlsTest, FocusedCountsOwnPartsNotChildControls) {
  TPageControl* P = Make<TPageControl>();
  TTabSheet* Page = Make<TTabSheet>(P);
  TEdit* E = Make<TEdit>(Page);
  Form->Show();
  QApplication::setActiveWindow(Form->Widget());
  // The tab bar is a widget inside the page control with no control of its own, so it has to be
  // found through Qt's children.
  QTabBar* Bar = P->Widget()->findChild<QTabBar*>();
  ASSERT_NE(Bar, nullptr);
  Bar->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(QApplication::focusWidget(), Bar);
  EXPECT_TRUE(P->Focused());
  // The form contains the tab bar too, but only the nearest control around the focused widget
  // counts as focused.
  EXPECT_FALSE(Form->Focused());
  E->SetFocus();
  EXPECT_TRUE(E->Focused());
  EXPECT_FALSE(P->Focused());
  // Neither the page nor the page control claims the focus of the edit lying on them.
  EXPECT_FALSE(Page->Focused());
}

TEST_F(ControlsTest, StatusBarShowsSimpleText) {
  TStatusBar* S = Make<TStatusBar>();
  S->SetSimplePanel(true);
  S->SetSimpleText("clRed");
  EXPECT_EQ(S->SimpleText(), "clRed");
  // Aligned to the bottom of the form.
  EXPECT_EQ(S->Top() + S->Height(), Form->ClientHeight());
  // No bounds or alignment were set here, so the bar's place and full width come from its own
  // default alignment.
  EXPECT_EQ(S->Width(), Form->ClientWidth());
}

// A hidden aligned control gives its space to its siblings in a running
// form, and takes it back when shown; while designed it is shown, so it
// keeps its space hidden or not.
TEST_F(ControlsTest, AHiddenAlignedControlTakesItsSpaceOnlyWhileDesigned) {
  TStatusBar* Status = Make<TStatusBar>();
  Status->SetHeight(20);
  TDrawGrid* Grid = Make<TDrawGrid>();
  Grid->SetAlign(alClient);
  // The client height is the whole inner height and is not reduced by aligned controls, so it can
  // serve as the base for the sums below.
  const Integer Full = Form->ClientHeight();
  EXPECT_EQ(Grid->Height(), Full - 20);
  Status->SetVisible(false);
  EXPECT_EQ(Grid->Height(), Full);
  Status->SetVisible(true);
  EXPECT_EQ(Grid->Height(), Full - 20);

  // From here the same SetVisible(false) must leave the layout alone.
  Form->SetDesigning(true);
  Status->SetVisible(false);
  EXPECT_EQ(Grid->Height(), Full - 20);
  // Resizing lays the controls out again, which shows that the hidden bar still takes part. Its
  // top is Full + 50 - 20 = Full + 30, and the grid ends where the bar starts.
  Form->SetClientHeight(Full + 50);
  EXPECT_EQ(Status->Top(), Full + 30);
  EXPECT_EQ(Grid->Height(), Full + 30);
}

TEST_F(ControlsTest, AnchorsFollowTheParentsSize) {
  TButton* B = Make<TButton>();
  B->SetBounds(300, 350, 75, 25);
  // Anchored only to the right and bottom, the button keeps its size and moves with those edges.
  B->SetAnchors({akRight, akBottom});
  TEdit* E = Make<TEdit>();
  E->SetBounds(10, 10, 100, 21);
  E->SetAnchors({akLeft, akTop, akRight});
  // The client area goes from 400 by 400 to 420 by 390. The button moves by +20 and -10, from 300,
  // 350 to 320, 340. The edit is held on both sides, so its left stays 10 and its width grows from
  // 100 to 120.
  Form->SetClientWidth(420);
  Form->SetClientHeight(390);
  EXPECT_EQ(B->Left(), 320);
  EXPECT_EQ(B->Top(), 340);
  EXPECT_EQ(E->Width(), 120);
  EXPECT_EQ(E->Left(), 10);
}

TEST_F(ControlsTest, ParentColorAndFontFollowTheParent) {
  TPaintBox* P = Make<TPaintBox>();
  TLabel* L = Make<TLabel>();
  // The controls exist before the change, so this checks that a new color and font are passed on
  // to them, not just read when they are made.
  Form->SetColor(clYellow);
  Form->Font()->SetHeight(-20);
  EXPECT_EQ(P->Color(), clYellow);
  EXPECT_EQ(L->Font()->Height(), -20);
  // Giving the box a color of its own turns ParentColor off, which is why the form's later red
  // does not reach it.
  P->SetColor(clWhite);
  EXPECT_FALSE(P->ParentColor());
  Form->SetColor(clRed);
  EXPECT_EQ(P->Color(), clWhite);
  L->SetCaption("Identifier: clRed");
  EXPECT_GT(L->Width(), 0);  // sized to the text
}

// The box draws into an image it keeps. OnPaint runs only when that image has to be made again,
// while Qt's own paint events just copy it.
TEST_F(ControlsTest, PaintBoxPaintsWhenShownResizedAndRepaintedOnly) {
  Form->SetColor(clGreen);
  TPaintBox* P = Make<TPaintBox>();
  P->SetBounds(10, 10, 25, 25);
  P->SetColor(clWhite);
  int Paints = 0;
  P->OnPaint = [&](TObject*) {
    ++Paints;
    // Each paint starts from the parent's color, with the brush in the box's.
    EXPECT_EQ(P->Canvas()->GetPixel(3, 3), clGreen);
    EXPECT_EQ(P->Canvas()->Brush()->Color(), clWhite);
    P->Canvas()->Brush()->SetColor(clRed);
    // Right and bottom are exclusive, so with a 25 by 25 box the rectangle 0, 0, 24, 24 fills
    // pixels 0 to 23 and leaves row and column 24 in the parent's green.
    P->Canvas()->FillRect(Rect(0, 0, P->Width() - 1, P->Height() - 1));
  };
  P->Repaint();  // not showing yet: nothing
  EXPECT_EQ(Paints, 0);
  Form->Show();
  EXPECT_EQ(Paints, 0) << "the first paint waits for the event loop";
  Settle();
  EXPECT_EQ(Paints, 1);
  EXPECT_EQ(P->Canvas()->GetPixel(0, 0), clRed);
  EXPECT_EQ(P->Canvas()->GetPixel(23, 23), clRed);
  EXPECT_EQ(P->Canvas()->GetPixel(24, 24), clGreen);  // right column and bottom row left out
  P->Widget()->repaint();                             // Qt's own paint copies the image
  EXPECT_EQ(Paints, 1);
  P->Repaint();
  EXPECT_EQ(Paints, 2);
  // A resize paints before SetWidth returns, so the count is checked without running the event
  // loop.
  P->SetWidth(40);
  EXPECT_EQ(Paints, 3);
  // At width 40 the fill ends before 39, so 38 is the last red column.
  EXPECT_EQ(P->Canvas()->GetPixel(38, 5), clRed);
  // Drawing outside OnPaint lands in the image at once.
  P->Canvas()->Pixels(5, 5) = clBlue;
  EXPECT_EQ(P->Canvas()->GetPixel(5, 5), clBlue);
  // The grab makes Qt paint the widget again. It must show the blue pixel without a new OnPaint,
  // which the count after it confirms.
  EXPECT_EQ(P->Widget()->grab().toImage().pixel(5, 5), ColorToQRgb(clBlue));
  EXPECT_EQ(Paints, 3);
}

TEST_F(ControlsTest, APaintBoxLeavesItsOpaqueAreaToThePaintHandler) {
  Form->SetColor(clGreen);
  TPaintBox* P = Make<TPaintBox>();
  P->SetBounds(10, 10, 20, 20);
  // The rectangle covers x 2 to 11 and y 3 to 14. The handler reads its first and last pixel, and
  // then one pixel just outside each of its four sides.
  P->SetOpaqueArea(Rect(2, 3, 12, 15));
  TColor Inside = clRed;
  P->OnPaint = [&](TObject*) {
    // The area keeps what the last paint left there; the rest is the
    // parent's color again.
    EXPECT_EQ(P->Canvas()->GetPixel(2, 3), Inside);
    EXPECT_EQ(P->Canvas()->GetPixel(11, 14), Inside);
    for (const TPoint Around : {Point(1, 3), Point(12, 14), Point(2, 2), Point(11, 15)})
      EXPECT_EQ(P->Canvas()->GetPixel(Around.X, Around.Y), clGreen) << Around.X << "," << Around.Y;
    P->Canvas()->Brush()->SetColor(clBlue);
    P->Canvas()->FillRect(Rect(0, 0, 20, 20));
    // Updated at the end of each paint, so the next one expects the area to hold the blue of this
    // one while the rest has gone back to green.
    Inside = clBlue;
  };
  // The first image is new: it is filled whole, the area included.
  Inside = clGreen;
  Form->Show();
  QApplication::processEvents();
  // The second paint, and the one that tells the area apart: now it is blue and its surroundings
  // are green.
  P->Repaint();
  EXPECT_EQ(P->Canvas()->GetPixel(0, 0), clBlue);
}

// The window's own pixels, as its backing store holds them.
QImage WindowImage(QWidget* W) {
  // The window must have been shown before this is called. The device type is checked because the
  // cast below holds only for a backing store kept in a QImage. The fixed format lets images from
  // different sources be compared.
  QPaintDevice* Device = W->window()->backingStore()->paintDevice();
  EXPECT_EQ(Device->devType(), QInternal::Image);
  return static_cast<QImage*>(Device)->convertToFormat(QImage::Format_RGB32);
}

// What W's window holds of W's area, in device pixels.
QImage OnScreen(QWidget* W) {
  // Widget positions are in logical units and the image is in device pixels, so both place and
  // size are scaled. At a ratio of 2, a 30 by 20 box at 213, 307 is copied from 426, 614 with size
  // 60 by 40.
  return WindowImage(W).copy(QRect(W->mapTo(W->window(), QPoint(0, 0)) * W->devicePixelRatioF(),
                                   W->size() * W->devicePixelRatioF()));
}

TEST_F(ControlsTest, APaintBoxShowsItsImageInTheWindowWhereItLies) {
  Form->SetColor(clGreen);
  TPaintBox* P = Make<TPaintBox>();
  P->SetBounds(213, 307, 30, 20);
  std::vector<bool> Kept;
  P->OnPaint = [&](TObject*) {
    // Notes for each paint whether the image of the one before was still in use. The list is
    // compared at the end.
    Kept.push_back(P->ImageKept());
    P->Canvas()->Brush()->SetColor(clRed);
    P->Canvas()->FillRect(Rect(0, 0, 30, 20));
    // Two differently colored corners make a shifted or cropped copy visible, which a plain red
    // box would hide.
    P->Canvas()->Pixels(0, 0) = clBlue;
    P->Canvas()->Pixels(29, 19) = clYellow;
  };
  Form->Show();
  Settle();
  QWidget* W = P->Widget();
  const qreal Ratio = W->devicePixelRatioF();
  // Its own drawing, as a grab through Qt's painter shows it, at its place:
  // the first and last pixels where the box's corners lie, nothing around.
  const QImage Drawn = W->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(Drawn.size(), QSize(30, 20) * Ratio);
  EXPECT_EQ(Drawn.pixel(0, 0), ColorToQRgb(clBlue));
  // Both images have the same format, so this compares size and every pixel.
  EXPECT_EQ(OnScreen(W), Drawn);
  const QImage Window = WindowImage(W);
  EXPECT_EQ(Window.pixel(QPoint(212, 307) * Ratio), ColorToQRgb(clGreen));
  EXPECT_EQ(Window.pixel(QPoint(213, 307) * Ratio), ColorToQRgb(clBlue));
  // The point 243, 327 is just past the box. Scaling first and then stepping back one device pixel
  // gives the box's last pixel at whatever ratio: 242, 326 at 1, or 485, 653 at 2.
  EXPECT_EQ(Window.pixel(QPoint(243, 327) * Ratio - QPoint(1, 1)), ColorToQRgb(clYellow));
  EXPECT_EQ(Window.pixel(QPoint(243, 327) * Ratio), ColorToQRgb(clGreen));
  // A change outside paint reaches the window; a repaint keeps the image, a
  // new size makes another.
  P->Canvas()->Pixels(5, 6) = clBlack;
  // The pixel is in the box's image at once, but the window shows it only after the event loop has
  // handled the update.
  Settle();
  EXPECT_EQ(OnScreen(W).pixel(QPoint(5, 6) * Ratio), ColorToQRgb(clBlack));
  P->Repaint();
  P->SetWidth(31);
  // The first paint makes the image, Repaint at the same size keeps it, and the width of 31 needs
  // a new one.
  EXPECT_EQ(Kept, (std::vector<bool>{false, true, false}));
}

TEST_F(ControlsTest, DrawingOutsidePaintRepaintsOnlyWhatItChanged) {
  TPaintBox* P = Make<TPaintBox>();
  P->SetBounds(10, 10, 60, 60);
  Form->Show();
  QApplication::processEvents();
  struct TRegionSpy : QObject {
    QRegion Painted;
    bool eventFilter(QObject*, QEvent* Event) override {
      // Regions are added up, since the two lines may arrive in one paint event or in several.
      if (Event->type() == QEvent::Paint) Painted += static_cast<QPaintEvent*>(Event)->region();
      // False lets the event go on to the widget, which still has to paint.
      return false;
    }
  } Spy;
  // Installed after the first events are processed, so the paint of the whole box on showing is
  // not counted.
  P->Widget()->installEventFilter(&Spy);
  P->Canvas()->Pen()->SetColor(clRed);
  P->Canvas()->MoveTo(5, 7);
  P->Canvas()->LineTo(25, 7);
  P->Canvas()->MoveTo(40, 10);
  P->Canvas()->LineTo(40, 30);
  QApplication::processEvents();
  // Each line's strip includes both end points: 5 to 25 is 21 pixels wide, and 10 to 30 is 21
  // high. Two separate strips are expected, not the rectangle of 36 by 24 around them.
  EXPECT_EQ(Spy.Painted, QRegion(5, 7, 21, 1) + QRegion(40, 10, 1, 21));
  EXPECT_EQ(P->Widget()->grab().toImage().pixel(20, 7), ColorToQRgb(clRed));
  P->Widget()->removeEventFilter(&Spy);
}

TEST_F(ControlsTest, APaintHandlerThatRepaintsItsOwnBoxDoesNotRecurse) {
  TPaintBox* P = Make<TPaintBox>();
  int Paints = 0;
  P->OnPaint = [&](TObject*) {
    ++Paints;
    // A repaint asked for during OnPaint must be ignored. If it ran, the handler would call itself
    // without end.
    P->Repaint();
    P->Canvas()->Pixels(0, 0) = clRed;
  };
  Form->Show();
  Settle();
  // A paint by Qt only copies the image, so it must not start the handler either, and the count
  // stays at 1.
  P->Widget()->repaint();
  EXPECT_EQ(Paints, 1);
  EXPECT_EQ(P->Canvas()->GetPixel(0, 0), clRed);
}

TEST_F(ControlsTest, APaintBoxWhosePageIsShownAgainPaintsAfterTheShowingCodeReturns) {
  TPageControl* Pages = Make<TPageControl>();
  TTabSheet* First = Make<TTabSheet>(Pages);
  TTabSheet* Second = Make<TTabSheet>(Pages);
  TPaintBox* P = Make<TPaintBox>(Second);
  TColor Shade = clRed;
  int Paints = 0;
  P->OnPaint = [&](TObject*) {
    ++Paints;
    P->Canvas()->Pixels(0, 0) = Shade;
  };
  // The box lies on the second page, so that page has to be active for the box to show and paint
  // at all.
  Pages->SetActivePage(Second);
  Form->Show();
  Settle();
  ASSERT_EQ(Paints, 1);
  Pages->SetActivePage(First);
  Settle();
  EXPECT_EQ(Paints, 1) << "a hidden box does not paint";
  // What the code that brings the page back changes after the switch is
  // what the paint shows.
  Pages->SetActivePage(Second);
  // Changed after the switch but before the event loop runs. Had the switch painted at once, the
  // pixel would be red.
  Shade = clBlue;
  EXPECT_EQ(Paints, 1);
  Settle();
  EXPECT_EQ(Paints, 2);
  EXPECT_EQ(P->Canvas()->GetPixel(0, 0), clBlue);
  EXPECT_EQ(P->Widget()->grab().toImage().pixel(0, 0), ColorToQRgb(clBlue));
}

TEST_F(ControlsTest, MouseEventsCarryButtonShiftAndClientPosition) {
  TPaintBox* P = Make<TPaintBox>();
  P->SetBounds(20, 20, 50, 50);
  Form->Show();
  std::vector<String> Log;
  P->OnMouseDown = [&](TObject*, TMouseButton B, TShiftState S, Integer X, Integer Y) {
    // The button is logged by its number: 0 for left and 1 for right in the lines expected below.
    Log.push_back("down " + IntToStr(B) + " " + IntToStr(S.Bits()) + " " + IntToStr(X) + "," +
                  IntToStr(Y));
  };
  P->OnMouseMove = [&](TObject*, TShiftState S, Integer X, Integer Y) {
    Log.push_back("move " + IntToStr(S.Bits()) + " " + IntToStr(X) + "," + IntToStr(Y));
  };
  P->OnClick = [&](TObject*) { Log.push_back("click"); };
  int FormMoves = 0;
  Form->OnMouseMove = [&](TObject*, TShiftState, Integer, Integer) { ++FormMoves; };
  QTest::mouseClick(P->Widget(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 7));
  QTest::mouseClick(P->Widget(), Qt::RightButton, Qt::NoModifier, QPoint(1, 2));
  QTest::mouseMove(P->Widget(), QPoint(9, 9));
  // The shift state of a press includes the button being pressed, so a left click with Shift
  // carries both ssShift and ssLeft.
  const String Left = IntToStr(TShiftState{ssShift, ssLeft}.Bits());
  const String Right = IntToStr(TShiftState{ssRight}.Bits());
  // Guards the indexing below. Only the first three entries and the last are fixed; what lies
  // between is left open.
  ASSERT_GE(Log.size(), 3u);
  EXPECT_EQ(Log[0], "down 0 " + Left + " 5,7");
  EXPECT_EQ(Log[1], "click");
  EXPECT_EQ(Log[2], "down 1 " + Right + " 1,2");
  // No button or modifier is held during the move, so the state is empty and its bits are 0.
  EXPECT_EQ(Log.back(), "move 0 9,9");
  EXPECT_EQ(FormMoves, 0);  // the box's events stay with the box
}

// What the grid's handlers were called with, in order. Tests clear Drawn to count only what a
// later step draws, and Allow is the answer given to each request to select.
struct TGridProbe {
  std::vector<std::pair<int, int>> Drawn;
  std::vector<std::pair<int, int>> Asked;
  bool Allow = true;
  TColor UnderCell = -2;
};

class GridTest : public ControlsTest {
 protected:
  // The base SetUp has to run first, because Make needs the form. Twelve columns of 24 pixels,
  // each with a grid line of 1, take 300 of the 305 pixels of width, which leaves room for the
  // border without scrolling.
  void SetUp() override {
    ControlsTest::SetUp();
    Grid = Make<TDrawGrid>();
    Grid->SetBounds(0, 1, 305, 305);
    Grid->SetColCount(12);
    Grid->SetRowCount(12);
    Grid->SetDefaultColWidth(24);
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(0);
    Grid->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine});
    Grid->OnDrawCell = [this](TObject*, Integer C, Integer R, TRect Rect, TGridDrawState S) {
      Probe.Drawn.push_back({C, R});
      // Read before the handler fills anything, so it holds what the grid itself painted under the
      // cell.
      if (C == 3 && R == 2) Probe.UnderCell = Grid->Canvas()->GetPixel(Rect.Left + 5, Rect.Top + 5);
      // The selected cell is recorded but left as the grid drew it.
      if (S.Contains(gdSelected)) return;
      // Gives each cell a color of its own: cell 3, 2 is 60, 40, 7. The largest index, 11, gives
      // 220 and still fits a color byte.
      Grid->Canvas()->Brush()->SetColor(RGB(C * 20, R * 20, 7));
      Grid->Canvas()->FillRect(Rect);
    };
    Grid->OnSelectCell = [this](TObject*, Integer C, Integer R, bool& CanSelect) {
      Probe.Asked.push_back({C, R});
      // The handler is handed true, so one that does not touch the flag allows the move.
      EXPECT_TRUE(CanSelect);
      CanSelect = Probe.Allow;
    };
  }
  // The middle of a cell in widget coordinates (inside the border).
  QPoint CellPoint(int C, int R) const {
    // CellRect counts from inside the border and mouse events from the widget's edge, hence the 2
    // added. Cell 4, 1 spans 100 to 124 and 25 to 49, so its middle is 114, 39.
    const TRect Rc = Grid->CellRect(C, R);
    return QPoint(2 + (Rc.Left + Rc.Right) / 2, 2 + (Rc.Top + Rc.Bottom) / 2);
  }
  TDrawGrid* Grid = nullptr;
  TGridProbe Probe;
};

// The sizes of the color dialog's grids.
struct TGridSizeCase {
  const char* Name;
  int Cols, Rows, W, H;
};

class GridSize : public GridTest, public ::testing::WithParamInterface<TGridSizeCase> {};

TEST_P(GridSize, CellsFitTheSizesOfTheColorDialogWithoutScrolling) {
  const TGridSizeCase& C = GetParam();
  Grid->SetBounds(0, 0, C.W, C.H);
  Grid->SetColCount(C.Cols);
  Grid->SetRowCount(C.Rows);
  // The row height was never set, so this checks the default that the heights in the table depend
  // on.
  EXPECT_EQ(Grid->DefaultRowHeight(), 24);
  // If the last cell fits, those before it do too. With 14 columns it ends at 13 * 25 + 24 = 349,
  // inside a control 353 wide.
  const TRect Last = Grid->CellRect(C.Cols - 1, C.Rows - 1);
  EXPECT_LE(Last.Right, Grid->ClientWidth()) << C.Cols << "x" << C.Rows;
  EXPECT_LE(Last.Bottom, Grid->ClientHeight()) << C.Cols << "x" << C.Rows;
}

INSTANTIATE_TEST_SUITE_P(Rows, GridSize,
                         ::testing::Values(TGridSizeCase{"Cells12x12", 12, 12, 305, 305},
                                           TGridSizeCase{"Cells9x6", 9, 6, 229, 153},
                                           TGridSizeCase{"Cells14x2", 14, 2, 353, 53}),
                         [](const auto& I) { return String(I.param.Name); });

// X and Y count from inside the border, so 0, 0 is the first cell's corner. Col and Row are the
// expected answer.
struct TMouseCellCase {
  const char* Name;
  int X, Y, Col, Row;
};

class GridMouseToCell : public GridTest, public ::testing::WithParamInterface<TMouseCellCase> {};

TEST_P(GridMouseToCell, GivesMinusOneOutsideEveryCell) {
  const TMouseCellCase& C = GetParam();
  // Starts from values no case expects, so an output that is left unwritten fails.
  Integer Col = 99, Row = 99;
  // A cell and its line take 25 pixels: 24 still gives column 0, 25 gives column 1, and 299 gives
  // 11. At 300 there is no column left, and then the row becomes -1 as well, even though it was
  // valid.
  Grid->MouseToCell(C.X, C.Y, Col, Row);
  EXPECT_EQ(Col, C.Col) << C.X << "," << C.Y;
  EXPECT_EQ(Row, C.Row) << C.X << "," << C.Y;
}

// The name of each case becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Rows, GridMouseToCell,
                         ::testing::Values(TMouseCellCase{"TopLeft", 0, 0, 0, 0},
                                           TMouseCellCase{"FirstCellsEnd", 23, 23, 0, 0},
                                           // A grid line belongs to the cell before.
                                           TMouseCellCase{"GridLine", 24, 0, 0, 0},
                                           TMouseCellCase{"SecondColumn", 25, 0, 1, 0},
                                           TMouseCellCase{"SecondRow", 0, 25, 0, 1},
                                           TMouseCellCase{"LastCell", 299, 299, 11, 11},
                                           TMouseCellCase{"LeftOfTheGrid", -1, 5, -1, -1},
                                           TMouseCellCase{"AboveTheGrid", 5, -1, -1, -1},
                                           // Right of the last column, in a valid row.
                                           TMouseCellCase{"RightOfTheLastColumn", 300, 5, -1, -1},
                                           TMouseCellCase{"BelowTheLastRow", 5, 300, -1, -1},
                                           TMouseCellCase{"FarOutside", 1000, 1000, -1, -1}),
                         [](const auto& I) { return String(I.param.Name); });

TEST_F(GridTest, CellRectLeavesTheGridLines) {
  // Column 1 starts at 25 and row 2 at 50. Right and bottom are exclusive, so 49 and 74 are where
  // the grid lines lie.
  EXPECT_EQ(Grid->CellRect(1, 2), Rect(25, 50, 49, 74));
}

TEST_F(GridTest, DrawCellRunsForEveryCellAfterTheDefaultPainting) {
  Form->Show();
  Settle();
  // 12 by 12 cells, the selected one included.
  EXPECT_EQ(Probe.Drawn.size(), 144u);
  EXPECT_EQ(Probe.UnderCell, ColorToRGB(clWindow));  // the grid's own fill came first
  const TRect R = Grid->CellRect(3, 2);
  EXPECT_EQ(Grid->Canvas()->GetPixel(R.Left, R.Top), RGB(60, 40, 7));
  EXPECT_EQ(Grid->Canvas()->GetPixel(R.Right - 1, R.Bottom - 1), RGB(60, 40, 7));
  // Drawing is clipped to the cell: the grid line right of it is the grid's.
  EXPECT_NE(Grid->Canvas()->GetPixel(R.Right, R.Top), RGB(60, 40, 7));
  Probe.Drawn.clear();
  Grid->Repaint();
  // Repaint draws the whole grid before it returns, so no event loop is needed here.
  EXPECT_EQ(Probe.Drawn.size(), 144u);
}

TEST_F(GridTest, ClickAndArrowKeysAskBeforeMovingAndRedrawOnlyTwoCells) {
  Form->Show();
  Settle();
  EXPECT_EQ(Grid->Col(), 0);
  EXPECT_EQ(Grid->Row(), 0);
  // Drops the cells drawn on showing, so that what follows comes from the click alone.
  Probe.Drawn.clear();
  QTest::mouseClick(Grid->Widget(), Qt::LeftButton, Qt::NoModifier, CellPoint(4, 1));
  EXPECT_EQ(Probe.Asked, (std::vector<std::pair<int, int>>{{4, 1}}));
  EXPECT_EQ(Grid->Col(), 4);
  EXPECT_EQ(Grid->Row(), 1);
  // Only the old and the new current cell are drawn again (the old one once
  // more if the click also brought the focus).
  std::set<std::pair<int, int>> Redrawn(Probe.Drawn.begin(), Probe.Drawn.end());
  EXPECT_EQ(Redrawn, (std::set<std::pair<int, int>>{{0, 0}, {4, 1}}));
  EXPECT_LE(Probe.Drawn.size(), 4u);

  // The keys are pressed one after another, so each row gives the cell reached from the row
  // before, starting at 4, 1.
  struct {
    Qt::Key Key;
    int Col, Row;
  } Keys[] = {{Qt::Key_Right, 5, 1}, {Qt::Key_Down, 5, 2}, {Qt::Key_Left, 4, 2},
              {Qt::Key_Up, 4, 1},    {Qt::Key_Home, 0, 1}, {Qt::Key_Left, 0, 1}};
  for (const auto& K : Keys) {
    QTest::keyClick(Grid->Widget(), K.Key);
    EXPECT_EQ(Grid->Col(), K.Col) << K.Key;
    EXPECT_EQ(Grid->Row(), K.Row) << K.Key;
  }
  // Left from the first column asks nothing: there is nowhere to go.
  EXPECT_EQ(Probe.Asked.back(), std::make_pair(0, 1));
  // One request from the click and one from each of the first five keys. The last Left adds none.
  EXPECT_EQ(Probe.Asked.size(), 6u);
}

TEST_F(GridTest, AVetoedMoveKeepsTheCurrentCell) {
  Form->Show();
  Probe.Allow = false;
  Probe.Drawn.clear();
  QTest::mouseClick(Grid->Widget(), Qt::LeftButton, Qt::NoModifier, CellPoint(7, 7));
  QTest::keyClick(Grid->Widget(), Qt::Key_Right);
  // A move made by the program asks the handler too.
  Grid->SetCol(3);
  // Each refused move starts again from 0, 0, which is why Right asks for 1, 0 and not for the
  // cell beside 7, 7.
  EXPECT_EQ(Probe.Asked, (std::vector<std::pair<int, int>>{{7, 7}, {1, 0}, {3, 0}}));
  EXPECT_EQ(Grid->Col(), 0);
  EXPECT_EQ(Grid->Row(), 0);
  EXPECT_TRUE(Probe.Drawn.empty());
}

TEST_F(GridTest, AnExceptionInASelectHandlerIsReportedAndTheCellStays) {
  Form->Show();
  String Reported;
  Application->OnException = [&](TObject*, const Exception& E) { Reported = E.Message; };
  // Replaces the fixture's handler, so Probe records no requests in this test.
  Grid->OnSelectCell = [](TObject*, Integer, Integer, bool&) {
    throw EConvertError("'bad' is not a valid integer value");
  };
  QTest::mouseClick(Grid->Widget(), Qt::LeftButton, Qt::NoModifier, CellPoint(2, 2));
  // Application outlives the test, and the handler refers to the local Reported, so it must be
  // removed before the test ends.
  Application->OnException = TExceptionEvent();
  EXPECT_EQ(Reported, "'bad' is not a valid integer value");
  EXPECT_EQ(Grid->Col(), 0);
}

// Each control drawn for a designer draws something within its bounds and
// the canvas's clip and nothing outside them, and leaves the control and its
// widget as they were.
struct TDesignPaintCase {
  const char* Name;
  // Makes the control on the given form, which becomes both its owner and its parent.
  std::function<TControl*(TForm*)> Make;
};

class DesignPaint : public ControlsTest, public ::testing::WithParamInterface<TDesignPaintCase> {};

TEST_P(DesignPaint, DrawsWithinItsBoundsAndTheClipOnly) {
  TControl* C = GetParam().Make(Form.get());
  C->SetBounds(4, 6, 120, 40);
  Form->Show();
  const QRect Geometry = C->Widget()->geometry();
  const TRect Stored = C->BoundsRect();
  // Fills the canvas beforehand, so a pixel with another color afterwards is one that PaintDesign
  // drew.
  constexpr TColor Marker = 0xFF00FF;
  TBitmapCanvas Canvas(200, 100);
  Canvas.Brush()->SetColor(Marker);
  Canvas.FillRect(Rect(0, 0, 200, 100));
  // Same size as the control, 120 by 40, but at another place, so drawing at the control's own
  // position would land outside. The clip then cuts off the columns from 100 on.
  const TRect Bounds = Rect(30, 20, 150, 60);
  const TRect Clip = Rect(30, 20, 100, 60);
  Canvas.SetClipRect(Clip);
  C->PaintDesign(&Canvas, Bounds);
  int Drawn = 0, Outside = 0;
  for (int Y = 0; Y < 100; ++Y)
    for (int X = 0; X < 200; ++X) {
      const bool Changed = QRgbToColor(Canvas.Bitmap().pixel(X, Y)) != Marker;
      if (!Changed) continue;
      Clip.Contains(Point(X, Y)) ? ++Drawn : ++Outside;
    }
  EXPECT_GT(Drawn, 20);
  EXPECT_EQ(Outside, 0);
  EXPECT_EQ(C->Widget()->geometry(), Geometry);
  EXPECT_EQ(C->BoundsRect(), Stored);

  // Far larger than the canvas (a file may say so), it draws within the
  // clip alone, through an image no larger than what shows.
  Canvas.SetClipRect(TRect{});
  // Wipes the first drawing over the whole canvas, with the clip put back only afterwards.
  Canvas.FillRect(Rect(0, 0, 200, 100));
  Canvas.SetClipRect(Clip);
  // An image of the full 80000 by 80000 pixels would need about 25 gigabytes at 4 bytes a pixel,
  // so the size has to be cut to the clip before one is made.
  C->PaintDesign(&Canvas, Rect(-40000, -40000, 40000, 40000));
  Outside = 0;
  for (int Y = 0; Y < 100; ++Y)
    for (int X = 0; X < 200; ++X)
      Outside += !Clip.Contains(Point(X, Y)) && QRgbToColor(Canvas.Bitmap().pixel(X, Y)) != Marker;
  EXPECT_EQ(Outside, 0);
}

// A disabled control's text is drawn greyed, as the style shows it.
TEST_F(ControlsTest, ADisabledControlIsDrawnGreyed) {
  auto* Button = Make<TButton>();
  Button->SetCaption("&Disabled");
  auto* Edit = Make<TEdit>();
  Edit->SetText("Disabled");
  // The list type is spelled out because a button and an edit pointer have no common type the
  // compiler could deduce.
  for (TControl* C : std::initializer_list<TControl*>{Button, Edit}) {
    SCOPED_TRACE(C->ClassName());
    C->SetBounds(0, 0, 100, 24);
    // Draws on a new canvas each time and counts the pixels that have exactly the normal text
    // color. Blended edges of letters do not count, so the check below asks only for more than 20.
    auto TextPixels = [&] {
      TBitmapCanvas Canvas(100, 24);
      C->PaintDesign(&Canvas, Rect(0, 0, 100, 24));
      int Count = 0;
      for (int Y = 0; Y < 24; ++Y)
        for (int X = 0; X < 100; ++X)
          Count += QRgbToColor(Canvas.Bitmap().pixel(X, Y)) == ColorToRGB(clWindowText);
      return Count;
    };
    EXPECT_GT(TextPixels(), 20);
    C->SetEnabled(false);
    EXPECT_EQ(TextPixels(), 0);
  }
}

// Like the fixture's Make, but usable from the case table, which is built without a fixture. It
// returns TControl, the type the table's functions must give.
template <class C>
TControl* Made(TForm* Form, const std::function<void(C*)>& Set = {}) {
  C* Control = new C(Form);
  Control->SetParent(Form);
  // Runs once the control has its parent, so the settings act on a control already in place. Cases
  // without settings pass an empty function, which is skipped.
  if (Set) Set(Control);
  return Control;
}

INSTANTIATE_TEST_SUITE_P(
    Classes, DesignPaint,
    ::testing::Values(
        TDesignPaintCase{"Label",
                         [](TForm* F) {
                           return Made<TLabel>(F, [](TLabel* L) {
                             // With automatic sizing on, the label would fit itself to its caption
                             // instead of keeping the bounds the test sets.
                             L->SetAutoSize(false);
                             L->SetCaption("&Name:");
                           });
                         }},
        TDesignPaintCase{
            "Button",
            [](TForm* F) { return Made<TButton>(F, [](TButton* B) { B->SetCaption("&OK"); }); }},
        TDesignPaintCase{
            "Edit", [](TForm* F) { return Made<TEdit>(F, [](TEdit* E) { E->SetText("x"); }); }},
        TDesignPaintCase{"TrackBar", [](TForm* F) { return Made<TTrackBar>(F); }},
        TDesignPaintCase{"PageControl",
                         [](TForm* F) {
                           return Made<TPageControl>(F, [F](TPageControl* P) {
                             for (const char* Caption : {"One", "Two"}) {
                               auto* Sheet = new TTabSheet(F);
                               // Puts the sheet into the page control, while the form stays its
                               // owner.
                               Sheet->SetPageControl(P);
                               Sheet->SetCaption(Caption);
                             }
                           });
                         }},
        TDesignPaintCase{"StatusBar",
                         [](TForm* F) {
                           return Made<TStatusBar>(F, [](TStatusBar* S) {
                             S->SetSimplePanel(true);
                             S->SetSimpleText("Ready");
                           });
                         }},
        TDesignPaintCase{"PaintBox", [](TForm* F) { return Made<TPaintBox>(F); }},
        TDesignPaintCase{"DrawGrid", [](TForm* F) { return Made<TDrawGrid>(F); }}),
    [](const auto& Info) { return String(Info.param.Name); });

}  // namespace
