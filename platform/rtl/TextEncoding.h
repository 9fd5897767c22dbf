// Internal to rtl230: the text conversions the form readers share. Form text
// is UTF-8 inside the program; files may hold 8-bit Windows-1252 text and
// `#nnn` character codes.
#pragma once

#include <cstdint>

#include "rtl/System.h"

// Appends the UTF-8 encoding of Code to S.
void AppendUtf8(String& S, uint32_t Code);
// The character an 8-bit Windows-1252 byte stands for: 0x80..0x9F by the
// code page's own table, the other bytes above 127 as Latin-1.
uint32_t FromWindows1252(unsigned char B);
