// Feeds the planner picture's loader arbitrary bytes. A refused input must
// leave the picture exactly as it was; an accepted one must be held as given
// and within the pixel limit.
//
// The first input byte picks what is loaded: 0 takes the rest as the whole
// file; 1, 2 and 3 take a valid JPEG, GIF or bitmap and patch it with the
// rest (offset, offset, value triples; two bytes left over cut it short), so
// that the structure checks behind the file signatures are reached quickly.
#include <QBuffer>
#include <QImageWriter>
#include <cstdlib>

#include "plannerrt/IWWebPlanImg.h"
#include "rtl/SysUtils.h"

namespace {

std::string Encode(const char* Format, bool Progressive) {
  QImage Image(24, 16, QImage::Format_RGB32);
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X) Image.setPixel(X, Y, qRgb(X * 10, Y * 15, X ^ Y));
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  QImageWriter Writer(&Buffer, Format);
  Writer.setProgressiveScanWrite(Progressive);
  if (!Writer.write(Image)) std::abort();
  return Bytes.toStdString();
}

// One black pixel: screen, two-entry table, frame, LZW of clear, 0, end.
const std::string OnePixelGif(
    "GIF89a\x01\x00\x01\x00\x80\x00\x00"
    "\x00\x00\x00\xFF\xFF\xFF"
    ",\x00\x00\x00\x00\x01\x00\x01\x00\x00"
    "\x02\x02\x44\x01\x00;",
    35);

struct TSeeds {
  std::string Jpeg = Encode("jpeg", true);
  std::string Gif = OnePixelGif;
  std::string Bitmap = Encode("bmp", false);
};

std::string Build(const TSeeds& Seeds, std::string_view In) {
  if (In.empty() || In[0] == 0 || static_cast<unsigned char>(In[0]) > 3)
    return std::string(In.empty() ? In : In.substr(1));
  const auto Mode = static_cast<unsigned char>(In[0]);
  std::string Out = Mode == 1 ? Seeds.Jpeg : Mode == 2 ? Seeds.Gif : Seeds.Bitmap;
  In.remove_prefix(1);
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
  // The decoders warn about every damaged input; that is the normal case here.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const TSeeds Seeds;
  const std::string Input =
      Build(Seeds, std::string_view(reinterpret_cast<const char*>(Data), Size));

  TIPicture Picture;
  Picture.LoadFromBytes(Seeds.Bitmap, "seed");
  const QImage Before = Picture.Image();
  try {
    Picture.LoadFromBytes(Input, "input");
  } catch (const EInvalidGraphic&) {
    if (Picture.Data() != Seeds.Bitmap || Picture.Format() != pfBitmap || Picture.Image() != Before)
      std::abort();
    return 0;
  }
  if (Picture.Data() != Input || Picture.IsEmpty() || Picture.Image().isNull()) std::abort();
  if (Int64{Picture.Width()} * Picture.Height() > TIPicture::MaxPixels) std::abort();
  return 0;
}
