/*
 * Builds small BMP, GIF and JPEG files in memory as byte strings, so that a test controls single
 * header fields and code values. The BMP and GIF writers assemble their files by hand with Put16
 * and Put32, since both formats are little-endian; GIF pixel data comes from Lzw, while bitmap
 * pixels are supplied by the caller, who can lay them out with PackRows. The JPEG writers leave
 * the coding to Qt or libjpeg, and WriteJpeg then splices an EXIF segment into the finished
 * stream.
 */
#include "PictureFixtures.h"

#include <QBuffer>
#include <QImageWriter>
#include <cstdio>
#include <stdexcept>
// clang-format off
#include <jpeglib.h>
// clang-format on

void Put16(std::string& S, unsigned V) {
  // Low byte first, so 0x1234 is appended as 34 12; bits above the sixteenth are dropped.
  S += static_cast<char>(V & 0xFF);
  S += static_cast<char>(V >> 8 & 0xFF);
}

void Put32(std::string& S, uint32_t V) {
  Put16(S, V & 0xFFFF);
  Put16(S, V >> 16);
}

// Overwrites four bytes in place, low byte first, without growing S, so Pos + 3 must already lie
// inside it.
void Patch32(std::string& S, size_t Pos, uint32_t V) {
  for (int I = 0; I < 4; ++I) S[Pos + I] = static_cast<char>(V >> (8 * I) & 0xFF);
}

std::string WriteBitmap(const TBitmapFixture& Fixture) {
  std::string Info;
  if (Fixture.HeaderSize == 12) {
    Put32(Info, 12);
    Put16(Info, Fixture.Width);
    Put16(Info, Fixture.Height);
    Put16(Info, 1);
    Put16(Info, Fixture.BitCount);
  } else {
    Put32(Info, Fixture.HeaderSize);
    Put32(Info, static_cast<uint32_t>(Fixture.Width));
    Put32(Info, static_cast<uint32_t>(Fixture.Height));
    Put16(Info, 1);
    Put16(Info, Fixture.BitCount);
    Put32(Info, Fixture.Compression);
    Put32(Info, static_cast<uint32_t>(Fixture.ImageSizeField < 0 ? Fixture.Pixels.size()
                                                                 : Fixture.ImageSizeField));
    Put32(Info, Fixture.PixelsPerMeter);
    Put32(Info, Fixture.PixelsPerMeter);
    Put32(Info, Fixture.ColorsUsed);
    Put32(Info, 0);
    // The later versions hold the masks (the alpha one from 56 bytes on),
    // then from 108 bytes the colour space, its end points and gammas; the
    // 64-byte header adds fields of its own. A 40-byte header is followed
    // by the masks when the compression is 3, and they are not part of it.
    if (Fixture.HeaderSize != 40 && Fixture.HeaderSize != 64)
      for (size_t I = 0; I < (Fixture.HeaderSize == 52 ? 3u : 4u); ++I)
        Put32(Info, Fixture.Masks[I]);
    if (Fixture.HeaderSize >= 108) Put32(Info, 0x73524742);  // sRGB
    // Zeroes the fields not written above: a 108-byte header has 60 bytes by now and gains 48.
    // This has to precede the masks of the 40-byte form, which it would cut off again.
    Info.resize(Fixture.HeaderSize, '\0');
    if (Fixture.HeaderSize == 40 && Fixture.Compression == 3)
      for (size_t I = 0; I < 3; ++I) Put32(Info, Fixture.Masks[I]);
  }
  for (QRgb C : Fixture.Palette) {
    Info += static_cast<char>(qBlue(C));
    Info += static_cast<char>(qGreen(C));
    Info += static_cast<char>(qRed(C));
    if (Fixture.HeaderSize != 12) Info += '\0';
  }
  // The file header takes 14 bytes, and Info already holds the masks and the palette, so a plain
  // 40-byte header puts the pixels at 54.
  const uint32_t Offset = static_cast<uint32_t>(14 + Info.size());
  std::string Out = "BM";
  const int64_t Size = Offset + static_cast<int64_t>(Fixture.Pixels.size());
  Put32(Out, static_cast<uint32_t>(Fixture.FileSizeField < 0 ? Size : Fixture.FileSizeField));
  Put32(Out, 0);
  Put32(Out, Offset);
  return Out + Info + Fixture.Pixels;
}

