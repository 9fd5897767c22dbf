/*
 * Turns single characters into UTF-8 text: FromWindows1252 maps a byte to a code point, which
 * AppendUtf8 can then write as one to four bytes.
 */
#include "rtl/TextEncoding.h"

void AppendUtf8(String& S, uint32_t Code) {
  if (Code < 0x80) {
    S += static_cast<char>(Code);
  } else if (Code < 0x800) {
    S += static_cast<char>(0xC0 | (Code >> 6));
    S += static_cast<char>(0x80 | (Code & 0x3F));
  } else if (Code < 0x10000) {
    // For example, 0x20AC becomes E2 82 AC: the top four bits join the lead byte, the lower twelve
    // fill two bytes of six.
    S += static_cast<char>(0xE0 | (Code >> 12));
    S += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    S += static_cast<char>(0x80 | (Code & 0x3F));
  } else {
    S += static_cast<char>(0xF0 | (Code >> 18));
    S += static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
    S += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    S += static_cast<char>(0x80 | (Code & 0x3F));
  }
}

uint32_t FromWindows1252(unsigned char B) {
  // Indexed by B - 0x80, so byte 0x80 gives 0x20AC, while 0x81 maps to itself.
  static const uint16_t High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  return B >= 0x80 && B < 0xA0 ? High[B - 0x80] : B;
}
