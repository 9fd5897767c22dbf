/*
 * Finds how a photograph is to be turned by scanning the first directory of its EXIF block, and
 * applies that turn to the decoded pixels. The scan answers 1 for anything malformed, and turning
 * by 1 returns the image unchanged, so damaged metadata does not refuse a picture.
 */
#include "plannerrt/PictureOrientation.h"

#include "plannerrt/PictureDecoding.h"

namespace {

constexpr unsigned OrientationTag = 0x0112;
enum : unsigned { ShortType = 3, LongType = 4, SignedShortType = 8, SignedLongType = 9 };

// TIFF integers in the byte order the block's header names.
struct TTiff {
  std::string_view B;
  bool Big;
  unsigned U16(size_t Pos) const { return Big ? BigEndian16(B, Pos) : LittleEndian16(B, Pos); }
  uint32_t U32(size_t Pos) const { return Big ? BigEndian32(B, Pos) : LittleEndian32(B, Pos); }
};

}  // namespace

int ExifOrientation(std::string_view App1) {
  if (!App1.starts_with(std::string_view("Exif\0\0", 6))) return 1;
  const std::string_view B = App1.substr(6);
  if (B.size() < 8) return 1;
  const bool Big = B.starts_with("MM");
  if (!Big && !B.starts_with("II")) return 1;
  const TTiff T{B, Big};
  if (T.U16(2) != 42) return 1;
  const uint32_t Ifd = T.U32(4);
  // At least 8 bytes are present, so the subtraction cannot wrap, and the two count bytes are
  // readable.
  if (Ifd > B.size() - 2) return 1;
  const unsigned Count = T.U16(Ifd);
  for (unsigned I = 0; I < Count; ++I) {
    // Entries of 12 bytes follow the 2-byte count: with Ifd 8, entry 1 starts at 22.
    const size_t Entry = Ifd + 2 + size_t{I} * 12;
    if (Entry + 12 > B.size()) return 1;
    if (T.U16(Entry) != OrientationTag) continue;
    // The tag is a SHORT; writers that store it as another integer type
    // are read too. The value sits in the entry's first bytes either way.
    const unsigned Type = T.U16(Entry + 2);
    if (T.U32(Entry + 4) != 1) return 1;
    // Width matters in big-endian files: a SHORT 6 read as 32 bits could give 0x00060000.
    uint32_t Value;
    if (Type == ShortType || Type == SignedShortType)
      Value = T.U16(Entry + 8);
    else if (Type == LongType || Type == SignedLongType)
      Value = T.U32(Entry + 8);
    else
      return 1;
    return Value >= 1 && Value <= 8 ? static_cast<int>(Value) : 1;
  }
  return 1;
}

QImage Orient(const String& Name, QImage Image, int Orientation) {
  switch (Orientation) {
    case 2:
      return std::move(Image).mirrored(true, false);
    case 3:
      return std::move(Image).mirrored(true, true);
    case 4:
      return std::move(Image).mirrored(false, true);
    case 5:
    case 6:
    case 7:
    case 8:
      break;
    default:
      return Image;
  }
  // The stored rows become the shown columns.
  const int W = Image.width(), H = Image.height();
  // Needs 32-bit pixels, since the loop copies whole QRgb values.
  QImage Out = NewPictureImage(Name, H, W, Image.format());
  for (int Y = 0; Y < W; ++Y) {
    auto* Line = reinterpret_cast<QRgb*>(Out.scanLine(Y));
    // For orientation 6 and a 3 by 2 image, output (0, 0) comes from stored (0, 1), the bottom
    // left.
    const int SourceX = Orientation == 5 || Orientation == 6 ? Y : W - 1 - Y;
    for (int X = 0; X < H; ++X) {
      const int SourceY = Orientation == 5 || Orientation == 8 ? X : H - 1 - X;
      Line[X] = reinterpret_cast<const QRgb*>(Image.constScanLine(SourceY))[SourceX];
    }
  }
  return Out;
}
