/*
 * Drives the design surface with synthetic mouse, wheel and key events, and checks the document,
 * the layout and the drawn pixels that result. TOpenForm joins a document to a surface: an event
 * changes the document, the document's listener passes the change back to the surface, and the
 * test reads either side. Most tests start from a fresh copy of the example form, while others
 * write a small form of their own into the same temporary directory. Tables of cases cover
 * dragging, zooming, placing, the arrow keys and undo. Events are sent synchronously, so results
 * can be checked on the next line.
 */
#include "ide/surface/DesignSurface.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QToolTip>
#include <QUndoStack>
#include <QWheelEvent>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "ide/document/ComponentBounds.h"
#include "ide/document/FormClipboard.h"
#include "ide/packages/PackageLoader.h"
#include "plannerrt/IWDBWebPlanner.h"
#include "rtl/Placeholder.h"
#include "rtl/Streaming.h"
#include "tests/ide/PackageFixture.h"
#include "tests/support/Properties.h"
#include "vcl/Forms.h"
#include "vcl/QtEntry.h"

namespace fs = std::filesystem;

namespace {

// One open form on a surface, wired to it as the designer window wires them.
struct TOpenForm {
  // The listener's functions capture this, so an open form must stay at one address for its whole
  // life; the tests keep it as a local or behind a unique_ptr. The listener is in place before the
  // surface gets the document, so no change is missed between the two.
  TOpenForm(const fs::path& File) : Doc(TFormDocument::Open(File.string())) {
    TFormDocument::TListener L;
    L.Changed = [this](const TFormUpdate& U) { Surface.DocumentChanged(U); };
    L.EditCollection = [this](TCollection* C, const String& Path) { Edited.push_back({C, Path}); };
    Doc->SetListener(std::move(L));
    Surface.SetDocument(Doc.get());
    Surface.show();
  }
  // The surface lets go of the document while both are still alive.
  ~TOpenForm() { Surface.SetDocument(nullptr); }
  TComponent* Component(const String& Name) const { return Doc->GetComponent(Name); }
  std::vector<String> SelectedNames() const {
    std::vector<String> Names;
    // The cast relies on the selection holding nothing but components, which is so for the
    // selections made here.
    for (TPersistent* P : Doc->Selection()) Names.push_back(static_cast<TComponent*>(P)->GetName());
    return Names;
  }
  // A point on the surface, given in the form's coordinates.
  QPoint OnPage(int X, int Y) const {
    // The page's offset is added in layout coordinates, and ToScreen then applies the zoom; a
    // rectangle with equal corners stands for the point. The result is right only for the zoom in
    // force, so it has to be asked for again after SetZoom.
    const TRect Page = Surface.Layout().PageRect();
    return Surface.ToScreen(Rect(Page.Left + X, Page.Top + Y, Page.Left + X, Page.Top + Y))
        .topLeft();
  }
  QPoint OnIcon(const String& Name) const {
    // The centre is in layout coordinates and is not passed through ToScreen, so it serves as a
    // mouse position only at 100 %.
    const TRect R = Surface.Layout().IconRect(Component(Name));
    return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
  }
  // A TColor has red in its lowest byte, so expected colours read backwards: 0xB48246 is red 0x46,
  // green 0x82 and blue 0xB4. The surface is drawn anew for each call, which shows its state at
  // that moment.
  TColor Pixel(QPoint P) const { return QRgbToColor(Surface.Picture().pixel(P)); }

  // Buttons are those still held after the event: the left one for a press or a move in a drag,
  // none for a release. sendEvent returns once the surface has handled the event.
  void Mouse(QEvent::Type Type, QPoint P, Qt::MouseButtons Buttons, Qt::KeyboardModifiers M) {
    QMouseEvent E(Type, QPointF(P), Surface.mapToGlobal(QPointF(P)), Qt::LeftButton, Buttons, M);
    QApplication::sendEvent(&Surface, &E);
  }
  void Click(QPoint P, Qt::KeyboardModifiers M = Qt::NoModifier) {
    Mouse(QEvent::MouseButtonPress, P, Qt::LeftButton, M);
    Mouse(QEvent::MouseButtonRelease, P, Qt::NoButton, M);
  }
  // Qt sends the double click in place of the second press, so a full one is press, release,
  // double click, release.
  void DoubleClick(QPoint P) {
    Click(P);
    Mouse(QEvent::MouseButtonDblClick, P, Qt::LeftButton, Qt::NoModifier);
    Mouse(QEvent::MouseButtonRelease, P, Qt::NoButton, Qt::NoModifier);
  }
  // Held: the keys held once the button is down, M's unless given.
  void DragMouse(QPoint From, QPoint To, Qt::KeyboardModifiers M = Qt::NoModifier,
                 std::optional<Qt::KeyboardModifiers> Held = std::nullopt) {
    // The keys at the press and those held later are kept apart because Shift means two things: at
    // the press it toggles the selection, during the drag it frees the control from the grid. The
    // move by way of the midpoint makes the surface handle an unfinished drag too.
    const Qt::KeyboardModifiers H = Held.value_or(M);
    Mouse(QEvent::MouseButtonPress, From, Qt::LeftButton, M);
    Mouse(QEvent::MouseMove, (From + To) / 2, Qt::LeftButton, H);
    Mouse(QEvent::MouseMove, To, Qt::LeftButton, H);
    Mouse(QEvent::MouseButtonRelease, To, Qt::NoButton, H);
  }
  void Wheel(int Delta, Qt::KeyboardModifiers M) {
    const QPointF At(10, 10);
    // The fourth argument is the angle, in eighths of a degree; 120 is one notch of an ordinary
    // wheel.
    QWheelEvent E(At, Surface.mapToGlobal(At), QPoint(), QPoint(0, Delta), Qt::NoButton, M,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Surface, &E);
  }
  void Key(int K, Qt::KeyboardModifiers M = Qt::NoModifier) {
    QKeyEvent E(QEvent::KeyPress, K, M);
    QApplication::sendEvent(&Surface, &E);
  }
  // The Edit menu's commands, as the window runs them for whichever pane
  // has the focus; what they raise is reported.
  void Delete() { Doc->DeleteComponents(Doc->SelectedComponents()); }
  void Copy() { CopySelection(*Doc, false); }
  // A refused paste raises an exception. The guard keeps it from reaching the test and reports it
  // through Application's OnException, where the fixture collects the message in Errors.
  void Paste() {
    GuardQtEntry([this] { PasteClipboard(*Doc); });
  }

