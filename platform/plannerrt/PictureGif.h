// The GIF decoder. The picture is the file's first frame as browsers show
// it: frame 0 alone on a canvas of the logical screen's size that starts
// transparent. Only that frame is decoded; the rest of the file is walked by
// its block structure (sub-block lengths up to the trailer or the file's
// end), so a file of many frames loads as fast as its first.
#pragma once

#include <QImage>
#include <string_view>

#include "rtl/System.h"

// The first picture, ARGB32 premultiplied (GIF alpha is all or nothing).
// Raises EInvalidGraphic naming Name when the bytes hold no picture a
// browser would show.
QImage DecodeGif(const String& Name, std::string_view Bytes);
