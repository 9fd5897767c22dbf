/*
 * Loads a picture from a file or from memory, checks it by decoding it, and keeps the original
 * bytes beside the decoded image. Both loaders go through Decode, which picks the decoder by the
 * leading bytes and not by the file name, and they change the fields only after the steps that can
 * fail. Streaming writes the kept bytes and reads them back through LoadFromBytes, so stored data
 * is decoded anew.
 */
#include "plannerrt/IWWebPlanImg.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "plannerrt/PictureBitmap.h"
#include "plannerrt/PictureDecoding.h"
#include "plannerrt/PictureGif.h"
#include "plannerrt/PictureJpeg.h"
#include "rtl/ClassBuilder.h"
#include "rtl/FileDescriptor.h"
#include "rtl/Streaming.h"
#include "rtl/SysUtils.h"

namespace {

[[noreturn]] void FailOpen(const String& Name, const String& Reason) {
  throw EFOpenError("Cannot load picture from \"" + Name + "\": " + Reason);
}

// Judges by the signature alone; the chosen decoder still has to accept the rest. The length is
// tested before single bytes are read.
TPictureFormat Sniff(std::string_view B) {
  if (B.size() >= 2 && PictureByte(B, 0) == 0xFF && PictureByte(B, 1) == 0xD8) return pfJpeg;
  if (B.starts_with("GIF87a") || B.starts_with("GIF89a")) return pfGif;
  if (B.starts_with("BM")) return pfBitmap;
  return pfNone;
}

struct TDecoded {
  TPictureFormat Format = pfNone;
  QImage Image;
};

TDecoded Decode(const String& Name, std::string_view B) {
  if (B.empty()) PictureFail(Name, "the file is empty");
  // Only a memory shortage is translated here, so that the error names the picture; a decoder's
  // other exceptions pass through unchanged.
  try {
    switch (Sniff(B)) {
      case pfJpeg:
        return {pfJpeg, DecodeJpeg(Name, B)};
      case pfGif:
        return {pfGif, DecodeGif(Name, B)};
      case pfBitmap:
        return {pfBitmap, DecodeBitmap(Name, B)};
      case pfNone:
        break;
    }
  } catch (const std::bad_alloc&) {
    PictureOutOfMemory(Name);
  }
  PictureFail(Name, "it is not a JPEG, GIF or bitmap image");
}

[[noreturn]] void TooLargeFile(const String& FileName) {
  PictureFail(FileName,
              "the file is too large (more than " + IntToStr(TIPicture::MaxFileSize) + " bytes)");
}

// The whole file, read once into a buffer of its size. It is opened without
// blocking and its type is taken from the open descriptor, so that a pipe,
// a device or a folder (or a file swapped for one meanwhile) is refused by
// its type instead of blocking the designer or failing obscurely.
std::string ReadFileBytes(const String& FileName) {
  // O_NOCTTY keeps a terminal opened by mistake from becoming the controlling terminal, and
  // O_CLOEXEC keeps the descriptor out of programs executed later.
  const int Fd = ::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (Fd < 0) {
    if (errno == ENOENT) FailOpen(FileName, "the file does not exist");
    FailOpen(FileName, String("the file cannot be read (") + std::strerror(errno) + ")");
  }
  const TFileDescriptor Closer(Fd);
  struct stat Status {};
  if (::fstat(Fd, &Status) != 0)
    FailOpen(FileName, String("the file cannot be read (") + std::strerror(errno) + ")");
  if (S_ISDIR(Status.st_mode)) FailOpen(FileName, "it is a directory");
  if (!S_ISREG(Status.st_mode)) FailOpen(FileName, "it is not a regular file");
  // Spares the allocation for a file already too large; the loop tests again because the file can
  // grow after fstat.
  if (Status.st_size > TIPicture::MaxFileSize) TooLargeFile(FileName);
  std::string Bytes;
  try {
    // One byte more than the size, so that a file that grew since is seen
    // to and read on, the cap holding throughout.
    if (PictureAllocationRefused(static_cast<size_t>(Status.st_size) + 1)) throw std::bad_alloc();
    Bytes.reserve(static_cast<size_t>(Status.st_size) + 1);
    // Given between reserve and resize, so that the advice comes before resize writes to the
    // memory.
    AdviseLargePages(Bytes.data(), Bytes.capacity());
    Bytes.resize(static_cast<size_t>(Status.st_size) + 1);
    size_t Done = 0;
    for (;;) {
      // A file of 100 bytes gets a buffer of 101, so it is never full and a read of 0 ends the
      // loop. If 101 bytes arrive, the file has grown and the buffer doubles to 202, limited to
      // MaxFileSize + 1 so that one byte too many still shows.
      if (Done == Bytes.size()) {
        if (static_cast<Int64>(Done) > TIPicture::MaxFileSize) TooLargeFile(FileName);
        Bytes.resize(std::min<size_t>(Done * 2, TIPicture::MaxFileSize + 1));
      }
      const ssize_t Got = ::read(Fd, Bytes.data() + Done, Bytes.size() - Done);
      if (Got == 0) break;
      if (Got < 0) {
        if (errno == EINTR) continue;
        FailOpen(FileName, String("the file cannot be read (") + std::strerror(errno) + ")");
      }
      Done += static_cast<size_t>(Got);
    }
    // Cuts off the unread tail, which would otherwise be decoded and stored as part of the
    // picture.
    Bytes.resize(Done);
  } catch (const std::bad_alloc&) {
    PictureOutOfMemory(FileName);
  }
  return Bytes;
}

}  // namespace

TClass TIPicture::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TIPicture, TPersistent>("TIPicture").Build();
  return &Meta;
}

bool TIPicture::IsEmpty() const { return FFormat == pfNone; }

void TIPicture::LoadFromFile(const String& FileName) {
  std::string Bytes = ReadFileBytes(FileName);
  TDecoded Decoded = Decode(FileName, Bytes);
  // Reading and decoding are done, and the swaps cannot throw, so the three fields change together
  // or not at all.
  FData.swap(Bytes);
  FFormat = Decoded.Format;
  FImage.swap(Decoded.Image);
}

void TIPicture::LoadFromBytes(std::string_view Bytes, const String& SourceName) {
  TDecoded Decoded = Decode(SourceName, Bytes);
  std::string Data;
  try {
    // The copy is complete before FData is swapped, so Bytes may even be a view of this picture's
    // own data.
    if (PictureAllocationRefused(Bytes.size())) throw std::bad_alloc();
    Data.assign(Bytes);
  } catch (const std::bad_alloc&) {
    PictureOutOfMemory(SourceName);
  }
  FData.swap(Data);
  FFormat = Decoded.Format;
  FImage.swap(Decoded.Image);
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
  // Copied first because it is the step that may run out of memory, and then nothing has changed
  // yet. QImage shares its pixels between copies, so the image costs no second pixel buffer.
  FData = Other->FData;
  FFormat = Other->FFormat;
  FImage = Other->FImage;
}

void TIPicture::DefineProperties(TFiler& Filer) {
  Filer.DefineBinaryProperty(
      "Data", [this](const std::string& Bytes) { LoadFromBytes(Bytes, "the form's picture data"); },
      [this] { return FData; }, !IsEmpty());
}
