// Feeds the planner picture's loader arbitrary bytes. A refused input must
// leave the picture exactly as it was; an accepted one must be held as given
// and within the pixel limit.
//
// The first input byte picks what is loaded: its low four bits 0 take the
// rest as the whole file; 1 to 10 take a valid file of a shape the decoders
// treat apart (progressive JPEG, JPEG with an EXIF orientation, CMYK JPEG,
// GIF of one frame, animated GIF with an interlaced first frame, plain,
// RLE8, RLE4 and RLE24 bitmaps, a 16-bit bitmap with alpha bit fields) and
// patch it with the rest (offset, offset, value triples;
// two bytes left over cut it short), so that the checks behind the file
// signatures are reached quickly. With the top bit set, the next byte N
// makes the load's Nth allocation fail, which must be reported as lack of
// memory and leave the picture as it was.
#include <QBuffer>
#include <QImageWriter>
#include <cstdlib>

#include "PictureFixtures.h"
#include "plannerrt/IWWebPlanImg.h"
#include "plannerrt/PictureMemory.h"
#include "rtl/SysUtils.h"

namespace {

QImage Pattern() {
  QImage Image(24, 16, QImage::Format_RGB32);
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X) Image.setPixel(X, Y, qRgb(X * 10, Y * 15, X ^ Y));
  return Image;
}

std::string Encode(const char* Format, bool Progressive) {
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  QImageWriter Writer(&Buffer, Format);
  Writer.setProgressiveScanWrite(Progressive);
  if (!Writer.write(Pattern())) std::abort();
  return Bytes.toStdString();
}

std::string AnimatedGif() {
  TGifFixture S;
  S.Width = 6;
  S.Height = 5;
  S.GlobalTable = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
  TGifFrame A;
  A.Width = 4;
  A.Height = 5;
  A.Interlaced = true;
  A.Control = true;
  A.Disposal = 3;
  A.Transparent = 0;
  for (int I = 0; I < 20; ++I) A.Indexes.push_back(I % 4);
  TGifFrame B;
  B.Left = 3;
  B.Top = 1;
  B.Width = 3;
  B.Height = 3;
  B.LocalTable = {qRgb(9, 9, 9), qRgb(99, 99, 99)};
  B.Control = true;
  B.Delay = 5;
  B.Indexes = {0, 1, 0, 1, 0, 1, 0, 1, 0};
  // A comment and a loop count between the frames.
  B.Before = std::string("\x21\xFE\x02hi\x00", 6) +
             std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  S.Frames = {A, B};
  return WriteGif(S);
}

std::string RunLength(unsigned Bits) {
  TBitmapFixture S;
  S.Width = 6;
  S.Height = 4;
  S.BitCount = Bits;
  S.Compression = Bits == 8 ? 1 : 2;
  for (unsigned I = 0; I < 16; ++I) S.Palette.push_back(qRgb(I * 16, I * 8, I * 4));
  S.ColorsUsed = 16;
  // A run, an end of line, a delta, an absolute run, the end of the bitmap.
  S.Pixels = Bits == 8 ? std::string{3, 5, 0, 0, 0, 2, 1, 1, 0, 3, 7, 8, 9, 0, 0, 1}
                       : std::string{3, 0x56, 0, 0, 0, 2, 1, 1, 0, 3, 0x78, 0x70, 0, 1};
  return WriteBitmap(S);
}

std::string RunLength24() {
  TBitmapFixture S;
  S.HeaderSize = 64;
  S.Width = 4;
  S.Height = 2;
  S.Compression = 4;
  S.Pixels = {2, 9, 8, 7, 0, 0, 0, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 1};
  return WriteBitmap(S);
}

std::string AlphaBitFields() {
  TBitmapFixture S;
  S.HeaderSize = 56;
  S.Width = 3;
  S.Height = 2;
  S.BitCount = 16;
  S.Compression = 3;
  S.Masks = {0x7C00, 0x03E0, 0x001F, 0x8000};
  S.Pixels = PackRows({{0x7FFF, 0x801F, 0x83E0}, {0x0000, 0xFC00, 0x1234}}, 16);
  return WriteBitmap(S);
}

struct TSeeds {
  std::vector<std::string> Files = {
      Encode("jpeg", true), WriteJpeg(Pattern(), 6),
      WriteCmykJpeg(16, 8, std::vector<std::array<unsigned char, 4>>(128, {10, 200, 30, 40})),
      // One black pixel: screen, two-entry table, frame, LZW of clear, 0, end.
      std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00"
                  "\x00\x00\x00\xFF\xFF\xFF"
                  ",\x00\x00\x00\x00\x01\x00\x01\x00\x00"
                  "\x02\x02\x44\x01\x00;",
                  35),
      AnimatedGif(), Encode("bmp", false), RunLength(8), RunLength(4), RunLength24(),
      AlphaBitFields()};
  std::string Bitmap = Encode("bmp", false);
};

std::string Build(const TSeeds& Seeds, std::string_view In, unsigned Kind) {
  if (Kind == 0 || Kind > Seeds.Files.size()) return std::string(In);
  std::string Out = Seeds.Files[Kind - 1];
  for (; In.size() >= 3; In.remove_prefix(3)) {
    const size_t Offset =
        static_cast<unsigned char>(In[0]) << 8 | static_cast<unsigned char>(In[1]);
    Out[Offset % Out.size()] = In[2];
  }
  if (In.size() == 2)
    Out.resize((static_cast<unsigned char>(In[0]) << 8 | static_cast<unsigned char>(In[1])) %
               (Out.size() + 1));
  return Out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The image writers warn about nothing here, but keep the output clean.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const TSeeds Seeds;
  std::string_view In(reinterpret_cast<const char*>(Data), Size);
  unsigned Kind = 0;
  int FailAt = -1;
  if (!In.empty()) {
    Kind = static_cast<unsigned char>(In[0]) & 0x0F;
    const bool Inject = static_cast<unsigned char>(In[0]) & 0x80;
    In.remove_prefix(1);
    if (Inject && !In.empty()) {
      FailAt = static_cast<unsigned char>(In[0]);
      In.remove_prefix(1);
    }
  }
  const std::string Input = Build(Seeds, In, Kind);

  TIPicture Picture;
  Picture.LoadFromBytes(Seeds.Bitmap, "seed");
  const QImage Before = Picture.Image();
  int Count = 0;
  if (FailAt >= 0) SetPictureAllocationHook([&](size_t) { return Count++ == FailAt; });
  bool Refused = false, OutOfMemory = false;
  try {
    Picture.LoadFromBytes(Input, "input");
  } catch (const EInvalidGraphic& E) {
    Refused = true;
    OutOfMemory = E.Message.find("not enough memory") != String::npos;
  }
  SetPictureAllocationHook({});
  if (OutOfMemory && FailAt < 0) std::abort();
  if (Refused) {
    if (Picture.Data() != Seeds.Bitmap || Picture.Format() != pfBitmap || Picture.Image() != Before)
      std::abort();
    return 0;
  }
  if (Picture.Data() != Input || Picture.IsEmpty() || Picture.Image().isNull()) std::abort();
  if (Int64{Picture.Width()} * Picture.Height() > TIPicture::MaxPixels) std::abort();
  return 0;
}
