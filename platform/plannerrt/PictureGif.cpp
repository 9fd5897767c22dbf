#include "plannerrt/PictureGif.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "plannerrt/PictureDecoding.h"
#include "rtl/SysUtils.h"

namespace {

constexpr unsigned MaxCodes = 4096;

// A Count of 0 means no table. The local table is reused from frame to frame, so entries from
// Count on may hold an earlier frame's colors and must not be used.
struct TColorTable {
  std::array<QRgb, 256> Colors{};
  unsigned Count = 0;
};

// A frame without a color table of its own or a global one is shown with
// a table of the decoder's own choosing; this one has black and white
// first, as the format recommends, and black for every other index.
const TColorTable& DefaultColorTable() {
  static const TColorTable Table = [] {
    TColorTable T;
    T.Colors.fill(qRgb(0, 0, 0));
    T.Colors[1] = qRgb(255, 255, 255);
    T.Count = 256;
    return T;
  }();
  return Table;
}

// The codes of one image, read across its data sub-blocks.
class TCodeReader {
 public:
  TCodeReader(const String& Name, std::string_view B, size_t Pos) : Name(Name), B(B), Pos(Pos) {}

  // The next code of Bits bits, or -1 when the sub-blocks end first.
  int Next(unsigned Bits) {
    // Codes are packed from the lowest bit up: with 3-bit codes the byte 0x44 yields 4, then 0,
    // and leaves two bits for the next code. Bits is at most 12, so Acc never holds more than 19
    // bits.
    while (Held < Bits) {
      if (Left == 0) {
        if (Ended) return -1;
        if (Pos >= B.size()) PictureTruncated(Name);
        Left = PictureByte(B, Pos++);
        if (Left == 0) {
          // Remembered so that neither Next nor Finish reads past the terminator into the
          // following block.
          Ended = true;
          return -1;
        }
        if (Pos + Left > B.size()) PictureTruncated(Name);
      }
      Acc |= static_cast<uint32_t>(PictureByte(B, Pos++)) << Held;
      Held += 8;
      --Left;
    }
    const int Code = static_cast<int>(Acc & ((1u << Bits) - 1));
    Acc >>= Bits;
    Held -= Bits;
    return Code;
  }

  // Skips the rest of the image's sub-blocks; returns the position after
  // the terminator.
  size_t Finish() {
    // The current sub-block was checked against the file's end when its size was read, so its rest
    // can be skipped unchecked.
    Pos += Left;
    Left = 0;
    while (!Ended) {
      if (Pos >= B.size()) PictureTruncated(Name);
      const size_t Size = PictureByte(B, Pos++);
      if (Size == 0) break;
      if (Pos + Size > B.size()) PictureTruncated(Name);
      Pos += Size;
    }
    return Pos;
  }

 private:
  const String& Name;
  std::string_view B;
  size_t Pos;
  size_t Left = 0;
  bool Ended = false;
  uint32_t Acc = 0;
  unsigned Held = 0;
};

struct TFrame {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Interlaced = false;
  const TColorTable* Colors = nullptr;
  int Transparent = -1;
};

// Receives the frame's pixel indexes in file order and puts them on the
// canvas at their rows, which interlacing reorders. It is full once every
// row that lands on the canvas has been drawn: what lies beyond the canvas
// is never decoded.
class TFrameSink {
 public:
  TFrameSink(const TFrame& F, QImage& Canvas)
      : F(F),
        Canvas(Canvas),
        Row(static_cast<size_t>(F.Width)),
        Visible(std::min(F.Width, Canvas.width() - F.Left)) {
    if (Visible > 0)
      VisibleRows = std::clamp(Canvas.height() - F.Top, 0, F.Height);
    else
      Visible = 0;
  }

  bool Full() const { return VisibleDone == VisibleRows; }