std::string PackRows(const std::vector<std::vector<uint32_t>>& Rows, unsigned Bits) {
  std::string Out;
  for (const auto& Row : Rows) {
    std::string Line;
    if (Bits < 8) {
      // A byte is complete when Used is exactly 8, so Bits must divide 8, and values are not
      // masked, so each must fit in Bits. The row {1, 2, 3} at 4 bits gives 12, then 30 from the
      // flush after the loop, then two bytes of padding.
      unsigned Acc = 0, Used = 0;
      for (uint32_t V : Row) {
        Acc = Acc << Bits | V;
        Used += Bits;
        if (Used == 8) {
          Line += static_cast<char>(Acc);
          Acc = Used = 0;
        }
      }
      if (Used) Line += static_cast<char>(Acc << (8 - Used));
    } else {
      for (uint32_t V : Row)
        for (unsigned B = 0; B < Bits; B += 8) Line += static_cast<char>(V >> B & 0xFF);
    }
    while (Line.size() % 4) Line += '\0';
    Out += Line;
  }
  return Out;
}

namespace {

void PutTable(std::string& Out, const std::vector<QRgb>& Table) {
  for (QRgb C : Table) {
    Out += static_cast<char>(qRed(C));
    Out += static_cast<char>(qGreen(C));
    Out += static_cast<char>(qBlue(C));
  }
}

// The size field of a table: 2^(N+1) entries.
unsigned TableBits(size_t Size) {
  // Finds the least N that fits Size: 4 gives 1, 5 gives 2, 256 gives 7. Sizes up to 2, zero
  // included, give 0.
  unsigned N = 0;
  while ((2u << N) < Size) ++N;
  return N;
}

std::string Lzw(const TGifFrame& F, unsigned MinSize) {
  if (F.NoData) return std::string{static_cast<char>(MinSize), '\0'};
  const unsigned Clear = 1u << MinSize;
  std::vector<unsigned> Codes = F.Codes;
  if (Codes.empty()) {
    Codes.push_back(Clear);
    Codes.insert(Codes.end(), F.Indexes.begin(), F.Indexes.end());
    Codes.push_back(Clear + 1);
  }
  // Codes are written at the width the decoder has reached: it adds a table
  // entry for every code but the first after a clear.
  std::string Bytes;
  uint32_t Acc = 0;
  unsigned Held = 0, Bits = MinSize + 1, Next = Clear + 2;
  bool First = true;
  for (unsigned Code : Codes) {
    // Codes fill each byte from its low bit up. Fewer than 8 bits stay held between codes, so Acc
    // has ample room for the next one.
    Acc |= Code << Held;
    for (Held += Bits; Held >= 8; Held -= 8, Acc >>= 8) Bytes += static_cast<char>(Acc & 0xFF);
    if (Code == Clear) {
      Bits = MinSize + 1;
      Next = Clear + 2;
      First = true;
      continue;
    }
    // Next follows the decoder's next free entry. With MinSize 2 it starts at 6; the second code
    // after a clear makes it 7 and the third 8, so the fourth is written with 4 bits. The width
    // stops growing at 12 bits and Next at 4096, where the table is full.
    if (!First && Next < 4096 && ++Next == (1u << Bits) && Bits < 12) ++Bits;
    First = false;
  }
  if (Held) Bytes += static_cast<char>(Acc & 0xFF);
  std::string Out(1, static_cast<char>(MinSize));
  for (size_t Pos = 0; Pos < Bytes.size(); Pos += 255) {
    const size_t Size = std::min<size_t>(255, Bytes.size() - Pos);
    Out += static_cast<char>(Size);
    Out += Bytes.substr(Pos, Size);
  }
  return Out + '\0';
}

}  // namespace

std::string WriteGif(const TGifFixture& Fixture) {
  std::string Out = std::string("GIF") + Fixture.Version;
  Put16(Out, Fixture.Width);
  Put16(Out, Fixture.Height);
  Out += static_cast<char>(
      Fixture.GlobalTable.empty() ? 0 : 0x80 | TableBits(Fixture.GlobalTable.size()));
  Out += '\0';
  Out += '\0';
  PutTable(Out, Fixture.GlobalTable);
  for (const TGifFrame& F : Fixture.Frames) {
    Out += F.Before;
    if (F.Control) {
      Out += "\x21\xF9\x04";
      Out += static_cast<char>(F.Disposal << 2 | (F.Transparent >= 0 ? 1 : 0));
      Put16(Out, F.Delay);
      Out += static_cast<char>(F.Transparent >= 0 ? F.Transparent : 0);
      Out += '\0';
    }
    Out += ',';
    Put16(Out, F.Left);
    Put16(Out, F.Top);
    Put16(Out, F.Width);
    Put16(Out, F.Height);
    const size_t Entries = F.LocalTable.empty() ? Fixture.GlobalTable.size() : F.LocalTable.size();
    Out += static_cast<char>((F.LocalTable.empty() ? 0 : 0x80 | TableBits(F.LocalTable.size())) |
                             (F.Interlaced ? 0x40 : 0));
    PutTable(Out, F.LocalTable);
    // The code size has to cover the indexes of the table in force, and GIF has none below 2: 4
    // entries give 2, 256 give 8.
    Out += Lzw(F, F.CodeSize ? F.CodeSize : std::max(2u, TableBits(Entries) + 1));
  }
  return Out + Fixture.End;
}

