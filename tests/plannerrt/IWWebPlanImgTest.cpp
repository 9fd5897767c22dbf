/*
 * Checks that the picture class loads valid JPEG, GIF and bitmap files and refuses damaged,
 * oversized or foreign ones without losing what it held. A shared set of sources is encoded once;
 * the case tables cut, patch or extend copies of those bytes, and the parameterized tests write
 * them to a temporary folder and load them. The tables are built when the tests are registered,
 * before any test body runs, so whatever needs the folder is put off until the test itself. The
 * last tests pass the same bytes through the text of a form file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "plannerrt/IWWebPlanImg.h"
#include "plannerrt/IWWebPlanner.h"
#include "rtl/Streaming.h"
#include "rtl/SysUtils.h"
#include "tests/support/Rows.h"
#include "tests/support/ThrowMessage.h"

namespace {

// Red grows to the right, green grows downwards and blue changes from pixel to pixel, so an image
// that is flipped, shifted or has its channels swapped does not compare equal.
QImage Pattern(int Width, int Height) {
  QImage Image(Width, Height, QImage::Format_RGB32);
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X)
      Image.setPixel(X, Y, qRgb(X * 255 / Width, Y * 255 / Height, (X ^ Y) & 0xFF));
  return Image;
}

// The progressive flag matters for JPEG; the other formats are written with it off.
std::string Encode(const QImage& Image, const char* Format, bool Progressive = false) {
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  QImageWriter Writer(&Buffer, Format);
  Writer.setProgressiveScanWrite(Progressive);
  EXPECT_TRUE(Writer.write(Image)) << Writer.errorString().toStdString();
  return Bytes.toStdString();
}

// Low byte first, the order of GIF and bitmap headers. Put32 builds on it: 1078, or 0x436, becomes
// 36 04 00 00.
void Put16(std::string& S, unsigned V) {
  S += static_cast<char>(V & 0xFF);
  S += static_cast<char>(V >> 8 & 0xFF);
}

void Put32(std::string& S, uint32_t V) {
  Put16(S, V & 0xFFFF);
  Put16(S, V >> 16);
}

// Overwrites two bytes in place, so the length and all other offsets stay valid; Pos + 1 must lie
// inside the string. JPEG stores the high byte first: 65000, or 0xFDE8, is FD E8 there and E8 FD
// in the other formats.
void Patch16(std::string& S, size_t Pos, unsigned V, bool BigEndian = false) {
  S[Pos + (BigEndian ? 1 : 0)] = static_cast<char>(V & 0xFF);
  S[Pos + (BigEndian ? 0 : 1)] = static_cast<char>(V >> 8 & 0xFF);
}

void Patch32(std::string& S, size_t Pos, uint32_t V) {
  Patch16(S, Pos, V & 0xFFFF);
  Patch16(S, Pos + 2, V >> 16);
}

// Used for both the encoded GIF and the image expected from it, so the two cannot drift apart. The
// mask keeps values within the 256 palette entries and clear of the LZW codes 256 and 257: (39,
// 29) gives 282, which becomes 26.
unsigned GreyAt(int X, int Y) { return (X * 5 + Y * 3) & 0xFF; }

// The image library reads GIF but cannot write it. This writes a grey
// GIF whose LZW stream holds every pixel as a literal, with a clear code
// often enough that the code width never grows past nine bits.
std::string EncodeGif(int Width, int Height) {
  std::string Out = "GIF89a";
  Put16(Out, Width);
  Put16(Out, Height);
  Out += '\xF7';  // a global table of 256 entries
  Out += '\0';
  Out += '\0';
  for (int I = 0; I < 256; ++I) Out.append(3, static_cast<char>(I));
  Out += ',';
  Put16(Out, 0);
  Put16(Out, 0);
  Put16(Out, Width);
  Put16(Out, Height);
  Out += '\0';
  // The minimum code size of 8 bits makes 256 the clear code, 257 the end code, and 9 bits the
  // starting width.
  Out += '\x08';
  std::string Codes;
  uint32_t Acc = 0;
  int Bits = 0;
  // Packs 9-bit codes from the low bit up and writes out full bytes. The first code, 256, yields
  // the byte 0 and leaves one bit with value 1; the next code is placed above it. At most 7 bits
  // stay behind, so Acc cannot overflow.
  auto Emit = [&](unsigned Code) {
    Acc |= Code << Bits;
    for (Bits += 9; Bits >= 8; Bits -= 8, Acc >>= 8) Codes += static_cast<char>(Acc & 0xFF);
  };
  Emit(256);
  int Run = 0;
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) {
      // A decoder adds one table entry for each literal after the first, starting at 258. With 250
      // literals it gets to 506, short of 512 where codes would need ten bits. Run restarts at 1
      // because the pixel below already belongs to the new run.
      if (Run++ == 250) {
        Emit(256);
        Run = 1;
      }
      Emit(GreyAt(X, Y));
    }
  Emit(257);
  // The last code seldom ends on a byte boundary; the bits left over go out in a byte filled up
  // with zeros.
  if (Bits > 0) Codes += static_cast<char>(Acc & 0xFF);
  // GIF data comes in blocks of at most 255 bytes behind a length byte, and a block of length 0
  // ends them. For 40 x 30 pixels there are 1206 codes, so 1357 bytes in six blocks, the last with
  // 82.
  for (size_t Pos = 0; Pos < Codes.size(); Pos += 255) {
    const size_t Size = std::min<size_t>(255, Codes.size() - Pos);
    Out += static_cast<char>(Size);
    Out += Codes.substr(Pos, Size);
  }
  Out += '\0';
  Out += ';';
  return Out;
}

QImage GreyImage(int Width, int Height) {
  QImage Image(Width, Height, QImage::Format_RGB32);
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X)
      Image.setPixel(X, Y, qRgb(GreyAt(X, Y), GreyAt(X, Y), GreyAt(X, Y)));
  return Image;
}

// A 4 x 2 run-length coded 8-bit bitmap: palette entry i is grey i.
std::string EncodeRle8() {
  // A pair is a count and a value; a count of 0 introduces an escape: 0 ends the row, 1 ends the
  // bitmap, and 4 announces four literal pixels. Literal runs are padded to an even length, which
  // four already is.
  std::string Pixels = {4, 10, 0,  0,                 // row 0 (bottom): four of 10
                        0, 4,  20, 30, 40, 50, 0, 0,  // row 1: absolute run
                        0, 1};                        // end of bitmap
  std::string Out = "BM";
  // File header, info header and palette come to 1078 bytes, and the pixels start right behind
  // them.
  const uint32_t Offset = 14 + 40 + 256 * 4;
  Put32(Out, Offset + Pixels.size());
  Put32(Out, 0);
  Put32(Out, Offset);
  Put32(Out, 40);
  Put32(Out, 4);
  Put32(Out, 2);
  Put16(Out, 1);
  Put16(Out, 8);
  Put32(Out, 1);
  Put32(Out, Pixels.size());
  Put32(Out, 2835);
  Put32(Out, 2835);
  Put32(Out, 256);
  Put32(Out, 0);
  // Multiplying by 0x010101 puts the same value into blue, green and red and leaves the fourth
  // byte 0.
  for (int I = 0; I < 256; ++I) Put32(Out, I * 0x010101);
  return Out + Pixels;
}

// Written out by hand so that the expected image does not depend on a decoder. Bitmap rows run
// from the bottom up, so the second coded row is Y = 0 here.
QImage Rle8Image() {
  QImage Image(4, 2, QImage::Format_RGB32);
  const int Top[] = {20, 30, 40, 50};
  for (int X = 0; X < 4; ++X) {
    Image.setPixel(X, 0, qRgb(Top[X], Top[X], Top[X]));
    Image.setPixel(X, 1, qRgb(10, 10, 10));
  }
  return Image;
}

// Steps from segment to segment and returns the position of the 0xFF before the marker. The length
// is stored high byte first and counts itself but not the two marker bytes, hence the extra 2: a
// length of 16 at position 2 leads to 20. It works up to the first scan header, as the image data
// after that has no length.
size_t FindJpegMarker(const std::string& S, unsigned char Marker) {
  for (size_t Pos = 2; Pos + 4 <= S.size();) {
    if (static_cast<unsigned char>(S[Pos + 1]) == Marker) return Pos;
    Pos +=
        2 + (static_cast<unsigned char>(S[Pos + 2]) << 8 | static_cast<unsigned char>(S[Pos + 3]));
  }
  ADD_FAILURE() << "no marker " << int(Marker);
  return 0;
}

// Size includes Start, so a signature can be put in front. The generator's sequence is fixed by
// the C++ standard, so a seed gives the same bytes on each run.
std::string Random(size_t Size, unsigned Seed, std::string Start = "") {
  std::mt19937 Gen(Seed);
  while (Start.size() < Size) Start += static_cast<char>(Gen() & 0xFF);
  return Start;
}

// Encoded once for all cases.
struct TSources {
  // Members are initialized in the order they are declared, so Image has to stay ahead of the
  // encodings made from it.
  QImage Image = Pattern(64, 48);
  std::string Jpeg = Encode(Image, "jpeg");
  std::string ProgressiveJpeg = Encode(Image, "jpeg", true);
  std::string Gif = EncodeGif(40, 30);
  std::string Bitmap = Encode(Image, "bmp");
  std::string Rle = EncodeRle8();
  std::string Png = Encode(Image, "png");
};

const TSources& Sources() {
  // Built on the first call, which comes while the case tables are made, and kept until the
  // program ends, so references to it stay valid.
  static const TSources S;
  return S;
}

std::string Cut(const std::string& S, size_t Size) { return S.substr(0, Size); }

// The members are public because the Make functions of the refused cases are not part of the class
// and still use Write and Dir.
class PictureTest : public ::testing::Test {
 public:
  String Write(const String& Name, const std::string& Bytes) {
    const String Path = Dir.filePath(QString::fromStdString(Name)).toStdString();
    // The stream is a temporary and closes at the end of this statement, so the bytes are in the
    // file before its path is returned.
    std::ofstream(Path, std::ios::binary) << Bytes;
    return Path;
  }

  QTemporaryDir Dir;
};

struct TAcceptedCase {
  const char* Name;
  std::string Bytes;
  TPictureFormat Format;
  QImage Expected;  // null: lossy, compare the size only
  QSize Size;
};
void PrintTo(const TAcceptedCase& C, std::ostream* Out) { *Out << C.Name; }

std::vector<TAcceptedCase> AcceptedCases() {
  const TSources& S = Sources();
  std::string TopDown = S.Bitmap;
  // The height at offset 22 is signed, and a negative one says that rows are stored from the top
  // down. The pixel bytes stay as they were, so the same rows now show upside down, which is why
  // the expected image is mirrored vertically.
  Patch32(TopDown, 22, static_cast<uint32_t>(-48));
  // Bytes after a JPEG's end marker, such as zeros or a line end, do not count against it. A GIF
  // whose frame is complete is also accepted without its trailer, or with an unknown block in its
  // place.
  return {
      {"baseline.jpg", S.Jpeg, pfJpeg, {}, {64, 48}},
      {"progressive.jpg", S.ProgressiveJpeg, pfJpeg, {}, {64, 48}},
      {"padded.jpg", S.Jpeg + std::string(100, '\0'), pfJpeg, {}, {64, 48}},
      {"line end after.jpg", S.Jpeg + "\r\n", pfJpeg, {}, {64, 48}},
      {"appended.jpg",
       S.Jpeg +
           "\0\0\0\x18"
           "ftypmp42" +
           Random(3000, 9),
       pfJpeg,
       {},
       {64, 48}},
      {"grey.gif", S.Gif, pfGif, GreyImage(40, 30), {40, 30}},
      {"no trailer.gif", Cut(S.Gif, S.Gif.size() - 1), pfGif, GreyImage(40, 30), {40, 30}},
      {"unknown block.gif",
       Cut(S.Gif, S.Gif.size() - 1) + "\x99",
       pfGif,
       GreyImage(40, 30),
       {40, 30}},
      {"rgb.bmp", S.Bitmap, pfBitmap, S.Image, {64, 48}},
      {"topdown.bmp", TopDown, pfBitmap, S.Image.mirrored(false, true), {64, 48}},
      {"indexed.bmp",
       Encode(S.Image.convertToFormat(QImage::Format_Indexed8), "bmp"),
       pfBitmap,
       S.Image.convertToFormat(QImage::Format_Indexed8),
       {64, 48}},
      {"mono.bmp",
       Encode(S.Image.convertToFormat(QImage::Format_Mono), "bmp"),
       pfBitmap,
       S.Image.convertToFormat(QImage::Format_Mono),
       {64, 48}},
      {"rle8.bmp", S.Rle, pfBitmap, Rle8Image(), {4, 2}},
  };
}

// Each accepted kind keeps the file's own bytes and decodes to the image
// that was written; lossless kinds are compared pixel by pixel.
class AcceptedKind : public PictureTest, public ::testing::WithParamInterface<TAcceptedCase> {};

TEST_P(AcceptedKind, Loads) {
  const TAcceptedCase& C = GetParam();
  TIPicture Picture;
  Picture.LoadFromFile(Write(C.Name, C.Bytes));
  EXPECT_FALSE(Picture.IsEmpty());
  EXPECT_EQ(Picture.Format(), C.Format);
  // The data has to equal the whole file, including whatever follows the end of the image.
  EXPECT_EQ(Picture.Data(), C.Bytes);
  EXPECT_EQ(Picture.Image().size(), C.Size);
  if (!C.Expected.isNull()) {
    // Indexed and mono images would differ from RGB by format alone, so both sides are brought to
    // one format before the pixels are compared.
    EXPECT_EQ(Picture.Image().convertToFormat(QImage::Format_RGB32),
              C.Expected.convertToFormat(QImage::Format_RGB32));
  }
}

INSTANTIATE_TEST_SUITE_P(Picture, AcceptedKind, ::testing::ValuesIn(AcceptedCases()), TRowNames());

struct TRefusedCase {
  const char* Name;
  // Called inside the test, because the temporary folder belongs to the fixture and does not exist
  // yet when the table is built.
  std::function<String(PictureTest&)> Make;
  // Picks the exception: EFOpenError when the path is no readable file at all, EInvalidGraphic
  // when the contents are refused.
  bool OpenError;
  const char* Reason;  // empty: any reason
};
void PrintTo(const TRefusedCase& C, std::ostream* Out) { *Out << C.Name; }

std::vector<TRefusedCase> RefusedCases() {
  const TSources& S = Sources();
  // Takes the bytes by value, so an edit leaves the shared sources alone. The edit runs at once,
  // which is why the lambdas handed to it may capture by reference.
  auto Patched = [](std::string Bytes, const std::function<void(std::string&)>& Edit) {
    Edit(Bytes);
    return Bytes;
  };
  const size_t Sof = FindJpegMarker(S.Jpeg, 0xC0), Sos = FindJpegMarker(S.Jpeg, 0xDA);
  // The scan header's length leads to the first byte of compressed data, so this cut keeps
  // complete headers and no image data.
  const size_t AfterScanHeader = Sos + 2 +
                                 (static_cast<unsigned char>(S.Jpeg[Sos + 2]) << 8 |
                                  static_cast<unsigned char>(S.Jpeg[Sos + 3]));
  // 13 bytes are the signature and the screen descriptor, 768 the table of 256 colors, so the
  // frame starts at 781.
  const size_t GifFrame = 13 + 768;  // the image descriptor after the global table
  const std::string HugeMono =
      Encode(QImage(7000, 6000, QImage::Format_Mono), "bmp");  // complete, but 42 megapixels

  // The name and bytes are captured by value because the returned function runs long after this
  // one has ended.
  auto File = [](const char* Name, std::string Bytes) {
    return [Name, Bytes](PictureTest& T) { return T.Write(Name, Bytes); };
  };
  // The cuts aim at borders. The last 3 bytes of the GIF are a data byte, the closing empty block
  // and the trailer, so the frame itself is damaged, unlike the accepted file that lacks just the
  // trailer. Taking 6 from the 14 pixel bytes of the run-length bitmap ends it after two of the
  // four literals. Random bodies expect no particular reason, because it depends on the bytes
  // which check fails first.
  return {
      {"missing", [](PictureTest& T) { return T.Dir.filePath("none.jpg").toStdString(); }, true,
       "does not exist"},
      {"directory", [](PictureTest& T) { return T.Dir.path().toStdString(); }, true,
       "is a directory"},
      {"pipe",
       [](PictureTest& T) {
         // Nobody writes to this pipe, and an ordinary open for reading would wait for a writer
         // forever. The kind of file has to be found out without such an open.
         const String Path = T.Dir.filePath("pipe.jpg").toStdString();
         EXPECT_EQ(mkfifo(Path.c_str(), 0600), 0);
         return Path;
       },
       true, "not a regular file"},
      {"device", [](PictureTest&) { return String("/dev/zero"); }, true, "not a regular file"},
      {"empty", File("empty.jpg", ""), false, "the file is empty"},
      {"png", File("png.jpg", S.Png), false, "not a JPEG, GIF or bitmap"},
      {"text", File("text.bmp", "object Form1: TForm1\nend\n"), false, "not a JPEG, GIF or bitmap"},
      {"random", File("random.gif", Random(4096, 1)), false, "not a JPEG, GIF or bitmap"},
      {"jpeg start only", File("a.jpg", Cut(S.Jpeg, 2)), false, "truncated"},
      {"jpeg in header", File("b.jpg", Cut(S.Jpeg, 3)), false, "truncated"},
      {"jpeg in tables", File("c.jpg", Cut(S.Jpeg, 100)), false, "truncated"},
      {"jpeg after scan header", File("d.jpg", Cut(S.Jpeg, AfterScanHeader)), false, "truncated"},
      {"jpeg half", File("e.jpg", Cut(S.Jpeg, S.Jpeg.size() / 2)), false, "truncated"},
      {"jpeg without end marker", File("f.jpg", Cut(S.Jpeg, S.Jpeg.size() - 2)), false,
       "truncated"},
      {"jpeg last byte", File("g.jpg", Cut(S.Jpeg, S.Jpeg.size() - 1)), false, "truncated"},
      {"progressive jpeg half", File("h.jpg", Cut(S.ProgressiveJpeg, S.ProgressiveJpeg.size() / 2)),
       false, "truncated"},
      {"jpeg 65000 x 65000",
       File("j.jpg", Patched(S.Jpeg,
                             [&](std::string& B) {
                               // Behind the marker come two length bytes and one for the
                               // precision, so height is at + 5 and width at + 7.
                               Patch16(B, Sof + 5, 65000, true);
                               Patch16(B, Sof + 7, 65000, true);
                             })),
       false, "too large"},
      {"jpeg of endless scans",
       File("l.jpg", Patched(S.Jpeg,
                             [&](std::string& B) {
                               // Copies everything from the scan header up to the end marker. The
                               // marker is removed, 300 copies are added to the scan already
                               // there, and the marker is put back, so the file is complete and
                               // its 301 scans are what is left to object to.
                               const std::string Scan = B.substr(Sos, B.size() - 2 - Sos);
                               B.resize(B.size() - 2);
                               for (int I = 0; I < 300; ++I) B += Scan;
                               B += "\xFF\xD9";
                             })),
       false, "scans"},
      {"jpeg random body", File("k.jpg", Random(4096, 2, "\xFF\xD8\xFF")), false, ""},
      {"gif header only", File("a.gif", Cut(S.Gif, 6)), false, "truncated"},
      {"gif in palette", File("b.gif", Cut(S.Gif, 400)), false, "truncated"},
      {"gif in frame header", File("c.gif", Cut(S.Gif, GifFrame + 5)), false, "truncated"},
      {"gif half", File("d.gif", Cut(S.Gif, S.Gif.size() / 2)), false, "truncated"},
      {"gif cut in the frame's data", File("e.gif", Cut(S.Gif, S.Gif.size() - 3)), false,
       "truncated"},
      {"gif 65000 x 65000",
       File("g.gif", Patched(S.Gif,
                             [&](std::string& B) {
                               // Offsets 6 and 8 hold the screen size. In the frame the size
                               // follows the separator and four bytes of position, hence + 5 and +
                               // 7. The next case patches the frame alone, so checking just the
                               // screen size would miss it.
                               Patch16(B, 6, 65000);
                               Patch16(B, 8, 65000);
                               Patch16(B, GifFrame + 5, 65000);
                               Patch16(B, GifFrame + 7, 65000);
                             })),
       false, "too large"},
      {"gif frame larger than its screen",
       File("h.gif", Patched(S.Gif,
                             [&](std::string& B) {
                               Patch16(B, GifFrame + 5, 65000);
                               Patch16(B, GifFrame + 7, 65000);
                             })),
       false, "too large"},
      {"gif random body", File("i.gif", Random(4096, 3, "GIF89a")), false, ""},
      {"bitmap signature only", File("a.bmp", Cut(S.Bitmap, 2)), false, "truncated"},
      {"bitmap file header only", File("b.bmp", Cut(S.Bitmap, 14)), false, "truncated"},
      {"bitmap in info header", File("c.bmp", Cut(S.Bitmap, 30)), false, "truncated"},
      {"bitmap headers only", File("d.bmp", Cut(S.Bitmap, 54)), false, "truncated"},
      {"bitmap half", File("e.bmp", Cut(S.Bitmap, S.Bitmap.size() / 2)), false, "truncated"},
      {"bitmap last byte", File("f.bmp", Cut(S.Bitmap, S.Bitmap.size() - 1)), false, "truncated"},
      {"rle bitmap without end code", File("g.bmp", Cut(S.Rle, S.Rle.size() - 2)), false,
       "truncated"},
      {"rle bitmap in absolute run", File("h.bmp", Cut(S.Rle, S.Rle.size() - 6)), false,
       "truncated"},
      {"bitmap 65000 x 65000",
       File("i.bmp", Patched(S.Bitmap,
                             [](std::string& B) {
                               // Width is at offset 18 and height at 22, both four bytes long.
                               Patch32(B, 18, 65000);
                               Patch32(B, 22, 65000);
                             })),
       false, "too large"},
      {"bitmap over the pixel limit", File("j.bmp", HugeMono), false, "too large"},
      {"bitmap bit count",
       File("k.bmp", Patched(S.Bitmap, [](std::string& B) { Patch16(B, 28, 7); })), false,
       "corrupt"},
      {"bitmap with embedded jpeg",
       File("l.bmp", Patched(S.Bitmap, [](std::string& B) { Patch32(B, 30, 4); })), false,
       "not supported"},
      {"bitmap random body", File("m.bmp", Random(4096, 4, "BM")), false, ""},
  };
}

// Every refused file raises the error naming the file and the reason, and
// leaves the picture loaded before byte for byte as it was.
class RefusedFile : public PictureTest, public ::testing::WithParamInterface<TRefusedCase> {};

TEST_P(RefusedFile, LeavesPictureUnchanged) {
  const TRefusedCase& C = GetParam();
  TIPicture Picture;
  // The picture starts out filled, and with a size no refused case uses, so cleared or half
  // replaced contents would show below.
  Picture.LoadFromFile(Write("previous.bmp", Encode(Pattern(16, 8), "bmp")));
  const std::string Before = Picture.Data();
  const QImage BeforeImage = Picture.Image();
  const String Path = C.Make(*this);
  if (C.OpenError)
    EXPECT_THROW_MSG(Picture.LoadFromFile(Path), EFOpenError, Path, C.Reason);
  else
    EXPECT_THROW_MSG(Picture.LoadFromFile(Path), EInvalidGraphic, Path, C.Reason);
  EXPECT_EQ(Picture.Data(), Before);
  EXPECT_EQ(Picture.Format(), pfBitmap);
  EXPECT_EQ(Picture.Image(), BeforeImage);
}

INSTANTIATE_TEST_SUITE_P(Picture, RefusedFile, ::testing::ValuesIn(RefusedCases()), TRowNames());

TEST_F(PictureTest, AssignCopiesAndNullClears) {
  TIPicture Source, Dest;
  Source.LoadFromFile(Write("a.gif", Sources().Gif));
  Dest.Assign(&Source);
  EXPECT_EQ(Dest.Data(), Source.Data());
  EXPECT_EQ(Dest.Format(), pfGif);
  EXPECT_EQ(Dest.Image(), Source.Image());

  Dest.Assign(nullptr);
  EXPECT_TRUE(Dest.IsEmpty());
  EXPECT_TRUE(Dest.Data().empty());
  EXPECT_TRUE(Dest.Image().isNull());
  // The copy was cleared while the source kept its picture, so the two do not share their state.
  EXPECT_FALSE(Source.IsEmpty());

  Dest.Assign(nullptr);  // clearing an empty picture is allowed
  EXPECT_TRUE(Dest.IsEmpty());

  // An object of another class is refused with an error, and the target keeps its GIF.
  TStringList NotAPicture;
  EXPECT_THROW(Source.Assign(&NotAPicture), EConvertError);
  EXPECT_EQ(Source.Format(), pfGif);
}

String Hex(const std::string& Bytes) {
  String R;
  // The cast comes first because a plain char may be signed: 0xFF would otherwise be passed on as
  // -1 and not give two digits.
  for (char C : Bytes) R += IntToHex(static_cast<unsigned char>(C), 2);
  return R;
}

// A form file carries the picture as the file's own bytes, and reads back to
// the same bytes and the same text.
TEST_F(PictureTest, FormFileCarriesTheFileBytes) {
  TORXIWWebPlanner Planner(nullptr);
  Planner.SetName("Planner1");
  // An empty picture leaves no trace in the text, so a planner without a background is saved
  // without the property.
  const String Empty = WriteComponent(&Planner);
  EXPECT_EQ(Empty.find("Background"), String::npos) << Empty;

  Planner.GetBackground()->LoadFromFile(Write("a.jpg", Sources().Jpeg));
  const String Text = WriteComponent(&Planner);
  EXPECT_NE(Text.find("Background.Data = {\n    FFD8FF"), String::npos) << Text;

  // Read without an owner, so the test has to delete the component itself.
  std::unique_ptr<TComponent> Read(ReadComponent(Text, nullptr, "Planner1.dfm"));
  auto* Copy = As<TORXIWWebPlanner>(Read.get());
  EXPECT_EQ(Copy->GetBackground()->Data(), Sources().Jpeg);
  EXPECT_EQ(Copy->GetBackground()->Format(), pfJpeg);
  EXPECT_EQ(Copy->GetBackground()->Image().size(), QSize(64, 48));
  EXPECT_EQ(WriteComponent(Copy), Text);
}

// Data in a form file is checked as strictly as a file: a cut image is a
// read error that names the reason, and the picture keeps what it held.
TEST_F(PictureTest, FormFileWithDamagedDataIsRefused) {
  const std::string& Jpeg = Sources().Jpeg;
  // One value is of an accepted kind but cut in half, the other is a complete file of a kind that
  // is not accepted. They fail for different reasons, so the handler below allows either text.
  for (const std::string& Bad : {Jpeg.substr(0, Jpeg.size() / 2), Sources().Png}) {
    TORXIWWebPlanner Planner(nullptr);
    Planner.GetBackground()->LoadFromFile(Write("a.gif", Sources().Gif));
    const String Text =
        "object Planner1: TORXIWWebPlanner\n  Background.Data = {" + Hex(Bad) + "}\nend\n";
    try {
      ReadRootComponent(Text, &Planner, "Planner1.dfm");
      // Reached only if the read did not throw, which is a failure in itself.
      ADD_FAILURE() << "read";
    } catch (const EReadError& E) {
      EXPECT_NE(E.Message.find("Background.Data"), String::npos) << E.Message;
      EXPECT_TRUE(E.Message.find("truncated") != String::npos ||
                  E.Message.find("not a JPEG, GIF or bitmap") != String::npos)
          << E.Message;
    }
    EXPECT_EQ(Planner.GetBackground()->Data(), Sources().Gif);
  }
}

}  // namespace
