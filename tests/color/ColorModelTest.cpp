/*
 * Checks conversions between RGB bytes and hue, saturation and brightness held as long double
 * fractions, and the mapping of fractions to 200-step scales and plane positions. Tables drive
 * both directions: RGB to fractions is compared within one unit in the last place and then as
 * rounded steps, the way back as exact bytes. Further tests pin hue wrap-around, zero saturation,
 * extreme input and the order in which results are stored. The last test holds the bulk plane
 * filler to the single-color conversion, pixel by pixel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "color/REZODURUDColorModel.h"
#include "tests/support/Rows.h"

namespace {

struct RGB {
  Integer R, G, B;
};

// Red is the low byte: 0x00C88040 gives R 0x40, G 0x80 and B 0xC8. The top byte is dropped, so a
// caller that cares about it checks it separately.
RGB Split(Integer Color) { return {Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF}; }

// A fraction given as an exact quotient; the conversion must land within one
// unit in the last place of the extended value nearest to it.
struct Quotient {
  long double Num, Den;
};

void ExpectNear(long double Actual, Quotient Exact, const char* What) {
  const long double Want = Exact.Num / Exact.Den;
  // The gap to the next long double above Want. For an expected 0 this is the smallest denormal,
  // so a zero allows practically no error.
  const long double Ulp = std::nextafter(Want, 2.0L) - Want;
  EXPECT_LE(std::fabs(Actual - Want), Ulp) << What << ": " << static_cast<double>(Actual);
}

struct ToHSBCase {
  const char* Name;
  RGB In;
  Quotient Hue, Sat, Bright;
  Integer HueStep, SatStep, BrightStep;
};

// In the mixed row the largest byte is 153 and the spread 102, so hue is (2 + (102 - 51) / 102) /
// 6 = 5/12, saturation 102/153 = 2/3 and brightness 153/255 = 3/5; times 200 and rounded, that is
// 83, 133 and 120. Red with a trace of blue starts at hue -1/1530, wraps to 1529/1530 and rounds
// to 200, so a step can equal the count.
const ToHSBCase kToHSB[] = {
    {"black", {0, 0, 0}, {0, 1}, {0, 1}, {0, 1}, 0, 0, 0},
    {"white", {255, 255, 255}, {0, 1}, {0, 1}, {1, 1}, 0, 0, 200},
    {"red", {255, 0, 0}, {0, 1}, {1, 1}, {1, 1}, 0, 200, 200},
    {"green", {0, 255, 0}, {1, 3}, {1, 1}, {1, 1}, 67, 200, 200},
    {"blue", {0, 0, 255}, {2, 3}, {1, 1}, {1, 1}, 133, 200, 200},
    {"mid grey", {128, 128, 128}, {0, 1}, {0, 1}, {128, 255}, 0, 0, 100},
    {"mixed", {51, 153, 102}, {5, 12}, {2, 3}, {3, 5}, 83, 133, 120},
    {"red with a trace of blue", {255, 0, 1}, {1529, 1530}, {1, 1}, {1, 1}, 200, 200, 200},
    {"yellow ties take red", {255, 255, 0}, {1, 6}, {1, 1}, {1, 1}, 33, 200, 200},
    {"magenta wraps below zero", {255, 0, 255}, {5, 6}, {1, 1}, {1, 1}, 167, 200, 200},
    {"hue step on a tie rounds to even", {0, 1, 40}, {53, 80}, {1, 1}, {8, 51}, 132, 200, 31},
};

// GoogleTest finds this overload by argument type and prints the name in place of the struct's raw
// bytes.
void PrintTo(const ToHSBCase& C, std::ostream* Out) { *Out << C.Name; }

class RGBToHSBRows : public testing::TestWithParam<ToHSBCase> {};

TEST_P(RGBToHSBRows, Converts) {
  const ToHSBCase& C = GetParam();
  // No row expects -1, so an output that is never written fails even where 0 is expected.
  long double Hue = -1, Sat = -1, Bright = -1;
  RGBToHSB(C.In.R, C.In.G, C.In.B, Hue, Sat, Bright);
  ExpectNear(Hue, C.Hue, "hue");
  ExpectNear(Sat, C.Sat, "sat");
  ExpectNear(Bright, C.Bright, "bright");
  EXPECT_EQ(FractionToStep(Hue, HueCount), C.HueStep);
  EXPECT_EQ(FractionToStep(Sat, SatCount), C.SatStep);
  EXPECT_EQ(FractionToStep(Bright, BrightCount), C.BrightStep);
}

INSTANTIATE_TEST_SUITE_P(ColorModel, RGBToHSBRows, testing::ValuesIn(kToHSB), TRowNames());

TEST(ColorModel, ExactFractionsOfOne) {
  long double Hue, Sat, Bright;
  RGBToHSB(10, 0, 255, Hue, Sat, Bright);
  EXPECT_EQ(Sat, 1.0L);
  EXPECT_EQ(Bright, 1.0L);
  RGBToHSB(0, 0, 0, Hue, Sat, Bright);
  EXPECT_EQ(Sat, 0.0L);  // max 0: no division
}

TEST(ColorModel, RGBToHSBStoresHueThenSatThenBright) {
  // Visible only when the results share a variable: the later store wins.
  long double All = -1, HueSat = -1, Bright = -1;
  // This color gives 5/12, 2/3 and 3/5, three different values, so what is left in the shared
  // variable tells which store came last.
  RGBToHSB(51, 153, 102, All, All, All);
  ExpectNear(All, {3, 5}, "brightness, stored last");
  RGBToHSB(51, 153, 102, HueSat, HueSat, Bright);
  ExpectNear(HueSat, {2, 3}, "saturation, stored after hue");
}

struct ToRGBCase {
  Integer Hue, Sat, Bright;  // steps, passed as step / 200
  RGB Out;
};

// For 50, 100, 150 the hue 0.25 times 6 is 1.5, halfway through sector 1. Red is 0.75 * 0.75 =
// 0.5625, green 0.75 and blue 0.75 * 0.5 = 0.375; times 255, plus 0.5 and truncated, that is 143,
// 191 and 96. The two .5 boundary rows would flip if the arithmetic were done in double.
const ToRGBCase kToRGB[] = {
    {0, 0, 0, {0, 0, 0}},
    {0, 0, 100, {128, 128, 128}},
    {0, 0, 200, {255, 255, 255}},  // 255.5 truncates to 255, never 256
    {0, 200, 200, {255, 0, 0}},
    {200, 200, 200, {255, 0, 0}},  // hue 1 wraps onto 0
    {50, 100, 150, {143, 191, 96}},
    {100, 150, 200, {64, 255, 255}},
    {150, 100, 150, {143, 96, 191}},
    {199, 199, 199, {254, 1, 9}},
    {0, 120, 150, {191, 76, 76}},   // .5 boundary: exact arithmetic and 53 bits say 77
    {30, 200, 200, {255, 230, 0}},  // .5 boundary: 53 bits say 229
};

void PrintTo(const ToRGBCase& C, std::ostream* Out) {
  *Out << C.Hue << ", " << C.Sat << ", " << C.Bright;
}

class HSBtoRGBRows : public testing::TestWithParam<ToRGBCase> {};

TEST_P(HSBtoRGBRows, Converts) {
  const ToRGBCase& C = GetParam();
  const Integer Color = HSBtoRGB(static_cast<long double>(C.Hue) / HueCount,
                                 static_cast<long double>(C.Sat) / SatCount,
                                 static_cast<long double>(C.Bright) / BrightCount);
  // Split ignores the top byte, so it is checked here.
  EXPECT_EQ(Color & 0xFF000000, 0);
  const RGB Got = Split(Color);
  EXPECT_EQ(Got.R, C.Out.R);
  EXPECT_EQ(Got.G, C.Out.G);
  EXPECT_EQ(Got.B, C.Out.B);
}

// Rows named by their steps: "Hue50Sat100Bright150".
INSTANTIATE_TEST_SUITE_P(ColorModel, HSBtoRGBRows, testing::ValuesIn(kToRGB),
                         [](const testing::TestParamInfo<ToRGBCase>& I) {
                           return "Hue" + std::to_string(I.param.Hue) + "Sat" +
                                  std::to_string(I.param.Sat) + "Bright" +
                                  std::to_string(I.param.Bright);
                         });

// The hue counts by its distance above the next lower whole number: 1.25 - 1 and -0.75 + 1 are
// both 0.25.
TEST(ColorModel, HueWrapsAndZeroSaturationIsGrey) {
  const Integer Base = HSBtoRGB(0.25L, 0.5L, 0.75L);
  EXPECT_EQ(HSBtoRGB(1.25L, 0.5L, 0.75L), Base);
  EXPECT_EQ(HSBtoRGB(-0.75L, 0.5L, 0.75L), Base);
  EXPECT_EQ(HSBtoRGB(0.4L, 0.0L, 0.5L), 0x808080);
  // A negative hue just below 0 rounds its fractional part up to 1: sector 6, black.
  EXPECT_EQ(HSBtoRGB(-1e-30L, 1.0L, 1.0L), 0);
}

TEST(ColorModel, OnlyAnExactlyZeroSaturationIsGrey) {
  // A hue just below 0 wraps to sector 6, which is black: visible only on
  // the sector path, since grey ignores the hue.
  const long double Smallest = std::numeric_limits<long double>::denorm_min();
  EXPECT_EQ(HSBtoRGB(-1e-30L, 0.0L, 1.0L), 0xFFFFFF);
  EXPECT_EQ(HSBtoRGB(-1e-30L, Smallest, 1.0L), 0);
  // So small a saturation moves no channel: 0.75 * 255 + 0.5 = 191.75 truncates to 191, which is
  // 0xBF.
  EXPECT_EQ(HSBtoRGB(0.5L, Smallest, 0.75L), 0xBFBFBF);
}

TEST(ColorModel, NoInputIsUndefined) {
  const long double Inf = std::numeric_limits<long double>::infinity();
  const long double NaN = std::numeric_limits<long double>::quiet_NaN();
  EXPECT_EQ(HSBtoRGB(Inf, 1.0L, 1.0L), 0);
  // No value is expected here; the call just has to return.
  EXPECT_EQ(HSBtoRGB(NaN, 1.0L, 1.0L), 0);
  (void)HSBtoRGB(0.5L, 1.0L, 1e30L);
  long double H, S, B;
  // The spread between these two does not fit in 32 bits, so it cannot be taken in Integer without
  // overflow.
  RGBToHSB(INT32_MIN, INT32_MAX, 0, H, S, B);
  EXPECT_GE(H, 0.0L);
}

TEST(ColorModel, PlaneMappings) {
  EXPECT_EQ(HueToX(0), 1);
  EXPECT_EQ(HueToX(199), 200);
  EXPECT_EQ(XToHue(1), 0);
  EXPECT_EQ(SatToY(199), 1);
  EXPECT_EQ(SatToY(0), 200);
  EXPECT_EQ(SatToY(200), 0);
  EXPECT_EQ(YToSat(200), 0);
  EXPECT_EQ(YToSat(1), 199);
  // Runs past both ends of the scale: the mappings shift or mirror without clamping, so -5 and 205
  // survive the round trip.
  for (Integer S = -5; S <= 205; ++S) {
    EXPECT_EQ(XToHue(HueToX(S)), S);
    EXPECT_EQ(YToSat(SatToY(S)), S);
  }
}

TEST(ColorModel, StepRoundingTiesToEven) {
  EXPECT_EQ(FractionToStep(0.25L, 2), 0);  // 0.5
  EXPECT_EQ(FractionToStep(0.75L, 2), 2);  // 1.5
  EXPECT_EQ(FractionToStep(1.25L, 2), 2);  // 2.5
  EXPECT_EQ(FractionToStep(0.3L, 2), 1);
  EXPECT_EQ(FractionToStep(-0.75L, 2), -2);
}

}  // namespace

TEST(ColorModel, PlaneIsHSBtoRGBForEveryPixel) {
  std::vector<Integer> Plane(PlanePixelCount);
  // The vector starts as zeros, which is also the plane for brightness 0. With 150 first, a pixel
  // the filler skips is still 0 and cannot match.
  for (const Integer BrightStep : {150, 0, 1, 100, 199, 200}) {
    SCOPED_TRACE(BrightStep);
    const Extended Bright = static_cast<Extended>(BrightStep) / 200;
    HSBPlane(Bright, Plane.data());
    for (Integer Row = 0; Row < SatCount; ++Row)
      for (Integer X = 0; X < HueCount; ++X) {
        // Row 0 holds the highest saturation, step 199, and the last row holds step 0.
        const Integer N = SatCount - 1 - Row;
        const Integer Want = HSBtoRGB(static_cast<Extended>(X) / HueCount,
                                      static_cast<Extended>(N) / SatCount, Bright);
        ASSERT_EQ(Plane[Row * HueCount + X], Want) << "hue step " << X << ", sat step " << N;
      }
  }
}
