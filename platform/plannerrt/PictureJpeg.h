// The JPEG decoder, on libjpeg-turbo: the file's structure is walked first
// (segments and scans to the end marker, stray bytes between segments
// skipped as decoders do, anything after the end marker ignored), then the
// image is decoded with damaged data refused rather than painted over,
// CMYK and YCCK converted to RGB and the EXIF orientation applied.
#pragma once

#include <QImage>
#include <string_view>

#include "rtl/System.h"

// The decoded, oriented image, RGB32. Raises EInvalidGraphic naming Name
// when the bytes are not a complete, sound JPEG that browsers show.
QImage DecodeJpeg(const String& Name, std::string_view Bytes);
