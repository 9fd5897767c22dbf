/*
 * Tests GIF decoding on files written by WriteGif. Small helpers build frames over a shared
 * four-color table, and the expected pictures are written out as rows of colors. Composition cases
 * check what the first picture looks like after partial frames, transparency, disposal and
 * interlacing; other tests feed hand-made LZW code streams. Damaged files must be refused with a
 * message containing the stated reason.
 */
#include <gtest/gtest.h>

#include "PictureFixtures.h"
#include "PictureTestSupport.h"

namespace {

// None is a QRgb with alpha 0, the value expected wherever nothing was drawn.
const QRgb Red = qRgb(255, 0, 0), Green = qRgb(0, 255, 0), Blue = qRgb(0, 0, 255),
           White = qRgb(255, 255, 255), None = 0;
// The position is the pixel index. Four entries give a code size of 2, so in the code lists below
// 0 to 3 are pixels, 4 is clear, 5 is end and 6 is the first free entry; another table size would
// change their meaning.
const std::vector<QRgb> Table = {Red, Green, Blue, White};

TGifFrame Frame(int Left, int Top, int Width, int Height, std::vector<unsigned> Indexes) {
  TGifFrame F;
  F.Left = Left;
  F.Top = Top;
  F.Width = Width;
  F.Height = Height;
  F.Indexes = std::move(Indexes);
  return F;
}

TGifFixture Screen(int Width, int Height, std::vector<TGifFrame> Frames) {
  TGifFixture S;
  S.Width = Width;
  S.Height = Height;
  S.GlobalTable = Table;
  S.Frames = std::move(Frames);
  return S;
}

void ExpectPixels(const QImage& Image, const std::vector<std::vector<QRgb>>& Rows) {
  // The fatal check leaves this helper, not the calling test, and keeps the loops from reading
  // outside a smaller image. Rows must not be empty.
  ASSERT_EQ(Image.size(), QSize(static_cast<int>(Rows[0].size()), static_cast<int>(Rows.size())));
  // After the conversion, undrawn pixels compare equal to None whatever format the decoder
  // returned.
  const QImage Argb = Image.convertToFormat(QImage::Format_ARGB32);
  for (size_t Y = 0; Y < Rows.size(); ++Y)
    for (size_t X = 0; X < Rows[Y].size(); ++X)
      EXPECT_EQ(Argb.pixel(static_cast<int>(X), static_cast<int>(Y)), Rows[Y][X])
          << "at " << X << "," << Y;
}

// Works on a copy. Transparent at -1 leaves the transparency flag off, and a nonzero Delay ends
// the first picture after this frame.
TGifFrame WithControl(TGifFrame F, unsigned Disposal, unsigned Delay, int Transparent = -1) {
  F.Control = true;
  F.Disposal = Disposal;
  F.Delay = Delay;
  F.Transparent = Transparent;
  return F;
}

struct TComposed {
  const char* Name;
  TGifFixture Fixture;
  std::vector<std::vector<QRgb>> Expected;
};

class GifCompositionTest : public ::testing::TestWithParam<TComposed> {};

// The first picture a browser shows, pixel for pixel.
TEST_P(GifCompositionTest, ShowsTheFirstPicture) {
  ExpectPixels(Decoded(WriteGif(GetParam().Fixture)), GetParam().Expected);
}

// Frames are drawn until one has a delay, and a frame's disposal takes effect before the next is
// drawn. In the restore-to-previous case the row is Red, Red, then Red, Blue; the Blue is undone
// and White lands on the first pixel, leaving White, Red. In the transparent case the indexes 3, 1
// keep the Red below and draw Green beside it.
INSTANTIATE_TEST_SUITE_P(
    Gif, GifCompositionTest,
    ::
        testing::
            Values(
                TComposed{"partial_frame_leaves_the_rest_transparent",
                          Screen(3, 2, {Frame(1, 1, 2, 1, {0, 1})}),
                          {{None, None, None}, {None, Red, Green}}},
                TComposed{"sub_images_without_delay_make_one_picture",
                          Screen(3, 1, {Frame(0, 0, 1, 1, {0}), Frame(2, 0, 1, 1, {2})}),
                          {{Red, None, Blue}}},
                TComposed{
                    "a_delay_ends_the_first_picture",
                    Screen(2, 1,
                           {WithControl(Frame(0, 0, 1, 1, {0}), 0, 10), Frame(1, 0, 1, 1, {1})}),
                    {{Red, None}}},
                TComposed{
                    "transparent_index_keeps_what_is_below",
                    Screen(2, 1,
                           {Frame(0, 0, 2, 1, {0, 0}),
                            WithControl(Frame(0, 0, 2, 1, {3, 1}), 0, 0, 3)}),
                    {{Red, Green}}},
                TComposed{
                    "restore_to_background_clears_to_transparent",
                    Screen(3, 1,
                           {WithControl(Frame(0, 0, 2, 1, {0, 0}), 2, 0), Frame(2, 0, 1, 1, {1})}),
                    {{None, None, Green}}},
                TComposed{
                    "restore_to_previous_brings_back_what_was_below",
                    Screen(2, 1,
                           {Frame(0, 0, 2, 1, {0, 0}), WithControl(Frame(1, 0, 1, 1, {2}), 3, 0),
                            Frame(0, 0, 1, 1, {3})}),
                    {{White, Red}}},
                TComposed{
                    "frame_beyond_the_screen_is_clipped",
                    Screen(2, 2, {Frame(1, 1, 2, 2, {0, 1, 2, 3})}),
                    {{None, None}, {None, Red}}},
                TComposed{
                    "interlaced_rows_land_in_place",
                    [] {
                      // Ten rows in the four passes: 0 8 | 4 | 2 6 | 1 3 5 7 9.
                      TGifFrame F = Frame(0, 0, 1, 10, {0, 0, 1, 2, 2, 3, 3, 3, 3, 3});
                      // The first two passes and the third share out Red, Green and Blue, and the
                      // last is White, so a row put in the wrong pass shows: row 4 alone is Green.
                      F.Interlaced = true;
                      return Screen(1, 10, {F});
                    }(),
                    {{Red},
                     {White},
                     {Blue},
                     {White},
                     {Green},
                     {White},
                     {Blue},
                     {White},
                     {Red},
                     {White}}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A code equal to the next free entry is the previous string plus its own
// first pixel; a stream that grows to twelve-bit codes and a full table
// decodes as written.
TEST(GifTest, DecodesEveryCodeShape) {
  TGifFrame Repeat = Frame(0, 0, 3, 1, {});
  // After the pixel 1, code 6 is not in the table yet. It stands for 1 followed by 1, which
  // completes the three Green pixels.
  Repeat.Codes = {4, 1, 6, 5};  // clear, "1", "1 1", end
  ExpectPixels(Decoded(WriteGif(Screen(3, 1, {Repeat}))), {{Green, Green, Green}});

  std::vector<unsigned> Long;
  // The first literal adds no entry, and entries 6 to 4095 take 4090 more, so the table is full
  // after 4091 literals. The other 909 are read at twelve bits with nothing left to add.
  for (int I = 0; I < 5000; ++I) Long.push_back(I % 7 % 4);
  std::vector<std::vector<QRgb>> Expected(1);
  for (unsigned I : Long) Expected[0].push_back(Table[I]);
  ExpectPixels(Decoded(WriteGif(Screen(5000, 1, {Frame(0, 0, 5000, 1, Long)}))), Expected);
}

TEST(GifTest, BytesAfterTheTrailerAreKept) {
  const std::string Bytes = WriteGif(Screen(1, 1, {Frame(0, 0, 1, 1, {2})})) + "\r\nappended";
  ExpectPixels(Decoded(Bytes), {{Blue}});
}

// Bytes holds a complete file, and Reason is a part of the message it must be refused with.
struct TBad {
  const char* Name;
  std::string Bytes;
  const char* Reason;
};

class BadGifTest : public ::testing::TestWithParam<TBad> {};

TEST_P(BadGifTest, IsRefusedWithItsReason) {
  const std::string Message = Refusal(GetParam().Bytes);
  EXPECT_NE(Message.find(GetParam().Reason), std::string::npos) << Message;
}

// One row of Width pixels whose data is exactly Codes. Indexes can stay empty, because WriteGif
// ignores them when codes are given.
TGifFixture WithCodes(std::vector<unsigned> Codes, int Width = 2) {
  TGifFrame F = Frame(0, 0, Width, 1, {});
  F.Codes = std::move(Codes);
  return Screen(Width, 1, {F});
}

// In 4, 1, 7 the entry 6 is the highest one that could be meant, so 7 is out of reach. In 4, 6
// there is no previous string that 6 could extend. 4, 1, 5 ends after one of two pixels.
INSTANTIATE_TEST_SUITE_P(
    Gif, BadGifTest,
    ::testing::Values(
        TBad{"code_beyond_the_table", WriteGif(WithCodes({4, 1, 7, 5})), "LZW code 7 beyond"},
        TBad{"first_code_not_a_pixel", WriteGif(WithCodes({4, 6, 5})), "LZW code 6 beyond"},
        TBad{"end_before_the_last_pixel", WriteGif(WithCodes({4, 1, 5})),
             "ends before the frame's last pixel"},
        TBad{"index_past_the_table",
             [] {
               TGifFixture S = Screen(2, 1, {Frame(0, 0, 2, 1, {0, 6})});
               // At code size 3 clear is 8, so 6 is a plain pixel value and reaches the check
               // against the four colors; at size 2 it would be a table code.
               S.Frames[0].CodeSize = 3;
               return WriteGif(S);
             }(),
             "pixel index 6 past the color table (4 colors)"},
        TBad{"bad_code_in_a_later_frame",
             [] {
               TGifFixture S = WithCodes({4, 1, 7, 5});
               // The delay of 50 completes the first picture before the bad frame, and the file
               // must be refused nevertheless.
               S.Frames.insert(S.Frames.begin(), WithControl(Frame(0, 0, 1, 1, {0}), 0, 50));
               return WriteGif(S);
             }(),
             "LZW code 7 beyond"},
        TBad{"no_color_table",
             [] {
               TGifFixture S = Screen(1, 1, {Frame(0, 0, 1, 1, {0})});
               S.GlobalTable.clear();
               S.Frames[0].CodeSize = 2;
               return WriteGif(S);
             }(),
             "has no color table"},
        TBad{"code_size_too_large",
             [] {
               TGifFixture S = Screen(1, 1, {Frame(0, 0, 1, 1, {0})});
               // GIF pixels have at most 8 bits, so 9 is just past the largest code size.
               S.Frames[0].CodeSize = 9;
               return WriteGif(S);
             }(),
             "LZW code size 9"},
        TBad{"code_size_zero",
             [] {
               // Clear and end fit one data byte: code size, block of one,
               // its byte, terminator, trailer.
               std::string B = WriteGif(Screen(1, 1, {Frame(0, 0, 1, 1, {})}));
               // Patched afterwards, because a CodeSize of 0 in the fixture means that the size is
               // derived from the table. Clear and end take 3 bits each, which keeps the data to
               // one byte and the code size fifth from the end.
               B[B.size() - 5] = 0;
               return B;
             }(),
             "LZW code size 0"},
        TBad{"no_frame", WriteGif(Screen(1, 1, {})), "no image data"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
