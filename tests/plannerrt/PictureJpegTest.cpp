#include <gtest/gtest.h>

#include "PictureFixtures.h"
#include "PictureTestSupport.h"

namespace {

// Three by two blocks of 16 x 16 pixels, one flat colour each, so that
// neither chroma subsampling nor the lossy coding moves a block's centre.
const QRgb BlockColors[2][3] = {{qRgb(230, 30, 30), qRgb(30, 200, 40), qRgb(40, 40, 220)},
                                {qRgb(240, 240, 40), qRgb(30, 220, 220), qRgb(20, 20, 20)}};
constexpr int Block = 16, Columns = 3, Rows = 2;

QImage Blocks() {
  QImage Image(Columns * Block, Rows * Block, QImage::Format_RGB32);
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X) Image.setPixel(X, Y, BlockColors[Y / Block][X / Block]);
  return Image;
}

bool Near(QRgb A, QRgb B) {
  return std::abs(qRed(A) - qRed(B)) <= 8 && std::abs(qGreen(A) - qGreen(B)) <= 8 &&
         std::abs(qBlue(A) - qBlue(B)) <= 8;
}

struct TOrientation {
  const char* Name;
  int Value;
  // Where the stored image's first row and first column are shown, in the
  // orientation tag's own terms.
  enum TSide { Top, Bottom, Left, Right } FirstRow, FirstColumn;
  bool BigEndian;
  unsigned Type = 3;  // the tag's TIFF integer type
};

class JpegOrientationTest : public ::testing::TestWithParam<TOrientation> {};

