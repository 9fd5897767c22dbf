/*
 * Tests bitmap decoding against files built in memory. A test fills a TBitmapFixture, WriteBitmap
 * turns it into bytes, and Decoded yields an image to compare with pixels worked out independently
 * from the stored values. Damaged files go to Refusal instead, whose message must contain the
 * stated reason. Layouts and damaged files are tables of parameters, so a new case is usually one
 * more row; the helper functions build fixtures that differ from a valid file in one respect.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PictureFixtures.h"
#include "PictureTestSupport.h"

namespace {

// Five pixels take 5 bits, 3 bytes at 4 bits and 15 bytes at 24 bits, so the packed rows need
// filling up to a multiple of four bytes; only 32-bit rows come out even at 20.
constexpr int W = 5, H = 3;  // odd width: sub-byte packing and row padding

struct TLayout {
  const char* Name;
  uint32_t Header;
  unsigned Bits;
  uint32_t Compression;
  // Left at zero for layouts without bit fields; the test then puts in the masks that the depth
  // implies.
  std::array<uint32_t, 4> Masks;  // red, green, blue, alpha
  bool TopDown = false;
};

// What a bit-field means: the field's value over its largest value, of 255.
unsigned Channel(uint32_t Pixel, uint32_t Mask) {
  // Mask must have at least one bit set, or the search for its lowest bit does not end within the
  // 32 bits; that is why the alpha mask is tested before the call.
  int Shift = 0;
  while (!(Mask >> Shift & 1)) ++Shift;
  // For mask 0x3FF00000 the shift is 20 and the largest value 1023, so a stored 512 becomes 512 *
  // 255 / 1023 = 127.6, rounded to 128.
  const double Max = static_cast<double>(Mask >> Shift);
  return static_cast<unsigned>(std::lround(((Pixel & Mask) >> Shift) * 255.0 / Max));
}

// As 37 is odd, I * 37 modulo 256 differs for all 256 indexes, so no two palette entries are equal
// and a wrong index shows as a wrong color. Index 1 gives 37, 91, 202.
QRgb PaletteColor(unsigned I) { return qRgb(I * 37 % 256, I * 91 % 256, 255 - I * 53 % 256); }

// Pixel values with the extremes first: every bit set, then none.
uint32_t Value(int X, int Y, unsigned Bits) {
  // Shifting a 32-bit one by 32 is undefined, hence the separate case for 32 bits.
  const uint32_t All = Bits == 32 ? 0xFFFFFFFF : (1u << Bits) - 1;
  if (X == 0 && Y == 0) return All;
  if (X == 1 && Y == 0) return 0;
  // Unsigned arithmetic wraps, so the scattered values are the same on each run, and the final
  // mask keeps them within the pixel's bits.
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
  // The palette is filled to the full 2^Bits entries, so every stored value is a valid index, and
  // ColorsUsed can stay 0, which stands for the full count.
  if (L.Bits <= 8)
    for (unsigned I = 0; I < (1u << L.Bits); ++I) Fixture.Palette.push_back(PaletteColor(I));
  // These are the masks for the expected pixels. The fixture keeps its own, so a file with
  // compression 0 does not tell the decoder about the 5-5-5 or 8-8-8 split it has to assume.
  std::array<uint32_t, 4> Masks = L.Masks;
  if (L.Compression == 0 && L.Bits == 16) Masks = {0x7C00, 0x03E0, 0x001F, 0};
  if (L.Compression == 0 && L.Bits == 32) Masks = {0xFF0000, 0x00FF00, 0x0000FF, 0};

  std::vector<std::vector<uint32_t>> Rows;
  QImage Expected(W, H, QImage::Format_ARGB32);
  for (int FileRow = 0; FileRow < H; ++FileRow) {
    // File rows run bottom-up unless the height is negative: with H = 3, file row 0 is image row
    // 2.
    const int Y = L.TopDown ? FileRow : H - 1 - FileRow;
    std::vector<uint32_t> Row;
    for (int X = 0; X < W; ++X) {
      const unsigned Bits = L.Bits == 24 ? 24 : L.Bits;
      const uint32_t V = Value(X, Y, Bits);
      Row.push_back(V);
      QRgb Pixel;
      // The expected color is derived from the same V that goes into the file, by palette, by byte
      // or by mask. PackRows writes the low byte first, so a 24-bit value of 0xRRGGBB lands in the
      // file as blue, green, red.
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
  // Pixel (0, 0) has all its bits set and therefore a nonzero alpha, so a file with an alpha mask
  // must keep its channel here.
  EXPECT_EQ(Image.hasAlphaChannel(), Masks[3] != 0);
  // QImage comparison depends on the format too, hence the conversion to that of Expected.
  EXPECT_EQ(Image.convertToFormat(QImage::Format_ARGB32), Expected);
}

// Header sizes, depths and compressions are combined as the format allows: masks come with
// compression 3, and the 12-byte header has neither masks nor a top-down form. In the 32-bit case
// without masks the fourth byte holds nonzero values that must not turn into alpha.
INSTANTIATE_TEST_SUITE_P(
    Bitmap, BitmapLayoutTest,
    ::testing::Values(
        TLayout{"core_1", 12, 1, 0, {}}, TLayout{"core_4", 12, 4, 0, {}},
        TLayout{"core_8", 12, 8, 0, {}}, TLayout{"core_24", 12, 24, 0, {}},
        TLayout{"info_1", 40, 1, 0, {}}, TLayout{"info_4", 40, 4, 0, {}},
        TLayout{"info_8_top_down", 40, 8, 0, {}, true},
        TLayout{"info_16_default_555", 40, 16, 0, {}}, TLayout{"info_24", 40, 24, 0, {}},
        TLayout{"info_24_top_down", 40, 24, 0, {}, true},
        TLayout{"info_32_fourth_byte_ignored", 40, 32, 0, {}},
        TLayout{"info_16_565_masks_after", 40, 16, 3, {0xF800, 0x07E0, 0x001F, 0}},
        TLayout{"info_32_masks_after", 40, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0}},
        TLayout{"v52_16_565", 52, 16, 3, {0xF800, 0x07E0, 0x001F, 0}},
        TLayout{"v52_32_10_10_10", 52, 32, 3, {0x3FF00000, 0xFFC00, 0x3FF, 0}},
        TLayout{"v56_16_4444", 56, 16, 3, {0x0F00, 0x00F0, 0x000F, 0xF000}},
        TLayout{"v56_32_argb", 56, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
        TLayout{"os2_8", 64, 8, 0, {}}, TLayout{"os2_24", 64, 24, 0, {}},
        TLayout{"os2_short_4", 16, 4, 0, {}}, TLayout{"os2_short_24", 16, 24, 0, {}},
        TLayout{"v4_16_555_masks", 108, 16, 3, {0x7C00, 0x03E0, 0x001F, 0}},
        TLayout{"v4_32_argb_top_down", 108, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, true},
        TLayout{"v5_8", 124, 8, 0, {}},
        TLayout{"v5_32_abgr", 124, 32, 3, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}},
        TLayout{"v5_32_2_10_10_10", 124, 32, 3, {0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000}},
        TLayout{"v5_16_1_5_5_5_top_down", 124, 16, 3, {0x7C00, 0x03E0, 0x001F, 0x8000}, true}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(BitmapTest, FullFiveBitChannelIsFullIntensity) {
  TBitmapFixture Fixture;
  Fixture.Width = 2;
  // With the default compression 0, sixteen bits mean 5-5-5. Decoding by a plain shift left of
  // three would give 248 and 128 instead of the values below.
  Fixture.BitCount = 16;
  Fixture.Pixels = PackRows({{0x7FFF, 0x4210}}, 16);  // 31,31,31 and 16,16,16
  const QImage Image = Decoded(WriteBitmap(Fixture));
  EXPECT_EQ(Image.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(Image.pixel(1, 0), qRgb(132, 132, 132));  // 16 of 31 is 131.6
}

// An alpha mask over alpha values that are all zero is a writer's habit,
// not an invisible picture.
TEST(BitmapTest, AllZeroAlphaShowsOpaque) {
  TBitmapFixture Fixture;
  Fixture.HeaderSize = 56;
  Fixture.Width = 2;
  Fixture.BitCount = 32;
  Fixture.Compression = 3;
  Fixture.Masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
  // The top byte, selected by the alpha mask, is 0 in both pixels. A single nonzero alpha would
  // make the channel count.
  Fixture.Pixels = PackRows({{0x00102030, 0x00405060}}, 32);
  const QImage Image = Decoded(WriteBitmap(Fixture));
  EXPECT_FALSE(Image.hasAlphaChannel());
  EXPECT_EQ(Image.pixel(0, 0), qRgb(0x10, 0x20, 0x30));
}

std::vector<QRgb> Greys(unsigned Count) {
  std::vector<QRgb> P;
  for (unsigned I = 0; I < Count; ++I) P.push_back(qRgb(I * 20, I * 20, I * 20));
  return P;
}

// Codes is the raw run-length stream, end marker included, for a 4 by 3 image stored bottom-up.
// Compression 1 goes with 8 bits and 2 with 4 bits.
TBitmapFixture RunLength(unsigned Bits, std::string Codes, unsigned Colors = 8) {
  TBitmapFixture Fixture;
  Fixture.Width = 4;
  Fixture.Height = 3;
  Fixture.BitCount = Bits;
  Fixture.Compression = Bits == 8 ? 1 : 2;
  Fixture.Palette = Greys(Colors);
  // Must match the palette as written, because 0 would announce all 256 or 16 entries.
  Fixture.ColorsUsed = Colors;
  Fixture.Pixels = std::move(Codes);
  return Fixture;
}

// Bottom row: a run of three and an early end of line; a delta jumps over
// the middle row to the second pixel of the top row; an absolute run of
// three ends it. Whatever was skipped is transparent.
TEST(BitmapTest, RunLengthSkipsStayTransparent) {
  // Read in pairs: 3, 1 is the run; 0, 0 ends the line; 0, 2, 1, 1 moves one right and one up; 0,
  // 3 announces three literal pixels 2, 3, 4, followed by a filler byte as literals take an even
  // number of bytes; 0, 1 ends the bitmap.
  const std::string Rle8 = {3, 1, 0, 0, 0, 2, 1, 1, 0, 3, 2, 3, 4, 0, 0, 1};
  // At 4 bits a run alternates between two nibbles, so 3, 0x12 gives 1, 2, 1. The three literals
  // 3, 4, 5 fill two bytes, already an even number, so no filler follows.
  const std::string Rle4 = {3, 0x12, 0, 0, 0, 2, 1, 1, 0, 3, 0x34, 0x50, 0, 1};
  const QRgb T = 0, C1 = qRgb(20, 20, 20), C2 = qRgb(40, 40, 40), C3 = qRgb(60, 60, 60),
             C4 = qRgb(80, 80, 80);
  // Rows are listed from the top, the reverse of the order in which the codes produce them.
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
  // 8000 one-bit pixels are 1000 bytes, a multiple of four, so rows need no padding. 0x0F is four
  // black pixels and then four white ones, which makes column 3 black and column 7999 (7 modulo 8)
  // white.
  Fixture.Pixels = std::string(size_t{1000} * Fixture.Height, '\x0F');
  const QImage Image = Decoded(WriteBitmap(Fixture));
  ASSERT_EQ(Image.size(), QSize(8000, Fixture.Height));
  EXPECT_EQ(Image.pixel(3, 0), qRgb(0, 0, 0));
  EXPECT_EQ(Image.pixel(7999, Fixture.Height - 1), qRgb(255, 255, 255));
}

TEST(BitmapTest, BytesAfterThePixelsAreKept) {
  TBitmapFixture Fixture;
  Fixture.Pixels = PackRows({{0x123456}}, 24);
  // The size field still gives the length without the appended text, so the file is longer than it
  // states and has to decode all the same.
  const std::string Bytes = WriteBitmap(Fixture) + "trailing bytes";
  EXPECT_EQ(Decoded(Bytes).pixel(0, 0), qRgb(0x12, 0x34, 0x56));
}

// Reason is a part of the expected message, not the whole. The anonymous namespace keeps this type
// apart from the GIF tests' struct of the same name.
struct TBad {
  const char* Name;
  std::string Bytes;
  const char* Reason;
};

class BadBitmapTest : public ::testing::TestWithParam<TBad> {};

TEST_P(BadBitmapTest, IsRefusedWithItsReason) {
  EXPECT_NE(Refusal(GetParam().Bytes).find(GetParam().Reason), std::string::npos)
      << Refusal(GetParam().Bytes);
}

// Colors is the number of entries written and ColorsUsed the number the header claims; keeping
// them separate allows a claim of 300 with 8 stored.
TBitmapFixture Indexed8(unsigned Colors, uint32_t ColorsUsed, std::vector<uint32_t> Row) {
  TBitmapFixture Fixture;
  Fixture.Width = static_cast<int>(Row.size());
  Fixture.BitCount = 8;
  Fixture.Palette = Greys(Colors);
  Fixture.ColorsUsed = ColorsUsed;
  Fixture.Pixels = PackRows({Row}, 8);
  return Fixture;
}

// The single pixel is 0 and valid under any masks, which leaves the masks or the depth as the
// reason for a refusal.
TBitmapFixture WithMasks(unsigned Bits, std::array<uint32_t, 4> Masks) {
  TBitmapFixture Fixture;
  Fixture.HeaderSize = 56;
  Fixture.BitCount = Bits;
  Fixture.Compression = 3;
  Fixture.Masks = Masks;
  Fixture.Pixels = PackRows({{0}}, Bits);
  return Fixture;
}

// Takes the fixture by value, so the changed size field stays local. A size of 60 is too short for
// Indexed8(8, ...), whose pixels start at 14 + 40 + 8 * 4 = 86.
std::string WithFileSize(TBitmapFixture Fixture, int64_t Size) {
  Fixture.FileSizeField = Size;
  return WriteBitmap(Fixture);
}

// The run-length images are 4 wide and 3 high: a run of 5, or 2 pixels plus 3 literals, leaves the
// row, and three line ends put the next run on a fourth row. Among the masks, 0xFF0000 and 0x1FF00
// share bit 16, and 0x1F0000 lies above a 16-bit pixel. In 0x15 the first nibble is within the
// two-color palette and the second, 5, is not.
INSTANTIATE_TEST_SUITE_P(
    Bitmap, BadBitmapTest,
    ::testing::Values(
        TBad{"rle8_run_past_row", WriteBitmap(RunLength(8, {5, 1, 0, 1})), "past the end of row 0"},
        TBad{"rle8_absolute_past_row", WriteBitmap(RunLength(8, {2, 1, 0, 3, 1, 1, 1, 0, 0, 1})),
             "past the end of row 0"},
        TBad{"rle4_run_past_row", WriteBitmap(RunLength(4, {5, 0x11, 0, 1})), "past the end"},
        TBad{"rle8_delta_past_right", WriteBitmap(RunLength(8, {0, 2, 5, 0, 0, 1})), "delta past"},
        TBad{"rle8_delta_past_top", WriteBitmap(RunLength(8, {0, 2, 0, 4, 0, 1})), "delta past"},
        TBad{"rle8_rows_past_top",
             WriteBitmap(RunLength(8, {0, 0, 0, 0, 0, 0, 1, 1, 0, 1})), "past the image's last row"},
        TBad{"rle8_index_past_palette", WriteBitmap(RunLength(8, {1, 9, 0, 1})), "palette index 9"},
        TBad{"rle4_index_past_palette", WriteBitmap(RunLength(4, {2, 0x15, 0, 1}, 2)),
             "palette index 5"},
        TBad{"rle8_without_end", WriteBitmap(RunLength(8, {4, 1, 0, 0})), "truncated"},
        TBad{"index_past_palette", WriteBitmap(Indexed8(4, 4, {1, 2, 4})),
             "palette index 4 past the palette's end (4 colors)"},
        TBad{"more_colors_than_bits", WriteBitmap(Indexed8(8, 300, {1})), "300 palette colors"},
        TBad{"file_size_field_short", WithFileSize(Indexed8(8, 8, {1, 2}), 60),
             "file size field"},
        TBad{"masks_overlap", WriteBitmap(WithMasks(32, {0xFF0000, 0x1FF00, 0xFF, 0})),
             "masks overlap"},
        TBad{"mask_with_a_gap", WriteBitmap(WithMasks(16, {0xF00F, 0x0F00, 0x00F0, 0})),
             "not one run of bits"},
        TBad{"mask_beyond_pixel", WriteBitmap(WithMasks(16, {0x1F0000, 0x07E0, 0x001F, 0})),
             "beyond the pixel's bits"},
        TBad{"bit_fields_at_24_bits", WriteBitmap(WithMasks(24, {0xFF0000, 0xFF00, 0xFF, 0})),
             "not supported"},
        TBad{"run_length_code_at_4_bits", [] {
               TBitmapFixture S = RunLength(4, {1, 1, 0, 1});
               // RunLength chose 2 for this depth; 1 is the 8-bit code and does not go with 4-bit
               // pixels.
               S.Compression = 1;
               return WriteBitmap(S);
             }(),
             "not supported"},
        TBad{"rows_missing", [] {
               TBitmapFixture S;
               S.Width = 3;
               S.Height = 3;
               // Two rows of 9 bytes, padded to 12, give 24 bytes where the height of 3 calls for
               // 36.
               S.Pixels = PackRows({{1, 2, 3}, {4, 5, 6}}, 24);
               return WriteBitmap(S);
             }(),
             "truncated"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
