/*
 * Decodes bitmaps built in memory and compares them pixel by pixel with colours worked out or
 * written down here. Each test fills in a TBitmapFixture, with pixels from PackRows or given as
 * raw bytes, has WriteBitmap turn it into file bytes and passes those to Decoded, or to Refusal if
 * an error is expected. The first suite crosses header versions with bit depths, the next tests
 * cover field scaling, run-length codes, the size cap and trailing bytes, and a last table holds
 * one row per rule. The helpers between them return prepared fixtures that a row can alter before
 * writing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PictureFixtures.h"
#include "PictureTestSupport.h"

namespace {

constexpr int W = 5, H = 3;  // odd width: sub-byte packing and row padding

struct TLayout {
  const char* Name;
  uint32_t Header;
  unsigned Bits;
  uint32_t Compression;
  std::array<uint32_t, 4> Masks;  // red, green, blue, alpha
  bool TopDown = false;
};

// What a browser shows for a bit-field: a field of up to 8 bits is its
// value over its largest value, of 255, rounded; a wider one its top 8 bits.
unsigned Channel(uint32_t Pixel, uint32_t Mask) {
  int Shift = 0;
  while (!(Mask >> Shift & 1)) ++Shift;
  const uint32_t Max = Mask >> Shift, Value = (Pixel & Mask) >> Shift;
  int Width = 0;
  while (Max >> Width) ++Width;
  if (Width > 8) return Value >> (Width - 8);
  return static_cast<unsigned>(std::lround(Value * 255.0 / Max));
}

// Since 37 is odd, I * 37 % 256 differs for all 256 indexes, so a wrong index always gives a wrong
// colour. Index 1 is (37, 91, 202).
QRgb PaletteColor(unsigned I) { return qRgb(I * 37 % 256, I * 91 % 256, 255 - I * 53 % 256); }

// Pixel values with the extremes first: every bit set, then none.
uint32_t Value(int X, int Y, unsigned Bits) {
  const uint32_t All = Bits == 32 ? 0xFFFFFFFF : (1u << Bits) - 1;
  // With every bit set the first pixel also has a non-zero alpha, so no image in this suite falls
  // under the rule that an all-zero alpha channel is opaque.
  if (X == 0 && Y == 0) return All;
  if (X == 1 && Y == 0) return 0;
  return (static_cast<uint32_t>(X * 2654435761u) ^ static_cast<uint32_t>(Y * 40503u) * 97u) & All;
}

class BitmapLayoutTest : public ::testing::TestWithParam<TLayout> {};

// Every header version with each bit depth it takes: the pixels are what
// the definition makes of the stored values.
TEST_P(BitmapLayoutTest, DecodesToTheDefinedPixels) {
  const TLayout& L = GetParam();
  TBitmapFixture Fixture;
  Fixture.HeaderSize = L.Header;
  Fixture.Width = W;
  Fixture.Height = L.TopDown ? -H : H;
  Fixture.BitCount = L.Bits;
  Fixture.Compression = L.Compression;
  Fixture.Masks = L.Masks;
  if (L.Bits <= 8)
    for (unsigned I = 0; I < (1u << L.Bits); ++I) Fixture.Palette.push_back(PaletteColor(I));
  std::array<uint32_t, 4> Masks = L.Masks;
  // Without bit fields the colours have fixed masks; from the 56-byte
  // header on, a 32-bit pixel takes the header's alpha mask all the same.
  const bool HeaderAlpha = L.Header == 56 || L.Header >= 108;
  // The default for 16 bits is 5-5-5 and leaves the top bit unused, so the alpha mask is dropped
  // even if the header states one, as in v56_16_rgb_alpha_mask_unused.
  if (L.Compression == 0 && L.Bits == 16) Masks = {0x7C00, 0x03E0, 0x001F, 0};
  if (L.Compression == 0 && L.Bits == 32)
    Masks = {0xFF0000, 0x00FF00, 0x0000FF, HeaderAlpha ? L.Masks[3] : 0};

  std::vector<std::vector<uint32_t>> Rows;
  QImage Expected(W, H, QImage::Format_ARGB32);
  for (int FileRow = 0; FileRow < H; ++FileRow) {
    // Bottom-up files begin with the last row: with H = 3, file row 0 is Y = 2.
    const int Y = L.TopDown ? FileRow : H - 1 - FileRow;
    std::vector<uint32_t> Row;
    for (int X = 0; X < W; ++X) {
      const unsigned Bits = L.Bits == 24 ? 24 : L.Bits;
      const uint32_t V = Value(X, Y, Bits);
      Row.push_back(V);
      QRgb Pixel;
      if (L.Bits <= 8)
        Pixel = PaletteColor(V);
      else if (L.Bits == 24)
        Pixel = qRgb(V >> 16 & 0xFF, V >> 8 & 0xFF, V & 0xFF);
      else
        Pixel = qRgba(Channel(V, Masks[0]), Channel(V, Masks[1]), Channel(V, Masks[2]),
                      Masks[3] ? Channel(V, Masks[3]) : 255);
      Expected.setPixel(X, Y, Pixel);
    }
    Rows.push_back(Row);
  }
  Fixture.Pixels = PackRows(Rows, L.Bits);
  const QImage Image = Decoded(WriteBitmap(Fixture));
  ASSERT_EQ(Image.size(), QSize(W, H));
  EXPECT_EQ(Image.hasAlphaChannel(), Masks[3] != 0);
  EXPECT_EQ(Image.convertToFormat(QImage::Format_ARGB32), Expected);
}

// The names give header and layout. A 40-byte header has no room for masks, so in the masks_after
// rows they follow it. Among the odd splits, 6-17-5-4 fills all 32 bits and takes both ways of
// scaling in one pixel: red, blue and alpha are rounded, and the 17-bit green is cut to its top 8
// bits.
INSTANTIATE_TEST_SUITE_P(
    Bitmap, BitmapLayoutTest,
    ::testing::Values(
        TLayout{"core_1", 12, 1, 0, {}}, TLayout{"core_4", 12, 4, 0, {}},
        TLayout{"core_8", 12, 8, 0, {}}, TLayout{"core_24", 12, 24, 0, {}},
        TLayout{"info_1", 40, 1, 0, {}}, TLayout{"info_2", 40, 2, 0, {}},
        TLayout{"info_4", 40, 4, 0, {}}, TLayout{"info_8_top_down", 40, 8, 0, {}, true},
        TLayout{"info_16_default_555", 40, 16, 0, {}}, TLayout{"info_24", 40, 24, 0, {}},
        TLayout{"info_24_top_down", 40, 24, 0, {}, true},
        TLayout{"info_32_fourth_byte_ignored", 40, 32, 0, {}},
        TLayout{"info_16_565_masks_after", 40, 16, 3, {0xF800, 0x07E0, 0x001F, 0}},
        TLayout{"info_32_masks_after", 40, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0}},
        TLayout{"v52_16_565", 52, 16, 3, {0xF800, 0x07E0, 0x001F, 0}},
        TLayout{"v52_32_10_10_10", 52, 32, 3, {0x3FF00000, 0xFFC00, 0x3FF, 0}},
        TLayout{"v56_16_4444", 56, 16, 3, {0x0F00, 0x00F0, 0x000F, 0xF000}},
        TLayout{"v56_32_argb", 56, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
        TLayout{"v56_16_1555", 56, 16, 3, {0x7C00, 0x03E0, 0x001F, 0x8000}},
        TLayout{"v56_32_11_11_10", 56, 32, 3, {0xFFE00000, 0x1FFC00, 0x3FF, 0}},
        TLayout{"v56_32_6_17_5_4", 56, 32, 3, {0xFC000000, 0x3FFFE00, 0x1F0, 0xF}},
        TLayout{"v56_32_rgb_with_alpha_mask", 56, 32, 0, {0, 0, 0, 0xFF000000}},
        TLayout{"v56_16_rgb_alpha_mask_unused", 56, 16, 0, {0, 0, 0, 0x8000}},
        TLayout{"os2_8", 64, 8, 0, {}}, TLayout{"os2_24", 64, 24, 0, {}},
        TLayout{"os2_short_4", 16, 4, 0, {}}, TLayout{"os2_short_24", 16, 24, 0, {}},
        TLayout{"v4_16_555_masks", 108, 16, 3, {0x7C00, 0x03E0, 0x001F, 0}},
        TLayout{"v4_32_argb_top_down", 108, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, true},
        TLayout{"v5_8", 124, 8, 0, {}},
        TLayout{"v5_32_rgb_with_alpha_mask", 124, 32, 0, {0, 0, 0, 0xFF000000}},
        TLayout{"v5_32_abgr", 124, 32, 3, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}},
        TLayout{"v5_32_2_10_10_10", 124, 32, 3, {0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000}},
        TLayout{"v5_16_1_5_5_5_top_down", 124, 16, 3, {0x7C00, 0x03E0, 0x001F, 0x8000}, true}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct TScale {
  unsigned Width;
  std::vector<std::pair<uint32_t, unsigned>> Shown;  // stored value, shown value
};

std::vector<std::pair<uint32_t, unsigned>> Every(std::vector<unsigned> Shown) {
  std::vector<std::pair<uint32_t, unsigned>> Pairs;
  for (uint32_t V = 0; V < Shown.size(); ++V) Pairs.emplace_back(V, Shown[V]);
  return Pairs;
}

// What a browser shows for each value of a bit-field of each width: under 8
// bits every value, rounded to the nearest of 255 steps; over 8 bits the top
// 8 bits, so the values that rounding would move are listed.
TEST(BitmapTest, BitFieldsScaleAsBrowsersShowThem) {
  // Written out as numbers, so this check does not lean on Channel. At 5 bits a stored 3 is 3 *
  // 255 / 31 = 24.7 and shows as 25, where repeating the bits would give 24. At 10 bits a stored 3
  // would round to 1 (from 0.75), but its top 8 bits are 0.
  const TScale Scales[] = {
      {1, Every({0, 255})},
      {2, Every({0, 85, 170, 255})},
      {3, Every({0, 36, 73, 109, 146, 182, 219, 255})},
      {4, Every({0, 17, 34, 51, 68, 85, 102, 119, 136, 153, 170, 187, 204, 221, 238, 255})},
      {5, Every({0,   8,   16,  25,  33,  41,  49,  58,  66,  74,  82,  90,  99,  107, 115, 123,
                 132, 140, 148, 156, 165, 173, 181, 189, 197, 206, 214, 222, 230, 239, 247, 255})},
      {6, Every({0,   4,   8,   12,  16,  20,  24,  28,  32,  36,  40,  45,  49,  53,  57,  61,
                 65,  69,  73,  77,  81,  85,  89,  93,  97,  101, 105, 109, 113, 117, 121, 125,
                 130, 134, 138, 142, 146, 150, 154, 158, 162, 166, 170, 174, 178, 182, 186, 190,
                 194, 198, 202, 206, 210, 215, 219, 223, 227, 231, 235, 239, 243, 247, 251, 255})},
      {7, Every({0,   2,   4,   6,   8,   10,  12,  14,  16,  18,  20,  22,  24,  26,  28,  30,
                 32,  34,  36,  38,  40,  42,  44,  46,  48,  50,  52,  54,  56,  58,  60,  62,
                 64,  66,  68,  70,  72,  74,  76,  78,  80,  82,  84,  86,  88,  90,  92,  94,
                 96,  98,  100, 102, 104, 106, 108, 110, 112, 114, 116, 118, 120, 122, 124, 126,
                 129, 131, 133, 135, 137, 139, 141, 143, 145, 147, 149, 151, 153, 155, 157, 159,
                 161, 163, 165, 167, 169, 171, 173, 175, 177, 179, 181, 183, 185, 187, 189, 191,
                 193, 195, 197, 199, 201, 203, 205, 207, 209, 211, 213, 215, 217, 219, 221, 223,
                 225, 227, 229, 231, 233, 235, 237, 239, 241, 243, 245, 247, 249, 251, 253, 255})},
      {8, {{0, 0}, {1, 1}, {127, 127}, {128, 128}, {255, 255}}},
      {10, {{3, 0}, {4, 1}, {511, 127}, {512, 128}, {1020, 255}, {1023, 255}}},
      {11, {{7, 0}, {8, 1}, {1023, 127}, {1024, 128}, {2040, 255}, {2047, 255}}},
      {17, {{511, 0}, {512, 1}, {65535, 127}, {65536, 128}, {130560, 255}, {131071, 255}}},
  };
  for (const TScale& S : Scales) {
    SCOPED_TRACE(S.Width);
    // The field in the high bits of a 32-bit pixel, as the red channel.
    const uint32_t Mask = static_cast<uint32_t>(((uint64_t{1} << S.Width) - 1) << (32 - S.Width));
    TBitmapFixture Fixture;
    Fixture.HeaderSize = 56;
    Fixture.BitCount = 32;
    Fixture.Compression = 3;
    Fixture.Masks = {Mask, 0, 0, 0};
    Fixture.Width = static_cast<int>(S.Shown.size());
    std::vector<uint32_t> Row;
    for (const auto& [Stored, Shown] : S.Shown) Row.push_back(Stored << (32 - S.Width));
    Fixture.Pixels = PackRows({Row}, 32);
    const QImage Image = Decoded(WriteBitmap(Fixture));
    ASSERT_EQ(Image.width(), Fixture.Width);
    for (int X = 0; X < Fixture.Width; ++X)
      EXPECT_EQ(qRed(Image.pixel(X, 0)), static_cast<int>(S.Shown[X].second))
          << "value " << S.Shown[X].first;
  }
}

// Entry 1 is grey 20, entry 2 grey 40 and so on. Entry 0 is black, the colour that an index past
// the palette shows as well, so it can't tell the two cases apart.
std::vector<QRgb> Greys(unsigned Count) {
  std::vector<QRgb> P;
  for (unsigned I = 0; I < Count; ++I) P.push_back(qRgb(I * 20, I * 20, I * 20));
  return P;
}

// A picture of 4 by 3 whose pixels are the given codes as they stand. Compression 1 is the 8-bit
// run-length coding and 2 the 4-bit one. Callers give the codes as bytes in braces and not as
// text, so zeros among them don't end the string.
TBitmapFixture RunLength(unsigned Bits, std::string Codes, unsigned Colors = 8) {
  TBitmapFixture Fixture;
  Fixture.Width = 4;
  Fixture.Height = 3;
  Fixture.BitCount = Bits;
  Fixture.Compression = Bits == 8 ? 1 : 2;
  Fixture.Palette = Greys(Colors);
  Fixture.ColorsUsed = Colors;
  Fixture.Pixels = std::move(Codes);
  return Fixture;
}

// Bottom row: a run of three and an early end of line; a delta jumps over
// the middle row to the second pixel of the top row; an absolute run of
// three ends it. Whatever was skipped is transparent.
TEST(BitmapTest, RunLengthSkipsStayTransparent) {
  // Read in pairs: 3 1 is the run, 0 0 ends the line, and 0 2 1 1 jumps one right and one up from
  // the start of the middle row. 0 3 starts the absolute run 2 3 4, with a zero to make its length
  // even, and 0 1 ends the bitmap.
  const std::string Rle8 = {3, 1, 0, 0, 0, 2, 1, 1, 0, 3, 2, 3, 4, 0, 0, 1};
  // The byte 0x12 holds two indexes that alternate, so a run of three gives 1, 2, 1. The absolute
  // indexes 3, 4 and 5 take the two bytes 0x34 0x50, whose last half is unused, and need no
  // further padding.
  const std::string Rle4 = {3, 0x12, 0, 0, 0, 2, 1, 1, 0, 3, 0x34, 0x50, 0, 1};
  const QRgb T = 0, C1 = qRgb(20, 20, 20), C2 = qRgb(40, 40, 40), C3 = qRgb(60, 60, 60),
             C4 = qRgb(80, 80, 80);
  const QRgb Expected8[3][4] = {{T, C2, C3, C4}, {T, T, T, T}, {C1, C1, C1, T}};
  const QRgb Expected4[3][4] = {{T, C3, C4, qRgb(100, 100, 100)}, {T, T, T, T}, {C1, C2, C1, T}};
  for (const auto& [Bits, Codes, Expected] :
       {std::tuple{8u, Rle8, Expected8}, std::tuple{4u, Rle4, Expected4}}) {
    SCOPED_TRACE(Bits);
    const QImage Image = Decoded(WriteBitmap(RunLength(Bits, Codes)));
    ASSERT_EQ(Image.size(), QSize(4, 3));
    EXPECT_TRUE(Image.hasAlphaChannel());
    for (int Y = 0; Y < 3; ++Y)
      for (int X = 0; X < 4; ++X)
        EXPECT_EQ(Image.convertToFormat(QImage::Format_ARGB32).pixel(X, Y), Expected[Y][X])
            << X << "," << Y;
  }
}

// Every image up to the cap loads, whatever an image library's own limit.
TEST(BitmapTest, AnImageAtThePixelCapLoads) {
  TBitmapFixture Fixture;
  Fixture.Width = 8000;
  Fixture.Height = static_cast<int>(TIPicture::MaxPixels / 8000);
  Fixture.BitCount = 1;
  Fixture.Palette = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
  // At 1 bit a row of 8000 pixels takes 1000 bytes, a multiple of four, so no padding is needed.
  // In 0x0F the first four pixels are index 0 and the next four index 1: X = 3 is black and X =
  // 7999, the last of its byte, is white.
  Fixture.Pixels = std::string(size_t{1000} * Fixture.Height, '\x0F');
  const QImage Image = Decoded(WriteBitmap(Fixture));
  ASSERT_EQ(Image.size(), QSize(8000, Fixture.Height));
  EXPECT_EQ(Image.pixel(3, 0), qRgb(0, 0, 0));
  EXPECT_EQ(Image.pixel(7999, Fixture.Height - 1), qRgb(255, 255, 255));
}

TEST(BitmapTest, BytesAfterThePixelsAreKept) {
  TBitmapFixture Fixture;
  Fixture.Pixels = PackRows({{0x123456}}, 24);
  const std::string Bytes = WriteBitmap(Fixture) + "trailing bytes";
  EXPECT_EQ(Decoded(Bytes).pixel(0, 0), qRgb(0x12, 0x34, 0x56));
}

// Each rule of what is shown and what is refused is a row: the pixels
// shown, top row first, or the reason for the refusal.
struct TRule {
  const char* Name;
  std::string Bytes;
  std::vector<std::vector<QRgb>> Shown;
  const char* Reason = nullptr;
};

class BitmapRuleTest : public ::testing::TestWithParam<TRule> {};

TEST_P(BitmapRuleTest, ShowsOrRefuses) {
  const TRule& R = GetParam();
  // Only part of the message has to match, so a row can name just the deciding words. Examples of
  // what is refused: 0 2 5 0 jumps five to the right in a row of four, and three 0 0 pairs leave
  // the three-row image before the next run is drawn. Masks 0xFF0000 and 0x1FF00 share bit 16.
  if (R.Reason) {
    const std::string Message = Refusal(R.Bytes);
    EXPECT_NE(Message.find(R.Reason), std::string::npos) << Message;
    return;
  }
  const QImage Image = Decoded(R.Bytes).convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(Image.size(),
            QSize(static_cast<int>(R.Shown[0].size()), static_cast<int>(R.Shown.size())));
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X)
      EXPECT_EQ(Image.pixel(X, Y), R.Shown[Y][X]) << X << "," << Y;
}

// Colors is the number of palette entries stored and ColorsUsed what the header claims, so a row
// can make them disagree: with 8 and 300 the file is refused for its 300 palette colors.
TBitmapFixture Indexed8(unsigned Colors, uint32_t ColorsUsed, std::vector<uint32_t> Row) {
  TBitmapFixture Fixture;
  Fixture.Width = static_cast<int>(Row.size());
  Fixture.BitCount = 8;
  Fixture.Palette = Greys(Colors);
  Fixture.ColorsUsed = ColorsUsed;
  Fixture.Pixels = PackRows({Row}, 8);
  return Fixture;
}

TBitmapFixture WithMasks(unsigned Bits, std::array<uint32_t, 4> Masks,
                         std::vector<uint32_t> Row = {0}) {
  TBitmapFixture Fixture;
  Fixture.Width = static_cast<int>(Row.size());
  Fixture.HeaderSize = 56;
  Fixture.BitCount = Bits;
  Fixture.Compression = 3;
  Fixture.Masks = Masks;
  Fixture.Pixels = PackRows({Row}, Bits);
  return Fixture;
}

// Takes the fixture by value, alters the copy and writes it, so a table row can change single
// fields within one expression.
template <typename F>
std::string Edited(TBitmapFixture Fixture, F Edit) {
  Edit(Fixture);
  return WriteBitmap(Fixture);
}

// A 24-bit run-length bitmap in the second OS/2 header (compression 4 there).
TBitmapFixture RunLength24(std::string Codes) {
  TBitmapFixture Fixture;
  // The size is what gives compression 4 this meaning; with the default header the same number is
  // read as an embedded JPEG further down.
  Fixture.HeaderSize = 64;
  Fixture.Width = 3;
  Fixture.Height = 2;
  Fixture.Compression = 4;
  Fixture.Pixels = std::move(Codes);
  return Fixture;
}

// The greys of palette entries 1 to 3. In the tables below a plain 0 is a transparent pixel, while
// Black is opaque.
const QRgb G1 = qRgb(20, 20, 20), G2 = qRgb(40, 40, 40), G3 = qRgb(60, 60, 60),
           Black = qRgb(0, 0, 0);

// Some rows worked out: the codes 5 1 0 0 2 2 fill the four pixels of the bottom row, drop the
// fifth, and put the next run at the start of the middle row. Colours in 24-bit runs are stored as
// blue, green, red, so 2 0x30 0x20 0x10 gives two pixels of (0x10, 0x20, 0x30). At 4-4-4-4, 0x8F00
// has alpha 8 * 255 / 15 = 136; 0x00F5 stays transparent because not every alpha in that image is
// zero.
INSTANTIATE_TEST_SUITE_P(
    Bitmap, BitmapRuleTest,
    ::testing::Values(
        // The header's size and density fields are not read.
        TRule{"file_size_field_short", Edited(Indexed8(8, 8, {1, 2}),
                                              [](auto& F) { F.FileSizeField = 60; }),
              {{G1, G2}}},
        TRule{"file_size_field_long", Edited(Indexed8(8, 8, {1, 2}),
                                             [](auto& F) { F.FileSizeField = 1 << 30; }),
              {{G1, G2}}},
        TRule{"image_size_field_wrong", Edited(Indexed8(8, 8, {1, 2}),
                                               [](auto& F) { F.ImageSizeField = 3; }),
              {{G1, G2}}},
        TRule{"absurd_pixel_density", Edited(Indexed8(8, 8, {1, 2}),
                                             [](auto& F) { F.PixelsPerMeter = 0xFFFFFFFF; }),
              {{G1, G2}}},
        // Palettes: an index past the palette is black.
        TRule{"index_past_palette_is_black", WriteBitmap(Indexed8(4, 4, {1, 2, 4, 255})),
              {{G1, G2, Black, Black}}},
        TRule{"rle8_index_past_palette_is_black", WriteBitmap(RunLength(8, {1, 9, 0, 1})),
              {{0, 0, 0, 0}, {0, 0, 0, 0}, {Black, 0, 0, 0}}},
        TRule{"two_bits_per_pixel", Edited(Indexed8(4, 4, {}),
                                           [](auto& F) {
                                             F.BitCount = 2;
                                             // Must be set by hand, since the empty row passed to
                                             // Indexed8 left it at 0. Five pixels of two bits take
                                             // ten bits, so the row runs into a second byte.
                                             F.Width = 5;
                                             F.Pixels = PackRows({{3, 2, 1, 0, 1}}, 2);
                                           }),
              {{G3, G2, G1, qRgb(0, 0, 0), G1}}},
        // Run-length runs are cut at the row's end; the next code goes on
        // where it would have.
        TRule{"rle8_run_past_row_is_cut", WriteBitmap(RunLength(8, {5, 1, 0, 0, 2, 2, 0, 1})),
              {{0, 0, 0, 0}, {G2, G2, 0, 0}, {G1, G1, G1, G1}}},
        TRule{"rle8_absolute_past_row_is_cut",
              WriteBitmap(RunLength(8, {2, 1, 0, 3, 2, 2, 2, 0, 0, 1})),
              {{0, 0, 0, 0}, {0, 0, 0, 0}, {G1, G1, G2, G2}}},
        TRule{"rle4_run_past_row_is_cut", WriteBitmap(RunLength(4, {5, 0x12, 0, 1})),
              {{0, 0, 0, 0}, {0, 0, 0, 0}, {G1, G2, G1, G2}}},
        // 24-bit runs: a count and a colour, or absolute colours padded to
        // an even length.
        TRule{"rle24", WriteBitmap(RunLength24({2, 0x30, 0x20, 0x10, 0, 0, 0, 3, 1, 2, 3, 4, 5, 6,
                                                7, 8, 9, 0, 0, 1})),
              {{qRgb(3, 2, 1), qRgb(6, 5, 4), qRgb(9, 8, 7)},
               {qRgb(0x10, 0x20, 0x30), qRgb(0x10, 0x20, 0x30), 0}}},
        // Bit fields.
        TRule{"masks_8_8_0_at_16_bits", WriteBitmap(WithMasks(16, {0xFF00, 0xFF, 0, 0}, {0x1234})),
              {{qRgb(0x12, 0x34, 0)}}},
        TRule{"alpha_1_5_5_5",
              WriteBitmap(WithMasks(16, {0x7C00, 0x03E0, 0x001F, 0x8000}, {0x7FFF, 0x801F})),
              {{qRgba(255, 255, 255, 0), qRgb(0, 0, 255)}}},
        TRule{"alpha_4_4_4_4",
              WriteBitmap(WithMasks(16, {0x0F00, 0x00F0, 0x000F, 0xF000}, {0x8F00, 0x00F5})),
              {{qRgba(255, 0, 0, 136), qRgba(0, 255, 85, 0)}}},
        TRule{"v5_alpha_mask_without_bit_fields",
              Edited(WithMasks(32, {0, 0, 0, 0xFF000000}, {0x80FF0000}),
                     [](auto& F) {
                       // In the 124-byte header without bit fields the zero colour masks don't
                       // matter, but the alpha mask still does: 0x80FF0000 is red with alpha 128.
                       F.HeaderSize = 124;
                       F.Compression = 0;
                     }),
              {{qRgba(255, 0, 0, 128)}}},
        TRule{"all_zero_alpha_is_opaque",
              WriteBitmap(WithMasks(32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {0x00102030, 0x00405060})),
              {{qRgb(0x10, 0x20, 0x30), qRgb(0x40, 0x50, 0x60)}}},
        // Refused: data the file does not hold, or that leaves the image.
        TRule{"rows_missing",
              [] {
                TBitmapFixture S;
                S.Width = 3;
                S.Height = 3;
                S.Pixels = PackRows({{1, 2, 3}, {4, 5, 6}}, 24);
                return WriteBitmap(S);
              }(),
              {},
              "truncated"},
        TRule{"rle8_without_end", WriteBitmap(RunLength(8, {4, 1, 0, 0})), {}, "truncated"},
        TRule{"rle24_cut_in_a_run", WriteBitmap(RunLength24({2, 0x30, 0x20})), {}, "truncated"},
        TRule{"rle8_delta_past_right", WriteBitmap(RunLength(8, {0, 2, 5, 0, 0, 1})), {},
              "a jump past the image's edge"},
        TRule{"rle8_delta_past_top", WriteBitmap(RunLength(8, {0, 2, 0, 4, 0, 1})), {},
              "a jump past the image's edge"},
        TRule{"rle8_rows_past_top", WriteBitmap(RunLength(8, {0, 0, 0, 0, 0, 0, 1, 1, 0, 1})), {},
              "past the image's last row"},
        TRule{"more_colors_than_bits", WriteBitmap(Indexed8(8, 300, {1})), {},
              "300 palette colors"},
        TRule{"masks_overlap", WriteBitmap(WithMasks(32, {0xFF0000, 0x1FF00, 0xFF, 0})), {},
              "the color masks overlap"},
        TRule{"mask_with_a_gap", WriteBitmap(WithMasks(16, {0xF00F, 0x0F00, 0x00F0, 0})), {},
              "the red color mask has gaps"},
        TRule{"mask_beyond_pixel", WriteBitmap(WithMasks(16, {0x1F0000, 0x07E0, 0x001F, 0})), {},
              "a color mask lies outside the pixel's bits"},
        // Refused: codings no browser shows, named.
        TRule{"embedded_png", Edited(Indexed8(8, 8, {1}),
                                     [](auto& F) {
                                       F.BitCount = 0;
                                       F.Compression = 5;
                                     }),
              {},
              "a PNG inside a bitmap is not supported"},
        TRule{"embedded_jpeg", Edited(Indexed8(8, 8, {1}),
                                      [](auto& F) {
                                        F.BitCount = 0;
                                        F.Compression = 4;
                                      }),
              {},
              "a JPEG inside a bitmap is not supported"},
        TRule{"os2_huffman", Edited(RunLength24({}),
                                    [](auto& F) {
                                      // In this header compression 3 means Huffman coding, while
                                      // elsewhere in the table it means bit fields.
                                      F.BitCount = 1;
                                      F.Compression = 3;
                                    }),
              {},
              "Huffman-coded bitmaps are not supported"},
        TRule{"bit_fields_at_24_bits", WriteBitmap(WithMasks(24, {0xFF0000, 0xFF00, 0xFF, 0})), {},
              "not supported"},
        TRule{"run_length_code_at_4_bits",
              Edited(RunLength(4, {1, 1, 0, 1}), [](auto& F) { F.Compression = 1; }), {},
              "not supported"},
        TRule{"bit_count_7", Edited(Indexed8(8, 8, {1}), [](auto& F) { F.BitCount = 7; }), {},
              "7 bits per pixel, which bitmaps do not have"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
