#include "plannerrt/PictureBitmap.h"

#include <array>
#include <cstring>

#include "plannerrt/PictureDecoding.h"
#include "rtl/SysUtils.h"

namespace {

enum : uint32_t {
  BiRgb = 0,
  BiRle8 = 1,
  BiRle4 = 2,
  BiBitFields = 3,
  BiJpeg = 4,
  BiPng = 5,
  BiAlphaBitFields = 6,
  // What the second OS/2 header calls compression 4.
  Os2Rle24 = 4,
};

// One colour channel of a bit-field pixel, scaled to 8 bits as browsers
// scale it: a field of fewer than 8 bits to the nearest of 0 to 255 (its
// largest value is 255), one of 8 bits as it is, a wider one by its top 8
// bits.
struct TChannel {
  int Shift = 0;
  uint32_t Low = 0;  // the field's largest value after the shift
  std::array<unsigned char, 256> Scale{};

  unsigned Value(uint32_t Pixel) const { return Scale[(Pixel >> Shift) & Low]; }
};

struct TBitmapHeader {
  uint32_t PixelOffset = 0;
  uint32_t HeaderSize = 0;
  Int64 Width = 0;
  Int64 Height = 0;
  bool TopDown = false;
  unsigned BitCount = 0;
  uint32_t Compression = BiRgb;
  bool Rle24 = false;
  uint32_t ColorsUsed = 0;
  std::array<uint32_t, 4> Masks{};  // red, green, blue, alpha
  size_t PaletteStart = 0;
  size_t PaletteEntrySize = 4;
};

TChannel MakeChannel(const String& Name, uint32_t Mask, const char* What) {
  TChannel C;
  if (!Mask) return C;
  while (!(Mask >> C.Shift & 1)) ++C.Shift;
  const uint32_t Field = Mask >> C.Shift;
  if ((Field & (Field + 1)) != 0)
    PictureCorrupt(Name, String("the ") + What + " color mask has gaps");
  int Width = 0;
  while (Width < 32 && (Field >> Width & 1)) ++Width;
  if (Width > 8) {
    C.Shift += Width - 8;
    Width = 8;
  }
  C.Low = (1u << Width) - 1;
  for (uint32_t V = 0; V <= C.Low; ++V)
    C.Scale[V] = static_cast<unsigned char>((2 * V * 255 + C.Low) / (2 * C.Low));
  return C;
}

TBitmapHeader ReadHeader(const String& Name, std::string_view B) {
  TBitmapHeader H;
  if (B.size() < 18) PictureTruncated(Name);
  H.PixelOffset = LittleEndian32(B, 10);
  H.HeaderSize = LittleEndian32(B, 14);
  unsigned Planes = 0;
  if (H.HeaderSize == 12) {
    if (B.size() < 26) PictureTruncated(Name);
    H.Width = LittleEndian16(B, 18);
    H.Height = LittleEndian16(B, 20);
    Planes = LittleEndian16(B, 22);
    H.BitCount = LittleEndian16(B, 24);
    H.PaletteEntrySize = 3;
  } else if ((H.HeaderSize >= 16 && H.HeaderSize <= 64) || H.HeaderSize == 108 ||
             H.HeaderSize == 124) {
    // The second OS/2 header may stop after any of its fields from the
    // sixteenth byte on; the fields it leaves out are zero.
    if (B.size() < 14 + H.HeaderSize) PictureTruncated(Name);
    auto Field = [&](size_t Pos) {
      return Pos + 4 <= 14 + H.HeaderSize ? LittleEndian32(B, Pos) : 0;
    };
    H.Width = static_cast<int32_t>(LittleEndian32(B, 18));
    const Int64 Height = static_cast<int32_t>(LittleEndian32(B, 22));
    H.TopDown = Height < 0;
    H.Height = H.TopDown ? -Height : Height;
    Planes = LittleEndian16(B, 26);
    H.BitCount = LittleEndian16(B, 28);
    H.Compression = Field(30);
    H.ColorsUsed = Field(46);
    // Headers from the 56-byte version on hold an alpha mask, which
    // applies whatever the compression.
    if (H.HeaderSize == 56 || H.HeaderSize >= 108) H.Masks[3] = LittleEndian32(B, 66);
  } else {
    PictureCorrupt(Name, "a bitmap header of unknown size (" + IntToStr(H.HeaderSize) + " bytes)");
  }
  // The OS/2 header gives compression values 3 and 4 other meanings:
  // one-dimensional Huffman coding, which no browser shows, and 24-bit
  // run-length coding.
  const bool Os2 = H.HeaderSize != 40 && H.HeaderSize != 52 && H.HeaderSize != 56 &&
                   H.HeaderSize < 108 && H.HeaderSize != 12;
  const uint32_t C = H.Compression;
  if (!Os2 && C == BiPng) PictureFail(Name, "a PNG inside a bitmap is not supported");
  if (!Os2 && C == BiJpeg) PictureFail(Name, "a JPEG inside a bitmap is not supported");
  if (H.Width <= 0 || H.Height == 0) PictureCorrupt(Name, "zero or negative width or height");
  if (Planes != 1) PictureCorrupt(Name, IntToStr(Planes) + " color planes instead of 1");
  const unsigned Bits = H.BitCount;
  if (Bits != 1 && Bits != 2 && Bits != 4 && Bits != 8 && Bits != 16 && Bits != 24 && Bits != 32)
    PictureCorrupt(Name, IntToStr(Bits) + " bits per pixel, which bitmaps do not have");
  H.Rle24 = Os2 && C == Os2Rle24 && Bits == 24;
  const bool Supported =
      C == BiRgb || (C == BiRle8 && Bits == 8) || (C == BiRle4 && Bits == 4) || H.Rle24 ||
      (!Os2 && (C == BiBitFields || C == BiAlphaBitFields) && (Bits == 16 || Bits == 32));
  if (Os2 && C == BiBitFields) PictureFail(Name, "Huffman-coded bitmaps are not supported");
  if (!Supported)
    PictureFail(Name, "bitmap compression " + IntToStr(C) + " with " + IntToStr(Bits) +
                          " bits per pixel is not supported");
  if ((C == BiRle8 || C == BiRle4 || H.Rle24) && H.TopDown)
    PictureCorrupt(Name, "a compressed bitmap stored top-down");
  CheckPicturePixels(Name, H.Width, H.Height);

  H.PaletteStart = 14 + H.HeaderSize;
  if (C == BiBitFields || C == BiAlphaBitFields) {
    // A 40-byte header is followed by the masks; later versions hold them.
    const size_t MaskCount = H.HeaderSize == 40 ? (C == BiAlphaBitFields ? 4 : 3) : 3;
    if (H.HeaderSize == 40) H.PaletteStart += MaskCount * 4;
    if (B.size() < 54 + MaskCount * 4) PictureTruncated(Name);
    for (size_t I = 0; I < MaskCount; ++I) H.Masks[I] = LittleEndian32(B, 54 + I * 4);
  } else if (Bits == 16) {
    H.Masks = {0x7C00, 0x03E0, 0x001F, 0};
  } else if (Bits == 32) {
    H.Masks = {0xFF0000, 0x00FF00, 0x0000FF, H.Masks[3]};
  }
  if (H.PixelOffset < H.PaletteStart)
    PictureCorrupt(Name, "the pixel data starts inside the header");
  if (H.PixelOffset > B.size()) PictureTruncated(Name);
  return H;
}

// The palette as ready pixels. An index past the entries the file holds is
// shown opaque black, as browsers show it.
struct TPalette {
  std::array<QRgb, 256> Colors;
  unsigned Count = 0;
};

TPalette ReadPalette(const String& Name, std::string_view B, const TBitmapHeader& H) {
  TPalette P;
  P.Colors.fill(qRgb(0, 0, 0));
  if (H.BitCount > 8) return P;
  const unsigned Full = 1u << H.BitCount;
  if (H.ColorsUsed > Full)
    PictureCorrupt(Name, IntToStr(H.ColorsUsed) + " palette colors for " + IntToStr(H.BitCount) +
                             " bits per pixel");
  const unsigned Declared = H.ColorsUsed && H.HeaderSize != 12 ? H.ColorsUsed : Full;
  // Writers that leave out unused entries move the pixel data up; the
  // palette holds what lies before it.
  const size_t Room = (H.PixelOffset - H.PaletteStart) / H.PaletteEntrySize;
  P.Count = static_cast<unsigned>(std::min<size_t>(Declared, Room));
  for (unsigned I = 0; I < P.Count; ++I) {
    const size_t At = H.PaletteStart + I * H.PaletteEntrySize;
    P.Colors[I] = qRgb(PictureByte(B, At + 2), PictureByte(B, At + 1), PictureByte(B, At));
  }
  return P;
}

void DecodeIndexedRow(const unsigned char* Row, QRgb* Out, int Width, unsigned Bits,
                      const TPalette& P) {
  if (Bits == 8) {
    for (int X = 0; X < Width; ++X) Out[X] = P.Colors[Row[X]];
    return;
  }
  const unsigned PerByte = 8 / Bits, Mask = (1u << Bits) - 1;
  for (int X = 0; X < Width; ++Row) {
    const unsigned Byte = *Row;
    for (unsigned I = 0; I < PerByte && X < Width; ++I, ++X)
      Out[X] = P.Colors[Byte >> (8 - Bits * (I + 1)) & Mask];
  }
}

QImage DecodeUncompressed(const String& Name, std::string_view B, const TBitmapHeader& H) {
  const Int64 RowSize = (H.BitCount * H.Width + 31) / 32 * 4;
  const Int64 LastRow = (H.BitCount * H.Width + 7) / 8;
  const Int64 Needed = RowSize * (H.Height - 1) + LastRow;
  if (static_cast<Int64>(B.size()) - H.PixelOffset < Needed) PictureTruncated(Name);

  const TPalette P = ReadPalette(Name, B, H);
  TChannel R, G, Bl, A;
  if (H.BitCount == 16 || H.BitCount == 32) {
    const uint32_t Limit = H.BitCount == 16 ? 0xFFFF : 0xFFFFFFFF;
    for (size_t I = 0; I < 4; ++I)
      for (size_t J = I + 1; J < 4; ++J)
        if (H.Masks[I] & H.Masks[J]) PictureCorrupt(Name, "the color masks overlap");
    for (uint32_t M : H.Masks)
      if (M & ~Limit) PictureCorrupt(Name, "a color mask lies outside the pixel's bits");
    R = MakeChannel(Name, H.Masks[0], "red");
    G = MakeChannel(Name, H.Masks[1], "green");
    Bl = MakeChannel(Name, H.Masks[2], "blue");
    A = MakeChannel(Name, H.Masks[3], "alpha");
  }
  const bool HasAlpha = (H.BitCount == 16 || H.BitCount == 32) && H.Masks[3] != 0;
  const int Width = static_cast<int>(H.Width), Height = static_cast<int>(H.Height);
  QImage Image =
      NewPictureImage(Name, Width, Height, HasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  // The common masks take the fast way: bytes moved, not scaled.
  const bool Plain32 = H.BitCount == 32 && H.Masks[0] == 0xFF0000 && H.Masks[1] == 0xFF00 &&
                       H.Masks[2] == 0xFF && (!HasAlpha || H.Masks[3] == 0xFF000000);
  bool AnyAlpha = false;
  const auto* Base = reinterpret_cast<const unsigned char*>(B.data()) + H.PixelOffset;
  for (int Row = 0; Row < Height; ++Row) {
    const unsigned char* In = Base + RowSize * Row;
    auto* Out = reinterpret_cast<QRgb*>(Image.scanLine(H.TopDown ? Row : Height - 1 - Row));
    switch (H.BitCount) {
      case 1:
      case 2:
      case 4:
      case 8:
        DecodeIndexedRow(In, Out, Width, H.BitCount, P);
        break;
      case 24:
        for (int X = 0; X < Width; ++X, In += 3) Out[X] = qRgb(In[2], In[1], In[0]);
        break;
      case 16:
        for (int X = 0; X < Width; ++X, In += 2) {
          const uint32_t V = In[0] | In[1] << 8;
          const unsigned Alpha = HasAlpha ? A.Value(V) : 255;
          AnyAlpha |= Alpha != 0;
          Out[X] = qRgba(R.Value(V), G.Value(V), Bl.Value(V), Alpha);
        }
        break;
      case 32:
        if (Plain32) {
          std::memcpy(Out, In, static_cast<size_t>(Width) * 4);
          if (!HasAlpha)
            for (int X = 0; X < Width; ++X) Out[X] |= 0xFF000000;
          else
            for (int X = 0; X < Width && !AnyAlpha; ++X) AnyAlpha = qAlpha(Out[X]) != 0;
          break;
        }
        for (int X = 0; X < Width; ++X, In += 4) {
          const uint32_t V = In[0] | In[1] << 8 | In[2] << 16 | static_cast<uint32_t>(In[3]) << 24;
          const unsigned Alpha = HasAlpha ? A.Value(V) : 255;
          AnyAlpha |= Alpha != 0;
          Out[X] = qRgba(R.Value(V), G.Value(V), Bl.Value(V), Alpha);
        }
        break;
    }
  }
  // Many writers declare an alpha mask and leave every alpha zero; browsers
  // show such a bitmap opaque rather than invisible.
  if (HasAlpha && !AnyAlpha) {
    for (int Y = 0; Y < Height; ++Y) {
      auto* Line = reinterpret_cast<QRgb*>(Image.scanLine(Y));
      for (int X = 0; X < Width; ++X) Line[X] |= 0xFF000000;
    }
    Image.reinterpretAsFormat(QImage::Format_RGB32);
  }
  return Image;
}

// Run-length codes draw from the bottom row up; whatever they skip (by a
// delta, an early end of line or of the bitmap) stays transparent, and a
// run that goes past the end of its row is cut there.
QImage DecodeRunLength(const String& Name, std::string_view B, const TBitmapHeader& H) {
  const TPalette P = ReadPalette(Name, B, H);
  const bool FourBit = H.Compression == BiRle4;
  const int Width = static_cast<int>(H.Width), Height = static_cast<int>(H.Height);
  QImage Image = NewPictureImage(Name, Width, Height, QImage::Format_ARGB32);
  Image.fill(0);
  Int64 Drawn = 0;
  Int64 X = 0, Y = 0;
  QRgb* Line = nullptr;
  // Where a run of Count pixels goes: the first pixel of the row it starts
  // in and how many of them fit before the row's end.
  auto Room = [&](Int64 Count) {
    if (Y >= Height) PictureCorrupt(Name, "run-length pixels past the image's last row");
    Line = reinterpret_cast<QRgb*>(Image.scanLine(Height - 1 - static_cast<int>(Y)));
    const Int64 Fit = std::min(Count, Width - X);
    Drawn += Fit;
    return Fit;
  };
  auto Rgb = [&](size_t At) {
    return qRgb(PictureByte(B, At + 2), PictureByte(B, At + 1), PictureByte(B, At));
  };
  size_t Pos = H.PixelOffset;
  for (;;) {
    if (Pos + 2 > B.size()) PictureTruncated(Name);
    const unsigned Count = PictureByte(B, Pos), Code = PictureByte(B, Pos + 1);
    Pos += 2;
    if (Count > 0) {
      // A run: one pixel value repeated, two 4-bit indexes in turn, or
      // three bytes of colour.
      QRgb Pixel = P.Colors[Code];
      if (H.Rle24) {
        if (Pos + 2 > B.size()) PictureTruncated(Name);
        Pixel = Rgb(Pos - 1);
        Pos += 2;
      }
      const Int64 Fit = Room(Count);
      for (Int64 I = 0; I < Fit; ++I, ++X)
        Line[X] = FourBit ? P.Colors[I % 2 ? Code & 0x0F : Code >> 4] : Pixel;
    } else if (Code == 0) {
      X = 0;
      ++Y;
      if (Y > Height) PictureCorrupt(Name, "an end of line past the image's last row");
    } else if (Code == 1) {
      break;
    } else if (Code == 2) {
      if (Pos + 2 > B.size()) PictureTruncated(Name);
      const unsigned DX = PictureByte(B, Pos), DY = PictureByte(B, Pos + 1);
      Pos += 2;
      if (X + DX > Width || Y + DY > Height)
        PictureCorrupt(Name, "a jump past the image's edge at row " + IntToStr(Y));
      X += DX;
      Y += DY;
    } else {
      // Absolute pixels, padded to an even number of bytes.
      const size_t Bytes = H.Rle24 ? Code * 3 : FourBit ? (Code + 1) / 2 : Code;
      const size_t Padded = Bytes + (Bytes & 1);
      if (Pos + Padded > B.size()) PictureTruncated(Name);
      const Int64 Fit = Room(Code);
      for (Int64 I = 0; I < Fit; ++I, ++X) {
        if (H.Rle24) {
          Line[X] = Rgb(Pos + I * 3);
        } else {
          const unsigned Byte = PictureByte(B, Pos + (FourBit ? I / 2 : I));
          Line[X] = P.Colors[FourBit ? (I % 2 ? Byte & 0x0F : Byte >> 4) : Byte];
        }
      }
      Pos += Padded;
    }
  }
  if (Drawn == Int64{Width} * Height) Image.reinterpretAsFormat(QImage::Format_RGB32);
  return Image;
}

}  // namespace

QImage DecodeBitmap(const String& Name, std::string_view Bytes) {
  const TBitmapHeader H = ReadHeader(Name, Bytes);
  if (H.Compression == BiRle8 || H.Compression == BiRle4 || H.Rle24)
    return DecodeRunLength(Name, Bytes, H);
  return DecodeUncompressed(Name, Bytes, H);
}
