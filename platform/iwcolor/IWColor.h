// The web framework's color services: the TIWColor property type, its table
// of named web colors and the conversions between colors and their names.
#pragma once

#include <array>

#include "iwcolor/IWColorApi.h"
#include "rtl/Classes.h"

// A color value in the platform's layout ($00BBGGRR; a non-zero high byte
// marks a system color). Same representation as TColor, but its own type
// information, so editors can be registered for it alone.
using TIWColor = Integer;
PD_IWCOLOR_API PTypeInfo TypeInfo_TIWColor();

struct TIWColorEntry {
  TIWColor Value;
  const char* Name;
};

// The named web colors of the CSS color module, in alphabetical order, the
// "grey" spellings after the rest. Several names share a value (Aqua and
// Cyan, Gray and Grey); a value converts to the first of its names.
constexpr int IWColorCount = 148;
PD_IWCOLOR_API extern const std::array<TIWColorEntry, IWColorCount> IWColors;

// True and the color when Ident (letter case ignored) is an identifier of
// IWColors or one of the platform's color identifiers (GetColorValues).
PD_IWCOLOR_API bool IdentToIWColor(const String& Ident, Integer& Color);
// The table identifier of Color, else the platform's identifier, else "$"
// and eight upper-case hexadecimal digits.
PD_IWCOLOR_API String IWColorToString(TIWColor Color);
// What IdentToIWColor accepts, else a number as StrToInt reads it (decimal,
// or "$" and hexadecimal digits); anything else raises EConvertError.
PD_IWCOLOR_API TIWColor StringToIWColor(const String& S);
// The identifiers of IWColors, in table order.
PD_IWCOLOR_API void GetIWColorValues(const TGetStrProc& Proc);
// Color as a page writes it: "#RRGGBB" in upper-case hexadecimal, a system
// color resolved as the designer shows it (ColorToRGB).
PD_IWCOLOR_API String IWColorToCSS(TIWColor Color);
