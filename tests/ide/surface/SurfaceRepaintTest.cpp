// The surface paints only what a step damaged: what the window shows after
// each kind of step is what a full repaint of the same state shows, at the
// device pixel ratio the program runs at (the suite runs again at 2), and a
// step on a large form paints the few pixels and controls it touched.
#include <gtest/gtest.h>
#include <qpa/qplatformbackingstore.h>

#include <QApplication>
#include <QBackingStore>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ide/surface/DesignSurface.h"
#include "ide/surface/SurfacePaint.h"
#include "tests/ide/PackageFixture.h"
#include "tests/support/EventLoop.h"
#include "tests/support/Properties.h"

namespace fs = std::filesystem;

namespace {

// A form on a surface in a scrolled pane smaller than the form, shown as
// the window shows it.
struct TShownForm {
  // The listener is set before Surface gets its value, and its lambda reads Surface only when a
  // change arrives, so nothing may change the document between the two. It also captures this,
  // which ties the struct to the place where it was built.
  explicit TShownForm(const fs::path& File, QSize Pane = QSize(300, 260))
      : Doc(TFormDocument::Open(File.string())) {
    TFormDocument::TListener L;
    L.Changed = [this](const TFormUpdate& U) { Surface->DocumentChanged(U); };
    Doc->SetListener(std::move(L));
    Surface = new TDesignSurface;
    Surface->SetDocument(Doc.get());
    Area.setWidget(Surface);
    Area.resize(Pane);
    Area.show();
    EXPECT_TRUE(
        WaitUntil([this] { return Area.windowHandle() && Area.windowHandle()->isExposed(); }));
    Settle();
  }
  // Members go in reverse order: Area first, and with it the surface it owns through setWidget,
  // then Doc. Detaching the document up front keeps the surface from holding it through that
  // teardown.
  ~TShownForm() { Surface->SetDocument(nullptr); }

  TComponent* Component(const String& Name) const { return Doc->GetComponent(Name); }
  // A point of the surface over the form's point (X, Y) of the page.
  QPoint OnPage(int X, int Y) const {
    // The page has an offset of its own in the layout, so that is added before ToScreen maps to
    // the widget. Mapping a rectangle of one form unit and taking its corner gives the pixel where
    // that unit starts at the current zoom.
    const TRect Page = Surface->Layout().PageRect();
    const QRect R =
        Surface->ToScreen(Rect(Page.Left + X, Page.Top + Y, Page.Left + X + 1, Page.Top + Y + 1));
    return R.topLeft();
  }
  void Mouse(QEvent::Type Type, QPoint P, Qt::MouseButtons Buttons, Qt::KeyboardModifiers M = {}) {
    QMouseEvent E(Type, QPointF(P), Surface->mapToGlobal(QPointF(P)), Qt::LeftButton, Buttons, M);
    QApplication::sendEvent(Surface, &E);
  }
  void Click(QPoint P) {
    Mouse(QEvent::MouseButtonPress, P, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, P, Qt::NoButton);
  }
  void DragMouse(QPoint From, QPoint To) {
    Mouse(QEvent::MouseButtonPress, From, Qt::LeftButton);
    Mouse(QEvent::MouseMove, (From + To) / 2, Qt::LeftButton);
    Mouse(QEvent::MouseMove, To, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, To, Qt::NoButton);
  }
  void Key(int K, Qt::KeyboardModifiers M) {
    QKeyEvent E(QEvent::KeyPress, K, M);
    QApplication::sendEvent(Surface, &E);
  }
  // The scroll bars clamp a value to their range, so the 10000 that some steps pass means the
  // bottom of the example form.
  void Scroll(int X, int Y) {
    Area.horizontalScrollBar()->setValue(X);
    Area.verticalScrollBar()->setValue(Y);
  }
  // What the window's backing store holds now, in device pixels: what was
  // painted and not painted over since, as the screen gets it.
  QImage Shown() const {
    return Area.backingStore()->handle()->toImage().convertToFormat(QImage::Format_RGB32);
  }

  std::unique_ptr<TFormDocument> Doc;
  QScrollArea Area;
  TDesignSurface* Surface;
};

// The example form: the planner and three components in the tray.
class SurfaceRepaintFixture : public TPackageFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Form = std::make_unique<TShownForm>(CopyExampleForm(Dir));
  }
  QTemporaryDir Dir;
  std::unique_ptr<TShownForm> Form;
};