  void Put(const unsigned char* Indexes, size_t Count) {
    // A string may span rows: 7 indexes at width 3 flush two rows and leave one index waiting.
    // Indexes beyond the last row are dropped.
    while (Count > 0 && !Full()) {
      const size_t Take = std::min(Count, Row.size() - Filled);
      std::memcpy(Row.data() + Filled, Indexes, Take);
      Filled += Take;
      Indexes += Take;
      Count -= Take;
      if (Filled == Row.size()) FlushRow();
    }
  }

  // Data that ends inside a row still shows the pixels it gave.
  void Finish() {
    if (Filled > 0 && !Full()) FlushRow();
  }

 private:
  void FlushRow() {
    const int Y = F.Top + RowNumber(RowsDone);
    if (Y < Canvas.height()) {
      auto* Line = reinterpret_cast<QRgb*>(Canvas.scanLine(Y)) + F.Left;
      const QRgb* Colors = F.Colors->Colors.data();
      const int Count = std::min(Visible, static_cast<int>(Filled));
      if (F.Transparent < 0) {
        for (int X = 0; X < Count; ++X) Line[X] = Colors[Row[X]];
      } else {
        for (int X = 0; X < Count; ++X)
          if (Row[X] != F.Transparent) Line[X] = Colors[Row[X]];
      }
      ++VisibleDone;
    }
    Filled = 0;
    ++RowsDone;
  }

  // Interlaced rows come in four passes: every 8th from 0, every 8th from
  // 4, every 4th from 2, every 2nd from 1.
  int RowNumber(int N) const {
    if (!F.Interlaced) return N;
    const int H = F.Height;
    // For 10 rows the passes hold 2, 1, 2 and 5 rows. The fifth row in the file (N = 4) becomes 1
    // after the first two passes are taken off, which gives row 2 + 1 * 4 = 6.
    const int Pass1 = (H + 7) / 8, Pass2 = (H + 3) / 8, Pass3 = (H + 1) / 4;
    if (N < Pass1) return N * 8;
    N -= Pass1;
    if (N < Pass2) return 4 + N * 8;
    N -= Pass2;
    if (N < Pass3) return 2 + N * 4;
    return 1 + (N - Pass3) * 2;
  }

