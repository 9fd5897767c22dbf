/*
 * Tests the color dialog by driving its form as a user would, with mouse and key events sent to
 * the Qt widgets, and by calling private setters through an access class. Results are read back as
 * field texts, as the form's stored steps and channels, and as pixels of its canvases. The
 * ColorDialog fixture builds a form over its own custom color list without showing it; ColorGrids
 * also shows it and adds helpers that work in grid cells. Tests that look at the plane or its
 * cross must show the form first, because the cross has no position before the first paint.
 */
#include <gtest/gtest.h>

#include <array>

#include <QApplication>
#include <QBackingStore>
#include <QClipboard>
#include <QMouseEvent>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "color/REZODURUDDsnColorDialog.h"
#include "iwcolor/IWColor.h"
#include "tests/support/EventLoop.h"
#include "tests/support/Rows.h"

// The tests' one window onto the form's private state.
class TREZODURUDColorFormAccess {
 public:
  using F = TREZODURUDColorForm;
  static Integer Hue(const F* Form) { return Form->FHue; }
  static Integer Sat(const F* Form) { return Form->FSat; }
  static Integer Bright(const F* Form) { return Form->FBright; }
  static Integer Red(const F* Form) { return Form->FRed; }
  static Integer Green(const F* Form) { return Form->FGreen; }
  static Integer Blue(const F* Form) { return Form->FBlue; }
  static Integer Picked(const F* Form) { return Form->FPickedColor; }
  static Integer SelectedColor(const F* Form) { return Form->FSelectedColor; }
  static Integer X(const F* Form) { return Form->FX; }
  static Integer Y(const F* Form) { return Form->FY; }
  static bool MarkerEnabled(const F* Form) { return Form->FIsMarkerEnabled; }
  // Returned by reference so that a test can set the flag as well as read it;
  // SettersGiveTheFlagBack enters a setter with it already true.
  static bool& Internal(F* Form) { return Form->FIsInternalUICommand; }
  // The pointer itself is handed out, which lets a test check that the form works on the caller's
  // list and not on a copy.
  static TStrings* CustomColors(const F* Form) { return Form->FCustomColors; }
  static TStringList* SysColors(const F* Form) { return Form->FSysColors.get(); }
  static void SetHue(F* Form, Integer V) { Form->SetHue(V); }
  static void SetSat(F* Form, Integer V) { Form->SetSat(V); }
  static void SetBright(F* Form, Integer V) { Form->SetBright(V); }
  static void SetRed(F* Form, Integer V) { Form->SetRed(V); }
  static void SetGreen(F* Form, Integer V) { Form->SetGreen(V); }
  static void SetBlue(F* Form, Integer V) { Form->SetBlue(V); }
  static void DrawMarker(F* Form) { Form->DrawMarker(); }
};

namespace {

using Access = TREZODURUDColorFormAccess;
using Form = TREZODURUDColorForm;

struct FormDeleter {
  void operator()(Form* F) const { delete F; }
};
using FormPtr = std::unique_ptr<Form, FormDeleter>;

// The list stays the caller's and must outlive the form. Null is allowed: the form then has a list
// of its own, as MadeByTheFormWhenNoneIsGiven checks.
FormPtr MakeForm(TStrings* Custom) { return FormPtr(CreateForm<Form>(nullptr, Custom)); }

// Red sits in the lowest byte and blue in the third: 255, 128, 0 becomes 0x000080FF, which is also
// how the "$" identifiers below read. Arguments must lie in 0..255, as nothing masks them.
Integer Channels(Integer R, Integer G, Integer B) { return R | (G << 8) | (B << 16); }

// The six fields of the custom page, in the order hue, saturation,
// brightness, red, green, blue.
void ExpectCustomFields(const Form* F, const std::array<const char*, 6>& Expected) {
  // Must stay in the order given above, since the expected texts are matched by position.
  const TEdit* Fields[] = {F->EditHue, F->EditSat,   F->EditBright,
                           F->editRed, F->editGreen, F->editBlue};
  for (size_t I = 0; I < Expected.size(); ++I)
    EXPECT_EQ(Fields[I]->Text(), Expected[I]) << Fields[I]->GetName();
}

class ColorDialog : public testing::Test {
 protected:
  // Builds the form without showing it, so tests can look at the state before the first paint.
  void SetUp() override { F = MakeForm(&Custom); }

  // Show alone may leave the paint pending; Settle lets it happen, so pixels and the cross can be
  // read afterwards.
  void ShowForm() {
    F->Show();
    Settle();
  }
  // Coordinates count from the corner of the box, frame included: the colors fill 1..200 both
  // ways, and 0 and 201 are the white frame.
  TColor PlanePixel(Integer X, Integer Y) const {
    return PaintBoxColor()->Canvas()->GetPixel(X, Y);
  }
  TPaintBox* PaintBoxColor() const { return F->PaintBoxColor; }

  // Real mouse input on the plane, as the window system delivers it.
  void Mouse(QEvent::Type Type, Integer X, Integer Y, Qt::MouseButton Button,
             Qt::MouseButtons Held) {
    QWidget* W = PaintBoxColor()->Widget();
    const QPointF Local(X, Y);
    QMouseEvent E(Type, Local, W->mapToGlobal(Local), Button, Held, Qt::NoModifier);
    // sendEvent delivers at once, so the form has handled the input by the time the helper
    // returns.
    QApplication::sendEvent(W, &E);
  }
  // A move has no button of its own; the buttons held down travel separately. That is what lets a
  // test send a move with the right button, or with none, and expect nothing to be picked.
  void Drag(Integer X, Integer Y, Qt::MouseButtons Held = Qt::LeftButton) {
    Mouse(QEvent::MouseMove, X, Y, Qt::NoButton, Held);
  }
  void Press(Integer X, Integer Y, Qt::MouseButton Button) {
    Mouse(QEvent::MouseButtonPress, X, Y, Button, Button);
    // On release the button is no longer among those held, so the last argument is NoButton where
    // the press passed the button itself.
    Mouse(QEvent::MouseButtonRelease, X, Y, Button, Qt::NoButton);
  }

  // The keys arrive one by one, so the form judges each prefix: "129" is seen as "1", "12" and
  // "129".
  void Type(TEdit* Edit, const char* Keys) { QTest::keyClicks(Edit->Widget(), Keys); }
  void Backspace(TEdit* Edit, int Times = 1) {
    for (int I = 0; I < Times; ++I) QTest::keyClick(Edit->Widget(), Qt::Key_Backspace);
  }
  // Selects everything and deletes it: one change to the empty text.
  void Clear(TEdit* Edit) {
    // Backspace alone would pass through shorter numbers, turning "150" into "15" and "1", and the
    // form would take each as a new value.
    QTest::keyClick(Edit->Widget(), Qt::Key_A, Qt::ControlModifier);
    Backspace(Edit);
  }
  // Passes through the empty text, which the form leaves alone, so the old value holds until the
  // first key is accepted.
  void Retype(TEdit* Edit, const char* Keys) {
    Clear(Edit);
    Type(Edit, Keys);
  }

