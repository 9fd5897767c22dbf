#include "plannerrt/IWWebPlanImg.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "rtl/ClassBuilder.h"
#include "rtl/Streaming.h"
#include "rtl/SysUtils.h"

namespace {

// What the structural check of a file learnt about it.
struct TImageLayout {
  TPictureFormat Format = pfNone;
  Int64 Width = 0;
  Int64 Height = 0;
};

String Prefix(const String& Name) { return "Cannot load picture from \"" + Name + "\": "; }

[[noreturn]] void FailOpen(const String& Name, const String& Reason) {
  throw EFOpenError(Prefix(Name) + Reason);
}

[[noreturn]] void FailGraphic(const String& Name, const String& Reason) {
  throw EInvalidGraphic(Prefix(Name) + Reason);
}

[[noreturn]] void Truncated(const String& Name) { FailGraphic(Name, "the image is truncated"); }

[[noreturn]] void Corrupt(const String& Name, const String& Detail) {
  FailGraphic(Name, "the image is corrupt (" + Detail + ")");
}

void CheckPixels(const String& Name, Int64 Width, Int64 Height) {
  if (Width * Height > TIPicture::MaxPixels)
    FailGraphic(Name, "the image is too large (" + IntToStr(Width) + " x " + IntToStr(Height) +
                          " pixels, at most " + IntToStr(TIPicture::MaxPixels) + " allowed)");
}

// Bytes after the end of the image are accepted only as padding, which some
// writers add to round a file up; anything else means the file is not the
// image it claims to be.
void CheckTrailer(const String& Name, std::string_view B, size_t End) {
  for (size_t I = End; I < B.size(); ++I)
    if (B[I] != '\0' && static_cast<unsigned char>(B[I]) != 0xFF)
      Corrupt(Name, "data after the end of the image");
}

unsigned Byte(std::string_view B, size_t Pos) { return static_cast<unsigned char>(B[Pos]); }
unsigned BigEndian16(std::string_view B, size_t Pos) {
  return Byte(B, Pos) << 8 | Byte(B, Pos + 1);
}
unsigned LittleEndian16(std::string_view B, size_t Pos) {
  return Byte(B, Pos) | Byte(B, Pos + 1) << 8;
}
uint32_t LittleEndian32(std::string_view B, size_t Pos) {
  return LittleEndian16(B, Pos) | static_cast<uint32_t>(LittleEndian16(B, Pos + 2)) << 16;
}

TPictureFormat Sniff(std::string_view B) {
  if (B.size() >= 2 && Byte(B, 0) == 0xFF && Byte(B, 1) == 0xD8) return pfJpeg;
  if (B.starts_with("GIF87a") || B.starts_with("GIF89a")) return pfGif;
  if (B.starts_with("BM")) return pfBitmap;
  return pfNone;
}

// The image decoders accept a file that ends early and fill the missing part
// with grey, so completeness is checked here, by walking the file's own
// structure: a cut anywhere leaves a segment or block without its end.

// Encoders write about ten scans for a progressive image.
constexpr int MaxJpegScans = 256;

bool IsFrameMarker(unsigned M) {
  return M >= 0xC0 && M <= 0xCF && M != 0xC4 && M != 0xC8 && M != 0xCC;
}

// Segments from the start marker to the end marker, skipping the entropy
// coded data after each scan header.
TImageLayout WalkJpeg(const String& Name, std::string_view B) {
  TImageLayout L{pfJpeg};
  int Scans = 0;
  size_t Pos = 2;
  for (;;) {
    if (Pos >= B.size()) Truncated(Name);
    if (Byte(B, Pos) != 0xFF) Corrupt(Name, "no marker at offset " + IntToStr(Pos));
    while (Pos < B.size() && Byte(B, Pos) == 0xFF) ++Pos;
    if (Pos >= B.size()) Truncated(Name);
    const unsigned M = Byte(B, Pos++);
    if (M == 0xD9) break;
    if (M == 0x01) continue;
    if (M == 0x00 || M == 0xD8 || (M >= 0xD0 && M <= 0xD7))
      Corrupt(Name, "unexpected marker at offset " + IntToStr(Pos - 2));
    if (Pos + 2 > B.size()) Truncated(Name);
    const size_t Length = BigEndian16(B, Pos);
    if (Length < 2) Corrupt(Name, "bad segment length at offset " + IntToStr(Pos));
    if (Pos + Length > B.size()) Truncated(Name);
    if (IsFrameMarker(M)) {
      if (Length < 8) Corrupt(Name, "short frame header");
      L.Height = BigEndian16(B, Pos + 3);
      L.Width = BigEndian16(B, Pos + 5);
      if (L.Width == 0 || L.Height == 0) Corrupt(Name, "zero width or height");
      CheckPixels(Name, L.Width, L.Height);
    }
    Pos += Length;
    if (M != 0xDA) continue;
    if (L.Width == 0) Corrupt(Name, "scan before the frame header");
    // Each scan of a progressive image is a pass over all of it, so a file
    // made of endless scans would keep the decoder busy for minutes.
    if (++Scans > MaxJpegScans) Corrupt(Name, "more than " + IntToStr(MaxJpegScans) + " scans");
    // Inside entropy coded data 0xFF is followed by a stuffed zero, a
    // restart marker or more fill bytes; anything else starts a segment.
    for (;;) {
      const void* Next = std::memchr(B.data() + Pos, 0xFF, B.size() - Pos);
      if (!Next) Truncated(Name);
      Pos = static_cast<const char*>(Next) - B.data();
      if (Pos + 1 >= B.size()) Truncated(Name);
      const unsigned C = Byte(B, Pos + 1);
      if (C == 0x00 || (C >= 0xD0 && C <= 0xD7))
        Pos += 2;
      else if (C == 0xFF)
        ++Pos;
      else
        break;
    }
  }
  if (Scans == 0) Corrupt(Name, "no image data");
  CheckTrailer(Name, B, Pos);
  return L;
}

size_t SkipGifSubBlocks(const String& Name, std::string_view B, size_t Pos) {
  for (;;) {
    if (Pos >= B.size()) Truncated(Name);
    const size_t Size = Byte(B, Pos++);
    if (Size == 0) return Pos;
    if (Pos + Size > B.size()) Truncated(Name);
    Pos += Size;
  }
}

size_t GifColorTableSize(unsigned Flags) { return (Flags & 0x80) ? 3u << ((Flags & 7) + 1) : 0; }

// Header, screen descriptor, then extension and image blocks up to the
// trailer byte. Every frame counts against the size limit, not just the
// screen, because a frame may be larger than the screen it is drawn on.
TImageLayout WalkGif(const String& Name, std::string_view B) {
  TImageLayout L{pfGif};
  if (B.size() < 13) Truncated(Name);
  L.Width = LittleEndian16(B, 6);
  L.Height = LittleEndian16(B, 8);
  CheckPixels(Name, L.Width, L.Height);
  size_t Pos = 13 + GifColorTableSize(Byte(B, 10));
  bool HasFrame = false;
  for (;;) {
    if (Pos >= B.size()) Truncated(Name);
    const unsigned Block = Byte(B, Pos++);
    if (Block == 0x3B) break;
    if (Block == 0x21) {
      if (Pos >= B.size()) Truncated(Name);
      Pos = SkipGifSubBlocks(Name, B, Pos + 1);
    } else if (Block == 0x2C) {
      if (Pos + 9 > B.size()) Truncated(Name);
      const Int64 Width = LittleEndian16(B, Pos + 4);
      const Int64 Height = LittleEndian16(B, Pos + 6);
      if (Width == 0 || Height == 0) Corrupt(Name, "frame of zero width or height");
      CheckPixels(Name, Width, Height);
      if (L.Width == 0 || L.Height == 0) {
        L.Width = Width;
        L.Height = Height;
      }
      Pos += 9 + GifColorTableSize(Byte(B, Pos + 8));
      if (Pos >= B.size()) Truncated(Name);
      Pos = SkipGifSubBlocks(Name, B, Pos + 1);  // after the code size byte
      HasFrame = true;
    } else {
      Corrupt(Name, "unknown block at offset " + IntToStr(Pos - 1));
    }
  }
  if (!HasFrame) Corrupt(Name, "no image data");
  CheckTrailer(Name, B, Pos);
  return L;
}

// Run-length coded pixels carry no size of their own; they are complete
// when the end-of-bitmap code is reached.
void WalkBitmapRle(const String& Name, std::string_view B, size_t Pos, bool FourBit) {
  for (;;) {
    if (Pos + 2 > B.size()) Truncated(Name);
    const unsigned Count = Byte(B, Pos), Code = Byte(B, Pos + 1);
    Pos += 2;
    if (Count > 0 || Code == 0) continue;
    if (Code == 1) return;
    size_t Skip = 2;  // a delta's offsets
    if (Code > 2) {
      Skip = FourBit ? (Code + 1) / 2 : Code;
      Skip += Skip & 1;
    }
    if (Pos + Skip > B.size()) Truncated(Name);
    Pos += Skip;
  }
}

// File header, information header, then the pixel array, whose size follows
// from width, height, bit count and compression.
TImageLayout WalkBitmap(const String& Name, std::string_view B) {
  TImageLayout L{pfBitmap};
  if (B.size() < 18) Truncated(Name);
  const uint32_t PixelOffset = LittleEndian32(B, 10);
  const uint32_t HeaderSize = LittleEndian32(B, 14);
  unsigned Planes = 0, BitCount = 0;
  uint32_t Compression = 0;
  bool TopDown = false;
  if (HeaderSize == 12) {
    if (B.size() < 26) Truncated(Name);
    L.Width = LittleEndian16(B, 18);
    L.Height = LittleEndian16(B, 20);
    Planes = LittleEndian16(B, 22);
    BitCount = LittleEndian16(B, 24);
  } else if (HeaderSize == 40 || HeaderSize == 52 || HeaderSize == 56 || HeaderSize == 64 ||
             HeaderSize == 108 || HeaderSize == 124) {
    if (B.size() < 14 + HeaderSize) Truncated(Name);
    L.Width = static_cast<int32_t>(LittleEndian32(B, 18));
    const Int64 Height = static_cast<int32_t>(LittleEndian32(B, 22));
    TopDown = Height < 0;
    L.Height = TopDown ? -Height : Height;
    Planes = LittleEndian16(B, 26);
    BitCount = LittleEndian16(B, 28);
    Compression = LittleEndian32(B, 30);
  } else {
    Corrupt(Name, "unknown header size " + IntToStr(HeaderSize));
  }
  if (L.Width <= 0 || L.Height == 0) Corrupt(Name, "zero or negative width or height");
  if (Planes != 1) Corrupt(Name, "plane count " + IntToStr(Planes));
  if (BitCount != 1 && BitCount != 4 && BitCount != 8 && BitCount != 16 && BitCount != 24 &&
      BitCount != 32)
    Corrupt(Name, "bit count " + IntToStr(BitCount));
  const bool Rle8 = Compression == 1 && BitCount == 8, Rle4 = Compression == 2 && BitCount == 4;
  const bool BitFields = Compression == 3 && (BitCount == 16 || BitCount == 32);
  if (Compression != 0 && !Rle8 && !Rle4 && !BitFields)
    FailGraphic(Name, "bitmap compression " + IntToStr(Compression) + " with " +
                          IntToStr(BitCount) + " bits per pixel is not supported");
  CheckPixels(Name, L.Width, L.Height);
  if (PixelOffset < 14 + HeaderSize) Corrupt(Name, "pixel data inside the header");
  if (PixelOffset > B.size()) Truncated(Name);
  if (Rle8 || Rle4) {
    if (TopDown) Corrupt(Name, "top-down run-length bitmap");
    WalkBitmapRle(Name, B, PixelOffset, Rle4);
    return L;
  }
  const Int64 RowSize = (BitCount * L.Width + 31) / 32 * 4;
  if (static_cast<Int64>(B.size()) - PixelOffset < RowSize * L.Height) Truncated(Name);
  return L;
}

TImageLayout CheckLayout(const String& Name, std::string_view B) {
  if (B.empty()) FailGraphic(Name, "the file is empty");
  switch (Sniff(B)) {
    case pfJpeg:
      return WalkJpeg(Name, B);
    case pfGif:
      return WalkGif(Name, B);
    case pfBitmap:
      return WalkBitmap(Name, B);
    case pfNone:
      break;
  }
  FailGraphic(Name, "it is not a JPEG, GIF or bitmap image");
}

const char* QtFormatName(TPictureFormat Format) {
  switch (Format) {
    case pfJpeg:
      return "jpeg";
    case pfGif:
      return "gif";
    case pfBitmap:
      return "bmp";
    case pfNone:
      break;
  }
  return "";
}

// Decodes with the one handler for the format the first bytes named; format
// guessing stays off so that no other installed image plugin sees the data.
QImage Decode(const String& Name, std::string_view B, const TImageLayout& Layout) {
  QByteArray Bytes = QByteArray::fromRawData(B.data(), static_cast<qsizetype>(B.size()));
  QBuffer Device(&Bytes);
  Device.open(QIODevice::ReadOnly);
  QImageReader Reader;
  Reader.setAutoDetectImageFormat(false);
  Reader.setDecideFormatFromContent(false);
  Reader.setFormat(QtFormatName(Layout.Format));
  Reader.setDevice(&Device);
  // A top-down bitmap reports its height negated.
  const QSize Size = Reader.size();
  if (Size.width() <= 0 || Size.height() == 0) Corrupt(Name, Reader.errorString().toStdString());
  CheckPixels(Name, Size.width(), std::abs(Int64{Size.height()}));
  QImage Image;
  if (!Reader.read(&Image) || Image.isNull()) Corrupt(Name, Reader.errorString().toStdString());
  return Image;
}

[[noreturn]] void TooLargeFile(const String& FileName) {
  FailGraphic(FileName,
              "the file is too large (more than " + IntToStr(TIPicture::MaxFileSize) + " bytes)");
}

// The whole file, checked for being one before it is opened: opening a
// directory or a pipe would succeed or block instead of failing clearly.
std::string ReadFileBytes(const String& FileName) {
  namespace fs = std::filesystem;
  std::error_code Error;
  const fs::path Path(FileName);
  const fs::file_status Status = fs::status(Path, Error);
  if (Status.type() == fs::file_type::not_found) FailOpen(FileName, "the file does not exist");
  if (Error) FailOpen(FileName, "the file cannot be read (" + Error.message() + ")");
  if (Status.type() == fs::file_type::directory) FailOpen(FileName, "it is a directory");
  if (Status.type() != fs::file_type::regular) FailOpen(FileName, "it is not a regular file");
  const auto Size = fs::file_size(Path, Error);
  if (!Error && Size > static_cast<uintmax_t>(TIPicture::MaxFileSize)) TooLargeFile(FileName);
  std::ifstream In(Path, std::ios::binary);
  if (!In) FailOpen(FileName, String("the file cannot be read (") + std::strerror(errno) + ")");
  // The cap holds while reading too, for a file that grows meanwhile.
  std::string Bytes;
  char Chunk[65536];
  while (In.read(Chunk, sizeof Chunk) || In.gcount() > 0) {
    Bytes.append(Chunk, static_cast<size_t>(In.gcount()));
    if (static_cast<Int64>(Bytes.size()) > TIPicture::MaxFileSize) TooLargeFile(FileName);
  }
  if (In.bad()) FailOpen(FileName, "the file cannot be read (read error)");
  return Bytes;
}

}  // namespace

