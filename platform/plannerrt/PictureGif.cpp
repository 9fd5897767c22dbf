/*
 * Walks a GIF's blocks in one pass and composes its frames on a canvas. DecodeGif keeps the
 * position in the file; for each frame it reads the color table, then has DecodeImage turn
 * TCodeReader's codes into runs of pixel indexes, which TFrameSink gathers into rows, checks and
 * draws. Each step returns the position after what it consumed, so the next block is found only if
 * all of them keep to that. A graphic control is held until the next image and then reset. When
 * composing has ended, frames are still decoded within a pixel budget, without a canvas.
 */
#include "plannerrt/PictureGif.h"

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "plannerrt/IWWebPlanImg.h"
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
// canvas (when composing) at their rows, which interlacing reorders.
class TFrameSink {
 public:
  // Name and F are kept by reference and must outlive the sink.
  TFrameSink(const String& Name, const TFrame& F, QImage* Canvas)
      : Name(Name), F(F), Canvas(Canvas), Row(static_cast<size_t>(F.Width)) {}

  bool Full() const { return RowsDone == F.Height; }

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

 private:
  void FlushRow() {
    // The check covers the whole row before any clipping, so a bad index is refused even off the
    // canvas or with no canvas. The transparent index may lie past the table, since its color is
    // never looked up; -1 matches no index.
    const unsigned Count = F.Colors->Count;
    for (unsigned char Index : Row)
      if (Index >= Count && Index != F.Transparent)
        PictureCorrupt(Name, "pixel index " + IntToStr(Index) + " past the color table (" +
                                 IntToStr(Count) + " colors)");
    const int Y = F.Top + RowNumber(RowsDone);
    if (Canvas && Y < Canvas->height()) {
      auto* Line = reinterpret_cast<QRgb*>(Canvas->scanLine(Y));
      // Clips at the canvas's right edge; for a frame that starts beyond it End is not positive
      // and nothing is drawn.
      const int End = std::min(F.Width, Canvas->width() - F.Left);
      for (int X = 0; X < End; ++X)
        if (Row[X] != F.Transparent) Line[F.Left + X] = F.Colors->Colors[Row[X]];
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

  const String& Name;
  const TFrame& F;
  QImage* Canvas;
  std::vector<unsigned char> Row;
  size_t Filled = 0;
  int RowsDone = 0;
};

// The LZW decoder's table: each code's last pixel, its prefix code and its
// length, so a string is written back to front without a stack.
struct TLzwTable {
  std::array<uint16_t, MaxCodes> Prefix{};
  std::array<unsigned char, MaxCodes> Suffix{};
  std::array<uint16_t, MaxCodes> Length{};
  // Each string's first pixel, kept so that a new entry needs no walk down the prefix chain.
  std::array<unsigned char, MaxCodes> First{};
};

// Decodes one image's data from Pos (its code size byte); returns the
// position after the data's terminator.
size_t DecodeImage(const String& Name, std::string_view B, size_t Pos, TFrameSink& Sink,
                   TLzwTable& T) {
  if (Pos >= B.size()) PictureTruncated(Name);
  const unsigned MinSize = PictureByte(B, Pos++);
  // At most 8 bits keeps every literal within a byte and the first code width within 9 bits.
  if (MinSize < 1 || MinSize > 8) PictureCorrupt(Name, "LZW code size " + IntToStr(MinSize));
  const unsigned Clear = 1u << MinSize, End = Clear + 1;
  // Only the literals are set. Entries left by an earlier image or from before a clear code do no
  // harm, because a code above Next is refused and those below it have been written again.
  for (unsigned I = 0; I < Clear; ++I) {
    T.Prefix[I] = 0;
    T.Suffix[I] = T.First[I] = static_cast<unsigned char>(I);
    T.Length[I] = 1;
  }
  TCodeReader Reader(Name, B, Pos);
  // For a code size of 2, clear is 4, end is 5, the first free entry is 6 and codes start at 3
  // bits.
  unsigned Bits = MinSize + 1, Next = Clear + 2;
  int Previous = -1;
  // Each entry is one pixel longer than an earlier string, so no string can outgrow MaxCodes
  // pixels.
  std::array<unsigned char, MaxCodes> Out;
  while (!Sink.Full()) {
    const int Code = Reader.Next(Bits);
    if (Code < 0) PictureCorrupt(Name, "the image data ends before the frame's last pixel");
    const auto C = static_cast<unsigned>(Code);
    if (C == Clear) {
      Bits = MinSize + 1;
      Next = Clear + 2;
      // The code after a clear has no predecessor: it must be a literal and adds no entry.
      Previous = -1;
      continue;
    }
    if (C == End) PictureCorrupt(Name, "the image data ends before the frame's last pixel");
    unsigned Length;
    if (Previous < 0) {
      if (C >= Clear) PictureCorrupt(Name, "LZW code " + IntToStr(C) + " beyond the table");
      Out[0] = static_cast<unsigned char>(C);
      Length = 1;
    } else {
      const auto P = static_cast<unsigned>(Previous);
      if (C > Next || (C == Next && Next >= MaxCodes))
        PictureCorrupt(Name, "LZW code " + IntToStr(C) + " beyond the table");
      // A code equal to the next free entry stands for the previous string
      // followed by its own first pixel.
      const unsigned Source = C == Next ? P : C;
      // With code size 2, the codes 4, 1, 6 take this path: 6 is still free, so its string is that
      // of code 1 plus its first pixel, giving 1, 1.
      Length = T.Length[Source] + (C == Next ? 1 : 0);
      unsigned K = Source;
      for (unsigned I = T.Length[Source]; I-- > 0; K = T.Prefix[K]) Out[I] = T.Suffix[K];
      if (C == Next) Out[Length - 1] = T.First[P];
      // The new entry is the previous string plus the current one's first pixel. Once the table is
      // full nothing is added, and the old entries serve until a clear code.
      if (Next < MaxCodes) {
        T.Prefix[Next] = static_cast<uint16_t>(P);
        T.Suffix[Next] = Out[0];
        T.First[Next] = T.First[P];
        T.Length[Next] = static_cast<uint16_t>(T.Length[P] + 1);
        ++Next;
        // The width grows as soon as the next free code needs another bit: adding entry 7 makes
        // Next 8 and turns 3-bit codes into 4-bit ones. It stays at 12 when Next reaches 4096.
        if (Next == (1u << Bits) && Bits < 12) ++Bits;
      }
    }
    Sink.Put(Out.data(), Length);
    Previous = Code;
  }
  // The loop stops at the last pixel, so the end code and any surplus data are still unread and
  // are skipped here.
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
                      TColorTable& Table) {
  // Cleared first, so that a frame without a local table does not inherit the last one's.
  Table.Count = 0;
  if (!(Flags & 0x80)) return Pos;
  // The low three bits give 2 to 256 colors, which always fits the array.
  Table.Count = 2u << (Flags & 7);
  if (Pos + Table.Count * 3 > B.size()) PictureTruncated(Name);
  for (unsigned I = 0; I < Table.Count; ++I, Pos += 3)
    Table.Colors[I] = qRgb(PictureByte(B, Pos), PictureByte(B, Pos + 1), PictureByte(B, Pos + 2));
  return Pos;
}

// The graphic control that applies to the next image.
struct TControl {
  unsigned Disposal = 0;
  unsigned Delay = 0;
  int Transparent = -1;
};

// For disposal 3, Saved must come from SaveArea with the same frame and canvas: both clip alike,
// so Saved's first row is the area's top row. Disposal 2 makes the area transparent.
void Dispose(QImage& Canvas, const TFrame& F, unsigned Disposal, const QImage& Saved) {
  const QRect Area = QRect(F.Left, F.Top, F.Width, F.Height) & Canvas.rect();
  if (Area.isEmpty()) return;
  for (int Y = Area.top(); Y <= Area.bottom(); ++Y) {
    auto* Line = reinterpret_cast<QRgb*>(Canvas.scanLine(Y)) + Area.left();
    if (Disposal == 2)
      std::memset(Line, 0, static_cast<size_t>(Area.width()) * 4);
    else
      std::memcpy(Line, Saved.constScanLine(Y - Area.top()), static_cast<size_t>(Area.width()) * 4);
  }
}

QImage SaveArea(const String& Name, const QImage& Canvas, const TFrame& F) {
  const QRect Area = QRect(F.Left, F.Top, F.Width, F.Height) & Canvas.rect();
  if (Area.isEmpty()) return {};
  QImage Saved = NewPictureImage(Name, Area.width(), Area.height(), Canvas.format());
  for (int Y = 0; Y < Area.height(); ++Y)
    std::memcpy(Saved.scanLine(Y),
                reinterpret_cast<const QRgb*>(Canvas.constScanLine(Area.top() + Y)) + Area.left(),
                static_cast<size_t>(Area.width()) * 4);
  return Saved;
}

}  // namespace

QImage DecodeGif(const String& Name, std::string_view B) {
  // The fixed header takes 13 bytes, which covers the reads up to offset 10; a global color table
  // starts right after it.
  if (B.size() < 13) PictureTruncated(Name);
  int ScreenWidth = static_cast<int>(LittleEndian16(B, 6));
  int ScreenHeight = static_cast<int>(LittleEndian16(B, 8));
  CheckPicturePixels(Name, ScreenWidth, ScreenHeight);
  TColorTable Global, Local;
  size_t Pos = ReadColorTable(Name, B, 13, PictureByte(B, 10), Global);
  if (PictureAllocationRefused(sizeof(TLzwTable))) PictureOutOfMemory(Name);
  auto Table = std::make_unique<TLzwTable>();
  QImage Canvas;
  bool Composing = true;
  int Frames = 0;
  Int64 CheckBudget = 4 * TIPicture::MaxPixels;
  TControl Control;
  for (;;) {
    if (Pos >= B.size()) PictureTruncated(Name);
    const unsigned Block = PictureByte(B, Pos++);
    if (Block == 0x3B) break;
    if (Block == 0x21) {
      if (Pos >= B.size()) PictureTruncated(Name);
      const unsigned Label = PictureByte(B, Pos++);
      // Pos stays at the sub-block's size byte, so the skip below walks every extension in the
      // same way. A packed byte of 0x0D means disposal 3 with a transparent index.
      if (Label == 0xF9 && Pos + 6 <= B.size() && PictureByte(B, Pos) >= 4) {
        const unsigned Packed = PictureByte(B, Pos + 1);
        Control.Disposal = Packed >> 2 & 7;
        Control.Delay = LittleEndian16(B, Pos + 2);
        Control.Transparent = Packed & 1 ? static_cast<int>(PictureByte(B, Pos + 4)) : -1;
      }
      Pos = SkipSubBlocks(Name, B, Pos);
      continue;
    }
    if (Block != 0x2C) PictureCorrupt(Name, "unknown block at offset " + IntToStr(Pos - 1));
    if (Pos + 9 > B.size()) PictureTruncated(Name);
    TFrame F;
    F.Left = static_cast<int>(LittleEndian16(B, Pos));
    F.Top = static_cast<int>(LittleEndian16(B, Pos + 2));
    F.Width = static_cast<int>(LittleEndian16(B, Pos + 4));
    F.Height = static_cast<int>(LittleEndian16(B, Pos + 6));
    const unsigned Flags = PictureByte(B, Pos + 8);
    F.Interlaced = Flags & 0x40;
    F.Transparent = Control.Transparent;
    if (F.Width == 0 || F.Height == 0) PictureCorrupt(Name, "frame of zero width or height");
    CheckPicturePixels(Name, F.Width, F.Height);
    Pos = ReadColorTable(Name, B, Pos + 9, Flags, Local);
    F.Colors = Local.Count ? &Local : &Global;
    if (!F.Colors->Count)
      PictureCorrupt(Name, "frame " + IntToStr(Frames + 1) + " has no color table");
    // A screen of zero size takes the first frame's.
    if (Frames == 0 && (ScreenWidth == 0 || ScreenHeight == 0)) {
      ScreenWidth = F.Width;
      ScreenHeight = F.Height;
    }
    if (Frames == 0) {
      Canvas =
          NewPictureImage(Name, ScreenWidth, ScreenHeight, QImage::Format_ARGB32_Premultiplied);
      // New images have unset pixels, and the canvas must start transparent. Table colors are
      // opaque, so they need no premultiplying when drawn.
      Canvas.fill(0);
    }
    ++Frames;
    // LZW lets a small file stand for endless pixels, so frames are decoded
    // within a budget (the first always fits) and beyond it only walked.
    const Int64 Pixels = Int64{F.Width} * F.Height;
    if (Pixels > CheckBudget) {
      // Composing must end for good here, as later frames would be drawn over a canvas that lacks
      // this one. The budget is not charged, so smaller frames after it can still be checked.
      Composing = false;
      if (Pos >= B.size()) PictureTruncated(Name);
      Pos = SkipSubBlocks(Name, B, Pos + 1);
      Control = TControl();
      continue;
    }
    CheckBudget -= Pixels;
    QImage Saved;
    // Must happen before DecodeImage, which draws straight onto the canvas.
    if (Composing && Control.Disposal == 3) Saved = SaveArea(Name, Canvas, F);
    TFrameSink Sink(Name, F, Composing ? &Canvas : nullptr);
    Pos = DecodeImage(Name, B, Pos, Sink, *Table);
    // A delay is tested before disposal: that frame is the picture to return, so it stays on the
    // canvas and nothing is drawn or cleared afterwards.
    if (Composing) {
      if (Control.Delay > 0)
        Composing = false;
      else if (Control.Disposal == 2 || Control.Disposal == 3)
        Dispose(Canvas, F, Control.Disposal, Saved);
    }
    Control = TControl();
  }
  if (Frames == 0) PictureCorrupt(Name, "no image data");
  return Canvas;
}
