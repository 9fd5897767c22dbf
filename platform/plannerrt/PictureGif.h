// The GIF decoder. The picture is the first one a browser shows: the
// sub-images up to the first that is shown for a while (its graphic control
// gives a delay), composed with their disposal on a canvas of the logical
// screen's size that starts transparent. Every image block of the file is
// decoded, so a bad LZW code, a pixel outside its color table or data that
// ends early is refused wherever it is. Bytes after the trailer are ignored.
#pragma once

#include <QImage>
#include <string_view>

#include "rtl/System.h"

// The composed first picture, ARGB32 premultiplied (GIF alpha is all or
// nothing). Raises EInvalidGraphic naming Name when the bytes are not a
// sound GIF.
QImage DecodeGif(const String& Name, std::string_view Bytes);