  // Doc is declared before Surface, so the surface is destroyed first.
  std::unique_ptr<TFormDocument> Doc;
  TDesignSurface Surface;
  // What component editors asked to have edited, in order; the double-click test reads it.
  std::vector<std::pair<TCollection*, String>> Edited;
};

// The example form (a web form with the planner and three non-visual
// components), with the package loaded for its component editor.
class DesignSurface : public TPackageFixture {
 protected:
  // The tests work on a copy, so the example form itself is never changed. The form is opened
  // before the handler is replaced, so a failure to open it does not end up in Errors.
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    CopyExampleForm(Dir);
    Form = std::make_unique<TOpenForm>(Path("schedule.dfm"));
    PreviousOnException = Application->OnException;
    Application->OnException = [this](TObject*, const Exception& E) {
      Errors.push_back(E.Message);
    };
  }
  // The handler captures this fixture while Application outlives it, so the former one has to be
  // put back before the fixture goes.
  void TearDown() override {
    Application->OnException = PreviousOnException;
    Form.reset();
  }
  fs::path Path(const char* Name) const { return fs::path(Dir.path().toStdString()) / Name; }
  // The stream is a temporary that ends with its statement, so the file is complete before its
  // path is returned. Binary mode keeps line ends as given. A second form of the same name
  // replaces the first.
  fs::path WriteForm(const char* Name, const String& Text) const {
    std::ofstream(Path(Name), std::ios::binary) << Text;
    return Path(Name);
  }
  // The result is null once Planner1 is gone, as the cast checks nothing.
  TIWControl* Planner() const { return static_cast<TIWControl*>(Form->Component("Planner1")); }

  QTemporaryDir Dir;
  std::unique_ptr<TOpenForm> Form;
  std::vector<String> Errors;
  TExceptionEvent PreviousOnException;
};
TEST_F(DesignSurface, DrawsThePageThePlannerAndTheOtherComponentsAsIcons) {
  const TSurfaceLayout& L = Form->Surface.Layout();
  ASSERT_TRUE(L.HasPage());
  EXPECT_EQ(L.PageRect().Width(), 440);
  EXPECT_EQ(L.PageRect().Height(), 496);
  // The point (2, 2) lies off the grid of eight, so no dot can hide the page's colour.
  EXPECT_EQ(Form->Pixel(Form->OnPage(2, 2)), 0xF5F5F5) << "the page in its Color";
  // The planner at (16, 16): its header band in Header.Color.
  EXPECT_EQ(Form->Pixel(Form->OnPage(20, 20)), 0xB48246);
  EXPECT_EQ(L.Controls(), std::vector<TComponent*>{Planner()});
  std::vector<String> Icons;
  for (TComponent* C : L.Icons()) Icons.push_back(C->GetName());
  EXPECT_EQ(Icons, (std::vector<String>{"ItemSource1", "DataSource1", "Schedule"}));
  // The tray of icons starts below the page, so the icons never cover it.
  EXPECT_GE(L.IconRect(Form->Component("Schedule")).Top, L.PageRect().Bottom);
}

TEST_F(DesignSurface, PropertyChangeShowsAtOnce) {
  // Setting the property alone tells nobody. Modified is what makes the document call its
  // listener, and through it the surface.
  SetOrdProp(Planner(), "Header.Color", 0x0000FF);
  Form->Doc->Modified();
  EXPECT_EQ(Form->Pixel(Form->OnPage(20, 20)), 0x0000FF);
}

TEST_F(DesignSurface, ClickShiftClickAndRubberBandSelect) {
  Form->Click(Form->OnPage(100, 200));
  EXPECT_EQ(Form->SelectedNames(), std::vector<String>{"Planner1"});
  // The handles: the top-left one is centred on the planner's corner.
  EXPECT_EQ(Form->Pixel(Form->OnPage(16, 16)), clBlack);
  // A shift-click adds a component at the end of the selection, and one on a selected component
  // takes it out; the names are compared in that order.
  Form->Click(Form->OnIcon("Schedule"), Qt::ShiftModifier);
  EXPECT_EQ(Form->SelectedNames(), (std::vector<String>{"Planner1", "Schedule"}));
  Form->Click(Form->OnPage(100, 200), Qt::ShiftModifier);
  EXPECT_EQ(Form->SelectedNames(), std::vector<String>{"Schedule"});
  // The planner ends at (424, 480), so this point is on the page but beyond both the planner and
  // its handles. Clicking there selects the form itself.
  Form->Click(Form->OnPage(430, 490));
  EXPECT_EQ(Form->SelectedNames(), std::vector<String>{"ScheduleForm"}) << "the empty page";

  const TRect First = Form->Surface.Layout().IconCell(Form->Component("ItemSource1"));
  const TRect Second = Form->Surface.Layout().IconCell(Form->Component("DataSource1"));
  // The band starts just below the first cell, where there is nothing to grab, and ends a few
  // pixels inside the second. Touching a cell is enough; it need not be enclosed.
  Form->DragMouse(QPoint(First.Left + 2, First.Bottom + 4),
                  QPoint(Second.Left + 4, Second.Top + 4));
  EXPECT_EQ(Form->SelectedNames(), (std::vector<String>{"ItemSource1", "DataSource1"}));
  // With Shift the band adds to the selection. It crosses only the planner's lower right corner,
  // and the planner still joins, last in order.
  Form->DragMouse(Form->OnPage(430, 490), Form->OnPage(300, 400), Qt::ShiftModifier);
  EXPECT_EQ(Form->SelectedNames(), (std::vector<String>{"ItemSource1", "DataSource1", "Planner1"}));
}

// One drag of the planner. Rows that free the drag with Shift press without it, since Shift at the
// press would take the planner out of the selection. Zoom, Grid and Snap come last with defaults,
// so most rows leave them out; a row that sets Snap must also give the two before it.
struct TMouseCase {
  const char* Name;
  bool Resize;  // from the bottom-right handle, else from inside
  Qt::KeyboardModifiers Pressed;
  Qt::KeyboardModifiers Held;  // once the button is down
  QPoint Delta;                // on the screen
  TRect Expected;
  int Zoom = 100;
  int Grid = SurfaceGrid;
  bool Snap = true;
};

class SurfaceMouse : public DesignSurface, public ::testing::WithParamInterface<TMouseCase> {};

// The planner stands at (16, 16), 408 x 464.
TEST_P(SurfaceMouse, DragPlacesOnTheGridUnlessShiftOrAltIsHeld) {
  const TMouseCase& C = GetParam();
  // The zoom is set before any point is asked for, as OnPage answers for the current one.
  Form->Surface.SetZoom(C.Zoom);
  Form->Surface.SetGridSize(C.Grid);
  Form->Surface.SetSnapToGrid(C.Snap);
  // Handles exist only on a selected control, so the planner is selected before the drag; the
  // resize rows then start at the middle of the handle on its bottom right corner.
  Form->Click(Form->OnPage(100, 200));
  const QPoint From = C.Resize ? Form->OnPage(16 + 408, 16 + 464) : Form->OnPage(100, 200);
  Form->DragMouse(From, From + C.Delta, C.Pressed, C.Held);
  EXPECT_EQ(Planner()->BoundsRect(), C.Expected);
  EXPECT_TRUE(Form->Doc->IsModified());
}

constexpr auto None = Qt::NoModifier;
constexpr auto Alt = Qt::AltModifier;
constexpr auto Shift = Qt::ShiftModifier;

