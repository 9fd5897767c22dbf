// The planner's picture: a JPEG, GIF or bitmap image held as the file's own
// bytes (so that a form file stores a JPEG as a JPEG) together with its
// decoded image for drawing.
#pragma once

#include <QImage>
#include <string>
#include <string_view>

#include "plannerrt/PlannerRtApi.h"
#include "rtl/Classes.h"

enum TPictureFormat { pfNone, pfJpeg, pfGif, pfBitmap };

class PD_PLANNERRT_API TIPicture : public TPersistent {
 public:
  // Images whose header declares more pixels than this are refused before
  // any pixel memory is allocated; every image up to it loads.
  static constexpr Int64 MaxPixels = 40'000'000;
  // Files larger than this are refused before they are read.
  static constexpr Int64 MaxFileSize = 256 * 1024 * 1024;

  TIPicture() = default;
  RTL_CLASS_METADATA()

  // True when the picture holds no image. Editors call it to describe the
  // value; it never fails.
  virtual bool IsEmpty() const;
  // Replaces the picture with the image in FileName, a full path, decoded as
  // a browser shows it. Raises EFOpenError when the file is missing, a
  // directory, a pipe or device, or unreadable (never waiting on it), and
  // EInvalidGraphic when it is not a complete, sound JPEG, GIF or bitmap of
  // acceptable size or memory runs out; either way the picture is left
  // exactly as it was. Bytes after a complete image are kept in Data.
  virtual void LoadFromFile(const String& FileName);
  // The same validation and replacement for bytes already in memory;
  // SourceName stands for the file name in error messages.
  void LoadFromBytes(std::string_view Bytes, const String& SourceName);
  // Copies another picture; a null source clears this one. Any other source
  // raises EConvertError.
  void Assign(TPersistent* Source) override;
  // Streams the image bytes as the binary value "Data"; an empty picture
  // writes nothing. Data read back is validated like a file.
  void DefineProperties(TFiler& Filer) override;

  // The decoded image, RGB32 or (where the file has transparency) ARGB32 or
  // its premultiplied form; a null image when empty.
  const QImage& Image() const { return FImage; }
  // The bytes the picture was loaded from, unchanged.
  const std::string& Data() const { return FData; }
  TPictureFormat Format() const { return FFormat; }
  int Width() const { return FImage.width(); }
  int Height() const { return FImage.height(); }

 private:
  std::string FData;
  TPictureFormat FFormat = pfNone;
  QImage FImage;
};
