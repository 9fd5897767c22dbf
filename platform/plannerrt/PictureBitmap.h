// The bitmap decoder: every header version from the 12-byte core header and
// the OS/2 headers of 16 to 64 bytes to the 124-byte fifth version, 1, 2, 4,
// 8, 16, 24 and 32 bits per pixel, palettes, bit-field masks with alpha, and
// 4-, 8- and 24-bit run-length coding. It shows what browsers show: the
// header's size fields are not read, a palette index past the palette is
// black and a run past its row's end is cut there. Pixel data that the file
// does not hold, a run or delta that leaves the image, masks that overlap or
// a header that contradicts itself are refused with their reason. Bytes
// after the pixel data are ignored.
#pragma once

#include <QImage>
#include <string_view>

#include "rtl/System.h"

// The decoded image: RGB32 when every pixel is opaque, ARGB32 when the file
// has alpha or its run-length codes skip pixels (which stay transparent).
// Raises EInvalidGraphic naming Name when the bytes are not a sound bitmap.
QImage DecodeBitmap(const String& Name, std::string_view Bytes);