// A move of (13, 5) takes the corner from (16, 16) to (29, 21), which snaps to (32, 24) on a grid
// of eight and to (30, 20) on one of ten. The size stays: 32 + 408 = 440. A resize snaps the far
// corner instead: (437, 485) becomes (440, 488). At 50 % a pointer's move counts double, so -20
// takes the right edge from 424 to 384.
INSTANTIATE_TEST_SUITE_P(
    Rows, SurfaceMouse,
    ::testing::Values(
        TMouseCase{"MoveSnaps", false, None, None, {13, 5}, Rect(32, 24, 440, 488)},
        TMouseCase{"MoveFreeWithAlt", false, Alt, Alt, {13, 5}, Rect(29, 21, 437, 485)},
        TMouseCase{"MoveFreeWithShiftHeld", false, None, Shift, {13, 5}, Rect(29, 21, 437, 485)},
        TMouseCase{"ResizeSnaps", true, None, None, {13, 5}, Rect(16, 16, 440, 488)},
        TMouseCase{"ResizeFreeWithAlt", true, Alt, Alt, {13, 5}, Rect(16, 16, 437, 485)},
        TMouseCase{"ResizeFreeWithShiftHeld", true, None, Shift, {13, 5}, Rect(16, 16, 437, 485)},
        // At 200 % the control goes half the distance the pointer does.
        TMouseCase{"MoveAt200Free", false, None, Shift, {40, 30}, Rect(36, 31, 444, 495), 200},
        TMouseCase{"MoveAt200Snaps", false, None, None, {40, 30}, Rect(40, 32, 448, 496), 200},
        TMouseCase{"ResizeAt50Free", true, None, Shift, {-20, 10}, Rect(16, 16, 384, 500), 50},
        TMouseCase{"MoveOnAGridOfTen", false, None, None, {13, 5}, Rect(30, 20, 438, 484), 100, 10},
        TMouseCase{
            "MoveWithSnapOff", false, None, None, {13, 5}, Rect(29, 21, 437, 485), 100, 8, false}),
    [](const auto& Info) { return String(Info.param.Name); });

// Act does the zooming on the open form, and Expected is the percentage it must leave.
struct TZoomCase {
  const char* Name;
  std::function<void(TOpenForm&)> Act;
  int Expected;
};

class SurfaceZoom : public DesignSurface, public ::testing::WithParamInterface<TZoomCase> {};

TEST_P(SurfaceZoom, KeysAndTheWheelZoomWithinLimits) {
  GetParam().Act(*Form);
  EXPECT_EQ(Form->Surface.Zoom(), GetParam().Expected);
  // The layout's size does not depend on the zoom; the widget's is scaled from it and rounded to
  // the nearest pixel. A width of 501 at 75 % would be 375.75, and (37575 + 50) / 100 gives 376.
  const QSize Size = Form->Surface.Layout().Size();
  EXPECT_EQ(Form->Surface.size(), QSize((Size.width() * GetParam().Expected + 50) / 100,
                                        (Size.height() * GetParam().Expected + 50) / 100));
}

const auto Ctrl = Qt::ControlModifier;
// The rows start at 100 % and go in steps of 25. Twenty steps would pass either limit by far, so
// they show that the zoom stops at 400 and at 25.
INSTANTIATE_TEST_SUITE_P(
    Rows, SurfaceZoom,
    ::testing::Values(TZoomCase{"CtrlWheelUp", [](TOpenForm& F) { F.Wheel(120, Ctrl); }, 125},
                      TZoomCase{"CtrlWheelDown", [](TOpenForm& F) { F.Wheel(-120, Ctrl); }, 75},
                      TZoomCase{"WheelAloneScrolls", [](TOpenForm& F) { F.Wheel(120, None); }, 100},
                      TZoomCase{"CtrlPlusTwice",
                                [](TOpenForm& F) {
                                  // On many keyboards plus shares a key with the equals sign, and
                                  // Ctrl with that key arrives as Key_Equal unless Shift is down
                                  // too; both have to zoom in.
                                  F.Key(Qt::Key_Plus, Ctrl);
                                  F.Key(Qt::Key_Equal, Ctrl);
                                },
                                150},
                      TZoomCase{"CtrlMinus", [](TOpenForm& F) { F.Key(Qt::Key_Minus, Ctrl); }, 75},
                      TZoomCase{"NoFurtherThan400",
                                [](TOpenForm& F) {
                                  for (int I = 0; I < 20; ++I) F.Wheel(120, Ctrl);
                                },
                                400},
                      TZoomCase{"NoLessThan25",
                                [](TOpenForm& F) {
                                  for (int I = 0; I < 20; ++I) F.Key(Qt::Key_Minus, Ctrl);
                                },
                                25},
                      TZoomCase{"CtrlZeroGoesBack",
                                [](TOpenForm& F) {
                                  F.Surface.SetZoom(300);
                                  F.Key(Qt::Key_0, Ctrl);
                                },
                                100},
                      TZoomCase{"SetZoomIsHeldToTheLimits",
                                [](TOpenForm& F) { F.Surface.SetZoom(1000); }, 400}),
    [](const auto& Info) { return String(Info.param.Name); });

