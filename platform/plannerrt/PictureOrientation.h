// The orientation an EXIF block gives a photograph, and turning the decoded
// image so that it shows as intended, as browsers do.
#pragma once

#include <QImage>
#include <string_view>

#include "rtl/System.h"

// The orientation tag (1 to 8) of an APP1 payload that starts with
// "Exif\0\0"; 1 when the payload holds none or is damaged, which browsers
// also ignore.
int ExifOrientation(std::string_view App1);

// Image turned from how it is stored to how orientation Orientation (1 to
// 8) shows it: 2 mirrors it left to right, 3 turns it half round, 4 mirrors
// it top to bottom, 5 transposes it, 6 turns it a quarter clockwise, 7
// transposes it across the other diagonal, 8 turns it a quarter
// anticlockwise. Raises EInvalidGraphic naming Name when memory runs out.
QImage Orient(const String& Name, QImage Image, int Orientation);
