/*
 * Checks which still picture the decoder makes of a GIF, or with what message it refuses the file.
 * Small helpers build a TGifFixture, WriteGif turns it into bytes, and Decoded or Refusal runs the
 * decoder on them; ExpectPixels then compares the result pixel by pixel. Most cases are rows of
 * one parameterized test, and two streams that need more setup or extra bytes have tests of their
 * own. The usual color table has four entries, so in hand-written code streams 4 is clear, 5 is
 * end and 6 is the first free entry.
 */
#include <gtest/gtest.h>

#include "PictureFixtures.h"
#include "PictureTestSupport.h"

namespace {

// qRgb sets full alpha, so None, being 0, differs from black and stands for a pixel that was never
// drawn.
const QRgb Red = qRgb(255, 0, 0), Green = qRgb(0, 255, 0), Blue = qRgb(0, 0, 255),
           White = qRgb(255, 255, 255), None = 0;
const std::vector<QRgb> Table = {Red, Green, Blue, White};

// Codes stays empty and CodeSize 0, so WriteGif derives the code stream from Indexes and the
// table.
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
  // The assertion leaves this function on a size mismatch, so the loop never reads outside the
  // image. Rows needs at least one row, as the width comes from the first.
  ASSERT_EQ(Image.size(), QSize(static_cast<int>(Rows[0].size()), static_cast<int>(Rows.size())));
  // ARGB32 is not premultiplied, so its pixels compare directly with qRgb values whatever format
  // the decoder returned.
  const QImage Argb = Image.convertToFormat(QImage::Format_ARGB32);
  for (size_t Y = 0; Y < Rows.size(); ++Y)
    for (size_t X = 0; X < Rows[Y].size(); ++X)
      EXPECT_EQ(Argb.pixel(static_cast<int>(X), static_cast<int>(Y)), Rows[Y][X])
          << "at " << X << "," << Y;
}

TGifFrame WithControl(TGifFrame F, unsigned Disposal, unsigned Delay, int Transparent = -1) {
  F.Control = true;
  F.Disposal = Disposal;
  F.Delay = Delay;
  F.Transparent = Transparent;
  return F;
}

// A comment and a loop count, as animation writers put them between frames.
const std::string CommentAndLoop = std::string("\x21\xFE\x05hello\x00", 9) +
                                   std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);

// Each rule of what is shown and what is refused is a row: the pixels of
// the first picture, or the reason for the refusal.
struct TRule {
  // Becomes part of the test's name, so it must be unique in the table and made of letters, digits
  // and underscores.
  const char* Name;
  TGifFixture Fixture;
  std::vector<std::vector<QRgb>> Shown;
  // Null means the file must decode to Shown; otherwise Shown is ignored and this text must occur
  // somewhere in the refusal message.
  const char* Reason = nullptr;
};

class GifRuleTest : public ::testing::TestWithParam<TRule> {};

TEST_P(GifRuleTest, ShowsTheFirstFrameOrRefuses) {
  const TRule& R = GetParam();
  const std::string Bytes = WriteGif(R.Fixture);
  if (R.Reason) {
    const std::string Message = Refusal(Bytes);
    EXPECT_NE(Message.find(R.Reason), std::string::npos) << Message;
  } else {
    ExpectPixels(Decoded(Bytes), R.Shown);
  }
}

TGifFixture WithCodes(std::vector<unsigned> Codes, int Width = 2) {
  // The indexes stay empty because Codes replaces them. The codes are written at a start width of
  // 3 bits, as the table of four gives a code size of 2.
  TGifFrame F = Frame(0, 0, Width, 1, {});
  F.Codes = std::move(Codes);
  return Screen(Width, 1, {F});
}

template <typename F>
TGifFixture Edited(TGifFixture S, F Edit) {
  // S is a copy, so a row can alter one field of a ready fixture inside a single expression.
  Edit(S);
  return S;
}

// Two frames, the second over the whole screen in blue, so that any of it
// in the picture shows.
TGifFixture Animation(TGifFrame First, TGifFrame Second = Frame(0, 0, 3, 1, {2, 2, 2})) {
  // With a first frame of one red pixel the expected row is red and two transparent pixels;
  // drawing the second frame would turn them blue.
  return Screen(3, 1, {std::move(First), std::move(Second)});
}