  // Declared before the form because members are destroyed in reverse order: the form holds a
  // pointer to this list and has to go first.
  TStringList Custom;
  FormPtr F;
};

TEST_F(ColorDialog, FreshDialog) {
  EXPECT_EQ(F->Caption(), "TIWColor Editor");
  EXPECT_EQ(F->BorderStyle(), bsDialog);
  EXPECT_EQ(F->ClientWidth(), 385);
  EXPECT_EQ(F->ClientHeight(), 453);
  // With saturation 0 the channels are equal and follow brightness alone: 150 of 200 steps is
  // 0.75, and 0.75 x 255 = 191.25, shown as 191.
  ExpectCustomFields(F.get(), {"0", "0", "150", "191", "191", "191"});
  EXPECT_EQ(F->TrackBright->Min(), 0);
  EXPECT_EQ(F->TrackBright->Max(), 199);
  EXPECT_EQ(F->TrackBright->Frequency(), 10);
  EXPECT_EQ(F->TrackBright->Position(), 150);
  EXPECT_EQ(Access::Picked(F.get()), Channels(191, 191, 191));
  // 200 steps plus a frame one pixel wide on either side.
  EXPECT_EQ(PaintBoxColor()->Width(), 202);
  EXPECT_EQ(PaintBoxColor()->Height(), 202);
  EXPECT_EQ(F->SelectedIdentifier(), "");
  EXPECT_EQ(F->LabelIdent->Caption(), "Identifier:");
  EXPECT_EQ(F->StatusBar1->SimpleText(), "");
  EXPECT_EQ(F->PageControl1->ActivePageIndex(), 2);
  EXPECT_EQ(F->PageControl1->ActivePage(), F->TabSheet1);
  // -1 stands for a cross that has not been drawn yet; the first paint gives it a place.
  EXPECT_EQ(Access::X(F.get()), -1);
  EXPECT_EQ(Access::Y(F.get()), -1);
  EXPECT_FALSE(Access::MarkerEnabled(F.get()));
  EXPECT_FALSE(Access::Internal(F.get()));

  // The form's list has to match GetColorValues in order as well as content, because a grid cell
  // finds its name by index.
  std::vector<String> Platform;
  GetColorValues([&](const String& S) { Platform.push_back(S); });
  ASSERT_EQ(Access::SysColors(F.get())->Count(), static_cast<int>(Platform.size()));
  for (size_t I = 0; I < Platform.size(); ++I)
    EXPECT_EQ(Access::SysColors(F.get())->Get(static_cast<int>(I)), Platform[I]);
}

TEST_F(ColorDialog, FreshDialogPaintsNoSelectionButThePickedGrey) {
  ShowForm();
  TCanvas* Selection = F->PaintBoxSelection->Canvas();
  // The filled square ends at 23, so pixel 24, 24 serves as the background sample. With nothing
  // selected, the inside of the box has to look the same.
  const TColor Background = Selection->GetPixel(24, 24);
  EXPECT_EQ(Selection->GetPixel(0, 0), Background);
  EXPECT_EQ(Selection->GetPixel(12, 12), Background);
  TCanvas* Picked = F->PaintBoxPickedColor->Canvas();
  EXPECT_EQ(Picked->GetPixel(0, 0), Channels(191, 191, 191));
  EXPECT_EQ(Picked->GetPixel(23, 23), Channels(191, 191, 191));
  EXPECT_NE(Picked->GetPixel(24, 0), Channels(191, 191, 191));  // right column left out
  EXPECT_NE(Picked->GetPixel(0, 24), Channels(191, 191, 191));  // bottom row left out
}

struct TGrowCase {
  const char* Name;
  int Before, After;
};

class ColorDialogCustomListGrows : public ::testing::TestWithParam<TGrowCase> {};

TEST_P(ColorDialogCustomListGrows, ToTheCellCountAndNoFurther) {
  const TGrowCase& C = GetParam();
  TStringList List;
  // The remainder keeps each entry at eight digits: entry 12 becomes "$00000002".
  for (int I = 0; I < C.Before; ++I) List.Add("$0000000" + std::to_string(I % 10));
  FormPtr F = MakeForm(&List);
  EXPECT_EQ(Access::CustomColors(F.get()), &List);
  // A shorter list is filled up with empty entries to the 28 palette cells, so five entries gain
  // 23. A longer one is neither cut nor extended.
  ASSERT_EQ(List.Count(), C.After);
  for (int I = 0; I < C.Before; ++I) EXPECT_EQ(List[I], "$0000000" + std::to_string(I % 10));
  for (int I = C.Before; I < C.After; ++I) EXPECT_EQ(List[I], "");
  F.reset();
  EXPECT_EQ(List.Count(), C.After) << "the caller's list outlives the form";
}

INSTANTIATE_TEST_SUITE_P(Rows, ColorDialogCustomListGrows,
                         ::testing::Values(TGrowCase{"Empty", 0, 28}, TGrowCase{"Five", 5, 28},
                                           TGrowCase{"Full", 28, 28}, TGrowCase{"Longer", 30, 30}),
                         [](const auto& I) { return String(I.param.Name); });

TEST(ColorDialogCustomList, MadeByTheFormWhenNoneIsGiven) {
  FormPtr F = MakeForm(nullptr);
  ASSERT_NE(Access::CustomColors(F.get()), nullptr);
  EXPECT_EQ(Access::CustomColors(F.get())->Count(), 28);
}

TEST_F(ColorDialog, SelectingANameKeepsPageAndCustomFields) {
  ShowForm();
  F->PageControl1->SetActivePageIndex(0);
  F->SetSelectedIdentifier("clWebOrange");
  EXPECT_EQ(F->SelectedIdentifier(), "clWebOrange");
  EXPECT_EQ(F->LabelIdent->Caption(), "Identifier: clWebOrange");
  // 255, 165, 0 with red in the low byte. A named color changes the selection and its preview, but
  // leaves the page, the custom fields and the picked color as they were.
  EXPECT_EQ(Access::SelectedColor(F.get()), 0x0000A5FF);
  EXPECT_EQ(F->PageControl1->ActivePageIndex(), 0);
  EXPECT_EQ(F->editRed->Text(), "191");
  EXPECT_EQ(F->EditBright->Text(), "150");
  EXPECT_EQ(Access::Picked(F.get()), Channels(191, 191, 191));
  TCanvas* Selection = F->PaintBoxSelection->Canvas();
  EXPECT_EQ(Selection->GetPixel(0, 0), 0x0000A5FF);
  EXPECT_EQ(Selection->GetPixel(23, 23), 0x0000A5FF);
  EXPECT_NE(Selection->GetPixel(24, 24), 0x0000A5FF);
}

TEST_F(ColorDialog, SelectingACustomColorLoadsTheCustomPage) {
  ShowForm();
  F->PageControl1->SetActivePageIndex(0);
  F->SetSelectedIdentifier("$00336699");
  EXPECT_EQ(F->PageControl1->ActivePageIndex(), 2);
  // 153, 102, 51: hue 1/12, saturation 2/3, brightness 3/5.
  ExpectCustomFields(F.get(), {"17", "133", "120", "153", "102", "51"});
  // Steps count 200 to the whole: 200/12 = 16.67 becomes 17, 200 x 2/3 = 133.3 becomes 133, and
  // 200 x 3/5 is 120.
  EXPECT_EQ(F->TrackBright->Position(), 120);
  EXPECT_EQ(Access::Picked(F.get()), 0x00336699);
  EXPECT_EQ(F->PaintBoxPickedColor->Canvas()->GetPixel(5, 5), 0x00336699);
  EXPECT_EQ(F->PaintBoxSelection->Canvas()->GetPixel(5, 5), 0x00336699);
  // Loading does not touch the plane; the page it brought to the front is
  // painted once loading has returned, with the cross at the loaded steps.
  EXPECT_EQ(Access::X(F.get()), HueToX(0));
  EXPECT_EQ(Access::Y(F.get()), SatToY(0));
  Settle();
  EXPECT_EQ(Access::X(F.get()), HueToX(17));
  EXPECT_EQ(Access::Y(F.get()), SatToY(133));
  // The sampled pixel lies five rows under the cross's centre, at row 67 + 5 = 72, hence
  // saturation 200 - 72 = 128. Brightness is 150 and not the loaded 120, because the plane is
  // drawn at 150 throughout. The pixel is under a stroke, so it shows inverted.
  const Integer Plane = HSBtoRGB(static_cast<Extended>(17) / 200, static_cast<Extended>(128) / 200,
                                 static_cast<Extended>(150) / 200);
  EXPECT_EQ(PlanePixel(HueToX(17), SatToY(133) + 5), Plane ^ 0xFFFFFF);
  EXPECT_EQ(PlanePixel(HueToX(0), SatToY(5)), HSBtoRGB(0, static_cast<Extended>(5) / 200, 0.75L))
      << "the old cross is gone";

  // The high byte is not part of the picked color.
  F->SetSelectedIdentifier("$12000080");
  EXPECT_EQ(Access::SelectedColor(F.get()), 0x12000080);
  EXPECT_EQ(Access::Picked(F.get()), 0x00000080);
}

TEST_F(ColorDialog, RejectedIdentifierChangesOnlyTheTextAndLabel) {
  ShowForm();
  F->SetSelectedIdentifier("clWebNavy");
  F->PageControl1->SetActivePageIndex(1);
  // The new text and label stay even though the call throws; the selected color, its preview, the
  // page and the custom fields keep the values from clWebNavy and the fresh form.
  EXPECT_THROW(F->SetSelectedIdentifier("no such color"), EConvertError);
  EXPECT_EQ(F->SelectedIdentifier(), "no such color");
  EXPECT_EQ(F->LabelIdent->Caption(), "Identifier: no such color");
  EXPECT_EQ(Access::SelectedColor(F.get()), 0x00800000);
  EXPECT_EQ(F->PageControl1->ActivePageIndex(), 1);
  EXPECT_EQ(F->editRed->Text(), "191");
  EXPECT_EQ(F->EditHue->Text(), "0");
  EXPECT_EQ(Access::Picked(F.get()), Channels(191, 191, 191));
  EXPECT_EQ(F->PaintBoxSelection->Canvas()->GetPixel(5, 5), 0x00800000);
}

// The marker at hue step 0, saturation step 0 sits at column 1, row 200: its
// strokes cover column 1 rows 190..209 and row 200 columns -9..10, each once
// except the centre.
bool UnderMarker(Integer X, Integer Y, Integer MX, Integer MY) {
  const bool V = X == MX && Y >= MY - 10 && Y < MY + 10;
  const bool H = Y == MY && X >= MX - 10 && X < MX + 10;
  // Exclusive or, because inverting twice restores the color: the centre belongs to both strokes
  // and so looks untouched.
  return V != H;
}

TEST_F(ColorDialog, PlaneIsTheModelsColorAtBrightness150) {
  ShowForm();
  ASSERT_TRUE(Access::MarkerEnabled(F.get()));
  const Integer MX = Access::X(F.get()), MY = Access::Y(F.get());
  EXPECT_EQ(MX, 1);
  EXPECT_EQ(MY, 200);
  // Columns run over hue and rows run down from saturation 199 to 0. At 1, 80 the hue is 0 and the
  // saturation 120, so green and blue are 191.25 x 0.4 = 76.5, shown as 76.
  struct {
    Integer X, Y, R, G, B;
  } const Cases[] = {
      {1, 1, 191, 1, 1},    {200, 1, 191, 1, 7},       {101, 1, 1, 191, 191},
      {1, 80, 191, 76, 76}, {150, 200, 191, 191, 191}, {200, 200, 191, 191, 191},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(PlanePixel(C.X, C.Y), Channels(C.R, C.G, C.B)) << C.X << ", " << C.Y;
  for (Integer Y = 1; Y <= 200; ++Y) {
    for (Integer X = 1; X <= 200; ++X) {
      const Integer Want =
          HSBtoRGB(static_cast<Extended>(X - 1) / 200, static_cast<Extended>(200 - Y) / 200,
                   static_cast<Extended>(150) / 200);
      // Inverting a color flips its three channel bytes, which is the same as xor with 0xFFFFFF.
      const Integer Shown = UnderMarker(X, Y, MX, MY) ? Want ^ 0xFFFFFF : Want;
      ASSERT_EQ(PlanePixel(X, Y), Shown) << X << ", " << Y;
    }
  }
  // With its centre at 1, 200 the cross spills over the left and bottom frame only, at 0, 200 and
  // 1, 201. The top row and right column need no exception.
  for (Integer I = 0; I < 202; ++I) {
    if (!UnderMarker(I, 201, MX, MY)) {
      EXPECT_EQ(PlanePixel(I, 201), clWhite) << I;
    }
    if (!UnderMarker(0, I, MX, MY)) {
      EXPECT_EQ(PlanePixel(0, I), clWhite) << I;
    }
    EXPECT_EQ(PlanePixel(I, 0), clWhite) << I;
    EXPECT_EQ(PlanePixel(201, I), clWhite) << I;
  }
}

// The box as its window holds it, in device pixels, against the model's plane
// in its frame under the cross, each pixel over all of its device pixels:
// after the first paint, and after the cross has moved and the box has been
// repainted on the image it keeps.
TEST_F(ColorDialog, TheWindowShowsTheModelsPlaneAtItsPixelRatio) {
  ShowForm();
  QWidget* Box = PaintBoxColor()->Widget();
  const qreal Ratio = Box->devicePixelRatioF();
  // Builds the box at one pixel per logical pixel and enlarges it without smoothing, so at ratio 2
  // each pixel becomes a 2 x 2 block. The cross position is read anew on each call, so the same
  // function serves before and after the move.
  auto Expected = [&] {
    QImage Plane(202, 202, QImage::Format_RGB32);
    const Integer MX = Access::X(F.get()), MY = Access::Y(F.get());
    for (Integer Y = 0; Y < 202; ++Y)
      for (Integer X = 0; X < 202; ++X) {
        const bool Inside = X >= 1 && X <= 200 && Y >= 1 && Y <= 200;
        const Integer C = Inside ? HSBtoRGB(static_cast<Extended>(X - 1) / 200,
                                            static_cast<Extended>(200 - Y) / 200,
                                            static_cast<Extended>(150) / 200)
                                 : 0xFFFFFF;
        Plane.setPixel(X, Y, ColorToQRgb(UnderMarker(X, Y, MX, MY) ? C ^ 0xFFFFFF : C));
      }
    return Plane.scaled(Plane.size() * Ratio);
  };
  // Copies the box's area out of the window's backing store, so it sees what was really put on the
  // window and not just the canvas. That store is in device pixels, hence position and size are
  // scaled; the conversion gives both images the same format, without which they would not compare
  // equal.
  auto InWindow = [&] {
    QPaintDevice* Device = Box->window()->backingStore()->paintDevice();
    EXPECT_EQ(Device->devType(), QInternal::Image);
    return static_cast<QImage*>(Device)
        ->copy(QRect(Box->mapTo(Box->window(), QPoint(0, 0)) * Ratio, Box->size() * Ratio))
        .convertToFormat(QImage::Format_RGB32);
  };
  EXPECT_EQ(InWindow(), Expected());
  Press(120, 60, Qt::LeftButton);
  PaintBoxColor()->Repaint();
  Settle();
  EXPECT_EQ(Access::X(F.get()), 120);
  EXPECT_EQ(InWindow(), Expected());
}

TEST_F(ColorDialog, MarkerMovesAndRestoresWhatItCovered) {
  ShowForm();
  // The first cross reaches over the frame at the bottom-left corner.
  EXPECT_EQ(PlanePixel(0, 200), clBlack);
  EXPECT_EQ(PlanePixel(1, 201), clBlack);
  EXPECT_EQ(PlanePixel(1, 200), Channels(191, 191, 191));  // centre: inverted twice
  // Five rows above the point pressed next, so the vertical stroke will cover it. It has to be
  // read before the press.
  const TColor Before = PlanePixel(100, 95);

  Press(100, 100, Qt::LeftButton);
  EXPECT_EQ(Access::X(F.get()), 100);
  EXPECT_EQ(Access::Y(F.get()), 100);
  EXPECT_EQ(PlanePixel(0, 200), clWhite);
  EXPECT_EQ(PlanePixel(1, 201), clWhite);
  // A spot the old cross had inverted, at hue 0 and saturation 200 - 195 = 5, shows its plain
  // color again.
  EXPECT_EQ(PlanePixel(1, 195), HSBtoRGB(0, static_cast<Extended>(5) / 200, 0.75L));
  EXPECT_EQ(PlanePixel(100, 95), Before ^ 0xFFFFFF);

  // Drawing again without a change of steps leaves the same cross.
  Access::DrawMarker(F.get());
  EXPECT_EQ(PlanePixel(100, 95), Before ^ 0xFFFFFF);
  EXPECT_EQ(Access::X(F.get()), 100);

  // A repaint shows the plane and the cross once, at the current steps.
  PaintBoxColor()->Repaint();
  EXPECT_EQ(PlanePixel(100, 95), Before ^ 0xFFFFFF);
  EXPECT_EQ(Access::X(F.get()), HueToX(Access::Hue(F.get())));
  EXPECT_EQ(Access::Y(F.get()), SatToY(Access::Sat(F.get())));
}

TEST_F(ColorDialog, ACrossAtStep200IsCentredOnTheFrame) {
  ShowForm();
  // 255, 0, 1: hue step 200 and saturation step 200, on the border.
  F->SetSelectedIdentifier("$000100FF");
  ASSERT_EQ(Access::Hue(F.get()), 200);
  ASSERT_EQ(Access::Sat(F.get()), 200);
  PaintBoxColor()->Repaint();
  EXPECT_EQ(Access::X(F.get()), 201);
  EXPECT_EQ(Access::Y(F.get()), 0);
  EXPECT_EQ(PlanePixel(201, 0), clWhite);  // the centre, inverted twice
  EXPECT_EQ(PlanePixel(201, 5), clBlack);  // the frame under the strokes
  EXPECT_EQ(PlanePixel(195, 0), clBlack);
  EXPECT_EQ(PlanePixel(201, 10), clWhite);  // the strokes reach 10 pixels less one
  // Moving the cross gives the frame back.
  Press(100, 100, Qt::LeftButton);
  EXPECT_EQ(PlanePixel(201, 5), clWhite);
  EXPECT_EQ(PlanePixel(195, 0), clWhite);
}

TEST_F(ColorDialog, DrawingTheMarkerGivesThePenModeBack) {
  ShowForm();
  TPen* Pen = PaintBoxColor()->Canvas()->Pen();
  // Three different modes are tried, because code that left one fixed mode behind would pass for
  // at most one of them.
  for (const TPenMode Mode : {pmXor, pmCopy, pmNot}) {
    Pen->SetMode(Mode);
    Access::DrawMarker(F.get());
    EXPECT_EQ(Pen->Mode(), Mode);
  }
}

// Each setter stores its value before it writes, and raises its controls'
// change events in a fixed order while the flag silences them.
struct TSetterCase {
  const char* Name;
  void (*Set)(Form*, Integer);
  std::vector<String> Events;
};

class ColorDialogSetter : public ColorDialog, public ::testing::WithParamInterface<TSetterCase> {};

TEST_P(ColorDialogSetter, RaisesItsChangeEventsInOrder) {
  std::vector<String> Seen;
  auto Watch = [&](TEdit* Edit) {
    // Edit is captured by value since it is a parameter of Watch and is gone when the event comes.
    // The assignment replaces the form's own handler, so what is recorded comes from the setter
    // alone.
    Edit->OnChange = [&, Edit](TObject*) {
      Seen.push_back(Edit->GetName() + "=" + Edit->Text() +
                     (Access::Internal(F.get()) ? " silenced" : " heard"));
    };
  };
  for (TEdit* E : {F->EditHue, F->EditSat, F->EditBright, F->editRed, F->editGreen, F->editBlue})
    Watch(E);
  F->TrackBright->OnChange = [&](TObject*) {
    // Reading the brightness inside the event shows the order of work: it is already 7 while the
    // track bar is still being written, so the value was stored first.
    Seen.push_back("TrackBright=" + IntToStr(F->TrackBright->Position()) + " bright " +
                   IntToStr(Access::Bright(F.get())) +
                   (Access::Internal(F.get()) ? " silenced" : " heard"));
  };
  // 7 differs from the starting value of each control (0, 150 and 191). This matters because an
  // edit raises no event when it is given the text it already has.
  GetParam().Set(F.get(), 7);
  EXPECT_EQ(Seen, GetParam().Events);
  EXPECT_FALSE(Access::Internal(F.get()));
}

// Brightness is the one value shown in two controls, and its track bar is written before its
// field.
INSTANTIATE_TEST_SUITE_P(
    Rows, ColorDialogSetter,
    ::testing::Values(TSetterCase{"Hue", Access::SetHue, {"EditHue=7 silenced"}},
                      TSetterCase{"Sat", Access::SetSat, {"EditSat=7 silenced"}},
                      TSetterCase{"Bright",
                                  Access::SetBright,
                                  {"TrackBright=7 bright 7 silenced", "EditBright=7 silenced"}},
                      TSetterCase{"Red", Access::SetRed, {"editRed=7 silenced"}},
                      TSetterCase{"Green", Access::SetGreen, {"editGreen=7 silenced"}},
                      TSetterCase{"Blue", Access::SetBlue, {"editBlue=7 silenced"}}),
    [](const auto& I) { return String(I.param.Name); });

TEST_F(ColorDialog, MarkerWaitsForTheFirstPaint) {
  Access::SetHue(F.get(), 50);
  Access::DrawMarker(F.get());
  // DrawMarker does nothing before the first paint, but the hue is kept. The paint then puts the
  // cross at hue 50, which is column 51.
  EXPECT_EQ(Access::X(F.get()), -1);
  ShowForm();
  EXPECT_EQ(Access::X(F.get()), 51);
}

struct TDragCase {
  const char* Name;
  Integer X, Y;
  bool Taken;
  // Read only when Taken is true; rows outside the frame carry zeros here.
  Integer Hue, Sat;
};

class ColorDialogDrag : public ColorDialog, public ::testing::WithParamInterface<TDragCase> {};

TEST_P(ColorDialogDrag, PicksHueAndSaturationInsideTheFrame) {
  ShowForm();
  const TDragCase& C = GetParam();
  // A hue of 77 is what no row expects as its result, so a drag that was ignored can be told from
  // one that picked hue 0.
  Access::SetHue(F.get(), 77);
  const Integer SatBefore = Access::Sat(F.get());
  Drag(C.X, C.Y);
  EXPECT_EQ(Access::Hue(F.get()), C.Taken ? C.Hue : 77);
  EXPECT_EQ(Access::Sat(F.get()), C.Taken ? C.Sat : SatBefore);
}

// Hue is the column less 1 and saturation is 200 less the row, so 1, 80 gives 0 and 120. The frame
// at 0 and 201 already counts as outside.
INSTANTIATE_TEST_SUITE_P(Rows, ColorDialogDrag,
                         ::testing::Values(TDragCase{"TopLeft", 1, 1, true, 0, 199},
                                           TDragCase{"BottomRight", 200, 200, true, 199, 0},
                                           TDragCase{"LeftOfTheFrame", 0, 50, false, 0, 0},
                                           TDragCase{"RightOfTheFrame", 201, 50, false, 0, 0},
                                           TDragCase{"AboveTheFrame", 50, 0, false, 0, 0},
                                           TDragCase{"BelowTheFrame", 50, 201, false, 0, 0},
                                           TDragCase{"FarOutside", -5, 300, false, 0, 0},
                                           TDragCase{"Inside", 1, 80, true, 0, 120}),
                         [](const auto& I) { return String(I.param.Name); });

// At brightness 150 the picked color is the pixel under the pointer.
TEST_F(ColorDialog, DraggingShowsThePixelUnderThePointer) {
  ShowForm();
  Drag(1, 80);
  EXPECT_EQ(Access::Picked(F.get()), Channels(191, 76, 76));
  EXPECT_EQ(F->editRed->Text(), "191");
  EXPECT_EQ(F->editGreen->Text(), "76");
  EXPECT_EQ(F->EditHue->Text(), "0");
  EXPECT_EQ(F->EditSat->Text(), "120");
  EXPECT_EQ(F->PaintBoxPickedColor->Canvas()->GetPixel(3, 3), Channels(191, 76, 76));
}

TEST_F(ColorDialog, OnlyTheLeftButtonPicks) {
  ShowForm();
  // Wrong buttons come first, at four different places. If one of them were taken, hue and
  // saturation would have left 0 before the left press.
  Drag(50, 50, Qt::RightButton);
  Press(60, 60, Qt::RightButton);
  Press(70, 70, Qt::MiddleButton);
  Drag(80, 80, Qt::NoButton);
  EXPECT_EQ(Access::Hue(F.get()), 0);
  EXPECT_EQ(Access::Sat(F.get()), 0);
  Press(50, 51, Qt::LeftButton);
  EXPECT_EQ(Access::Hue(F.get()), 49);
  EXPECT_EQ(Access::Sat(F.get()), 149);
}

TEST_F(ColorDialog, TypingAcceptsOnlyIntegersInRange) {
  ShowForm();
  Retype(F->EditHue, "12");
  ASSERT_EQ(Access::Hue(F.get()), 12);
  // Kept to show that a refused key leaves the picked color alone too, and not just the field.
  const Integer Picked = Access::Picked(F.get());
  for (const char* Key : {"a", "-", " ", "$", "9"}) {  // "129" is fine, so "9" is tried last
    SCOPED_TRACE(Key);
    // Each round relies on the one before it having been undone: the next key is again typed after
    // "12".
    Type(F->EditHue, Key);
    if (String(Key) == "9") {
      EXPECT_EQ(F->EditHue->Text(), "129");
      EXPECT_EQ(Access::Hue(F.get()), 129);
    } else {
      EXPECT_EQ(F->EditHue->Text(), "12");
      EXPECT_EQ(Access::Hue(F.get()), 12);
      EXPECT_EQ(Access::Picked(F.get()), Picked);
    }
  }
  // 1299 is above the limit of 199, so the field returns to the last accepted text.
  Type(F->EditHue, "9");  // 1299
  EXPECT_EQ(F->EditHue->Text(), "129");

  // An emptied field is left alone until something is typed into it.
  Clear(F->EditHue);
  EXPECT_EQ(F->EditHue->Text(), "");
  EXPECT_EQ(Access::Hue(F.get()), 129);
  Type(F->EditHue, "5");
  EXPECT_EQ(Access::Hue(F.get()), 5);
  EXPECT_EQ(Access::X(F.get()), 6);  // the marker followed
}

// Typed key by key: each prefix is judged as it appears, so a rejected last
// key leaves the last accepted prefix.
struct TTypedCase {
  const char* Name;
  // A pointer to member, because the table is built before there is a form; the test applies it to
  // its own form.
  TEdit* Form::*Edit;
  const char* Keys;
  const char* Shown;
  Integer Value;
};

class ColorDialogTyped : public ColorDialog, public ::testing::WithParamInterface<TTypedCase> {};

TEST_P(ColorDialogTyped, KeepsTheLastAcceptedPrefix) {
  ShowForm();
  const TTypedCase& C = GetParam();
  TEdit* Edit = F.get()->*C.Edit;
  Retype(Edit, C.Keys);
  EXPECT_EQ(Edit->Text(), C.Shown);
  EXPECT_EQ(StrToInt(Edit->Text()), C.Value);
}

// The limits are 199 for the steps and 255 for the channels. In "200" the prefix "20" has been
// accepted when the last "0" is refused, so 20 stays; in the same way "256" leaves 25.
INSTANTIATE_TEST_SUITE_P(
    Rows, ColorDialogTyped,
    ::testing::Values(TTypedCase{"Hue199", &Form::EditHue, "199", "199", 199},
                      TTypedCase{"Hue200", &Form::EditHue, "200", "20", 20},
                      TTypedCase{"Sat200", &Form::EditSat, "200", "20", 20},
                      TTypedCase{"Bright200", &Form::EditBright, "200", "20", 20},
                      TTypedCase{"Bright199", &Form::EditBright, "199", "199", 199},
                      TTypedCase{"Red255", &Form::editRed, "255", "255", 255},
                      TTypedCase{"Green256", &Form::editGreen, "256", "25", 25},
                      TTypedCase{"Blue0", &Form::editBlue, "0", "0", 0}),
    [](const auto& I) { return String(I.param.Name); });

TEST_F(ColorDialog, AcceptedTextIsShownCanonically) {
  ShowForm();
  // Pasted over the whole field: one change, to "007".
  QGuiApplication::clipboard()->setText("007");
  QTest::keyClick(F->editRed->Widget(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(F->editRed->Widget(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Access::Red(F.get()), 7);
  EXPECT_EQ(F->editRed->Text(), "7");
  F->editRed->SetText("0012");
  EXPECT_EQ(Access::Red(F.get()), 12);
  EXPECT_EQ(F->editRed->Text(), "12");
  // "$" marks a hexadecimal number, so it is accepted as 16 and then rewritten in decimal.
  F->editRed->SetText("$10");
  EXPECT_EQ(Access::Red(F.get()), 16);
  EXPECT_EQ(F->editRed->Text(), "16");
}

class ColorDialogRefusedText : public ColorDialog,
                               public ::testing::WithParamInterface<const char*> {};

TEST_P(ColorDialogRefusedText, KeepsTheShownValue) {
  ShowForm();
  F->editRed->SetText("$10");
  ASSERT_EQ(F->editRed->Text(), "16");
  const char* Bad = GetParam();
  // The refused texts include 4294967296, which is 2 to the 32nd and would wrap to 0 in 32 bits,
  // and 1e2, which is a number only when read as floating point.
  F->editRed->SetText(Bad);
  EXPECT_EQ(F->editRed->Text(), "16") << Bad;
  EXPECT_EQ(Access::Red(F.get()), 16) << Bad;
}

INSTANTIATE_TEST_SUITE_P(Rows, ColorDialogRefusedText,
                         ::testing::Values("99999999999", "4294967296", "-1", "1e2", "0x10", "--1"),
                         [](const auto& I) { return SpelledRowName(I.param); });

TEST_F(ColorDialog, ChannelsAt255GiveBrightness200) {
  ShowForm();
  // Each channel sets hue and saturation anew, and the marker follows them.
  Retype(F->editRed, "255");  // 255, 191, 191: saturation step 50
  EXPECT_EQ(Access::Y(F.get()), SatToY(50));
  Retype(F->editGreen, "255");  // 255, 255, 191: hue step 33
  EXPECT_EQ(Access::X(F.get()), HueToX(33));
  Retype(F->editBlue, "255");
  EXPECT_EQ(Access::X(F.get()), HueToX(0));
  EXPECT_EQ(Access::Y(F.get()), SatToY(0));
  EXPECT_EQ(Access::Hue(F.get()), 0);
  EXPECT_EQ(Access::Sat(F.get()), 0);
  EXPECT_EQ(Access::Bright(F.get()), 200);
  EXPECT_EQ(F->EditBright->Text(), "200");
  // The track bar ends at 199, so it stops one short while the stored brightness and the field say
  // 200.
  EXPECT_EQ(F->TrackBright->Position(), 199);
  EXPECT_EQ(Access::Picked(F.get()), 0x00FFFFFF);
  // Typing brightness is limited to 0..199 again; a rejection shows 200.
  Type(F->EditBright, "0");
  EXPECT_EQ(F->EditBright->Text(), "200");
  EXPECT_EQ(Access::Bright(F.get()), 200);
}

TEST_F(ColorDialog, TrackBarChangesBrightnessButNotTheMarker) {
  ShowForm();
  Press(30, 40, Qt::LeftButton);
  const Integer X = Access::X(F.get()), Y = Access::Y(F.get());
  // Lies on the cross's vertical stroke, five rows above its centre. The plane is drawn at
  // brightness 150 whatever the track bar says, so this pixel has to survive the change.
  const TColor UnderCross = PlanePixel(30, 35);
  F->TrackBright->SetPosition(40);
  EXPECT_EQ(Access::Bright(F.get()), 40);
  EXPECT_EQ(F->EditBright->Text(), "40");
  EXPECT_EQ(Access::Picked(F.get()),
            HSBtoRGB(static_cast<Extended>(29) / 200, static_cast<Extended>(161) / 200,
                     static_cast<Extended>(40) / 200));
  EXPECT_EQ(Access::X(F.get()), X);
  EXPECT_EQ(Access::Y(F.get()), Y);
  EXPECT_EQ(PlanePixel(30, 35), UnderCross);
}

TEST_F(ColorDialog, HueChangeRewritesChannelsWithoutConvertingBack) {
  ShowForm();
  Retype(F->EditSat, "199");
  Retype(F->EditBright, "199");
  // Hue goes last, when saturation and brightness are already 199. Red is then 0.995 x 255 =
  // 253.7, shown as 254, and green is 253.7 x 0.005 = 1.27, shown as 1.
  Retype(F->EditHue, "199");
  EXPECT_EQ(F->editRed->Text(), "254");
  EXPECT_EQ(F->editGreen->Text(), "1");
  EXPECT_EQ(F->editBlue->Text(), "9");
  // Converting 254, 1, 9 back would give other steps; none of that happened.
  EXPECT_EQ(Access::Hue(F.get()), 199);
  EXPECT_EQ(Access::Sat(F.get()), 199);
  EXPECT_EQ(Access::Bright(F.get()), 199);
  EXPECT_EQ(Access::X(F.get()), 200);
  EXPECT_EQ(Access::Y(F.get()), 1);
}

TEST_F(ColorDialog, SettersGiveTheFlagBack) {
  Access::SetHue(F.get(), 5);
  EXPECT_EQ(F->EditHue->Text(), "5");
  EXPECT_FALSE(Access::Internal(F.get()));
  // The setter has to put back the value it found. If it simply cleared the flag, a setter called
  // from within another silenced update would let the rest of that update be heard.
  Access::Internal(F.get()) = true;
  Access::SetHue(F.get(), 6);
  EXPECT_TRUE(Access::Internal(F.get()));
  Access::Internal(F.get()) = false;

  // A failure inside the setter's write still restores the flag.
  bool SawFlag = false;
  // The throw comes out of the track bar's change event, in the middle of the setter, so the flag
  // can be restored only while the exception unwinds.
  F->TrackBright->OnChange = [&](TObject*) {
    SawFlag = Access::Internal(F.get());
    throw EInvalidOperation("position refused");
  };
  EXPECT_THROW(Access::SetBright(F.get(), 20), EInvalidOperation);
  EXPECT_TRUE(SawFlag);
  EXPECT_FALSE(Access::Internal(F.get()));
  Access::Internal(F.get()) = true;
  // 30 differs from the 20 tried before, so the track bar has a change to report and the handler
  // throws again.
  EXPECT_THROW(Access::SetBright(F.get(), 30), EInvalidOperation);
  EXPECT_TRUE(Access::Internal(F.get()));
}

// The web, system and palette grids.

class ColorGrids : public ColorDialog {
 protected:
  // Cell geometry, clicks and pixel samples are used from the first step on, so the form is shown
  // for each test here.
  void SetUp() override {
    ColorDialog::SetUp();
    ShowForm();
  }
  void ShowPage(int Index) {
    F->PageControl1->SetActivePageIndex(Index);
    Settle();
  }
  static TPoint CellCentre(TDrawGrid* Grid, Integer ACol, Integer ARow) {
    const TRect R = Grid->CellRect(ACol, ARow);
    return Point((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
  }
  // Real input at a client point of the grid (its widget adds the border).
  static void MoveOver(TControl* Control, TPoint Client) {
    QWidget* W = Control->Widget();
    // Client coordinates begin inside the border, widget coordinates outside it. Half the
    // difference in width is the border of one side, so a difference of 4 moves the point by 2.
    // This holds while the borders are equal.
    const Integer Border = (Control->Width() - Control->ClientWidth()) / 2;
    const QPointF Local(Client.X + Border, Client.Y + Border);
    QMouseEvent E(QEvent::MouseMove, Local, W->mapToGlobal(Local), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(W, &E);
  }
  static void Click(TControl* Control, TPoint Client) {
    const Integer Border = (Control->Width() - Control->ClientWidth()) / 2;
    QTest::mouseClick(Control->Widget(), Qt::LeftButton, {},
                      QPoint(Client.X + Border, Client.Y + Border));
  }
  static void ClickCell(TDrawGrid* Grid, Integer ACol, Integer ARow) {
    Click(Grid, CellCentre(Grid, ACol, ARow));
  }
  // A crossed cell: black along both diagonals, the rest untouched by the cross.
  static bool IsCrossed(TDrawGrid* Grid, Integer ACol, Integer ARow) {
    const TRect R = Grid->CellRect(ACol, ARow);
    TCanvas* C = Grid->Canvas();
    const Integer N = R.Width() - 1;
    for (Integer K = 1; K < N; ++K)
      if (C->GetPixel(R.Left + K, R.Top + K) != clBlack ||
          C->GetPixel(R.Left + N - K + 1, R.Top + K) != clBlack)
        return false;
    // A point at the top middle, between the strokes. Without it a cell filled with black would
    // pass as crossed.
    return C->GetPixel(R.Left + N / 2, R.Top + 2) != clBlack;
  }
  static TColor CellColor(TDrawGrid* Grid, Integer ACol, Integer ARow) {
    const TRect R = Grid->CellRect(ACol, ARow);
    // Row 3 at the middle column is clear of a cross: in a cell 25 wide that is column 12, with
    // the strokes at 3 and 22.
    return Grid->Canvas()->GetPixel(R.Left + R.Width() / 2, R.Top + 3);
  }
  // Each write goes through the form's change handler in turn, so the picked color passes through
  // two mixtures before it is the one asked for.
  void TypeChannels(const char* R, const char* G, const char* B) {
    F->editRed->SetText(R);
    F->editGreen->SetText(G);
    F->editBlue->SetText(B);
  }
  int SysCount() const { return Access::SysColors(F.get())->Count(); }
  String Sys(int I) const { return Access::SysColors(F.get())->Get(I); }
};

TEST_F(ColorGrids, CellIndexIsRowTimesColumnCountPlusColumn) {
  ShowPage(0);
  ClickCell(F->WebColorsGrid, 0, 1);
  EXPECT_EQ(F->SelectedIdentifier(), IWColors[12].Name);
  // The web grid has 12 columns, so column 5 of row 3 is 3 x 12 + 5 = 41. The system grid has 9,
  // so its second row starts at entry 9.
  ClickCell(F->WebColorsGrid, 5, 3);
  EXPECT_EQ(F->SelectedIdentifier(), IWColors[41].Name);
  EXPECT_EQ(Access::SelectedColor(F.get()), IWColors[41].Value);
  ShowPage(1);
  ClickCell(F->SysColorsGrid, 0, 1);
  EXPECT_EQ(F->SelectedIdentifier(), Sys(9));
  EXPECT_EQ(F->PageControl1->ActivePageIndex(), 1);
}

TEST_F(ColorGrids, WebCellsShowTheTableAndTheLastIsCrossed) {
  ShowPage(0);
  TDrawGrid* G = F->WebColorsGrid;
  // 143 colors fill a grid of 12 by 12, which leaves cell 143, at column 11 of row 11, without
  // one.
  for (Integer I = 0; I < 143; ++I)
    ASSERT_EQ(CellColor(G, I % 12, I / 12), ColorToRGB(IWColors[I].Value)) << I;
  EXPECT_TRUE(IsCrossed(G, 11, 11));
  EXPECT_FALSE(IsCrossed(G, 10, 11));

  MoveOver(G, CellCentre(G, 10, 11));
  EXPECT_EQ(F->StatusBar1->SimpleText(), IWColors[142].Name);
  MoveOver(G, CellCentre(G, 11, 11));
  EXPECT_EQ(F->StatusBar1->SimpleText(), "");

  ClickCell(G, 3, 0);
  // A click on the empty cell makes it current but selects nothing, so the identifier stays that
  // of the cell clicked before.
  ClickCell(G, 11, 11);
  EXPECT_EQ(F->SelectedIdentifier(), IWColors[3].Name);
  EXPECT_EQ(G->Col(), 11);
  EXPECT_EQ(G->Row(), 11);
}

TEST_F(ColorGrids, SystemCellsFromTheListsCountAreCrossed) {
  ShowPage(1);
  TDrawGrid* G = F->SysColorsGrid;
  // The list's length comes from the platform. The checks need a second row to exist and at least
  // one of the 54 cells to be empty, or the index Empty below would fall outside the grid.
  ASSERT_GT(SysCount(), 9);
  ASSERT_LT(SysCount(), 54);
  for (Integer I = 0; I < 54; ++I) {
    SCOPED_TRACE(I);
    if (I < SysCount()) {
      Integer Color = 0;
      ASSERT_TRUE(IdentToColor(Sys(I), Color));
      EXPECT_EQ(CellColor(G, I % 9, I / 9), ColorToRGB(Color));
    } else {
      EXPECT_TRUE(IsCrossed(G, I % 9, I / 9));
    }
  }
  const Integer Last = SysCount() - 1, Empty = SysCount();
  MoveOver(G, CellCentre(G, Last % 9, Last / 9));
  EXPECT_EQ(F->StatusBar1->SimpleText(), Sys(Last));
  MoveOver(G, CellCentre(G, Empty % 9, Empty / 9));
  EXPECT_EQ(F->StatusBar1->SimpleText(), "");
  ClickCell(G, Last % 9, Last / 9);
  ClickCell(G, Empty % 9, Empty / 9);
  EXPECT_EQ(F->SelectedIdentifier(), Sys(Last));
  EXPECT_EQ(G->Col(), Empty % 9);
}

TEST_F(ColorGrids, HoverTextStaysOverTheSheetAndClearsOverTheForm) {
  ShowPage(0);
  MoveOver(F->WebColorsGrid, CellCentre(F->WebColorsGrid, 1, 0));
  EXPECT_EQ(F->StatusBar1->SimpleText(), IWColors[1].Name);
  // A point on the sheet beside the grid. The text stays here, unlike over the form's own surface
  // further down.
  MoveOver(F->TabSheetWeb, Point(F->TabSheetWeb->ClientWidth() - 5, 20));
  EXPECT_EQ(F->StatusBar1->SimpleText(), IWColors[1].Name);
  MoveOver(F.get(), Point(4, 400));  // the form's own surface, left of the buttons
  EXPECT_EQ(F->StatusBar1->SimpleText(), "");
}

TEST_F(ColorGrids, ThePointerOverAGridsStripOutsideItsCellsClearsTheText) {
  ShowPage(0);
  TDrawGrid* G = F->WebColorsGrid;
  // The cells end before the grid does: a strip right of and below them.
  const TRect Last = G->CellRect(11, 11);
  ASSERT_LT(Last.Right + 1, G->ClientWidth());
  ASSERT_LT(Last.Bottom + 1, G->ClientHeight());
  for (const TPoint P : {Point(Last.Right + 1, 10), Point(10, Last.Bottom + 1),
                         Point(G->ClientWidth() - 1, G->ClientHeight() - 1)}) {
    // Puts a name in the status bar again for each point, so that there is something to clear.
    MoveOver(G, CellCentre(G, 1, 0));
    ASSERT_EQ(F->StatusBar1->SimpleText(), IWColors[1].Name);
    MoveOver(G, P);
    EXPECT_EQ(F->StatusBar1->SimpleText(), "") << P.X << ", " << P.Y;
  }
}

TEST_F(ColorGrids, WebColorLeavesTheCustomFieldsAlone) {
  // Loads known values into the custom fields, so that the later check can tell fields left alone
  // from fields set back to the defaults.
  F->SetSelectedIdentifier("$00336699");
  ShowPage(0);
  ClickCell(F->WebColorsGrid, 2, 2);
  EXPECT_EQ(F->SelectedIdentifier(), IWColors[26].Name);
  ExpectCustomFields(F.get(), {"17", "133", "120", "153", "102", "51"});
  EXPECT_EQ(F->PageControl1->ActivePageIndex(), 0);
}

TEST_F(ColorGrids, SystemColorPreviewIsTheLivePalettesColor) {
  ShowPage(1);
  // Stays -1 when the name is not in the list, which the assertion catches before the index is
  // turned into a cell.
  Integer Index = -1;
  for (int I = 0; I < SysCount(); ++I)
    if (Sys(I) == "clBtnFace") Index = I;
  ASSERT_GE(Index, 0);
  ClickCell(F->SysColorsGrid, Index % 9, Index / 9);
  EXPECT_EQ(F->SelectedIdentifier(), "clBtnFace");
  // The selection keeps the symbolic constant; only the preview is resolved to a real color
  // through ColorToRGB.
  EXPECT_EQ(Access::SelectedColor(F.get()), clBtnFace);
  EXPECT_EQ(F->PaintBoxSelection->Canvas()->GetPixel(5, 5), ColorToRGB(clBtnFace));
  EXPECT_EQ(F->PageControl1->ActivePageIndex(), 1);
}

TEST_F(ColorGrids, EverySystemColorSelects) {
  ShowPage(1);
  for (int I = 0; I < SysCount(); ++I) {
    ClickCell(F->SysColorsGrid, I % 9, I / 9);
    EXPECT_EQ(F->SelectedIdentifier(), Sys(I));
    Integer Want = 0;
    IdentToColor(Sys(I), Want);
    EXPECT_EQ(Access::SelectedColor(F.get()), Want) << Sys(I);
  }
}

TEST_F(ColorGrids, PaletteStartsCrossedAndAddStoresThePickedColor) {
  TDrawGrid* G = F->GridCustomColors;
  for (Integer I = 0; I < 28; ++I) {
    ASSERT_TRUE(IsCrossed(G, I % 14, I / 14)) << I;
    const TRect R = G->CellRect(I % 14, I / 14);
    EXPECT_EQ(G->Canvas()->GetPixel(R.Left + R.Width() / 2, R.Top + 2), clWhite) << I;
  }
  TypeChannels("255", "128", "0");
  ASSERT_EQ(Access::Picked(F.get()), 0x000080FF);
  const String SelectedBefore = F->SelectedIdentifier();

  ClickCell(G, 2, 1);  // an empty cell: current, nothing selected or loaded
  EXPECT_EQ(F->SelectedIdentifier(), SelectedBefore);
  EXPECT_EQ(Access::Picked(F.get()), 0x000080FF);
  QTest::mouseClick(F->ButtonAdd->Widget(), Qt::LeftButton);
  // Row 1, column 2 of a grid with 14 columns is entry 14 + 2 = 16. The entry is written as "$"
  // and eight hexadecimal digits.
  EXPECT_EQ(Custom[16], "$000080FF");
  EXPECT_EQ(CellColor(G, 2, 1), 0x000080FF);
  EXPECT_FALSE(IsCrossed(G, 2, 1));
  EXPECT_EQ(F->SelectedIdentifier(), SelectedBefore) << "Add does not select";

  // Moving onto the filled cell selects it and loads the custom page.
  TypeChannels("1", "2", "3");
  ClickCell(G, 0, 0);
  ClickCell(G, 2, 1);
  EXPECT_EQ(F->SelectedIdentifier(), "$000080FF");
  EXPECT_EQ(F->LabelIdent->Caption(), "Identifier: $000080FF");
  EXPECT_EQ(F->editRed->Text(), "255");
  EXPECT_EQ(F->editGreen->Text(), "128");
  EXPECT_EQ(F->editBlue->Text(), "0");
  EXPECT_EQ(Access::Picked(F.get()), 0x000080FF);
}

TEST(ColorDialogPalette, AnEntryThatIsNoNumberDrawsAsEmpty) {
  TStringList List;
  List.Add("$000000FF");
  List.Add("not a color");
  FormPtr F = MakeForm(&List);
  F->Show();
  Settle();
  TDrawGrid* G = F->GridCustomColors;
  const TRect First = G->CellRect(0, 0), Second = G->CellRect(1, 0);
  EXPECT_EQ(G->Canvas()->GetPixel(First.Left + 12, First.Top + 3), 0x000000FF);
  // White between the strokes and black on the diagonal at 3, 3: the cell is drawn as crossed. The
  // text in the list is left as it was.
  EXPECT_EQ(G->Canvas()->GetPixel(Second.Left + 12, Second.Top + 3), clWhite);
  EXPECT_EQ(G->Canvas()->GetPixel(Second.Left + 3, Second.Top + 3), clBlack);
  EXPECT_EQ(List[1], "not a color");
}

TEST_F(ColorGrids, AddReplacesAndMayRepeatAColor) {
  TDrawGrid* G = F->GridCustomColors;
  TypeChannels("10", "20", "30");
  G->SetCol(5);
  F->ButtonAdd->Click();
  TypeChannels("40", "50", "60");
  F->ButtonAdd->Click();  // the same cell: replaced
  // 40, 50, 60 are 28, 32 and 3C in hexadecimal, written with blue first.
  EXPECT_EQ(Custom[5], "$003C3228");
  G->SetCol(6);
  F->ButtonAdd->Click();
  EXPECT_EQ(Custom[6], "$003C3228");
  EXPECT_EQ(CellColor(G, 5, 0), 0x003C3228);
  EXPECT_EQ(CellColor(G, 6, 0), 0x003C3228);
  for (int I = 0; I < 28; ++I)
    if (I != 5 && I != 6) {
      EXPECT_EQ(Custom[I], "") << I;
    }
}

TEST_F(ColorGrids, AColorAddedSurvivesACancelledDialog) {
  TypeChannels("255", "128", "0");
  F->GridCustomColors->SetCol(2);
  F->GridCustomColors->SetRow(1);
  TModalResult Result = mrNone;
  // The fixture has already shown the form, and ShowModal needs to start from a hidden one.
  F->Hide();
  // Queued before ShowModal is entered and run once its loop is going. The Escape also ends that
  // loop; without it the call below would not return.
  QTimer::singleShot(0, [&] {
    F->ButtonAdd->Click();
    QTest::keyClick(F->EditHue->Widget(), Qt::Key_Escape);
  });
  Result = F->ShowModal();
  EXPECT_EQ(Result, mrCancel);
  F.reset();
  // Add writes straight into the caller's list, so neither the cancel nor the end of the form
  // takes the color back.
  EXPECT_EQ(Custom[16], "$000080FF");

  FormPtr Second = MakeForm(&Custom);
  Second->Show();
  Settle();
  EXPECT_EQ(Custom.Count(), 28);
  EXPECT_EQ(CellColor(Second->GridCustomColors, 2, 1), 0x000080FF);
  EXPECT_TRUE(IsCrossed(Second->GridCustomColors, 1, 1));
}

TEST_F(ColorGrids, ArrowKeysWalkAllThreeGrids) {
  ShowPage(0);
  F->WebColorsGrid->SetFocus();
  QWidget* W = F->WebColorsGrid->Widget();
  // From cell 0, Right leads to 1, Down adds a row of 12 to give 13, and Left leads to 12. Each
  // step selects the cell it lands on, as a click would.
  QTest::keyClick(W, Qt::Key_Right);
  EXPECT_EQ(F->SelectedIdentifier(), IWColors[1].Name);
  QTest::keyClick(W, Qt::Key_Down);
  EXPECT_EQ(F->SelectedIdentifier(), IWColors[13].Name);
  QTest::keyClick(W, Qt::Key_Left);
  EXPECT_EQ(F->SelectedIdentifier(), IWColors[12].Name);

  ShowPage(1);
  W = F->SysColorsGrid->Widget();
  QTest::keyClick(W, Qt::Key_Down);
  EXPECT_EQ(F->SelectedIdentifier(), Sys(9));
  QTest::keyClick(W, Qt::Key_Right);
  EXPECT_EQ(F->SelectedIdentifier(), Sys(10));

  ShowPage(2);
  TypeChannels("0", "0", "255");
  // The color goes into cell 1 without being selected. The step right then lands on an empty cell
  // and keeps the system color, and the step back left selects blue.
  F->GridCustomColors->SetCol(1);
  F->ButtonAdd->Click();
  W = F->GridCustomColors->Widget();
  QTest::keyClick(W, Qt::Key_Right);  // empty: nothing selected
  EXPECT_EQ(F->SelectedIdentifier(), Sys(10));
  EXPECT_EQ(F->GridCustomColors->Col(), 2);
  QTest::keyClick(W, Qt::Key_Left);
  EXPECT_EQ(F->SelectedIdentifier(), "$00FF0000");
}

// Modal runs: the queued action runs inside ShowModal's own loop.

struct TModalKeyCase {
  const char* Name;
  // A function and not a control, because the rows exist before the form does; it is called inside
  // the modal loop.
  TWinControl* (*Focus)(Form& F);
  Qt::Key Key;
  TModalResult Result;
};

class ColorGridsModalKey : public ColorGrids,
                           public ::testing::WithParamInterface<TModalKeyCase> {};

TEST_P(ColorGridsModalKey, EnterIsOkAndEscapeCancelFromAnywhere) {
  F->Hide();
  QTimer::singleShot(0, [this] {
    TWinControl* Focus = GetParam().Focus(*F);
    Focus->SetFocus();
    QTest::keyClick(Focus->Widget(), GetParam().Key);
  });
  EXPECT_EQ(F->ShowModal(), GetParam().Result);
}

// Return and the keypad's Enter are different keys in Qt, so each has a row of its own.
INSTANTIATE_TEST_SUITE_P(
    Rows, ColorGridsModalKey,
    ::testing::Values(
        TModalKeyCase{"ReturnInAField", [](Form& F) -> TWinControl* { return F.EditHue; },
                      Qt::Key_Return, mrOk},
        TModalKeyCase{"EscapeInAField", [](Form& F) -> TWinControl* { return F.EditHue; },
                      Qt::Key_Escape, mrCancel},
        TModalKeyCase{"ReturnInAGrid", [](Form& F) -> TWinControl* { return F.GridCustomColors; },
                      Qt::Key_Return, mrOk},
        TModalKeyCase{"EscapeOnTheTrackBar", [](Form& F) -> TWinControl* { return F.TrackBright; },
                      Qt::Key_Escape, mrCancel},
        TModalKeyCase{"EnterInAField", [](Form& F) -> TWinControl* { return F.editBlue; },
                      Qt::Key_Enter, mrOk}),
    [](const auto& I) { return String(I.param.Name); });

// The page control takes the focus on its tab bar.
bool HasFocus(TWinControl* Control) {
  QWidget* Focus = QApplication::focusWidget();
  return Control->Focused() ||
         (qobject_cast<QTabBar*>(Focus) && Focus->parentWidget() == Control->Widget());
}

TEST_F(ColorGrids, TabFollowsTheTabOrder) {
  F->EditHue->SetFocus();
  // Starts after EditHue and ends with it, so the walk also shows that the order closes into a
  // circle.
  TWinControl* const Order[] = {F->EditSat,   F->EditBright, F->TrackBright,  F->GridCustomColors,
                                F->ButtonAdd, F->editRed,    F->editGreen,    F->editBlue,
                                F->Button1,   F->Button2,    F->PageControl1, F->EditHue};
  for (TWinControl* Next : Order) {
    // Sent to whichever widget has the focus now, so one wrong step also shifts the steps after
    // it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(HasFocus(Next)) << Next->GetName();
  }
}

}  // namespace