// The grid's dots are one pixel at every zoom dense enough to show them, and
// the handles keep their size on the screen.
TEST_F(DesignSurface, GridDotsAndHandlesKeepTheirScreenSize) {
  // The click selects the planner, so that there are handles to look at.
  Form->Click(Form->OnPage(100, 200));
  const TColor PageColor = 0xF5F5F5;
  for (int Zoom : {25, 50, 100, 200, 400}) {
    Form->Surface.SetZoom(Zoom);
    // A grid point right of the planner, clear of its handles.
    const QPoint Dot = Form->OnPage(432, 400);
    // Both coordinates, 432 and 400, are multiples of eight, and the point is eight pixels right
    // of the planner's edge at 424. At 25 % the dots would be two pixels apart and are dropped; at
    // 50 % they are four apart, which leaves the neighbours checked below clear.
    const TColor At = Form->Pixel(Dot);
    if (Zoom == 25) {
      EXPECT_EQ(At, PageColor) << "dots two pixels apart are left out";
    } else {
      EXPECT_NE(At, PageColor) << Zoom;
      for (QPoint Next : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
        EXPECT_EQ(Form->Pixel(Dot + Next), PageColor) << Zoom;
    }
    const QPoint Corner = Form->OnPage(16, 16);
    // A handle is six pixels wide and high, from three before the corner to two after it. These
    // points lie on its edges and the next ones just outside, at every zoom in the list.
    for (QPoint In : {QPoint(-3, -3), QPoint(2, 2), QPoint(2, -3)})
      EXPECT_EQ(Form->Pixel(Corner + In), clBlack) << Zoom;
    for (QPoint Out : {QPoint(-4, 0), QPoint(3, -3), QPoint(0, -4)})
      EXPECT_NE(Form->Pixel(Corner + Out), clBlack) << Zoom;
  }
}

// Drawn smaller, each pixel is the average of the form's pixels it covers,
// so the planner's lines one pixel wide still show.
TEST_F(DesignSurface, ZoomedOutEachPixelIsTheAverageOfWhatItCovers) {
  // The full picture is taken before the first SetZoom, as the reference for both smaller ones.
  const QImage Full = Form->Surface.Picture();
  const TRect P = Form->Surface.Layout().ControlRect(Planner());
  for (int Zoom : {50, 25}) {
    // One small pixel covers K by K pixels of the form: 2 by 2 at 50 %, 4 by 4 at 25 %.
    const int K = 100 / Zoom;
    Form->Surface.SetZoom(Zoom);
    const QImage Small = Form->Surface.Picture();
    // Wrong channels are counted, so a broken scaling gives one failure per zoom and not one per
    // pixel.
    int Wrong = 0;
    // The start is rounded up and the end has to fit, so only small pixels lying wholly inside the
    // planner are compared; the page and its dots do not enter the sums.
    for (int Y = (P.Top + K - 1) / K; (Y + 1) * K <= P.Bottom; ++Y)
      for (int X = (P.Left + K - 1) / K; (X + 1) * K <= P.Right; ++X) {
        int Sum[3] = {0, 0, 0};
        for (int FY = Y * K; FY < (Y + 1) * K; ++FY)
          for (int FX = X * K; FX < (X + 1) * K; ++FX) {
            const QRgb C = Full.pixel(FX, FY);
            Sum[0] += qRed(C);
            Sum[1] += qGreen(C);
            Sum[2] += qBlue(C);
          }
        const QRgb Got = Small.pixel(X, Y);
        const int Shown[3] = {qRed(Got), qGreen(Got), qBlue(Got)};
        // Both sides are left multiplied by K * K to avoid rounding. A channel may be off by one:
        // for a sum of 1000 over four pixels, 249 to 251 pass.
        for (int I = 0; I < 3; ++I)
          if (std::abs(Shown[I] * K * K - Sum[I]) > K * K) ++Wrong;
      }
    EXPECT_EQ(Wrong, 0) << Zoom;
  }
}

// One drag with a class armed. From and To are the two corners in the page's coordinates, in
// either order, and Held is pressed only after the button is down.
struct TPlaceCase {
  const char* Name;
  QPoint From, To;  // on the page
  Qt::KeyboardModifiers Held;
  TRect Expected;
};

class SurfacePlace : public DesignSurface, public ::testing::WithParamInterface<TPlaceCase> {};

TEST_P(SurfacePlace, ADragWhilePlacingGivesTheSize) {
  const TPlaceCase& C = GetParam();
  Form->Surface.SetPlacementClass(GetClass("TORXIWWebPlanner"));
  Form->DragMouse(Form->OnPage(C.From.x(), C.From.y()), Form->OnPage(C.To.x(), C.To.y()),
                  Qt::NoModifier, C.Held);
  // A new component is named after its class without the leading T, plus a number. The example's
  // Planner1 does not use that name up, so the count starts at 1.
  auto* Placed = dynamic_cast<TIWControl*>(Form->Component("ORXIWWebPlanner1"));
  ASSERT_NE(Placed, nullptr);
  EXPECT_EQ(Placed->BoundsRect(), C.Expected);
  // A class is armed for one placement only.
  EXPECT_EQ(Form->Surface.PlacementClass(), nullptr);
  // Creating the control and giving it the dragged size must be undone together.
  EXPECT_EQ(Form->Doc->History().Stack().count(), 1) << "one step";
}

// The corners snap separately: (43, 37) goes to (40, 40) and (205, 118) to (208, 120). In the last
// row the drag leaves the page, which is 440 by 496, so the corner stops at its last pixel, (439,
// 495).
INSTANTIATE_TEST_SUITE_P(
    Rows, SurfacePlace,
    ::testing::Values(
        TPlaceCase{"SnapsBothCorners", {43, 37}, {205, 118}, None, Rect(40, 40, 208, 120)},
        TPlaceCase{"UpAndLeft", {205, 118}, {43, 37}, None, Rect(40, 40, 208, 120)},
        TPlaceCase{"FreeWithShift", {43, 37}, {205, 118}, Shift, Rect(43, 37, 205, 118)},
        TPlaceCase{"FreeWithAlt", {43, 37}, {205, 118}, Alt, Rect(43, 37, 205, 118)},
        TPlaceCase{"HeldToThePage", {400, 450}, {600, 700}, Shift, Rect(400, 450, 439, 495)}),
    [](const auto& Info) { return String(Info.param.Name); });

TEST_F(DesignSurface, ClickingAControlOffTheGridLeavesItWhereItIs) {
  // The bounds are set behind the document's back, without Modified, so the test can ask below
  // whether the mouse alone changed anything.
  Planner()->SetBounds(29, 21, 400, 400);
  Form->Click(Form->OnPage(100, 200));
  // One pixel is too little to count as a drag. Taken as one, it would move the control to the
  // grid, from 29 to 32.
  Form->DragMouse(Form->OnPage(100, 200), Form->OnPage(101, 200));
  EXPECT_EQ(Planner()->BoundsRect(), Rect(29, 21, 429, 421));
  EXPECT_FALSE(Form->Doc->IsModified());
}

struct TKeyCase {
  const char* Name;
  int Key;
  Qt::KeyboardModifiers Modifiers;
  TRect Expected;
};

class SurfaceKeys : public DesignSurface, public ::testing::WithParamInterface<TKeyCase> {};

TEST_P(SurfaceKeys, ArrowsMoveAndResizeTheSelection) {
  Form->Click(Form->OnPage(100, 200));
  Form->Key(GetParam().Key, GetParam().Modifiers);
  EXPECT_EQ(Planner()->BoundsRect(), GetParam().Expected);
}

// Ctrl moves and Shift resizes, by a grid step of eight, or by one pixel with Alt. Moving shifts
// both edges, 16 to 24 and 424 to 432, while resizing touches only the right or bottom edge. An
// arrow alone must change nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, SurfaceKeys,
    ::testing::Values(
        TKeyCase{"CtrlRightMovesAStep", Qt::Key_Right, Qt::ControlModifier, Rect(24, 16, 432, 480)},
        TKeyCase{"CtrlAltUpMovesAPixel", Qt::Key_Up, Qt::ControlModifier | Qt::AltModifier,
                 Rect(16, 15, 424, 479)},
        TKeyCase{"ShiftDownGrowsAStep", Qt::Key_Down, Qt::ShiftModifier, Rect(16, 16, 424, 488)},
        TKeyCase{"ShiftAltLeftShrinksAPixel", Qt::Key_Left, Qt::ShiftModifier | Qt::AltModifier,
                 Rect(16, 16, 423, 480)},
        TKeyCase{"PlainArrowLeavesItAlone", Qt::Key_Right, Qt::NoModifier, Rect(16, 16, 424, 480)}),
    [](const auto& Info) { return String(Info.param.Name); });