TClass TIPicture::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TIPicture, TPersistent>("TIPicture").Build();
  return &Meta;
}

bool TIPicture::IsEmpty() const { return FFormat == pfNone; }

void TIPicture::LoadFromFile(const String& FileName) {
  LoadFromBytes(ReadFileBytes(FileName), FileName);
}

void TIPicture::LoadFromBytes(std::string_view Bytes, const String& SourceName) {
  const TImageLayout Layout = CheckLayout(SourceName, Bytes);
  QImage Image = Decode(SourceName, Bytes, Layout);
  std::string Data(Bytes);
  FData.swap(Data);
  FFormat = Layout.Format;
  FImage.swap(Image);
}

void TIPicture::Assign(TPersistent* Source) {
  if (!Source) {
    FData.clear();
    FFormat = pfNone;
    FImage = QImage();
    return;
  }
  auto* Other = dynamic_cast<TIPicture*>(Source);
  if (!Other) return TPersistent::Assign(Source);
  if (Other == this) return;
  FData = Other->FData;
  FFormat = Other->FFormat;
  FImage = Other->FImage;
}

void TIPicture::DefineProperties(TFiler& Filer) {
  Filer.DefineBinaryProperty(
      "Data", [this](const std::string& Bytes) { LoadFromBytes(Bytes, "the form's picture data"); },
      [this] { return FData; }, !IsEmpty());
}