// The layout kept through the steps is the one the form gives now.
void ExpectFreshLayout(const TShownForm& F) {
  const TSurfaceLayout Fresh(F.Doc->GetRoot());
  const TSurfaceLayout& Kept = F.Surface->Layout();
  EXPECT_EQ(Kept.Size(), Fresh.Size());
  EXPECT_EQ(Kept.TrayRect(), Fresh.TrayRect());
  // The loops look up Fresh's components in Kept, so the lists must match first. The assertion
  // returns from this function only, and the calling test goes on.
  ASSERT_EQ(Kept.Controls(), Fresh.Controls());
  for (const TComponent* C : Fresh.Controls()) {
    EXPECT_EQ(Kept.ShownRect(C), Fresh.ShownRect(C)) << C->GetName();
    EXPECT_EQ(Kept.ClipRect(C), Fresh.ClipRect(C)) << C->GetName();
    // The kept index finds each control where it shows.
    const TRect R = Fresh.ShownRect(C);
    const TPoint Mid = Point((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    // A control clipped away entirely has no point to hit. The two layouts are compared with each
    // other and not with C, because another control may lie over C's middle.
    if (R.Width() > 0 && R.Height() > 0) {
      EXPECT_EQ(Kept.HitTest(Mid), Fresh.HitTest(Mid));
    }
  }
  ASSERT_EQ(Kept.Icons(), Fresh.Icons());
  for (const TComponent* C : Fresh.Icons()) EXPECT_EQ(Kept.IconCell(C), Fresh.IconCell(C));
}

TComponent* PlaceAt(TShownForm& F, const char* Class, TPoint At) {
  return F.Doc->PlaceComponent(GetClass(Class), At);
}

void PastePlanner(TShownForm& F) {
  F.Doc->PasteComponents(F.Doc->CopyComponents({F.Component("Planner1")}));
}

struct TStepCase {
  const char* Name;
  std::function<void(TShownForm&)> Step;
};

class RepaintSteps : public SurfaceRepaintFixture,
                     public ::testing::WithParamInterface<TStepCase> {};

// The first picture is what the step's own partial paints left behind, the second what a full
// repaint() makes of the same state. A pixel the step changed but did not damage stays stale in
// the first and turns right in the second, so the two differ there.
TEST_P(RepaintSteps, ShowWhatAFullRepaintShows) {
  GetParam().Step(*Form);
  Settle();
  const QImage After = Form->Shown();
  // Device pixels are compared, not logical ones: a pane of 300 by 260 gives 600 by 520 at a ratio
  // of 2.
  ASSERT_EQ(After.size(), Form->Area.size() * Form->Area.devicePixelRatioF());
  Form->Surface->repaint();
  Settle();
  const QImage Full = Form->Shown();
  ASSERT_EQ(After.size(), Full.size());
  // The first pixel that differs, for the message.
  QPoint Differs(-1, -1);
  // Rows are scanned from the top; break leaves only the row, and the test on Differs.x() then
  // ends the outer loop. With no difference Differs stays (-1, -1).
  for (int Y = 0; Y < After.height() && Differs.x() < 0; ++Y)
    for (int X = 0; X < After.width(); ++X)
      if (After.pixel(X, Y) != Full.pixel(X, Y)) {
        Differs = QPoint(X, Y);
        break;
      }
  EXPECT_EQ(Differs, QPoint(-1, -1))
      << "at a device pixel ratio of " << Form->Surface->devicePixelRatioF();
  ExpectFreshLayout(*Form);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, RepaintSteps,
    ::testing::Values(
        TStepCase{"SelectByClick", [](TShownForm& F) { F.Click(F.OnPage(100, 100)); }},
        TStepCase{"SelectTheFormAfterThePlanner",
                  [](TShownForm& F) {
                    F.Click(F.OnPage(100, 100));
                    // Settling here gets the first selection painted, so that the second click has
                    // marks on the screen to remove. Without it both clicks could end in a single
                    // paint and a missed erasure would go unseen.
                    Settle();
                    F.Click(F.OnPage(4, 4));
                  }},
        TStepCase{"SelectAgainAfterTheForm",
                  [](TShownForm& F) {
                    F.Click(F.OnPage(100, 100));
                    Settle();
                    F.Click(F.OnPage(4, 4));
                    Settle();
                    F.Click(F.OnPage(100, 100));
                  }},
        TStepCase{"SelectAnIconScrolledTo",
                  [](TShownForm& F) {
                    F.Scroll(0, 10000);
                    Settle();
                    // Cells are in layout coordinates and do not move with the scroll bars. The
                    // scrolling before this is needed because only what the pane shows reaches the
                    // backing store.
                    const TRect Cell = F.Surface->Layout().IconCell(F.Component("DataSource1"));
                    F.Click(F.Surface->ToScreen(Cell).center());
                  }},
        TStepCase{"MoveByDrag",
                  [](TShownForm& F) {
                    F.Click(F.OnPage(100, 100));
                    Settle();
                    F.DragMouse(F.OnPage(100, 100), F.OnPage(140, 130));
                  }},
        TStepCase{"ResizeByTheTopLeftHandle",
                  [](TShownForm& F) {
                    F.Click(F.OnPage(100, 100));
                    Settle();
                    F.DragMouse(F.OnPage(16, 16), F.OnPage(60, 44));
                  }},
        TStepCase{"EditAValue",
                  [](TShownForm& F) {
                    F.Click(F.OnPage(100, 100));
                    Settle();
                    // The value is written straight into the component, past the document, so
                    // Modified() has to tell the document of the change.
                    SetOrdProp(F.Component("Planner1"), "Header.Color", 0x0000FF);
                    F.Doc->Modified();
                  }},
        TStepCase{"Undo",
                  [](TShownForm& F) {
                    F.Click(F.OnPage(100, 100));
                    F.Key(Qt::Key_Down, Qt::ControlModifier);
                    F.Key(Qt::Key_Right, Qt::ControlModifier);
                    Settle();
                    // One undo follows two key moves. The comparison asks only that the picture
                    // fits the state reached, not how many of the moves were taken back.
                    F.Doc->Undo();
                  }},
        TStepCase{"Scroll",
                  [](TShownForm& F) {
                    F.Click(F.OnPage(100, 100));
                    Settle();
                    F.Scroll(70, 150);
                  }},
        TStepCase{"ZoomIn",
                  [](TShownForm& F) {
                    F.Click(F.OnPage(100, 100));
                    Settle();
                    F.Surface->SetZoom(200);
                  }},
        TStepCase{"ZoomOut",
                  [](TShownForm& F) {
                    F.Click(F.OnPage(100, 100));
                    Settle();
                    // At 67 percent 8 form units take 5.36 pixels, so edges fall between pixels
                    // and a damaged rectangle rounded the wrong way would leave a line behind.
                    F.Surface->SetZoom(67);
                  }},
        TStepCase{"PlaceAControl",
                  [](TShownForm& F) { PlaceAt(F, "TORXIWWebPlanner", Point(40, 120)); }},
        TStepCase{"PlaceAnIconAmongOthers",
                  [](TShownForm& F) {
                    F.Scroll(0, 10000);
                    Settle();
                    PlaceAt(F, "TDataSource", Point(0, 0));
                  }},
        TStepCase{"UndoAPlacing",
                  [](TShownForm& F) {
                    PlaceAt(F, "TORXIWWebPlanner", Point(40, 120));
                    Settle();
                    F.Doc->Undo();
                  }},
        TStepCase{"Paste", PastePlanner},
        TStepCase{"UndoAPaste",
                  [](TShownForm& F) {
                    PastePlanner(F);
                    Settle();
                    F.Doc->Undo();
                  }},
        TStepCase{"DeleteAControl",
                  [](TShownForm& F) {
                    F.Click(F.OnPage(100, 100));
                    Settle();
                    F.Doc->DeleteComponents(F.Doc->SelectedComponents());
                  }},
        TStepCase{"DeleteAnIconBeforeOthers",
                  [](TShownForm& F) {
                    F.Scroll(0, 10000);
                    Settle();
                    F.Doc->DeleteComponents({F.Doc->GetRoot()->Components(1)});
                  }},
        TStepCase{
            "UndoADeletion",
            [](TShownForm& F) {
              F.Scroll(0, 10000);
              Settle();
              F.Doc->DeleteComponents({F.Component("Planner1"), F.Doc->GetRoot()->Components(1)});
              Settle();
              F.Doc->Undo();
            }},
        TStepCase{"MoveWhileZoomedAndScrolled",
                  [](TShownForm& F) {
                    F.Click(F.OnPage(100, 100));
                    F.Surface->SetZoom(150);
                    F.Scroll(90, 40);
                    Settle();
                    F.Key(Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier);
                  }}),
    [](const auto& Info) { return String(Info.param.Name); });

// On the screen too, at the program's device pixel ratio.
TEST_F(SurfaceRepaintFixture, GridDotsAreOneDevicePixelAtEveryZoom) {
  for (int Zoom : {50, 100, 200, 400}) {
    Form->Surface->SetZoom(Zoom);
    Form->Scroll(0, 0);
    Settle();
    const QImage Shown = Form->Shown();
    const qreal Ratio = Form->Surface->devicePixelRatioF();
    // The grid point (8, 8) of the page, left of the planner, where the
    // window has it in device pixels.
    const TRect Page = Form->Surface->Layout().PageRect();
    const QPoint Logical = Form->Surface->mapTo(&Form->Area, QPoint(0, 0)) * Ratio;
    // A layout coordinate goes to device pixels by zoom and ratio, and floor(x + 0.5) rounds to
    // the nearest with halves up. The 8 alone gives 4 at zoom 50 and ratio 1, and 64 at zoom 400
    // and ratio 2.
    const QPoint Dot(Logical.x() + int(std::floor((Page.Left + 8) * Zoom / 100.0 * Ratio + 0.5)),
                     Logical.y() + int(std::floor((Page.Top + 8) * Zoom / 100.0 * Ratio + 0.5)));
    const QRgb PageColor = qRgb(0xF5, 0xF5, 0xF5);
    ASSERT_TRUE(Shown.valid(Dot)) << Zoom;
    EXPECT_NE(Shown.pixel(Dot), PageColor) << Zoom;
    // The four neighbours must be bare page, so a dot that grew with the zoom fails: at 400
    // percent it would cover 4 pixels across.
    for (QPoint Next : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
      EXPECT_EQ(Shown.pixel(Dot + Next), PageColor) << Zoom;
  }
}

TEST_F(SurfaceRepaintFixture, CtrlWheelKeepsTheFormPointUnderThePointer) {
  TShownForm& F = *Form;
  F.Scroll(40, 60);
  Settle();
  const QPoint Pointer(150, 120);  // in the pane's viewport
  for (int Delta : {120, 120, -120}) {
    // The pointer stays put in the viewport while the zoom moves and scales the surface below it,
    // so its place on the surface is worked out anew before and after each turn of the wheel.
    const QPointF At = F.Surface->mapFrom(F.Area.viewport(), QPointF(Pointer));
    const TPoint Under = F.Surface->ToLayout(At);
    QWheelEvent E(At, F.Surface->mapToGlobal(At), QPoint(), QPoint(0, Delta), Qt::NoButton,
                  Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(F.Surface, &E);
    Settle();
    const TPoint Now = F.Surface->ToLayout(F.Surface->mapFrom(F.Area.viewport(), QPointF(Pointer)));
    // Layout points are whole numbers and scroll bars move by whole pixels, so the point may drift
    // by rounding: up to 2 units, both axes added together.
    EXPECT_LE(std::abs(Now.X - Under.X) + std::abs(Now.Y - Under.Y), 2) << F.Surface->Zoom();
  }
  EXPECT_EQ(F.Surface->Zoom(), 125);
}

// A web form of Count panels of a class the designer lacks, 40 to a row.
fs::path WriteLargeForm(const QTemporaryDir& Dir, int Count) {
  String Text = "object Big: TIWWebForm\n  Width = 4000\n  Height = 6000\n";
  // Columns are 100 apart and rows 24, with panels of 90 by 20, so none overlap. Panel42 is at
  // column 42 % 40 = 2 and row 42 / 40 = 1, which is (200, 24). With 10000 panels the last row is
  // 249, ending at 249 * 24 + 20 = 5996, inside the form's 6000.
  for (int I = 0; I < Count; ++I)
    Text += "  object Panel" + IntToStr(I) + ": TOldPanel\n    Left = " + IntToStr(I % 40 * 100) +
            "\n    Top = " + IntToStr(I / 40 * 24) + "\n    Width = 90\n    Height = 20\n  end\n";
  const fs::path File = fs::path(Dir.path().toStdString()) / "big.dfm";
  // Binary mode keeps the line ends as written. The stream is a temporary and closes at the end of
  // the statement, so the file is complete when its path is returned.
  std::ofstream(File, std::ios::binary) << Text + "end\n";
  return File;
}

struct TCountCase {
  const char* Name;
  std::function<void(TShownForm&)> Prepare;
  std::function<void(TShownForm&)> Step;
};

void MovePanel(TShownForm& F) {
  // The panel goes 12 right and 12 down from (200, 24), so it now lies partly over Panel43,
  // Panel82 and Panel83, and the damage meets those neighbours too.
  F.Doc->SetControlBounds({{F.Component("Panel42"), Rect(212, 36, 302, 56)}});
}

void PlaceOverPanel(TShownForm& F) { PlaceAt(F, "TORXIWWebPlanner", Point(208, 40)); }

void DeletePanel(TShownForm& F) { F.Doc->DeleteComponents({F.Component("Panel42")}); }

// Where the panel and the selected controls are, together.
TRect Around(const TShownForm& F) {
  const TSurfaceLayout& L = F.Surface->Layout();
  std::vector<TComponent*> Shown = F.Doc->SelectedComponents();
  if (TComponent* Panel = F.Component("Panel42")) Shown.push_back(Panel);
  // An inside-out rectangle, so that the first real one replaces all four sides. Components
  // without a width on the page add nothing; if there are no others the result stays inside out.
  TRect R = Rect(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
  for (const TComponent* C : Shown)
    if (const TRect S = L.ControlRect(C); S.Width() > 0)
      R = Rect(std::min(R.Left, S.Left), std::min(R.Top, S.Top), std::max(R.Right, S.Right),
               std::max(R.Bottom, S.Bottom));
  return R;
}

class LargeFormPaints : public TPackageFixture, public ::testing::WithParamInterface<TCountCase> {};

TEST_P(LargeFormPaints, OnlyTheDamagedRectanglesAndWhatMeetsThem) {
  QTemporaryDir Dir;
  TShownForm Form(WriteLargeForm(Dir, 10000), QSize(600, 400));
  Form.Doc->SetSelection({Form.Component("Panel42")});
  if (GetParam().Prepare) GetParam().Prepare(Form);
  Settle();
  const TRect Before = Around(Form);
  // A copy, so that it keeps the totals from before the step while the surface goes on counting.
  const TDesignSurface::TPaintCounts Start = Form.Surface->Painted();
  GetParam().Step(Form);
  Settle();
  const TDesignSurface::TPaintCounts& End = Form.Surface->Painted();
  // What the step may touch: the panel and the selection where they were
  // and are, with their handles, a few pixels around.
  const TRect After = Around(Form);
  // For the move, (200, 24, 290, 44) and (212, 36, 302, 56) join to 102 by 32, and 8 on each side
  // make 118 by 48. The area limit is then 5664, on a form of 24 million.
  const TRect Touched =
      Rect(std::min(Before.Left, After.Left) - 8, std::min(Before.Top, After.Top) - 8,
           std::max(Before.Right, After.Right) + 8, std::max(Before.Bottom, After.Bottom) + 8);
  const qint64 Painted = End.Area - Start.Area;
  // Without this a step that painted nothing would pass the limits below.
  EXPECT_GT(Painted, 0);
  EXPECT_LE(Painted, qint64(Touched.Width()) * Touched.Height());
  const int Drawn = End.Controls - Start.Controls;
  // The number of controls that meet the touched rectangle is the limit. After the move that is
  // six panels of 10000: columns 2 and 3 in rows 0 to 2.
  EXPECT_LE(size_t(Drawn), Form.Surface->Layout().ControlsIn(Touched).size());
  ExpectFreshLayout(Form);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, LargeFormPaints,
    ::testing::Values(
        TCountCase{"Select", nullptr,
                   [](TShownForm& F) { F.Doc->SetSelection({F.Doc->GetRoot()}); }},
        TCountCase{"Move", nullptr, MovePanel},
        TCountCase{"Undo", MovePanel, [](TShownForm& F) { F.Doc->Undo(); }},
        TCountCase{"Place", nullptr, PlaceOverPanel},
        TCountCase{"UndoAPlacing", PlaceOverPanel, [](TShownForm& F) { F.Doc->Undo(); }},
        TCountCase{"Delete", nullptr, DeletePanel},
        TCountCase{"UndoADeletion", DeletePanel, [](TShownForm& F) { F.Doc->Undo(); }}),
    [](const auto& Info) { return String(Info.param.Name); });

// Controls stored inside controls, the edit wider than the panel it stands
// in: each shows within all that hold it, through the steps that move,
// take out and put back what holds it.
fs::path WriteNestedForm(const QTemporaryDir& Dir) {
  // Edit1 starts 4 into Inner and is 150 wide, so it reaches 154 while Inner ends at 120: its last
  // 34 units are cut off. Inner itself fits in Outer, as 10 + 120 is less than 200.
  const String Text =
      "object Nest: TIWWebForm\n  Width = 600\n  Height = 400\n"
      "  object Outer: TOldPanel\n    Left = 20\n    Top = 20\n    Width = 200\n"
      "    Height = 150\n"
      "    object Inner: TOldPanel\n      Left = 10\n      Top = 10\n      Width = 120\n"
      "      Height = 80\n"
      "      object Edit1: TOldEdit\n        Left = 4\n        Top = 4\n        Width = 150\n"
      "        Height = 20\n      end\n    end\n  end\n"
      "  object Beside: TOldPanel\n    Left = 300\n    Top = 20\n    Width = 80\n"
      "    Height = 40\n  end\nend\n";
  const fs::path File = fs::path(Dir.path().toStdString()) / "nest.dfm";
  std::ofstream(File, std::ios::binary) << Text;
  return File;
}

void MoveOuter(TShownForm& F) {
  F.Doc->SetControlBounds({{F.Component("Outer"), Rect(60, 50, 260, 200)}});
}
void MoveInnerPartlyOut(TShownForm& F) {
  // Counted from Outer's corner, Inner now runs to 270 by 180 while Outer is 200 by 150, so only
  // its first 50 by 50 still shows. Edit1 is then cut by Outer's edge too.
  F.Doc->SetControlBounds({{F.Component("Inner"), Rect(150, 100, 270, 180)}});
}
void DeleteOuter(TShownForm& F) { F.Doc->DeleteComponents({F.Component("Outer")}); }

class NestedSteps : public TPackageFixture, public ::testing::WithParamInterface<TCountCase> {};

TEST_P(NestedSteps, EachControlShowsWithinWhatHoldsIt) {
  QTemporaryDir Dir;
  TShownForm Form(WriteNestedForm(Dir), QSize(600, 400));
  if (GetParam().Prepare) GetParam().Prepare(Form);
  Settle();
  GetParam().Step(Form);
  Settle();
  ExpectFreshLayout(Form);
  const TSurfaceLayout& L = Form.Surface->Layout();
  // With Outer deleted Edit1 is gone as well, and only the layout comparison above applies.
  if (TComponent* Edit = Form.Component("Edit1")) {
    // The edit reaches past its panel and shows only within it.
    EXPECT_LT(L.ShownRect(Edit).Right, L.ControlRect(Edit).Right);
    // The clip is what shows of Inner, not Inner's full bounds, so clipping by Outer carries down
    // to the edit.
    EXPECT_EQ(L.ClipRect(Edit), L.ShownRect(Form.Component("Inner")));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, NestedSteps,
    ::testing::Values(TCountCase{"MoveOuter", nullptr, MoveOuter},
                      TCountCase{"UndoMoveOuter", MoveOuter, [](TShownForm& F) { F.Doc->Undo(); }},
                      TCountCase{"MoveInnerPartlyOut", nullptr, MoveInnerPartlyOut},
                      TCountCase{"DeleteOuter", nullptr, DeleteOuter},
                      TCountCase{"UndoDeleteOuter", DeleteOuter,
                                 [](TShownForm& F) { F.Doc->Undo(); }}),
    [](const auto& Info) { return String(Info.param.Name); });

}  // namespace
