/*
 * Gathers the failure paths and the guarded image allocation that the decoders share. The failure
 * functions all end in PictureFail, which throws, so a caller needs no code after them.
 * NewPictureImage checks in a fixed order: the pixel limit, then the hook, then the allocation
 * itself.
 */
#include "plannerrt/PictureDecoding.h"

#include <sys/mman.h>

#include <cstdint>

#include "plannerrt/IWWebPlanImg.h"
#include "plannerrt/PictureMemory.h"
#include "rtl/SysUtils.h"

namespace {
// A static inside a function is built on first use, so the hook is ready however early it is set
// or asked.
TPictureAllocationHook& Hook() {
  static TPictureAllocationHook H;
  return H;
}
}  // namespace

void SetPictureAllocationHook(TPictureAllocationHook H) { Hook() = std::move(H); }

// With no hook set the answer is false, and the real allocation decides.
bool PictureAllocationRefused(size_t Bytes) { return Hook() && Hook()(Bytes); }

void AdviseLargePages(void* Data, size_t Size) {
  // Start is rounded up and End down to 2 MiB, so memory outside the buffer is left alone: 4 MiB
  // at address 5 MiB gives 6 to 8 MiB.
  constexpr uintptr_t Page = uintptr_t{2} << 20;
  const auto Start = (reinterpret_cast<uintptr_t>(Data) + Page - 1) & ~(Page - 1);
  const auto End = (reinterpret_cast<uintptr_t>(Data) + Size) & ~(Page - 1);
  // Only advice: where large pages are off or unavailable nothing changes.
  if (End > Start) ::madvise(reinterpret_cast<void*>(Start), End - Start, MADV_HUGEPAGE);
}

void PictureFail(const String& Name, const String& Reason) {
  throw EInvalidGraphic("Cannot load picture from \"" + Name + "\": " + Reason);
}

void PictureTruncated(const String& Name) { PictureFail(Name, "the image is truncated"); }

void PictureCorrupt(const String& Name, const String& Detail) {
  PictureFail(Name, "the image is corrupt (" + Detail + ")");
}

void PictureOutOfMemory(const String& Name) {
  PictureFail(Name, "not enough memory to load the image");
}

void CheckPicturePixels(const String& Name, Int64 Width, Int64 Height) {
  if (Width * Height > TIPicture::MaxPixels)
    PictureFail(Name, "the image is too large (" + IntToStr(Width) + " x " + IntToStr(Height) +
                          " pixels, at most " + IntToStr(TIPicture::MaxPixels) + " allowed)");
}

QImage NewPictureImage(const String& Name, int Width, int Height, QImage::Format Format) {
  CheckPicturePixels(Name, Width, Height);
  if (PictureAllocationRefused(Int64{Width} * Height * 4)) PictureOutOfMemory(Name);
  // QImage reports a failed allocation as a null image, never by throwing.
  QImage Image(Width, Height, Format);
  if (Image.isNull()) PictureOutOfMemory(Name);
  // This comes before the first write, as the pages are still untouched then.
  AdviseLargePages(Image.bits(), static_cast<size_t>(Image.sizeInBytes()));
  return Image;
}