// Each stored block shows where the tag says its row and column go.
TEST_P(JpegOrientationTest, ShowsAsTheTagSays) {
  const TOrientation& O = GetParam();
  const QImage Image = Decoded(WriteJpeg(Blocks(), O.Value, O.BigEndian, O.Type));
  const bool Turned = O.FirstRow == TOrientation::Left || O.FirstRow == TOrientation::Right;
  ASSERT_EQ(Image.size(),
            Turned ? QSize(Rows * Block, Columns * Block) : QSize(Columns * Block, Rows * Block));
  for (int R = 0; R < Rows; ++R)
    for (int C = 0; C < Columns; ++C) {
      // Stored row R counts away from the side the first row is shown on;
      // stored column C away from the first column's side.
      int ShownX = 0, ShownY = 0;
      auto Place = [&](TOrientation::TSide Side, int Index, int Count) {
        const int Centre = Index * Block + Block / 2;
        const int Far = Count * Block - 1 - Centre;
        switch (Side) {
          case TOrientation::Top:
            ShownY = Centre;
            break;
          case TOrientation::Bottom:
            ShownY = Far;
            break;
          case TOrientation::Left:
            ShownX = Centre;
            break;
          case TOrientation::Right:
            ShownX = Far;
            break;
        }
      };
      Place(O.FirstRow, R, Rows);
      Place(O.FirstColumn, C, Columns);
      const QRgb Shown = Image.pixel(ShownX, ShownY);
      EXPECT_TRUE(Near(Shown, BlockColors[R][C]))
          << "block " << R << "," << C << " shown at " << ShownX << "," << ShownY << " as "
          << std::hex << Shown;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Jpeg, JpegOrientationTest,
    ::testing::Values(
        TOrientation{"none", 0, TOrientation::Top, TOrientation::Left, false},
        TOrientation{"top_left", 1, TOrientation::Top, TOrientation::Left, true},
        TOrientation{"top_right", 2, TOrientation::Top, TOrientation::Right, false},
        TOrientation{"bottom_right", 3, TOrientation::Bottom, TOrientation::Right, true},
        TOrientation{"bottom_left", 4, TOrientation::Bottom, TOrientation::Left, false},
        TOrientation{"left_top", 5, TOrientation::Left, TOrientation::Top, true},
        TOrientation{"right_top", 6, TOrientation::Right, TOrientation::Top, false},
        TOrientation{"right_bottom", 7, TOrientation::Right, TOrientation::Bottom, true},
        TOrientation{"left_bottom", 8, TOrientation::Left, TOrientation::Bottom, false},
        TOrientation{"right_top_as_long", 6, TOrientation::Right, TOrientation::Top, true, 4},
        TOrientation{"bottom_right_as_slong", 3, TOrientation::Bottom, TOrientation::Right, false,
                     9},
        TOrientation{"left_top_as_sshort", 5, TOrientation::Left, TOrientation::Top, false, 8}),
    [](const auto& Info) { return std::string(Info.param.Name); });

size_t Marker(const std::string& S, unsigned char M) {
  for (size_t Pos = 2; Pos + 4 <= S.size();) {
    if (static_cast<unsigned char>(S[Pos + 1]) == M) return Pos;
    Pos +=
        2 + (static_cast<unsigned char>(S[Pos + 2]) << 8 | static_cast<unsigned char>(S[Pos + 3]));
  }
  ADD_FAILURE() << "no marker " << int(M);
  return 0;
}

// Decoders skip bytes that stand where a marker should; so does this one,
// and the picture is the same.
TEST(JpegTest, StrayBytesBeforeAMarkerAreSkipped) {
  const std::string Clean = WriteJpeg(Blocks());
  std::string Stray = Clean;
  Stray.insert(Marker(Clean, 0xDB), "\x00\x17\x42", 3);
  EXPECT_EQ(Decoded(Stray), Decoded(Clean));
}

// A damaged EXIF block costs the orientation, never the picture: browsers
// show the image as stored.
TEST(JpegTest, DamagedExifIsIgnored) {
  const std::string Clean = WriteJpeg(Blocks());
  const std::string Turned = WriteJpeg(Blocks(), 6);
  // The EXIF payload starts at 10: SOI, APP1 marker and length, "Exif\0\0";
  // the TIFF header is 8 bytes, the IFD's entry count follows it.
  auto Patched = [&](size_t At, std::string Bytes) {
    std::string B = Turned;
    B.replace(At, Bytes.size(), Bytes);
    return B;
  };
  auto ShortLength = [&](unsigned Length) {
    std::string B = Turned;
    B[4] = static_cast<char>(Length >> 8);
    B[5] = static_cast<char>(Length & 0xFF);
    return B;
  };
  for (const auto& [Name, Bytes] : {
           std::pair{"not TIFF", Patched(10, "XX")},
           std::pair{"IFD offset past the block", Patched(14, std::string("\x00\x00\x01\x00", 4))},
           std::pair{"entry count past the block", Patched(18, std::string("\xFF\x00", 2))},
           std::pair{"wrong value count", Patched(26, "\x02")},
           std::pair{"orientation 9", Patched(30, "\x09")},
           // The segment's length stops inside the TIFF data; what is left
           // of it, a stuffed zero and a restart marker included, lies
           // between segments.
           std::pair{"segment shorter than its block",
                     [&] {
                       std::string B = ShortLength(16);
                       return B.insert(20, std::string("\xFF\x00\xFF\xD3", 4));
                     }()},
       }) {
    SCOPED_TRACE(Name);
    EXPECT_EQ(Decoded(Bytes), Decoded(Clean));
  }
}

// Ink to light, from four channels coded either way: full cyan takes all
// red, full black takes everything.
TEST(JpegTest, CmykIsConvertedFromInks) {
  const std::vector<std::array<unsigned char, 4>> Inks = {
      {0, 0, 0, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {0, 0, 0, 255}, {0, 0, 0, 128}};
  const QRgb Expected[] = {qRgb(255, 255, 255), qRgb(0, 255, 255), qRgb(255, 0, 255),
                           qRgb(255, 255, 0),   qRgb(0, 0, 0),     qRgb(127, 127, 127)};
  constexpr int Side = 16;
  const int Width = Side * static_cast<int>(Inks.size());
  std::vector<std::array<unsigned char, 4>> Pixels;
  for (int Y = 0; Y < Side; ++Y)
    for (int X = 0; X < Width; ++X) Pixels.push_back(Inks[X / Side]);
  for (bool Ycck : {false, true}) {
    SCOPED_TRACE(Ycck ? "YCCK" : "CMYK");
    const QImage Image = Decoded(WriteCmykJpeg(Width, Side, Pixels, Ycck));
    ASSERT_EQ(Image.size(), QSize(Width, Side));
    for (size_t I = 0; I < Inks.size(); ++I) {
      const QRgb Shown = Image.pixel(static_cast<int>(I) * Side + Side / 2, Side / 2);
      EXPECT_TRUE(Near(Shown, Expected[I])) << I << ": " << std::hex << Shown;
    }
  }
}

TEST(JpegTest, DamagedOrUnshownCodingIsRefused) {
  const std::string Clean = WriteJpeg(Blocks());
  const size_t Sos = Marker(Clean, 0xDA);
  const size_t Data = Sos + 2 +
                      (static_cast<unsigned char>(Clean[Sos + 2]) << 8 |
                       static_cast<unsigned char>(Clean[Sos + 3]));
  // Sixteen one bits are no Huffman code.
  std::string BadCode = Clean.substr(0, Data);
  for (int I = 0; I < 64; ++I) BadCode += std::string("\xFF\x00", 2);
  BadCode += "\xFF\xD9";
  std::string Arithmetic = Clean;
  Arithmetic[Marker(Clean, 0xC0) + 1] = '\xC9';
  std::string TwelveBit = Clean;
  TwelveBit[Marker(Clean, 0xC0) + 4] = 12;
  for (const auto& [Name, Bytes, Reason] :
       {std::tuple{"bad Huffman code", BadCode, "corrupt (Corrupt JPEG data: bad Huffman code)"},
        std::tuple{"arithmetic coding", Arithmetic, "process SOF9, which browsers do not show"},
        std::tuple{"twelve bits", TwelveBit,
                   "not supported (Unsupported JPEG data precision 12)"}}) {
    SCOPED_TRACE(Name);
    const std::string Message = Refusal(Bytes);
    EXPECT_NE(Message.find(Reason), std::string::npos) << Message;
  }
}

}  // namespace
