// What the picture's decoders share: the reasons a file is refused with, the
// size limit, little helpers for reading the formats' integers, and the one
// place where the large allocations of a load are made.
#pragma once

#include <QImage>
#include <cstdint>
#include <string_view>

#include "rtl/System.h"

// Every refusal raises EInvalidGraphic with a message of the form
// Cannot load picture from "NAME": REASON
[[noreturn]] void PictureFail(const String& Name, const String& Reason);
// The file ends inside the image.
[[noreturn]] void PictureTruncated(const String& Name);
// "the image is corrupt (DETAIL)".
[[noreturn]] void PictureCorrupt(const String& Name, const String& Detail);
// Raised when an allocation of the load fails, whoever made it.
[[noreturn]] void PictureOutOfMemory(const String& Name);
// Refuses an image of more than TIPicture::MaxPixels pixels.
void CheckPicturePixels(const String& Name, Int64 Width, Int64 Height);

// An image of the given size with its pixels not yet set, or
// PictureOutOfMemory when the memory is not there.
QImage NewPictureImage(const String& Name, int Width, int Height, QImage::Format Format);
// Asks the kernel to back the untouched buffer at Data with large pages
// where it can: a picture's buffers are large and written once in order, and
// small pages make filling them cost a fault every 4 KiB.
void AdviseLargePages(void* Data, size_t Size);
// True when an allocation of Bytes made during a load must be treated as
// failed: the allocation hook says so. Decoders whose libraries allocate on
// their own ask this before each of those allocations.
bool PictureAllocationRefused(size_t Bytes);

inline unsigned PictureByte(std::string_view B, size_t Pos) {
  return static_cast<unsigned char>(B[Pos]);
}
inline unsigned BigEndian16(std::string_view B, size_t Pos) {
  return PictureByte(B, Pos) << 8 | PictureByte(B, Pos + 1);
}
inline unsigned LittleEndian16(std::string_view B, size_t Pos) {
  return PictureByte(B, Pos) | PictureByte(B, Pos + 1) << 8;
}
inline uint32_t LittleEndian32(std::string_view B, size_t Pos) {
  return LittleEndian16(B, Pos) | static_cast<uint32_t>(LittleEndian16(B, Pos + 2)) << 16;
}
inline uint32_t BigEndian32(std::string_view B, size_t Pos) {
  return static_cast<uint32_t>(BigEndian16(B, Pos)) << 16 | BigEndian16(B, Pos + 2);
}