  const TFrame& F;
  QImage& Canvas;
  std::vector<unsigned char> Row;
  int Visible;
  int VisibleRows = 0;
  int VisibleDone = 0;
  size_t Filled = 0;
  int RowsDone = 0;
};

// The LZW decoder's table: each code's last pixel, its prefix code and its
// length, so a string is written back to front without a stack.
struct TLzwTable {
  std::array<uint16_t, MaxCodes> Prefix{};
  std::array<unsigned char, MaxCodes> Suffix{};
  std::array<uint16_t, MaxCodes> Length{};
  std::array<unsigned char, MaxCodes> First{};
  std::array<unsigned char, MaxCodes> Out{};
};

[[noreturn]] void UndefinedCode(const String& Name, unsigned Code) {
  PictureCorrupt(Name, "its data uses code " + IntToStr(Code) + " before defining it");
}

// Decodes one image's data from Pos (its code size byte) until the frame's
// visible pixels are drawn or the data ends, which leaves the rest of the
// frame transparent; returns the position after the data's terminator.
size_t DecodeImage(const String& Name, std::string_view B, size_t Pos, const TFrame& F,
                   TFrameSink& Sink, TLzwTable& T) {
  if (Pos >= B.size()) PictureTruncated(Name);
  const unsigned MinSize = PictureByte(B, Pos++);
  // Codes never grow past 12 bits, so 11 is the largest start that leaves
  // room for the clear and end codes.
  if (MinSize < 1 || MinSize > 11)
    PictureCorrupt(Name, "its data starts with a code size of " + IntToStr(MinSize) + " bits");
  const unsigned Clear = 1u << MinSize, End = Clear + 1;
  for (unsigned I = 0; I < std::min(Clear, 256u); ++I) {
    T.Prefix[I] = 0;
    T.Suffix[I] = T.First[I] = static_cast<unsigned char>(I);
    T.Length[I] = 1;
  }
  const unsigned Colors = F.Colors->Count;
  TCodeReader Reader(Name, B, Pos);
  unsigned Bits = MinSize + 1, Next = Clear + 2;
  int Previous = -1;
  unsigned char* Out = T.Out.data();
  while (!Sink.Full()) {
    const int Code = Reader.Next(Bits);
    if (Code < 0) break;
    const auto C = static_cast<unsigned>(Code);
    if (C == Clear) {
      Bits = MinSize + 1;
      Next = Clear + 2;
      Previous = -1;
      continue;
    }
    if (C == End) break;
    // Every pixel comes from a code below the clear code, so checking
    // those checks every pixel.
    if (C < Clear && C >= Colors && Code != F.Transparent)
      PictureCorrupt(Name, "a pixel of color " + IntToStr(C) + " past the color table (" +
                               IntToStr(Colors) + " colors)");
    unsigned Length;
    if (Previous < 0) {
      if (C >= Clear) UndefinedCode(Name, C);
      Out[0] = static_cast<unsigned char>(C);
      Length = 1;
    } else {
      const auto P = static_cast<unsigned>(Previous);
      if (C > Next || (C == Next && Next >= MaxCodes)) UndefinedCode(Name, C);
      // A code equal to the next free entry stands for the previous string
      // followed by its own first pixel.
      const unsigned Source = C == Next ? P : C;
      Length = T.Length[Source] + (C == Next ? 1 : 0);
      unsigned K = Source;
      for (unsigned I = T.Length[Source]; I-- > 0; K = T.Prefix[K]) Out[I] = T.Suffix[K];
      if (C == Next) Out[Length - 1] = T.First[P];
      if (Next < MaxCodes) {
        T.Prefix[Next] = static_cast<uint16_t>(P);
        T.Suffix[Next] = Out[0];
        T.First[Next] = T.First[P];
        T.Length[Next] = static_cast<uint16_t>(T.Length[P] + 1);
        ++Next;
        if (Next == (1u << Bits) && Bits < 12) ++Bits;
      }
    }
    Sink.Put(Out, Length);
    Previous = Code;
  }
  Sink.Finish();
  return Reader.Finish();
}

size_t SkipSubBlocks(const String& Name, std::string_view B, size_t Pos) {
  for (;;) {
    if (Pos >= B.size()) PictureTruncated(Name);
    const size_t Size = PictureByte(B, Pos++);
    if (Size == 0) return Pos;
    if (Pos + Size > B.size()) PictureTruncated(Name);
    Pos += Size;
  }
}

size_t ReadColorTable(const String& Name, std::string_view B, size_t Pos, unsigned Flags,
                      TColorTable* Table) {
  if (!(Flags & 0x80)) return Pos;
  const unsigned Count = 2u << (Flags & 7);
  if (Pos + Count * 3 > B.size()) PictureTruncated(Name);
  if (Table) {
    Table->Count = Count;
    for (unsigned I = 0; I < Count; ++I, Pos += 3)
      Table->Colors[I] =
          qRgb(PictureByte(B, Pos), PictureByte(B, Pos + 1), PictureByte(B, Pos + 2));
    return Pos;
  }
  return Pos + Count * 3;
}

enum : unsigned { Extension = 0x21, ImageSeparator = 0x2C, Trailer = 0x3B, GraphicControl = 0xF9 };

// The blocks after the first frame, by their structure alone: extensions
// and images are stepped over by their lengths. A byte that starts no
// block ends the file as a trailer does, as it does in browsers.
void WalkRest(const String& Name, std::string_view B, size_t Pos) {
  while (Pos < B.size()) {
    const unsigned Block = PictureByte(B, Pos++);
    if (Block == Extension) {
      if (Pos >= B.size()) PictureTruncated(Name);
      Pos = SkipSubBlocks(Name, B, Pos + 1);
    } else if (Block == ImageSeparator) {
      if (Pos + 10 > B.size()) PictureTruncated(Name);
      Pos = ReadColorTable(Name, B, Pos + 9, PictureByte(B, Pos + 8), nullptr);
      Pos = SkipSubBlocks(Name, B, Pos + 1);
    } else {
      return;
    }
  }
}

}  // namespace