std::string WriteJpeg(const QImage& Image, int Orientation, bool BigEndianExif, unsigned TiffType) {
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  QImageWriter Writer(&Buffer, "jpeg");
  Writer.setQuality(100);
  if (!Writer.write(Image)) throw std::runtime_error("cannot write a JPEG");
  std::string Jpeg = Bytes.toStdString();
  if (Orientation == 0) return Jpeg;
  // TIFF header, one IFD holding the orientation tag, no next IFD.
  std::string Tiff;
  auto U16 = [&](unsigned V) {
    if (BigEndianExif) Tiff += static_cast<char>(V >> 8);
    Tiff += static_cast<char>(V & 0xFF);
    if (!BigEndianExif) Tiff += static_cast<char>(V >> 8);
  };
  auto U32 = [&](uint32_t V) {
    U16(BigEndianExif ? V >> 16 : V & 0xFFFF);
    U16(BigEndianExif ? V & 0xFFFF : V >> 16);
  };
  Tiff += BigEndianExif ? "MM" : "II";
  U16(42);
  U32(8);
  U16(1);
  U16(0x0112);
  U16(TiffType);
  U32(1);
  // A value of four bytes or less sits in the entry, from its first byte.
  if (TiffType == 4 || TiffType == 9) {
    U32(static_cast<uint32_t>(Orientation));
  } else {
    // In big-endian order 6 is 00 06 00 00 as a short but 00 00 00 06 as a long, so the two cases
    // cannot share U32.
    U16(static_cast<unsigned>(Orientation));
    U16(0);
  }
  U32(0);
  const std::string Payload = std::string("Exif\0\0", 6) + Tiff;
  std::string App1 = "\xFF\xE1";
  // The segment length is big-endian whatever the TIFF order and counts its own two bytes: 6 + 26
  // + 2 = 34.
  App1 += static_cast<char>((Payload.size() + 2) >> 8);
  App1 += static_cast<char>((Payload.size() + 2) & 0xFF);
  return Jpeg.insert(2, App1 + Payload);
}

std::string WriteCmykJpeg(int Width, int Height,
                          const std::vector<std::array<unsigned char, 4>>& Inks, bool Ycck) {
  jpeg_compress_struct Info{};
  jpeg_error_mgr Error{};
  Info.err = jpeg_std_error(&Error);
  jpeg_create_compress(&Info);
  unsigned char* Buffer = nullptr;
  unsigned long Size = 0;
  // libjpeg allocates the buffer and settles Buffer and Size when compression finishes, so they
  // are read only after that and the memory is freed here.
  jpeg_mem_dest(&Info, &Buffer, &Size);
  Info.image_width = static_cast<JDIMENSION>(Width);
  Info.image_height = static_cast<JDIMENSION>(Height);
  Info.input_components = 4;
  Info.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&Info);
  if (Ycck) jpeg_set_colorspace(&Info, JCS_YCCK);
  jpeg_set_quality(&Info, 100, TRUE);
  // YCCK defaults to subsampled color, which would blend neighbouring pixels. jpeg_set_colorspace
  // resets these factors, so this must follow it.
  for (int C = 0; C < 4; ++C) Info.comp_info[C].h_samp_factor = Info.comp_info[C].v_samp_factor = 1;
  jpeg_start_compress(&Info, TRUE);
  std::vector<unsigned char> Row(static_cast<size_t>(Width) * 4);
  for (int Y = 0; Y < Height; ++Y) {
    for (int X = 0; X < Width; ++X)
      for (int C = 0; C < 4; ++C)
        Row[X * 4 + C] = static_cast<unsigned char>(255 - Inks[Y * Width + X][C]);
    JSAMPROW Line = Row.data();
    jpeg_write_scanlines(&Info, &Line, 1);
  }
  jpeg_finish_compress(&Info);
  std::string Out(reinterpret_cast<char*>(Buffer), Size);
  jpeg_destroy_compress(&Info);
  free(Buffer);
  return Out;
}
