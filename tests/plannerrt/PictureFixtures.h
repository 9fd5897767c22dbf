// Writers of small picture files made from the formats' definitions, so that
// tests can state exactly which bytes a decoder sees and which pixels the
// definition says they stand for.
#pragma once

#include <QImage>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

void Put16(std::string& S, unsigned V);
void Put32(std::string& S, uint32_t V);
void Patch32(std::string& S, size_t Pos, uint32_t V);

// A bitmap file: file header, an information header of HeaderSize bytes
// (12, 40, 52, 56, 64, 108 or 124), the masks after a 40-byte header when
// the compression is 3, the palette, then Pixels as given.
struct TBitmapFixture {
  uint32_t HeaderSize = 40;
  int Width = 1;
  int Height = 1;  // negative: rows top-down
  unsigned BitCount = 24;
  uint32_t Compression = 0;
  std::array<uint32_t, 4> Masks{};  // red, green, blue, alpha
  std::vector<QRgb> Palette;
  uint32_t ColorsUsed = 0;
  std::string Pixels;
  int64_t FileSizeField = -1;   // -1: the real size
  int64_t ImageSizeField = -1;  // -1: the size of Pixels
  uint32_t PixelsPerMeter = 2835;
};
std::string WriteBitmap(const TBitmapFixture& Fixture);

// Rows of pixel values packed at Bits bits each, left pixel in the high
// bits for depths under 8, little-endian for 16 and 32, each row padded to
// four bytes. Rows are given in file order.
std::string PackRows(const std::vector<std::vector<uint32_t>>& Rows, unsigned Bits);

// A GIF built frame by frame. Pixel indexes are coded as LZW literals at the
// widths a decoder reads them with, unless Codes gives the code stream.
struct TGifFrame {
  int Left = 0, Top = 0, Width = 1, Height = 1;
  std::vector<unsigned> Indexes;  // in file order (so interlaced order when Interlaced)
  std::vector<QRgb> LocalTable;
  bool Interlaced = false;
  bool Control = false;  // write a graphic control extension before the frame
  unsigned Disposal = 0;
  unsigned Delay = 0;
  int Transparent = -1;
  unsigned CodeSize = 0;        // 0: from the table's size
  std::vector<unsigned> Codes;  // empty: clear, literals, end
  bool NoData = false;          // the code size and at once the terminator
  std::string Before;           // blocks written as given before the frame's own
};
struct TGifFixture {
  const char* Version = "89a";
  int Width = 1, Height = 1;
  std::vector<QRgb> GlobalTable;
  std::vector<TGifFrame> Frames;
  std::string End = ";";  // after the last frame: the trailer
};
std::string WriteGif(const TGifFixture& Fixture);

// A baseline JPEG of Image (quality 100), optionally with an EXIF block
// giving Orientation in big- or little-endian TIFF order right after SOI,
// stored as the TIFF integer type TiffType (3 SHORT, 4 LONG, 8 SSHORT,
// 9 SLONG).
std::string WriteJpeg(const QImage& Image, int Orientation = 0, bool BigEndianExif = false,
                      unsigned TiffType = 3);
// A four-channel JPEG (quality 100) of the inks C, M, Y, K per pixel (0 no
// ink, 255 full), stored inverted under an Adobe marker as Adobe's writers
// do; coded as YCCK when Ycck is set.
std::string WriteCmykJpeg(int Width, int Height,
                          const std::vector<std::array<unsigned char, 4>>& Inks, bool Ycck = false);