TEST_F(DesignSurface, DeleteRemovesTheSelectionAndTheReferencesToIt) {
  auto* P = static_cast<TORXIWWebPlanner*>(Form->Component("Planner1"));
  ASSERT_NE(P->GetItemSource(), nullptr);
  Form->Click(Form->OnIcon("ItemSource1"));
  // Deleting the source also clears the planner's reference to it. P stays usable, since the
  // planner itself is not deleted.
  Form->Delete();
  EXPECT_EQ(Form->Component("ItemSource1"), nullptr);
  EXPECT_EQ(P->GetItemSource(), nullptr);
  // With nothing else left in the selection, it falls back to the form.
  EXPECT_EQ(Form->SelectedNames(), std::vector<String>{"ScheduleForm"});
  EXPECT_EQ(Form->Surface.Layout().Icons().size(), 2u);
  // The form is selected now, so this delete has nothing it may remove: the three components left
  // of four stay.
  Form->Delete();
  EXPECT_EQ(Form->Doc->GetRoot()->ComponentCount(), 3) << "the form itself is never deleted";
}

TEST_F(DesignSurface, CopyAndPasteIntoASecondFormKeepsEveryProperty) {
  const String Before = WriteComponent(Form->Doc->GetRoot());
  Form->Doc->SetSelection({Form->Component("Planner1"), Form->Component("ItemSource1"),
                           Form->Component("DataSource1"), Form->Component("Schedule")});
  Form->Copy();
  // The other form has the first one's size but none of its components, so the pasted names are
  // free and stay as they were.
  TOpenForm Other(
      WriteForm("other.dfm", "object Other: TIWWebForm\n  Width = 440\n  Height = 496\nend\n"));
  Other.Paste();
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  EXPECT_EQ(Other.SelectedNames(),
            (std::vector<String>{"Planner1", "ItemSource1", "DataSource1", "Schedule"}));
  // Every property, references included, as the form file holds it.
  String Expected = WriteComponent(Form->Doc->GetRoot());
  Expected.replace(0, Expected.find('\n'), "object Other: TIWWebForm");
  Expected.replace(Expected.find("  Color = clWebWhiteSmoke\n  Title = 'Team schedule'\n"),
                   std::strlen("  Color = clWebWhiteSmoke\n  Title = 'Team schedule'\n"), "");
  EXPECT_EQ(WriteComponent(Other.Doc->GetRoot()), Expected);
  EXPECT_EQ(WriteComponent(Form->Doc->GetRoot()), Before) << "copying changes nothing";
  EXPECT_EQ(Other.Surface.Layout().Controls().size(), 1u);
}

TEST_F(DesignSurface, PasteIntoTheSameFormRenamesAndFollowsTheRenaming) {
  Form->Doc->SetSelection({Form->Component("Planner1"), Form->Component("ItemSource1")});
  Form->Copy();
  Form->Paste();
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  // Both names are taken in this form, so the copies get the next free number.
  EXPECT_EQ(Form->SelectedNames(), (std::vector<String>{"Planner2", "ItemSource2"}));
  auto* Copy = static_cast<TORXIWWebPlanner*>(Form->Component("Planner2"));
  // A reference between two copied components has to point to the other copy, not to the original
  // of that name.
  EXPECT_EQ(Copy->GetItemSource(), Form->Component("ItemSource2"));
  EXPECT_EQ(Copy->GetItems()->Count(), 3);
  // A grid step of eight is added to both coordinates, so the copy does not hide its original: 16
  // becomes 24, and the size stays.
  EXPECT_EQ(Copy->BoundsRect(), Rect(24, 24, 432, 488)) << "one step off its original";
  EXPECT_EQ(static_cast<TORXIWDBItemSource*>(Form->Component("ItemSource2"))->GetDataSource(),
            Form->Component("DataSource1"))
      << "a reference to a component that was not copied stays";
  EXPECT_EQ(static_cast<TORXIWWebPlanner*>(Form->Component("Planner1"))->GetItemSource(),
            Form->Component("ItemSource1"))
      << "the original keeps the name the paste brought again";
}

// What a paste brought goes without leaving a reference to it behind, and
// what it refers to goes without leaving one in it: the steps undo to the
// form's text before each, byte for byte, and redo to the text after it.
TEST_F(DesignSurface, FreeingWhatAPasteBroughtLeavesNoReferenceToIt) {
  TFormDocument& Doc = *Form->Doc;
  // Components are looked up by name at each use, so no pointer is held across a delete, an undo
  // or a redo.
  auto Planner = [&](const char* Name) {
    return static_cast<TORXIWWebPlanner*>(Form->Component(Name));
  };
  auto Source = [&](const char* Name) {
    return static_cast<TORXIWDBItemSource*>(Form->Component(Name));
  };
  // One text is kept for the start and one after each step, five in all. The loops below rely on
  // every step in between being exactly one entry in the history.
  std::vector<String> Texts{Doc.FormText()};
  Doc.SetSelection({Planner("Planner1"), Source("ItemSource1")});
  Form->Copy();
  Form->Paste();
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  Texts.push_back(Doc.FormText());
  {
    // The inner block ends Change before the next text is taken, so the assignment is complete as
    // a step of its own.
    const TFormChange Change(Doc, "ItemSource", {Planner("Planner1")});
    Planner("Planner1")->SetItemSource(Source("ItemSource2"));
    Doc.Modified();
  }
  Texts.push_back(Doc.FormText());
  Doc.DeleteComponents({Form->Component("DataSource1")});
  EXPECT_EQ(Source("ItemSource2")->GetDataSource(), nullptr);
  Texts.push_back(Doc.FormText());
  // Two planners refer to this source by now, the original since the assignment and the copy since
  // the paste. Both have to lose the reference, and the undo has to give it back to both.
  Doc.DeleteComponents({Source("ItemSource2")});
  EXPECT_EQ(Planner("Planner1")->GetItemSource(), nullptr);
  EXPECT_EQ(Planner("Planner2")->GetItemSource(), nullptr);
  Texts.push_back(Doc.FormText());
  for (size_t I = Texts.size() - 1; I > 0; --I) {
    Doc.Undo();
    EXPECT_TRUE(Doc.FormText() == Texts[I - 1]) << "undone to " << I - 1;
  }
  EXPECT_EQ(Form->Component("Planner2"), nullptr);
  EXPECT_EQ(Planner("Planner1")->GetItemSource(), Source("ItemSource1"));
  for (size_t I = 1; I < Texts.size(); ++I) {
    Doc.Redo();
    EXPECT_TRUE(Doc.FormText() == Texts[I]) << "redone to " << I;
  }
}

TEST_F(DesignSurface, PasteDropsReferencesTheFormCannotResolve) {
  Form->Click(Form->OnPage(100, 200));
  // Only the planner is copied, while the item source it refers to stays behind. The other form
  // has no component of that name, so the reference comes out null and no error is reported. The
  // items belong to the planner and come along.
  Form->Copy();
  TOpenForm Other(WriteForm("other.dfm", "object Other: TIWWebForm\nend\n"));
  Other.Paste();
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  auto* Copy = static_cast<TORXIWWebPlanner*>(Other.Component("Planner1"));
  ASSERT_NE(Copy, nullptr);
  EXPECT_EQ(Copy->GetItemSource(), nullptr);
  EXPECT_EQ(Copy->GetItems()->Count(), 3);
}

