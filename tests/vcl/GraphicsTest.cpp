/*
 * Checks the conversions between color names, text and numbers, then the drawing operations of a
 * canvas backed by an image. Canvas tests draw on a small TBitmapCanvas, which starts out white,
 * and compare the result with a text map of the changed pixels, with single pixels or with a
 * second image. Two rules recur: colors keep red in the lowest byte, and the right and bottom
 * edges of a rectangle are exclusive. Fonts are tested by measuring text before and after a
 * change, since glyph shapes depend on the installed fonts.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

#include "vcl/Graphics.h"

namespace {

// Ident is spelled exactly as ColorToIdent must return it.
struct TIdentCase {
  const char* Ident;
  TColor Value;
};

class ColorIdentifiers : public ::testing::TestWithParam<TIdentCase> {};

TEST_P(ColorIdentifiers, ConvertBothWaysIgnoringCase) {
  const TIdentCase& C = GetParam();
  Integer V = 0;
  // Looks the name up in capitals, while the way back must restore the mixed-case spelling.
  ASSERT_TRUE(IdentToColor(UpperCase(C.Ident), V)) << C.Ident;
  EXPECT_EQ(V, C.Value) << C.Ident;
  String Back;
  ASSERT_TRUE(ColorToIdent(C.Value, Back));
  EXPECT_EQ(Back, C.Ident);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ColorIdentifiers,
    ::testing::Values(TIdentCase{"clBlack", 0x000000}, TIdentCase{"clRed", 0x0000FF},
                      TIdentCase{"clBlue", 0xFF0000}, TIdentCase{"clLime", 0x00FF00},
                      TIdentCase{"clBtnFace", clBtnFace}, TIdentCase{"clWindowText", clWindowText},
                      TIdentCase{"clNone", clNone}, TIdentCase{"clMenuBar", SystemColor(30)}),
    [](const auto& I) { return String(I.param.Ident); });

TEST(Colors, UnknownIdentifiersLeaveTheValue) {
  // An arbitrary start value that shows whether a failed lookup writes to its output.
  Integer V = 7;
  EXPECT_FALSE(IdentToColor("clNotAColor", V));
  EXPECT_EQ(V, 7);
  ASSERT_TRUE(TypeInfo_TColor()->IdentToInt("clTeal", V));
  EXPECT_EQ(V, clTeal);
}

TEST(Colors, StringConversions) {
  // A color with a name is written by name, the others as a dollar sign and eight hex digits. A
  // negative value shows its two's complement bits, so -2 becomes $FFFFFFFE.
  EXPECT_EQ(ColorToString(clAqua), "clAqua");
  EXPECT_EQ(ColorToString(0x00123456), "$00123456");
  EXPECT_EQ(ColorToString(-2), "$FFFFFFFE");
  EXPECT_EQ(StringToColor("clYellow"), clYellow);
  EXPECT_EQ(StringToColor("$000080FF"), 0x000080FF);
  // Text without a dollar sign is read as decimal.
  EXPECT_EQ(StringToColor("255"), 255);
  EXPECT_THROW(StringToColor("purple-ish"), EConvertError);
}

TEST(Colors, ValuesAreStandardThenSystemAndFitTheSystemGrid) {
  std::vector<String> Names;
  GetColorValues([&](const String& S) { Names.push_back(S); });
  ASSERT_LE(Names.size(), 54u);
  EXPECT_EQ(Names.front(), "clBlack");
  bool SeenSystem = false;
  for (const String& N : Names) {
    Integer V = 0;
    ASSERT_TRUE(IdentToColor(N, V)) << N;
    // System colors have a nonzero top byte, plain ones have zero there. The cast to unsigned
    // keeps the shift from spreading the sign bit.
    const bool System = (static_cast<uint32_t>(V) >> 24) != 0;
    if (System) SeenSystem = true;
    // Once a system color has been seen, each later standard color fails, which checks the order
    // in one pass.
    EXPECT_FALSE(SeenSystem && !System) << N << " comes after a system color";
  }
  EXPECT_EQ(std::count(Names.begin(), Names.end(), "clBtnFace"), 1);
}

TEST(Colors, SystemColorsResolveThroughThePalette) {
  EXPECT_EQ(ColorToRGB(clRed), clRed);
  EXPECT_EQ(ColorToRGB(0x00ABCDEF), 0x00ABCDEF);
  const QColor Face = QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
  // The palette is read at run time instead of expecting fixed numbers, because the button color
  // depends on the desktop's style.
  EXPECT_EQ(ColorToRGB(clBtnFace), RGB(Face.red(), Face.green(), Face.blue()));
  const QColor Base = QGuiApplication::palette().color(QPalette::Active, QPalette::Base);
  EXPECT_EQ(ColorToRGB(clWindow), RGB(Base.red(), Base.green(), Base.blue()));
  EXPECT_EQ(ColorToRGB(clDefault), ColorToRGB(clWindow));
  EXPECT_EQ(ColorToRGB(clNone), clWhite);
  // A resolved color must have an empty top byte, which shows that no system index is passed
  // through unresolved.
  for (int I = 0; I <= 30; ++I) EXPECT_EQ(ColorToRGB(SystemColor(I)) >> 24, 0) << I;
}

// The pixels of a canvas that differ from white, as 'x', row by row.
std::string Coverage(const TBitmapCanvas& C) {
  // Anything painted in white looks untouched in this map, so the tests that use it draw in other
  // colors.
  std::string S;
  for (int Y = 0; Y < C.Height(); ++Y) {
    for (int X = 0; X < C.Width(); ++X) S += C.GetPixel(X, Y) == clWhite ? '.' : 'x';
    S += '\n';
  }
  return S;
}

TEST(Canvas, LineToLeavesTheEndPointOut) {
  TBitmapCanvas C(6, 4);
  C.Pen()->SetColor(clBlack);
  C.MoveTo(0, 0);
  // Covers columns 0 to 3. The upward stroke below likewise covers rows 3 and 2 but not row 1.
  C.LineTo(4, 0);
  C.MoveTo(5, 3);
  C.LineTo(5, 1);
  C.MoveTo(2, 2);
  C.LineTo(2, 2);  // zero length: nothing
  EXPECT_EQ(Coverage(C),
            "xxxx..\n"
            "......\n"
            ".....x\n"
            ".....x\n");
  // The pen position moves to the end point even though that pixel is not painted.
  EXPECT_EQ(C.PenPos(), Point(2, 2));
}

TEST(Canvas, RectangleAndFillRectLeaveRightAndBottomOut) {
  TBitmapCanvas C(6, 5);
  C.Pen()->SetColor(clBlack);
  C.Brush()->SetColor(clRed);
  // Covers columns 0 to 4 and rows 0 to 3. The outermost pixels of that area take the pen's color
  // and the 3 by 2 block inside takes the brush's.
  C.Rectangle(0, 0, 5, 4);
  EXPECT_EQ(Coverage(C),
            "xxxxx.\n"
            "xxxxx.\n"
            "xxxxx.\n"
            "xxxxx.\n"
            "......\n");
  EXPECT_EQ(C.GetPixel(0, 0), clBlack);
  EXPECT_EQ(C.GetPixel(1, 1), clRed);
  EXPECT_EQ(C.GetPixel(3, 2), clRed);
  EXPECT_EQ(C.GetPixel(4, 2), clBlack);
  EXPECT_EQ(C.GetPixel(2, 3), clBlack);

  TBitmapCanvas F(4, 4);
  F.Brush()->SetColor(clBlue);
  // Fills columns 1 and 2 and rows 1 to 3 with the brush alone; the pen draws no border here.
  F.FillRect(Rect(1, 1, 3, 4));
  EXPECT_EQ(Coverage(F),
            "....\n"
            ".xx.\n"
            ".xx.\n"
            ".xx.\n");
  EXPECT_EQ(F.GetPixel(1, 1), clBlue);
  F.Brush()->SetColor(clGreen);
  F.FillRect(Rect(3, 3, 1, 1));  // inverted: nothing
  EXPECT_EQ(F.GetPixel(2, 2), clBlue);
}

TEST(Canvas, DrawingIsClippedToTheImageAndTheClipRect) {
  TBitmapCanvas C(4, 4);
  C.Brush()->SetColor(clBlack);
  C.FillRect(Rect(-5, -5, 2, 2));
  // A write outside the image is dropped without an error.
  C.Pixels(10, 10) = clRed;
  C.MoveTo(-3, 3);
  C.LineTo(10, 3);
  EXPECT_EQ(Coverage(C),
            "xx..\n"
            "xx..\n"
            "....\n"
            "xxxx\n");
  // Reading outside the image gives -1, which differs from every plain RGB value.
  EXPECT_EQ(C.GetPixel(4, 0), -1);
  // Leaves columns 2 and 3 of rows 0 and 1 open, so the full-size fill below adds only that
  // corner.
  C.SetClipRect(Rect(2, 0, 4, 2));
  C.FillRect(Rect(0, 0, 4, 4));
  EXPECT_EQ(Coverage(C),
            "xxxx\n"
            "xxxx\n"
            "....\n"
            "xxxx\n");
}

TEST(Canvas, NotModeDrawnTwiceRestoresEveryPixel) {
  TBitmapCanvas C(40, 40);
  for (int Y = 0; Y < 40; ++Y)
    for (int X = 0; X < 40; ++X) C.Pixels(X, Y) = RGB(X * 6, Y * 6, (X + Y) * 3);
  // An independent copy, so that later drawing cannot alter the reference.
  const QImage Before = C.Bitmap().copy();
  auto Strokes = [&] {
    // A cross whose strokes share a point, a closed path and a rectangle.
    C.MoveTo(20, 10);
    C.LineTo(20, 30);
    C.MoveTo(10, 20);
    C.LineTo(30, 20);
    C.MoveTo(2, 2);
    C.LineTo(17, 5);
    // The closed path inverts its corners once each: a stroke leaves out its end point, and the
    // next stroke starts with it. The last stroke leaves out 2, 2, which the first one already
    // covered.
    C.LineTo(9, 15);
    C.LineTo(2, 2);
    C.Rectangle(25, 25, 39, 33);
    C.MoveTo(35, -5);  // partly outside the image
    C.LineTo(45, 8);
  };
  C.Pen()->SetMode(pmNot);
  C.Pen()->SetColor(clRed);  // ignored by pmNot
  Strokes();
  // The mask clears the top byte that the complement sets, leaving a plain color to compare with.
  EXPECT_EQ(C.GetPixel(20, 11), (~ColorToRGB(QRgbToColor(Before.pixel(20, 11)))) & 0xFFFFFF);
  // The cross's centre lies on both strokes: inverted twice.
  EXPECT_EQ(C.GetPixel(20, 20), QRgbToColor(Before.pixel(20, 20)));
  // The shared point of consecutive strokes is inverted once.
  EXPECT_NE(C.GetPixel(17, 5), QRgbToColor(Before.pixel(17, 5)));
  // Inverting twice gives back the original, including where strokes cross or leave the image.
  Strokes();
  EXPECT_EQ(C.Bitmap(), Before);
}

TEST(Canvas, PenModesCombinePerPixel) {
  TBitmapCanvas C(3, 1);
  C.Pixels(0, 0) = 0x0000F0F0;
  C.Pen()->SetColor(0x000FF00F);
  C.Pen()->SetMode(pmXor);
  C.MoveTo(0, 0);
  C.LineTo(1, 0);
  // Byte by byte: 00 xor 0F is 0F, F0 xor F0 is 00, and F0 xor 0F is FF.
  EXPECT_EQ(C.GetPixel(0, 0), 0x000F00FF);
  C.Pen()->SetMode(pmMask);
  C.MoveTo(1, 0);
  // White has all color bits set, so the mask leaves exactly the pen's color.
  C.LineTo(2, 0);  // white & pen
  EXPECT_EQ(C.GetPixel(1, 0), 0x000FF00F);
}

// A canvas whose every pixel differs, so that a mode applied to the wrong
// pixel or in the wrong way shows.
void Pattern(TBitmapCanvas& C) {
  for (int Y = 0; Y < C.Height(); ++Y)
    for (int X = 0; X < C.Width(); ++X) C.Pixels(X, Y) = RGB(X * 23, Y * 41, (X ^ Y) * 9);
}

TEST(Canvas, StraightStrokesCombineLikeSinglePixelsInEveryMode) {
  // A stroke along a row or a column is drawn as one run; a one-step
  // diagonal covers just its start pixel, combined on its own. Both must
  // leave the same pixels.
  for (int Mode = pmBlack; Mode <= pmNotXor; ++Mode) {
    SCOPED_TRACE(Mode);
    TBitmapCanvas Runs(12, 12), Pixels(12, 12);
    Pattern(Runs);
    Pattern(Pixels);
    for (TBitmapCanvas* C : {&Runs, &Pixels}) {
      C->Pen()->SetColor(0x00C0FF33);
      C->Pen()->SetMode(static_cast<TPenMode>(Mode));
    }
    Runs.MoveTo(1, 2);
    Runs.LineTo(9, 2);  // rightward, 1..8
    Runs.MoveTo(10, 7);
    Runs.LineTo(3, 7);  // leftward, 10..4
    Runs.MoveTo(5, 0);
    Runs.LineTo(5, 11);  // downward, 0..10
    Runs.MoveTo(11, 11);
    Runs.LineTo(11, -4);  // upward and clipped, 11..0
    auto Dot = [&](int X, int Y) {
      Pixels.MoveTo(X, Y);
      Pixels.LineTo(X + 1, Y + 1);
    };
    // The dots must cover the same pixels as often as the runs do. Column 5 crosses rows 2 and 7,
    // so those two pixels are combined twice on both canvases.
    for (int X = 1; X <= 8; ++X) Dot(X, 2);
    for (int X = 10; X >= 4; --X) Dot(X, 7);
    for (int Y = 0; Y <= 10; ++Y) Dot(5, Y);
    for (int Y = 11; Y >= 0; --Y) Dot(11, Y);
    EXPECT_EQ(Runs.Bitmap(), Pixels.Bitmap());
  }
}

TEST(Canvas, DrawCopiesAnImageAtAnOffsetWithinTheClip) {
  QImage Source(4, 3, QImage::Format_RGB32);
  for (int Y = 0; Y < 3; ++Y)
    for (int X = 0; X < 4; ++X) Source.setPixel(X, Y, ColorToQRgb(RGB(10 + X, 20 + Y, 30)));
  TBitmapCanvas C(6, 5);
  C.SetClipRect(Rect(0, 0, 5, 5));
  // The source would cover columns 2 to 5, but the clip ends before column 5.
  C.Draw(2, 1, Source);  // its last column falls outside the clip
  EXPECT_EQ(Coverage(C),
            "......\n"
            "..xxx.\n"
            "..xxx.\n"
            "..xxx.\n"
            "......\n");
  EXPECT_EQ(C.GetPixel(2, 1), RGB(10, 20, 30));
  EXPECT_EQ(C.GetPixel(4, 3), RGB(12, 22, 30));
  // The area is reported after clipping, so its right edge is 5 and not 6.
  EXPECT_EQ(C.ChangedArea(), Rect(2, 1, 5, 4));
  // An empty rectangle removes the clip.
  C.SetClipRect(TRect{});
  C.Draw(-2, -1, Source);  // partly above and left of the image
  // With the image shifted by -2, -1, canvas pixel 0, 0 shows source pixel 2, 1, which is RGB(12,
  // 21, 30).
  EXPECT_EQ(C.GetPixel(0, 0), RGB(12, 21, 30));
  EXPECT_EQ(C.GetPixel(1, 1), RGB(13, 22, 30));
  EXPECT_EQ(C.GetPixel(2, 0), clWhite);
  // Describes the latest drawing only; the area of the first Draw is not merged in.
  EXPECT_EQ(C.ChangedArea(), Rect(0, 0, 2, 2));

  // On a denser image each source pixel covers all the image pixels of its
  // logical one, clipped the same way.
  for (const qreal Ratio : {2.0, 3.0}) {
    TBitmapCanvas Dense(6, 5, Ratio);
    Dense.SetClipRect(Rect(0, 0, 5, 5));
    Dense.Draw(2, 1, Source);
    Dense.SetClipRect(TRect{});
    Dense.Draw(-2, -1, Source);
    // Default scaling does no smoothing, so at ratio 2 each pixel of the plain result becomes a
    // solid 2 by 2 block.
    QImage Want = C.Bitmap().scaled(C.Bitmap().size() * Ratio);
    Want.setDevicePixelRatio(Ratio);
    EXPECT_EQ(Dense.Bitmap(), Want) << Ratio;
  }
}

struct TLineAreaCase {
  const char* Name;
  TPoint From, To;
  TRect Area;
};

class CanvasLine : public ::testing::TestWithParam<TLineAreaCase> {};

TEST_P(CanvasLine, TellsTheAreaItChanged) {
  const TLineAreaCase& L = GetParam();
  TBitmapCanvas C(20, 20);
  TRect Changed;
  // The area is read inside the notification, as a listener that repaints only the changed part
  // would do.
  C.OnChange = [&](TObject*) { Changed = C.ChangedArea(); };
  C.MoveTo(L.From.X, L.From.Y);
  C.LineTo(L.To.X, L.To.Y);
  EXPECT_EQ(Changed, L.Area) << L.From.X << "," << L.From.Y;
}

// The area takes in the end point although LineTo does not paint it: from column 3 to 9 the right
// edge is 10. Clipping still applies, so a line to column 30 of a 20-wide image stops at 20.
INSTANTIATE_TEST_SUITE_P(Rows, CanvasLine,
                         ::testing::Values(
                             // The end's column included.
                             TLineAreaCase{"AlongARow", {3, 4}, {9, 4}, Rect(3, 4, 10, 5)},
                             TLineAreaCase{"UpAColumn", {5, 12}, {5, 2}, Rect(5, 2, 6, 13)},
                             // The box of both ends.
                             TLineAreaCase{"Slanted", {2, 2}, {6, 9}, Rect(2, 2, 7, 10)},
                             TLineAreaCase{
                                 "ClippedToTheImage", {15, 5}, {30, 5}, Rect(15, 5, 20, 6)}),
                         [](const auto& I) { return String(I.param.Name); });

TEST(Canvas, TextFollowsEveryChangeOfTheFont) {
  TBitmapCanvas C(200, 60);
  C.Font()->SetHeight(-10);
  const Integer Small = C.TextWidth("Wide text"), SmallHeight = C.TextHeight("W");
  // Changes the canvas's own font in place, so measurements kept from the old height must not be
  // reused.
  C.Font()->SetHeight(-30);
  EXPECT_GT(C.TextWidth("Wide text"), Small);
  EXPECT_GT(C.TextHeight("W"), SmallHeight);
  TFont Other;
  Other.SetHeight(-10);
  // Replacing the whole font has to take effect as well; at the first height again, the first
  // measurements must return.
  C.SetFont(&Other);
  EXPECT_EQ(C.TextWidth("Wide text"), Small);
  EXPECT_EQ(C.TextHeight("W"), SmallHeight);
}

TEST(Canvas, TextUsesTheFontColorAndFillsItsCell) {
  TBitmapCanvas C(60, 20);
  C.Brush()->SetColor(clYellow);
  C.Font()->SetColor(clBlue);
  C.TextOut(2, 2, "Wg");
  const int W = C.TextWidth("Wg"), H = C.TextHeight("Wg");
  ASSERT_GT(W, 0);
  int Blue = 0;
  for (int Y = 2; Y < 2 + H; ++Y)
    for (int X = 2; X < 2 + W; ++X) {
      const TColor P = C.GetPixel(X, Y);
      // Requires every pixel of the cell to be exactly the brush's or the font's color, so blended
      // edge pixels from smoothing would fail.
      EXPECT_TRUE(P == clYellow || P == clBlue) << X << "," << Y;
      Blue += P == clBlue;
    }
  // Without this, a cell filled with yellow and no text in it would pass.
  EXPECT_GT(Blue, 0);
  EXPECT_EQ(C.GetPixel(1, 1), clWhite);
  // The pen ends at the right of the text, on the same top line, so further text could continue
  // from there.
  EXPECT_EQ(C.PenPos(), Point(2 + W, 2));
}

}  // namespace
