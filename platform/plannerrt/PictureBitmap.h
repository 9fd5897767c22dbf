// The bitmap decoder: every header version from the 12-byte core header and
// the OS/2 headers of 16 to 64 bytes to the 124-byte fifth version, 1, 4, 8, 16, 24 and 32 bits per
// pixel, palettes, bit-field masks and 4- and 8-bit run-length coding. It is strict: a run, a delta
// or a palette index that leaves the image or the palette, a header that contradicts itself, or
// pixel data that the file does not hold is refused with its reason. Bytes after the pixel data are
// ignored.
#pragma once

#include <QImage>
#include <string_view>

#include "rtl/System.h"

// The decoded image: RGB32 when every pixel is opaque, ARGB32 when the file
// has alpha or its run-length codes skip pixels (which stay transparent).
// Raises EInvalidGraphic naming Name when the bytes are not a sound bitmap.
QImage DecodeBitmap(const String& Name, std::string_view Bytes);
