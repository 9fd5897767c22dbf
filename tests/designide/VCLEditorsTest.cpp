/*
 * Tests of the property editor for colors: which texts it takes and shows, how it draws swatches
 * and how it runs the color dialog. WithColor asks WithEditor for the Color editor of the given
 * components and hands it on as a TColorProperty. The tests then look at the components' fields,
 * at the changes the recording designer counted or at the pixels of a bitmap canvas. GoogleTest
 * builds the fixture anew for each test, so components, counts and canvas are not shared between
 * tests.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QTimer>

#include "Fixtures.h"
#include "designide/VCLEditors.h"
#include "tests/support/Rows.h"

namespace {

// The initial clWindow has to match the default given to Prop in StaticClass: ValueTextAndList
// expects an untouched swatch to read as clWindow and to count as default.
class TSwatch : public TComponent {
 public:
  using TComponent::TComponent;
  RTL_CLASS_METADATA()
  TColor Color = clWindow;
};

TClass TSwatch::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TSwatch, TComponent>("TSwatch")
          .Prop("Color", TypeInfo_TColor(), &TSwatch::Color, &TSwatch::Color, clWindow)
          .Build();
  return &Meta;
}

class ColorPropertyTest : public ::testing::Test {
 protected:
  ColorPropertyTest() {
    A->SetName("Swatch1");
    B->SetName("Swatch2");
  }
  void WithColor(const std::vector<TPersistent*>& Objects,
                 const std::function<void(const TColorProperty&)>& Fn) {
    WithEditor(Objects, &Designer, "Color", [&](const TPropertyEditor& E) {
      const auto* Color = dynamic_cast<const TColorProperty*>(&E);
      // The ASSERT returns from this lambda only. With another kind of editor Fn is skipped and
      // the test is marked as failed, but the code after WithColor still runs.
      ASSERT_NE(Color, nullptr) << E.ClassName();
      Fn(*Color);
    });
  }
  // Members are initialized in the order written here, and the three below take the form's
  // address, so Form has to come first. A and B get the form as their owner and are not deleted
  // here.
  TTestForm Form{nullptr};
  TSwatch* A = new TSwatch(&Form);
  TSwatch* B = new TSwatch(&Form);
  TRecordingDesigner Designer{&Form};
};

struct TColorTextCase {
  const char* Text;
  TColor Expected;
};

class ColorPropertyAccepts : public ColorPropertyTest,
                             public ::testing::WithParamInterface<TColorTextCase> {};

TEST_P(ColorPropertyAccepts, NamesNumbersAndWebNotation) {
  WithColor({A}, [&](const TColorProperty& E) {
    E.SetValue(GetParam().Text);
    EXPECT_EQ(A->Color, GetParam().Expected) << GetParam().Text;
  });
  EXPECT_EQ(Designer.ModifiedCount, 1);
}

// A TColor keeps red in its low byte, while web notation starts with red: "#FF8000" is red FF,
// green 80, blue 00 and becomes 0x000080FF. In the short form each digit counts twice, so "#F80"
// is FF, 88, 00 and becomes 0x000088FF. Decimal and "$" texts are the number itself, which makes
// 255 red and $00FF0000 blue.
INSTANTIATE_TEST_SUITE_P(
    Rows, ColorPropertyAccepts,
    ::testing::Values(TColorTextCase{"clRed", clRed}, TColorTextCase{"CLBTNFACE", clBtnFace},
                      TColorTextCase{"255", 0x0000FF}, TColorTextCase{"$00FF0000", clBlue},
                      TColorTextCase{"$FF00000F", SystemColor(15)},
                      TColorTextCase{"#FF8000", 0x000080FF}, TColorTextCase{"#ff8000", 0x000080FF},
                      TColorTextCase{"#F80", 0x000088FF}, TColorTextCase{"#000", clBlack}),
    [](const auto& I) { return SpelledRowName(I.param.Text); });

class ColorPropertyRefuses : public ColorPropertyTest,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(ColorPropertyRefuses, AnythingElse) {
  const char* Text = GetParam();
  // clLime differs from the clWindow a swatch starts with, so a refused text that reset the
  // property would show as well as one that wrote something.
  A->Color = clLime;
  WithColor({A}, [&](const TColorProperty& E) {
    try {
      E.SetValue(Text);
      ADD_FAILURE() << "accepted " << Text;
    } catch (const EPropertyError& Error) {
      EXPECT_EQ(Error.Message, "Invalid property value") << Text;
    }
    EXPECT_EQ(A->Color, clLime) << Text;
  });
  EXPECT_EQ(Designer.ModifiedCount, 0);
}

// Web notation with two, four or seven digits is refused; the accepting rows use three and six.
// GoogleTest allows no signs, spaces or empty text in a test name, so the names come from
// SpelledRowName.
INSTANTIATE_TEST_SUITE_P(Rows, ColorPropertyRefuses,
                         ::testing::Values("", "rubbish", "#GG0000", "#FF80", "#FF80001", "FF8000",
                                           "$", "12 ", "#F8", "##F80"),
                         [](const auto& I) { return SpelledRowName(I.param); });

TEST_F(ColorPropertyTest, ValueTextAndList) {
  WithColor({A}, [&](const TColorProperty& E) {
    EXPECT_EQ(E.GetAttributes(),
              (TPropertyAttributes{paMultiSelect, paDialog, paValueList, paRevertable}));
    EXPECT_EQ(E.GetValue(), "clWindow");
    EXPECT_TRUE(E.GetIsDefault());
    // Set on the field and not through the editor, to show that GetValue reads the component when
    // it is called. A color without a name is written with eight hexadecimal digits.
    A->Color = 0x123456;
    EXPECT_EQ(E.GetValue(), "$00123456");
    std::vector<String> Values, Platform;
    E.GetValues([&Values](const String& S) { Values.push_back(S); });
    GetColorValues([&Platform](const String& S) { Platform.push_back(S); });
    EXPECT_EQ(Values, Platform);
    // Every listed identifier is taken back.
    for (const String& Value : Values) EXPECT_NO_THROW(E.SetValue(Value)) << Value;
  });
}

// Pixel checks on a 40 x 16 cell at the canvas's origin; the swatch covers
// columns 0 to 15.
class SwatchDrawingTest : public ColorPropertyTest {
 protected:
  SwatchDrawingTest() {
    // The blue pen and white brush are also what the drawing tests expect to find again after a
    // draw call.
    Canvas.Brush()->SetColor(clWhite);
    Canvas.FillRect(Cell);
    Canvas.Pen()->SetColor(clBlue);
  }
  // The color of the outer ring, the border ring and the inside.
  void ExpectSwatch(TColor Outer, TColor Border, TColor Inside) {
    for (int I = 0; I < 16; ++I) {
      EXPECT_EQ(Canvas.GetPixel(0, I), Outer) << "left edge, row " << I;
      EXPECT_EQ(Canvas.GetPixel(15, I), Outer) << "right edge, row " << I;
      EXPECT_EQ(Canvas.GetPixel(I, 0), Outer) << "top edge, column " << I;
      EXPECT_EQ(Canvas.GetPixel(I, 15), Outer) << "bottom edge, column " << I;
    }
    for (int I = 1; I < 15; ++I) {
      EXPECT_EQ(Canvas.GetPixel(1, I), Border) << "border, row " << I;
      EXPECT_EQ(Canvas.GetPixel(14, I), Border) << "border, row " << I;
      EXPECT_EQ(Canvas.GetPixel(I, 1), Border) << "border, column " << I;
      EXPECT_EQ(Canvas.GetPixel(I, 14), Border) << "border, column " << I;
    }
    // Columns and rows 2 to 13 leave 12 x 12 pixels inside the two rings. ASSERT stops at the
    // first wrong one instead of reporting up to 144.
    for (int Y = 2; Y < 14; ++Y)
      for (int X = 2; X < 14; ++X) ASSERT_EQ(Canvas.GetPixel(X, Y), Inside) << X << "," << Y;
  }
  bool TextDrawnRightOfSwatch() {
    for (int Y = 0; Y < 16; ++Y)
      for (int X = 16; X < 40; ++X)
        if (Canvas.GetPixel(X, Y) != clWhite) return true;
    return false;
  }
  TBitmapCanvas Canvas{40, 16};
  const TRect Cell = Rect(0, 0, 40, 16);
};

TEST_F(SwatchDrawingTest, LightColorGetsABlackBorder) {
  WithColor({A}, [&](const TColorProperty& E) {
    E.ListDrawValue("$000000C8", &Canvas, Cell, false);  // red 200
  });
  // Overall brightness does not decide the border: red 200 without green or blue gets a black one,
  // while silver, with 192 in all three channels, does not in the next test.
  ExpectSwatch(clWhite, clBlack, 0x0000C8);
  EXPECT_TRUE(TextDrawnRightOfSwatch());
  EXPECT_EQ(Canvas.Pen()->Color(), clBlue);
  EXPECT_EQ(Canvas.Brush()->Color(), clWhite);
}

TEST_F(SwatchDrawingTest, DarkerColorBorderDependsOnSelection) {
  const TColor Grey = RGB(192, 192, 192);
  WithColor({A},
            [&](const TColorProperty& E) { E.ListDrawValue("clSilver", &Canvas, Cell, true); });
  ExpectSwatch(clWhite, clWhite, Grey);
  // The brush is still white here, so this wipes the first swatch. Only then does it turn navy:
  // the outer ring expected below can come only from the draw call painting with the brush it is
  // given.
  Canvas.FillRect(Cell);
  Canvas.Brush()->SetColor(clNavy);  // the highlighted row's background
  WithColor({A},
            [&](const TColorProperty& E) { E.ListDrawValue("clSilver", &Canvas, Cell, false); });
  ExpectSwatch(clNavy, Grey, Grey);
}

TEST_F(SwatchDrawingTest, ValueCellWithoutCommonValueHasNoSwatch) {
  A->Color = clRed;
  B->Color = clBlue;
  WithColor({A, B}, [&](const TColorProperty& E) { E.PropDrawValue(&Canvas, Cell, false); });
  for (int Y = 0; Y < 16; ++Y)
    for (int X = 0; X < 40; ++X) ASSERT_EQ(Canvas.GetPixel(X, Y), clWhite) << X << "," << Y;
  B->Color = clRed;
  WithColor({A, B}, [&](const TColorProperty& E) { E.PropDrawValue(&Canvas, Cell, false); });
  ExpectSwatch(clWhite, clBlack, clRed);
}

TEST_F(SwatchDrawingTest, UnknownEntryLeavesTheCanvasColors) {
  WithColor({A}, [&](const TColorProperty& E) {
    // The exception must not skip putting pen and brush back, which the two checks after it look
    // at.
    EXPECT_THROW(E.ListDrawValue("notacolor", &Canvas, Cell, false), EConvertError);
  });
  EXPECT_EQ(Canvas.Pen()->Color(), clBlue);
  EXPECT_EQ(Canvas.Brush()->Color(), clWhite);
}

// Drives the real color dialog: once its modal loop runs, picks a color and
// closes it with OK or Cancel.
void CloseColorDialogSoon(bool Accept, QColor Pick) {
  // Has to be called before Edit, which blocks until the dialog closes. The zero timer only queues
  // the lambda, and the dialog's own event loop then runs it. This function has returned by that
  // time, hence the captures by value.
  QTimer::singleShot(0, [Accept, Pick] {
    auto* Dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(Dialog, nullptr);
    Dialog->setCurrentColor(Pick);
    Accept ? Dialog->accept() : Dialog->reject();
  });
}

TEST_F(ColorPropertyTest, EditOpensAColorDialog) {
  A->Color = clRed;
  B->Color = clLime;
  WithColor({A, B}, [&](const TColorProperty& E) {
    CloseColorDialogSoon(false, QColor(0x12, 0x34, 0x56));
    E.Edit();
    EXPECT_EQ(A->Color, clRed);
    EXPECT_EQ(Designer.ModifiedCount, 0);
    CloseColorDialogSoon(true, QColor(0x12, 0x34, 0x56));
    E.Edit();
  });
  // QColor takes red 0x12, green 0x34, blue 0x56; with red in the low byte that is 0x563412. Both
  // components get it, yet the designer counts a single change.
  EXPECT_EQ(A->Color, 0x563412);
  EXPECT_EQ(B->Color, 0x563412);
  EXPECT_EQ(Designer.ModifiedCount, 1);
}

}  // namespace