TEST_F(DesignSurface, RefusedPasteLeavesTheFormAsItWas) {
  const String Before = WriteComponent(Form->Doc->GetRoot());
  // One character more than the limit, the shortest string that must be refused.
  const String Huge(MaxFormString + 1, 'x');
  // The five texts fail in different ways: hex data with half a byte, a string over the limit,
  // text that is no form at all, a form inside the form, and a class that cannot be put on one.
  for (const String& Text :
       {String("object Planner9: TORXIWWebPlanner\n  Background.Data = {ABC}\nend\n"),
        "object Planner9: TORXIWWebPlanner\n  Items = <\n    item\n      Subject = '" + Huge +
            "'\n    end>\nend\n",
        String("not form text"), String("object Inner: TIWWebForm\nend\n"),
        String("object F: TField\nend\n")}) {
    // The list is cleared for each text, so the count below means exactly one report per paste.
    // The messages quote only the first 60 characters, which keeps the huge text out of the
    // output.
    Errors.clear();
    QApplication::clipboard()->setText(QString::fromStdString(Text));
    Form->Paste();
    EXPECT_EQ(Errors.size(), 1u) << Text.substr(0, 60);
    EXPECT_EQ(WriteComponent(Form->Doc->GetRoot()), Before) << Text.substr(0, 60);
  }
  EXPECT_FALSE(Form->Doc->IsModified());
}

TEST_F(DesignSurface, PastedClassesTheDesignerLacksArePlaceholders) {
  QApplication::clipboard()->setText("object Nothing: TNoSuchClass\n  Caption = 'kept'\nend\n");
  Form->Paste();
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  // The placeholder stands in for the unknown class but keeps its name and properties, so that
  // writing the form gives the pasted text back.
  auto* P = dynamic_cast<TPlaceholder*>(Form->Component("Nothing"));
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(P->FormClassName(), "TNoSuchClass");
  EXPECT_NE(WriteComponent(Form->Doc->GetRoot())
                .find("  object Nothing: TNoSuchClass\n    Caption = 'kept'\n  end\n"),
            String::npos);
}

TEST_F(DesignSurface, DoubleClickRunsTheComponentEditor) {
  // The surface runs the component editor, which asks the document for its collection to be
  // edited; the listener set in TOpenForm records that call.
  Form->DoubleClick(Form->OnPage(100, 200));
  ASSERT_EQ(Form->Edited.size(), 1u);
  EXPECT_EQ(Form->Edited[0].first, static_cast<TORXIWWebPlanner*>(Planner())->GetItems());
}

TEST_F(DesignSurface, PlacesTheChosenClassOnTheGridWithAUniqueName) {
  Form->Surface.SetPlacementClass(GetClass("TORXIWWebPlanner"));
  int Done = 0;
  Form->Surface.OnPlacementDone = [&] { ++Done; };
  // The point (13, 5) snaps to (16, 8).
  Form->Click(Form->OnPage(13, 5));
  auto* Placed = dynamic_cast<TORXIWWebPlanner*>(Form->Component("ORXIWWebPlanner1"));
  ASSERT_NE(Placed, nullptr);
  EXPECT_EQ(Placed->GetLeft(), 16);
  EXPECT_EQ(Placed->GetTop(), 8);
  EXPECT_EQ(Done, 1);
  EXPECT_EQ(Form->Surface.PlacementClass(), nullptr);
  EXPECT_EQ(Form->SelectedNames(), std::vector<String>{"ORXIWWebPlanner1"});

  Form->Surface.SetPlacementClass(GetClass("TORXIWWebPlanner"));
  // The point is left of the page and below it, so it is held to the nearest place on it: 0 across
  // and 495 down, the last row of 496. That value is not rounded to the grid.
  Form->Click(Form->OnPage(-6, 600));
  auto* Beside = dynamic_cast<TIWControl*>(Form->Component("ORXIWWebPlanner2"));
  ASSERT_NE(Beside, nullptr);
  EXPECT_EQ(Beside->GetLeft(), 0) << "a click beside the page places on its edge";
  EXPECT_EQ(Beside->GetTop(), 495);

  // A class without a visual part goes to the tray whatever point is clicked. DataSource1 exists
  // already, so the new one is number 2 and comes last among the icons.
  Form->Surface.SetPlacementClass(GetClass("TDataSource"));
  Form->Click(Form->OnPage(300, 300));
  ASSERT_NE(Form->Component("DataSource2"), nullptr);
  EXPECT_EQ(Form->Surface.Layout().Icons().back(), Form->Component("DataSource2"));
}

// Components of classes the designer lacks are told apart in the tray by
// the classes their form names, as the known ones are by their own.
TEST_F(DesignSurface, TrayIconsOfUnknownClassesShowTheirOwnClass) {
  TOpenForm Main(WriteForm("main.dfm",
                           "object Form1: TForm1\n"
                           "  ClientWidth = 200\n  ClientHeight = 100\n"
                           "  object MainMenu1: TMainMenu\n  end\n"
                           "  object ActionList1: TActionList\n  end\n"
                           "  object ImageList1: TImageList\n  end\n"
                           "  object PopupMenu1: TPopupMenu\n  end\n"
                           "end\n"));
  const std::vector<String> Names = {"MainMenu1", "ActionList1", "ImageList1", "PopupMenu1"};
  ASSERT_EQ(Main.Surface.Layout().Icons().size(), Names.size());
  std::vector<QImage> Icons;
  for (const String& Name : Names) {
    // Only the icon is cut out, without the name below it, since the differing names would make
    // any two pictures differ.
    const TRect R = Main.Surface.Layout().IconRect(Main.Component(Name));
    Icons.push_back(Main.Surface.Picture(QRect(R.Left, R.Top, R.Width(), R.Height())));
  }
  for (size_t I = 0; I < Icons.size(); ++I)
    for (size_t J = I + 1; J < Icons.size(); ++J)
      EXPECT_NE(Icons[I], Icons[J]) << Names[I] << " and " << Names[J] << " look the same";
}

// A name wider than its tray cell is shortened with an ellipsis, centred
// in the cell like any other, rather than cut at the cell's edge; the whole
// name shows as the icon's tooltip.
TEST_F(DesignSurface, LongTrayNamesStayInsideTheirCells) {
  TOpenForm Module(WriteForm("module.dfm",
                             "object Module: TDataModule\n"
                             "  object OpenPictureDialogForTheHeader1: TOpenPictureDialog\n"
                             "  end\n"
                             "end\n"));
  TComponent* Dialog = Module.Component("OpenPictureDialogForTheHeader1");
  const TRect Cell = Module.Surface.Layout().IconCell(Dialog);
  const TRect Icon = Module.Surface.Layout().IconRect(Dialog);
  // The strip from the icon's lower edge to the cell's holds just the name.
  const QImage Label = Module.Surface.Picture(
      QRect(Cell.Left, Icon.Bottom, Cell.Width(), Cell.Bottom - Icon.Bottom));
  // The corner pixel is taken as the background, and any pixel of another colour counts as part of
  // the name.
  const QRgb Back = Label.pixel(0, 0);
  // The two start crossed, so a strip with nothing drawn leaves Last at -1 and the assertion below
  // catches it.
  int First = Label.width(), Last = -1;
  for (int Y = 0; Y < Label.height(); ++Y)
    for (int X = 0; X < Label.width(); ++X)
      if (Label.pixel(X, Y) != Back) {
        First = std::min(First, X);
        Last = std::max(Last, X);
      }
  ASSERT_GE(Last, 0) << "the name is drawn";
  // Two columns must stay clear on either side; the last column is width - 1, so the right limit
  // is width - 3.
  EXPECT_GE(First, 2);
  EXPECT_LE(Last, Label.width() - 3);
  EXPECT_LE(std::abs(First - (Label.width() - 1 - Last)), 2) << "centred";

  const QPoint At = Module.OnIcon("OpenPictureDialogForTheHeader1");
  // The tooltip event is sent directly, so the test does not have to wait for the pointer to rest.
  QHelpEvent Help(QEvent::ToolTip, At, Module.Surface.mapToGlobal(At));
  QApplication::sendEvent(&Module.Surface, &Help);
  EXPECT_EQ(QToolTip::text().toStdString(), "OpenPictureDialogForTheHeader1: TOpenPictureDialog");
}