QImage DecodeGif(const String& Name, std::string_view B) {
  if (B.size() < 13) PictureTruncated(Name);
  int ScreenWidth = static_cast<int>(LittleEndian16(B, 6));
  int ScreenHeight = static_cast<int>(LittleEndian16(B, 8));
  CheckPicturePixels(Name, ScreenWidth, ScreenHeight);
  TColorTable Global, Local;
  size_t Pos = ReadColorTable(Name, B, 13, PictureByte(B, 10), &Global);
  int Transparent = -1;
  // Extensions up to the first image; of them only a graphic control
  // matters, for the transparent index it gives the image after it.
  for (;;) {
    if (Pos >= B.size()) PictureFail(Name, "the file holds no image");
    const unsigned Block = PictureByte(B, Pos++);
    if (Block == ImageSeparator) break;
    if (Block != Extension)
      PictureFail(Name, "the file holds no image (" +
                            String(Block == Trailer ? "it ends" : "an unknown block follows") +
                            " at offset " + IntToStr(Pos - 1) + ")");
    if (Pos >= B.size()) PictureTruncated(Name);
    const unsigned Label = PictureByte(B, Pos++);
    if (Label == GraphicControl && Pos + 6 <= B.size() && PictureByte(B, Pos) >= 4)
      Transparent = PictureByte(B, Pos + 1) & 1 ? static_cast<int>(PictureByte(B, Pos + 4)) : -1;
    Pos = SkipSubBlocks(Name, B, Pos);
  }

  if (Pos + 9 > B.size()) PictureTruncated(Name);
  TFrame F;
  F.Left = static_cast<int>(LittleEndian16(B, Pos));
  F.Top = static_cast<int>(LittleEndian16(B, Pos + 2));
  F.Width = static_cast<int>(LittleEndian16(B, Pos + 4));
  F.Height = static_cast<int>(LittleEndian16(B, Pos + 6));
  const unsigned Flags = PictureByte(B, Pos + 8);
  F.Interlaced = Flags & 0x40;
  F.Transparent = Transparent;
  CheckPicturePixels(Name, F.Width, F.Height);
  Pos = ReadColorTable(Name, B, Pos + 9, Flags, &Local);
  F.Colors = Local.Count ? &Local : Global.Count ? &Global : &DefaultColorTable();
  // A screen of zero size takes the frame's.
  if (ScreenWidth == 0 || ScreenHeight == 0) {
    ScreenWidth = F.Width;
    ScreenHeight = F.Height;
  }
  if (ScreenWidth == 0 || ScreenHeight == 0)
    PictureCorrupt(Name, "the image has no width or height");
  QImage Canvas =
      NewPictureImage(Name, ScreenWidth, ScreenHeight, QImage::Format_ARGB32_Premultiplied);
  Canvas.fill(0);
  if (F.Width == 0 || F.Height == 0) {
    // A frame without pixels leaves the screen transparent.
    if (Pos >= B.size()) PictureTruncated(Name);
    Pos = SkipSubBlocks(Name, B, Pos + 1);
  } else {
    if (PictureAllocationRefused(sizeof(TLzwTable))) PictureOutOfMemory(Name);
    auto Table = std::make_unique<TLzwTable>();
    TFrameSink Sink(F, Canvas);
    Pos = DecodeImage(Name, B, Pos, F, Sink, *Table);
  }
  WalkRest(Name, B, Pos);
  return Canvas;
}
