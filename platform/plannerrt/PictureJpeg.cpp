#include "plannerrt/PictureJpeg.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on
#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

#include "plannerrt/IWWebPlanImg.h"
#include "plannerrt/PictureDecoding.h"
#include "plannerrt/PictureOrientation.h"
#include "rtl/SysUtils.h"

namespace {

// Encoders write about ten scans for a progressive image.
constexpr int MaxJpegScans = 256;

struct TJpegLayout {
  size_t End = 0;  // just after the end marker
  int Orientation = 1;
};

bool IsFrameMarker(unsigned M) {
  return M >= 0xC0 && M <= 0xCF && M != 0xC4 && M != 0xC8 && M != 0xCC;
}

// Segments from the start marker to the end marker, skipping the entropy
// coded data after each scan header. The decoder accepts a file that ends
// early and paints the missing part grey, so a cut is found here.
TJpegLayout WalkJpeg(const String& Name, std::string_view B) {
  TJpegLayout L;
  bool HaveFrame = false, HaveOrientation = false;
  int Scans = 0;
  size_t Pos = 2;
  for (;;) {
    if (Pos >= B.size()) PictureTruncated(Name);
    if (PictureByte(B, Pos) != 0xFF) {
      const void* Next = std::memchr(B.data() + Pos, 0xFF, B.size() - Pos);
      if (!Next) PictureTruncated(Name);
      Pos = static_cast<const char*>(Next) - B.data();
    }
    while (Pos < B.size() && PictureByte(B, Pos) == 0xFF) ++Pos;
    if (Pos >= B.size()) PictureTruncated(Name);
    const unsigned M = PictureByte(B, Pos++);
    if (M == 0xD9) break;
    // Between segments a stuffed zero is stray data and a restart or TEM
    // marker carries nothing; the decoder steps over all three, so a
    // segment whose length is short (a damaged EXIF block, say) leaves
    // only bytes that are skipped.
    if (M == 0x00 || M == 0x01 || (M >= 0xD0 && M <= 0xD7)) continue;
    if (M == 0xD8) PictureCorrupt(Name, "unexpected marker at offset " + IntToStr(Pos - 2));
    if (Pos + 2 > B.size()) PictureTruncated(Name);
    const size_t Length = BigEndian16(B, Pos);
    if (Length < 2)
      PictureCorrupt(Name, "a segment of impossible length at offset " + IntToStr(Pos));
    if (Pos + Length > B.size()) PictureTruncated(Name);
    if (IsFrameMarker(M)) {
      if (M > 0xC2)
        PictureFail(Name, "the JPEG is coded with process SOF" + IntToStr(M - 0xC0) +
                              ", which browsers do not show");
      if (Length < 8) PictureCorrupt(Name, "the frame header is too short");
      const Int64 Height = BigEndian16(B, Pos + 3), Width = BigEndian16(B, Pos + 5);
      if (Width == 0 || Height == 0) PictureCorrupt(Name, "zero width or height");
      CheckPicturePixels(Name, Width, Height);
      HaveFrame = true;
    }
    if (M == 0xE1 && !HaveOrientation &&
        B.substr(Pos + 2, Length - 2).starts_with(std::string_view("Exif\0\0", 6))) {
      L.Orientation = ExifOrientation(B.substr(Pos + 2, Length - 2));
      HaveOrientation = true;
    }
    Pos += Length;
    if (M != 0xDA) continue;
    if (!HaveFrame) PictureCorrupt(Name, "image data before the frame header");
    // Each scan of a progressive image is a pass over all of it, so a file
    // made of endless scans would keep the decoder busy for minutes.
    if (++Scans > MaxJpegScans)
      PictureCorrupt(Name, "more than " + IntToStr(MaxJpegScans) + " scans");
    // Inside entropy coded data 0xFF is followed by a stuffed zero, a
    // restart marker or more fill bytes; anything else starts a segment.
    for (;;) {
      const void* Next = std::memchr(B.data() + Pos, 0xFF, B.size() - Pos);
      if (!Next) PictureTruncated(Name);
      Pos = static_cast<const char*>(Next) - B.data();
      if (Pos + 1 >= B.size()) PictureTruncated(Name);
      const unsigned C = PictureByte(B, Pos + 1);
      if (C == 0x00 || (C >= 0xD0 && C <= 0xD7))
        Pos += 2;
      else if (C == 0xFF)
        ++Pos;
      else
        break;
    }
  }
  if (Scans == 0) PictureCorrupt(Name, "no image data");
  L.End = Pos;
  return L;
}

// libjpeg reports a fatal error through error_exit, which must not return:
// it jumps back into the function that started the step. The functions
// that call setjmp hold nothing that needs destroying.
struct TJpegError {
  jpeg_error_mgr Pub;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
  int Code;
};

struct TJpegJob {
  jpeg_decompress_struct Info;
  TJpegError Error;
  void* (*AllocSmall)(j_common_ptr, int, size_t);
  void* (*AllocLarge)(j_common_ptr, int, size_t);
  JSAMPARRAY (*AllocSarray)(j_common_ptr, int, JDIMENSION, JDIMENSION);
  JBLOCKARRAY (*AllocBarray)(j_common_ptr, int, JDIMENSION, JDIMENSION);
};

void ErrorExit(j_common_ptr C) {
  auto* E = reinterpret_cast<TJpegError*>(C->err);
  E->Code = E->Pub.msg_code;
  (*E->Pub.format_message)(C, E->Message);
  std::longjmp(E->Jump, 1);
}

// Warnings about damaged data end the decode: the decoder would go on and
// paint the damage, which is not the picture the file was meant to be.
void EmitMessage(j_common_ptr C, int Level) {
  if (Level >= 0) return;
  switch (C->err->msg_code) {
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_HIT_MARKER:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
      ErrorExit(C);
    default:
      break;
  }
}

void RefuseIfHooked(j_common_ptr C, size_t Bytes) {
  if (!PictureAllocationRefused(Bytes)) return;
  C->err->msg_code = JERR_OUT_OF_MEMORY;
  C->err->msg_parm.i[0] = 0;
  ErrorExit(C);
}

TJpegJob& JobOf(j_common_ptr C) { return *static_cast<TJpegJob*>(C->client_data); }

void* AllocSmall(j_common_ptr C, int Pool, size_t Size) {
  RefuseIfHooked(C, Size);
  return JobOf(C).AllocSmall(C, Pool, Size);
}
void* AllocLarge(j_common_ptr C, int Pool, size_t Size) {
  RefuseIfHooked(C, Size);
  return JobOf(C).AllocLarge(C, Pool, Size);
}
JSAMPARRAY AllocSarray(j_common_ptr C, int Pool, JDIMENSION Width, JDIMENSION Rows) {
  RefuseIfHooked(C, size_t{Width} * Rows);
  return JobOf(C).AllocSarray(C, Pool, Width, Rows);
}
JBLOCKARRAY AllocBarray(j_common_ptr C, int Pool, JDIMENSION Width, JDIMENSION Rows) {
  RefuseIfHooked(C, size_t{Width} * Rows * sizeof(JBLOCK));
  return JobOf(C).AllocBarray(C, Pool, Width, Rows);
}

// Creates the decompressor, reads the header and starts the decode, with
// RGB output in QImage's RGB32 byte order (or CMYK, converted later).
bool StartDecode(TJpegJob& J, const unsigned char* Data, size_t Size) {
  J.Info.err = jpeg_std_error(&J.Error.Pub);
  J.Error.Pub.error_exit = ErrorExit;
  J.Error.Pub.emit_message = EmitMessage;
  if (setjmp(J.Error.Jump)) return false;
  jpeg_CreateDecompress(&J.Info, JPEG_LIB_VERSION, sizeof J.Info);
  J.Info.client_data = &J;
  jpeg_memory_mgr& Mem = *J.Info.mem;
  J.AllocSmall = Mem.alloc_small;
  J.AllocLarge = Mem.alloc_large;
  J.AllocSarray = Mem.alloc_sarray;
  J.AllocBarray = Mem.alloc_barray;
  Mem.alloc_small = AllocSmall;
  Mem.alloc_large = AllocLarge;
  Mem.alloc_sarray = AllocSarray;
  Mem.alloc_barray = AllocBarray;
  // Enough for the coefficients of a progressive four-channel image at the
  // pixel limit, so that no image under the limit is refused for memory.
  Mem.max_memory_to_use = static_cast<long>(TIPicture::MaxPixels) * 4 * 2 + (64L << 20);
  jpeg_mem_src(&J.Info, Data, static_cast<unsigned long>(Size));
  jpeg_read_header(&J.Info, TRUE);
  const bool Cmyk = J.Info.jpeg_color_space == JCS_CMYK || J.Info.jpeg_color_space == JCS_YCCK;
  J.Info.out_color_space = Cmyk ? JCS_CMYK : JCS_EXT_BGRX;
  jpeg_start_decompress(&J.Info);
  return true;
}

// Inks to light. An Adobe marker means the inks are stored inverted (255
// for none), as Adobe's writers do; otherwise 0 is no ink.
void CmykToRgb(const unsigned char* In, QRgb* Out, unsigned Width, bool Inverted) {
  for (unsigned X = 0; X < Width; ++X, In += 4) {
    unsigned C = In[0], M = In[1], Y = In[2], K = In[3];
    if (!Inverted) {
      C = 255 - C;
      M = 255 - M;
      Y = 255 - Y;
      K = 255 - K;
    }
    Out[X] = qRgb((C * K + 127) / 255, (M * K + 127) / 255, (Y * K + 127) / 255);
  }
}

bool ReadRows(TJpegJob& J, unsigned char* Bits, size_t Stride, unsigned char* CmykRow) {
  if (setjmp(J.Error.Jump)) return false;
  while (J.Info.output_scanline < J.Info.output_height) {
    unsigned char* Line = Bits + Stride * J.Info.output_scanline;
    JSAMPROW Row = CmykRow ? CmykRow : Line;
    jpeg_read_scanlines(&J.Info, &Row, 1);
    if (CmykRow)
      CmykToRgb(CmykRow, reinterpret_cast<QRgb*>(Line), J.Info.output_width,
                J.Info.saw_Adobe_marker);
  }
  jpeg_finish_decompress(&J.Info);
  return true;
}

[[noreturn]] void Refuse(const String& Name, const TJpegError& E) {
  if (E.Code == JERR_OUT_OF_MEMORY || E.Code == JERR_NO_BACKING_STORE) PictureOutOfMemory(Name);
  if (E.Code == JWRN_JPEG_EOF) PictureTruncated(Name);
  // Sound files of a kind that this decoder, like browsers', does not take.
  if (E.Code == JERR_BAD_PRECISION || E.Code == JERR_CONVERSION_NOTIMPL ||
      E.Code == JERR_BAD_J_COLORSPACE || E.Code == JERR_NOT_COMPILED)
    PictureFail(Name, String("the JPEG is of a kind that is not supported (") + E.Message + ")");
  PictureCorrupt(Name, E.Message);
}

struct TJobGuard {
  TJpegJob& J;
  ~TJobGuard() { jpeg_destroy_decompress(&J.Info); }
};

}  // namespace

QImage DecodeJpeg(const String& Name, std::string_view B) {
  const TJpegLayout Layout = WalkJpeg(Name, B);
  auto Job = std::make_unique<TJpegJob>();
  TJpegJob& J = *Job;
  std::memset(&J, 0, sizeof J);
  TJobGuard Guard{J};
  if (!StartDecode(J, reinterpret_cast<const unsigned char*>(B.data()), Layout.End))
    Refuse(Name, J.Error);
  QImage Image = NewPictureImage(Name, static_cast<int>(J.Info.output_width),
                                 static_cast<int>(J.Info.output_height), QImage::Format_RGB32);
  std::vector<unsigned char> CmykRow;
  if (J.Info.out_color_space == JCS_CMYK) {
    if (PictureAllocationRefused(size_t{J.Info.output_width} * 4)) PictureOutOfMemory(Name);
    CmykRow.resize(size_t{J.Info.output_width} * 4);
  }
  if (!ReadRows(J, Image.bits(), static_cast<size_t>(Image.bytesPerLine()),
                CmykRow.empty() ? nullptr : CmykRow.data()))
    Refuse(Name, J.Error);
  return Orient(Name, std::move(Image), Layout.Orientation);
}