// A component selected on a page behind another (from the tree, say) shows
// with its page in front, where it can be clicked and moved; the file's
// active page stays as it is, and selecting elsewhere brings it back.
TEST_F(DesignSurface, SelectingOnAPageBehindShowsThatPage) {
  TOpenForm Dialog(WriteForm("dialog.dfm",
                             "object Dialog: TDialog\n"
                             "  ClientWidth = 300\n  ClientHeight = 200\n"
                             "  object Pages: TPageControl\n"
                             "    Left = 8\n    Top = 8\n    Width = 280\n    Height = 180\n"
                             "    ActivePage = First\n"
                             "    object First: TTabSheet\n      Caption = 'First'\n"
                             "      object OnFirst: TButton\n"
                             "        Left = 8\n        Top = 8\n"
                             "        Width = 75\n        Height = 25\n      end\n"
                             "    end\n"
                             "    object Second: TTabSheet\n      Caption = 'Second'\n"
                             "      object OnSecond: TButton\n"
                             "        Left = 100\n        Top = 60\n"
                             "        Width = 75\n        Height = 25\n      end\n"
                             "    end\n"
                             "  end\n"
                             "end\n"));
  const String Before = WriteComponent(Dialog.Doc->GetRoot());
  TComponent* OnSecond = Dialog.Component("OnSecond");
  ASSERT_FALSE(Dialog.Surface.Layout().IsControl(OnSecond)) << "its page is behind";
  // The selection is set on the document, as another view would do it; the surface learns of it
  // through the listener.
  Dialog.Doc->SetSelection({OnSecond});
  ASSERT_TRUE(Dialog.Surface.Layout().IsControl(OnSecond));
  EXPECT_FALSE(Dialog.Surface.Layout().IsControl(Dialog.Component("OnFirst")));
  const TRect R = Dialog.Surface.Layout().ShownRect(OnSecond);
  ASSERT_GT(R.Width(), 0);
  // ShownRect is in layout coordinates, which can be used as mouse positions here because the zoom
  // is still 100 %.
  const QPoint At((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
  EXPECT_EQ(Dialog.Surface.Layout().HitTest(Point(At.x(), At.y())), OnSecond);
  // The button is at (100, 60) on its page, so the drag leads to (116, 68). Both values lie
  // halfway between grid lines and go up, to 120 and 72.
  Dialog.DragMouse(At, At + QPoint(16, 8));
  TRect Moved;
  ASSERT_TRUE(GetComponentBounds(OnSecond, Moved));
  EXPECT_EQ(Moved.Left, 120) << "on the grid";
  EXPECT_EQ(Moved.Top, 72);
  EXPECT_TRUE(Dialog.Surface.Layout().IsControl(OnSecond)) << "still shown while selected";
  Dialog.Doc->Undo();
  // One undo gives back the text from before the selection. Had showing the second page changed
  // ActivePage, the texts would differ here.
  EXPECT_EQ(WriteComponent(Dialog.Doc->GetRoot()), Before) << "the active page is the file's";

  Dialog.Doc->SetSelection({Dialog.Component("OnFirst")});
  EXPECT_FALSE(Dialog.Surface.Layout().IsControl(OnSecond));
  EXPECT_TRUE(Dialog.Surface.Layout().IsControl(Dialog.Component("OnFirst")));
}

// A form of a class the designer lacks that states no size of its own is
// still a window to design on when it is one (a caption, controls), big
// enough for its controls; one with neither keeps to the tray.
TEST_F(DesignSurface, AnUnknownFormWithoutASizeIsAWindowOfADefaultSize) {
  const struct {
    const char* Text;
    bool Page;
    Integer Width, Height;
  } Cases[] = {
      {"object Form1: TForm1\n  Left = 10\n  Caption = 'x'\nend\n", true, 640, 480},
      {"object Form1: TForm1\n  object Far: TButton\n    Left = 700\n    Top = 20\n"
       "    Width = 75\n    Height = 25\n  end\nend\n",
       true, 775, 480},
      {"object Form1: TForm1\n  ClientWidth = 200\n  ClientHeight = 100\nend\n", true, 200, 100},
      {"object Module1: TModule1\n  object Source: TDataSource\n  end\nend\n", false, 0, 0},
  };
  for (const auto& C : Cases) {
    TOpenForm Open(WriteForm("sizes.dfm", C.Text));
    const TSurfaceLayout& L = Open.Surface.Layout();
    EXPECT_EQ(L.HasPage(), C.Page) << C.Text;
    EXPECT_EQ(L.PageRect().Width(), C.Width) << C.Text;
    EXPECT_EQ(L.PageRect().Height(), C.Height) << C.Text;
  }
}

// The pointer shows what a press would do where it rests: a selected
// control's handles their sizing arrows, the cross while placing, else the
// arrow.
TEST_F(DesignSurface, TheCursorShowsTheHandlesAndPlacing) {
  // Moves the pointer with no button held and returns the cursor's shape there, so hovering alone
  // has to set it.
  const auto Rest = [&](QPoint At) {
    Form->Mouse(QEvent::MouseMove, At, Qt::NoButton, Qt::NoModifier);
    return Form->Surface.cursor().shape();
  };
  Form->Click(Form->OnPage(100, 200));
  // Qt's right() and bottom() are the last pixel inside the rectangle, one short of the true edge,
  // which is why the points below add 1 to them.
  const QRect R = Form->Surface.ToScreen(Form->Surface.Layout().ControlRect(Planner()));
  const struct {
    QPoint At;
    Qt::CursorShape Shape;
  } Cases[] = {{R.topLeft(), Qt::SizeFDiagCursor},
               {QPoint(R.center().x(), R.top()), Qt::SizeVerCursor},
               {QPoint(R.right() + 1, R.top()), Qt::SizeBDiagCursor},
               {QPoint(R.right() + 1, R.center().y()), Qt::SizeHorCursor},
               {QPoint(R.left(), R.bottom() + 1), Qt::SizeBDiagCursor},
               {R.center(), Qt::ArrowCursor}};
  for (const auto& C : Cases) EXPECT_EQ(Rest(C.At), C.Shape) << C.At.x() << "," << C.At.y();
  Form->Surface.SetZoom(200);
  // The rectangle is taken again after zooming, since R holds the positions at 100 %.
  const QRect Z = Form->Surface.ToScreen(Form->Surface.Layout().ControlRect(Planner()));
  EXPECT_EQ(Rest(Z.bottomRight() + QPoint(1, 1)), Qt::SizeFDiagCursor) << "zoomed";
  Form->Surface.SetPlacementClass(GetClass("TDataSource"));
  // While placing, the cross wins even on a handle, as a press there would place and not resize.
  EXPECT_EQ(Rest(Z.bottomRight() + QPoint(1, 1)), Qt::CrossCursor);
  // Escape ends the placing, so the arrow comes back over the planner.
  Form->Key(Qt::Key_Escape);
  EXPECT_EQ(Rest(Z.center()), Qt::ArrowCursor);
}

// So is the name and class of a control the designer lacks that is too
// narrow for them: no letter is cut at its edge.
TEST_F(DesignSurface, LongNamesOfUnknownControlsEndInAnEllipsis) {
  TOpenForm Dialog(WriteForm("narrow.dfm",
                             "object Dialog: TDialog\n  ClientWidth = 300\n  ClientHeight = 100\n"
                             "  object cbxLanguage: TComboBox\n"
                             "    Left = 8\n    Top = 8\n    Width = 100\n    Height = 21\n"
                             "  end\nend\n"));
  const TRect R = Dialog.Surface.Layout().ShownRect(Dialog.Component("cbxLanguage"));
  const QImage Box = Dialog.Surface.Picture(QRect(R.Left, R.Top, R.Width(), R.Height()));
  // Pure black counts as part of a letter. The last four columns take in the box's border, so the
  // check also relies on the border not being pure black.
  int Black = 0, AtEdge = 0;
  for (int Y = 0; Y < Box.height(); ++Y)
    for (int X = 0; X < Box.width(); ++X)
      if (Box.pixel(X, Y) == qRgb(0, 0, 0)) {
        ++Black;
        if (X >= Box.width() - 4) ++AtEdge;
      }
  EXPECT_GT(Black, 0) << "the name is drawn";
  EXPECT_EQ(AtEdge, 0) << "letters run into the box's edge";
}

TEST_F(DesignSurface, DataModuleRootShowsItsComponentsAsIcons) {
  TOpenForm Module(WriteForm("module.dfm",
                             "object Module: TDataModule\n"
                             "  object DataSource1: TDataSource\n  end\n"
                             "  object Planner1: TORXIWWebPlanner\n"
                             "    Left = 0\n    Top = 0\n    Width = 100\n    Height = 100\n"
                             "  end\n"
                             "end\n"));
  // A data module has no page to put controls on, so the planner appears as an icon in spite of
  // its bounds, and can be clicked and deleted like any other.
  EXPECT_FALSE(Module.Surface.Layout().HasPage());
  ASSERT_EQ(Module.Surface.Layout().Icons().size(), 2u);
  Module.Click(Module.OnIcon("Planner1"));
  EXPECT_EQ(Module.SelectedNames(), std::vector<String>{"Planner1"});
  Module.Delete();
  EXPECT_EQ(Module.Component("Planner1"), nullptr);
  EXPECT_EQ(Module.Surface.Layout().Icons().size(), 1u);
}

}  // namespace

namespace {

// Act is one user action, with whatever selecting it needs; the test expects it to leave one entry
// in the history.
struct TUndoCase {
  const char* Name;
  std::function<void(TOpenForm&)> Act;
};

class SurfaceUndo : public DesignSurface, public ::testing::WithParamInterface<TUndoCase> {};

TEST_P(SurfaceUndo, EachActionIsOneStepUndoneAndRedone) {
  QUndoStack& Stack = Form->Doc->History().Stack();
  const String Before = WriteComponent(Form->Doc->GetRoot());
  // Counted before the action, so the check is on what it adds: selecting must add nothing.
  const int Steps = Stack.count();
  GetParam().Act(*Form);
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  const String After = WriteComponent(Form->Doc->GetRoot());
  // Makes sure that the action had an effect, as undoing nothing would pass the checks below.
  ASSERT_NE(After, Before);
  EXPECT_EQ(Stack.count(), Steps + 1);
  Form->Doc->Undo();
  EXPECT_EQ(WriteComponent(Form->Doc->GetRoot()), Before);
  EXPECT_FALSE(Form->Doc->IsModified());
  // Each component of this form is shown either as a control or as an icon, so the two lists
  // together must match the form's count. A surface that had not followed the undo would differ
  // here.
  EXPECT_EQ(Form->Surface.Layout().Controls().size() + Form->Surface.Layout().Icons().size(),
            size_t(Form->Doc->GetRoot()->ComponentCount()))
      << "the surface shows the components put back";
  Form->Doc->Redo();
  EXPECT_EQ(WriteComponent(Form->Doc->GetRoot()), After);
}

// Several rows do more than one thing in their single step: Delete removes two components, and
// PlaceDragged creates a control and sizes it.
INSTANTIATE_TEST_SUITE_P(
    Rows, SurfaceUndo,
    ::testing::Values(TUndoCase{"Move",
                                [](TOpenForm& F) {
                                  // No click comes first, so the press has to select the planner
                                  // and start the move at once.
                                  F.DragMouse(F.OnPage(100, 200), F.OnPage(140, 230));
                                }},
                      TUndoCase{"Resize",
                                [](TOpenForm& F) {
                                  F.Click(F.OnPage(100, 200));
                                  // The drag starts on the handle at the planner's bottom right
                                  // corner, 16 + 408 and 16 + 464.
                                  F.DragMouse(F.OnPage(424, 480), F.OnPage(400, 440));
                                }},
                      TUndoCase{"Nudge",
                                [](TOpenForm& F) {
                                  F.Click(F.OnPage(100, 200));
                                  F.Key(Qt::Key_Down, Qt::ControlModifier);
                                }},
                      TUndoCase{"Delete",
                                [](TOpenForm& F) {
                                  F.Click(F.OnPage(100, 200));
                                  F.Click(F.OnIcon("ItemSource1"), Qt::ShiftModifier);
                                  F.Delete();
                                }},
                      TUndoCase{"Paste",
                                [](TOpenForm& F) {
                                  F.Click(F.OnIcon("DataSource1"));
                                  F.Copy();
                                  // The form already has DataSource1, so the step also covers the
                                  // renaming of the copy.
                                  F.Paste();
                                }},
                      TUndoCase{"Place",
                                [](TOpenForm& F) {
                                  F.Surface.SetPlacementClass(GetClass("TORXIWWebPlanner"));
                                  F.Click(F.OnPage(200, 40));
                                }},
                      TUndoCase{"PlaceDragged",
                                [](TOpenForm& F) {
                                  F.Surface.SetPlacementClass(GetClass("TORXIWWebPlanner"));
                                  F.DragMouse(F.OnPage(200, 40), F.OnPage(300, 120));
                                }}),
    [](const auto& Info) { return String(Info.param.Name); });

}  // namespace