// Some expected values need working out. Offset 25 in two refusals is the 13 bytes of signature
// and screen descriptor plus 4 table entries of 3 bytes. A zero screen takes the frame's own size,
// 2 by 1, and not its far corner, so a frame placed at 4,4 falls outside and nothing shows.
// Without a color table the indexes 0, 1, 2 give black, white, black. A code size of 3 lets index
// 6 be written as a literal although the table ends at 3.
INSTANTIATE_TEST_SUITE_P(
    Gif, GifRuleTest,
    ::testing::Values(
        // The first frame, on a screen that starts transparent.
        TRule{"partial_frame_leaves_the_rest_transparent",
              Screen(3, 2, {Frame(1, 1, 2, 1, {0, 1})}),
              {{None, None, None}, {None, Red, Green}}},
        TRule{"frame_beyond_the_screen_is_clipped",
              Screen(2, 2, {Frame(1, 1, 2, 2, {0, 1, 2, 3})}),
              {{None, None}, {None, Red}}},
        TRule{"transparent_index_shows_nothing",
              Screen(2, 1, {WithControl(Frame(0, 0, 2, 1, {3, 1}), 0, 0, 3)}),
              {{None, Green}}},
        TRule{"screen_of_zero_size_takes_the_frames",
              Screen(0, 0, {Frame(4, 4, 2, 1, {0, 1})}),
              {{None, None}}},
        TRule{"interlaced_rows_land_in_place",
              [] {
                // Ten rows in the four passes: 0 8 | 4 | 2 6 | 1 3 5 7 9.
                TGifFrame F = Frame(0, 0, 1, 10, {0, 0, 1, 2, 2, 3, 3, 3, 3, 3});
                F.Interlaced = true;
                return Screen(1, 10, {F});
              }(),
              {{Red}, {White}, {Blue}, {White}, {Green}, {White}, {Blue}, {White}, {Red}, {White}}},
        // Only the first frame, whatever follows it and however it is
        // disposed of.
        TRule{"no_control_frames_after_are_not_shown",
              Animation(Frame(0, 0, 1, 1, {0})),
              {{Red, None, None}}},
        TRule{"zero_delay_frames_after_are_not_shown",
              Animation(WithControl(Frame(0, 0, 1, 1, {0}), 0, 0),
                        WithControl(Frame(0, 0, 3, 1, {2, 2, 2}), 0, 0)),
              {{Red, None, None}}},
        TRule{"gif87a_animation_shows_its_first_frame",
              Edited(Animation(Frame(0, 0, 1, 1, {0})), [](TGifFixture& S) { S.Version = "87a"; }),
              {{Red, None, None}}},
        TRule{"comment_and_loop_blocks_between_frames",
              Edited(Animation(Frame(0, 0, 1, 1, {0})),
                     [](TGifFixture& S) { S.Frames[1].Before = CommentAndLoop; }),
              {{Red, None, None}}},
        TRule{"disposal_of_the_first_frame_does_not_matter",
              Animation(WithControl(Frame(0, 0, 2, 1, {0, 1}), 2, 0),
                        WithControl(Frame(2, 0, 1, 1, {2}), 3, 0)),
              {{Red, Green, None}}},
        TRule{"later_frames_are_not_decoded",
              Edited(Animation(Frame(0, 0, 1, 1, {0})),
                     [](TGifFixture& S) {
                       // Decoding this frame could not go unnoticed: the same codes in a first
                       // frame are refused by code_beyond_the_table, as only entry 6 could be
                       // defined at that point.
                       S.Frames[1].Codes = {4, 1, 7, 5};  // 7 is beyond the table
                       S.Frames[1].Width = S.Frames[1].Height = 65535;
                     }),
              {{Red, None, None}}},
        // Lenient where browsers are.
        TRule{"no_color_table_shows_black_and_white",
              Edited(Screen(3, 1, {Frame(0, 0, 3, 1, {0, 1, 2})}),
                     [](TGifFixture& S) { S.GlobalTable.clear(); }),
              {{qRgb(0, 0, 0), White, qRgb(0, 0, 0)}}},
        TRule{"local_table_wins_over_the_global_one",
              Edited(Screen(2, 1, {Frame(0, 0, 2, 1, {1, 0})}),
                     [](TGifFixture& S) {
                       // Indexes 1, 0 give white, blue here, where the global table would give
                       // green, red.
                       S.Frames[0].LocalTable = {Blue, White};
                     }),
              {{White, Blue}}},
        TRule{"lzw_start_of_eleven_bits",
              Edited(Screen(4, 1, {Frame(0, 0, 4, 1, {0, 1, 2, 3})}),
                     [](TGifFixture& S) { S.Frames[0].CodeSize = 11; }),
              {{Red, Green, Blue, White}}},
        TRule{"frame_of_zero_size_shows_the_empty_screen",
              Screen(2, 1, {Frame(0, 0, 0, 0, {})}),
              {{None, None}}},
        TRule{"frame_without_image_data_shows_the_empty_screen",
              Edited(Screen(2, 1, {Frame(0, 0, 2, 1, {})}),
                     [](TGifFixture& S) { S.Frames[0].NoData = true; }),
              {{None, None}}},
        TRule{"data_ending_early_leaves_the_rest_transparent",
              WithCodes({4, 1, 5}, 3),
              {{Green, None, None}}},
        TRule{"unknown_extension_is_skipped",
              Edited(Screen(1, 1, {Frame(0, 0, 1, 1, {2})}),
                     [](TGifFixture& S) {
                       // Two data blocks of 3 and 2 bytes and the terminator, 10 bytes in all. The
                       // literal is split because a hex escape would otherwise swallow the letters
                       // a to f after it.
                       S.Frames[0].Before = std::string(
                           "\x21\x99\x03"
                           "abc"
                           "\x02"
                           "de"
                           "\x00",
                           10);
                     }),
              {{Blue}}},
        TRule{"plain_text_extension_draws_nothing",
              Edited(Screen(1, 1, {Frame(0, 0, 1, 1, {2})}),
                     [](TGifFixture& S) {
                       // A 12-byte header block, a 2-byte text block and the terminator. The zero
                       // is added as a string of length 1, since a plain literal would end before
                       // it.
                       S.Frames[0].Before = "\x21\x01\x0C" + std::string(12, '\x01') +
                                            "\x02"
                                            "hi" +
                                            std::string(1, '\0');
                     }),
              {{Blue}}},
        TRule{"file_ending_without_trailer",
              Edited(Animation(Frame(0, 0, 1, 1, {0})), [](TGifFixture& S) { S.End.clear(); }),
              {{Red, None, None}}},
        TRule{"unknown_byte_after_the_frame_ends_the_file",
              Edited(Screen(1, 1, {Frame(0, 0, 1, 1, {0})}),
                     [](TGifFixture& S) { S.End = "\x99 anything"; }),
              {{Red}}},
        // Refused: what no browser shows, or shows as garbage.
        TRule{"code_beyond_the_table",
              WithCodes({4, 1, 7, 5}),
              {},
              "its data uses code 7 before defining it"},
        TRule{"first_code_not_a_pixel",
              WithCodes({4, 6, 5}),
              {},
              "its data uses code 6 before defining it"},
        TRule{"index_past_the_table",
              Edited(Screen(2, 1, {Frame(0, 0, 2, 1, {0, 6})}),
                     [](TGifFixture& S) { S.Frames[0].CodeSize = 3; }),
              {},
              "a pixel of color 6 past the color table (4 colors)"},
        TRule{"code_size_of_twelve_bits",
              Edited(Screen(1, 1, {Frame(0, 0, 1, 1, {0})}),
                     [](TGifFixture& S) { S.Frames[0].CodeSize = 12; }),
              {},
              "its data starts with a code size of 12 bits"},
        TRule{"no_frame", Screen(1, 1, {}), {}, "the file holds no image (it ends at offset 25)"},
        TRule{"unknown_block_before_the_first_frame",
              Edited(Screen(1, 1, {Frame(0, 0, 1, 1, {0})}),
                     [](TGifFixture& S) { S.Frames[0].Before = "\x99"; }),
              {},
              "the file holds no image (an unknown block follows at offset 25)"},
        TRule{"file_cut_inside_a_later_frame",
              Edited(Animation(Frame(0, 0, 1, 1, {0})),
                     [](TGifFixture& S) {
                       // Replaces the trailer with a third frame, 1 by 1, whose data block
                       // announces 5 bytes but has only 3: a, b and the literal's closing zero,
                       // which the length 15 includes. So later frames, though not decoded, must
                       // still be complete.
                       S.End = std::string(
                           "\x2C\0\0\0\0\x01\0\x01\0\0\x02\x05"
                           "ab",
                           15);
                     }),
              {},
              "truncated"},
        TRule{"screen_over_the_pixel_cap",
              Screen(65535, 65535, {Frame(0, 0, 1, 1, {0})}),
              {},
              "too large"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A code equal to the next free entry is the previous string plus its own
// first pixel; a stream that grows to twelve-bit codes and a full table
// decodes as written.
TEST(GifTest, DecodesEveryCodeShape) {
  // Code 6 arrives just when entry 6 is the next to be defined, so the decoder has to build it
  // from the previous code.
  TGifFrame Repeat = Frame(0, 0, 3, 1, {});
  Repeat.Codes = {4, 1, 6, 5};  // clear, "1", "1 1", end
  ExpectPixels(Decoded(WriteGif(Screen(3, 1, {Repeat}))), {{Green, Green, Green}});

  std::vector<unsigned> Long;
  // WriteGif codes these as literals with a single clear at the start. Entries run from 6 and the
  // table is full after 4091 literals, so the last 909 are read at 12 bits with no entry added.
  for (int I = 0; I < 5000; ++I) Long.push_back(I % 7 % 4);
  std::vector<std::vector<QRgb>> Expected(1);
  for (unsigned I : Long) Expected[0].push_back(Table[I]);
  ExpectPixels(Decoded(WriteGif(Screen(5000, 1, {Frame(0, 0, 5000, 1, Long)}))), Expected);
}

TEST(GifTest, BytesAfterTheTrailerAreKept) {
  // The default End already supplies the trailer, so these ten bytes come after it and must not
  // disturb the picture.
  const std::string Bytes = WriteGif(Screen(1, 1, {Frame(0, 0, 1, 1, {2})})) + "\r\nappended";
  ExpectPixels(Decoded(Bytes), {{Blue}});
}

}  // namespace
