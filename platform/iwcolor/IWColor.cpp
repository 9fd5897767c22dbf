/*
 * Converts colors between numbers, identifiers and CSS text. Identifiers come from a linear search
 * of one constant table, with the platform's own color identifiers as the second source. The table
 * is asked first in both directions, so its names win wherever both sources know a color. Reading
 * a string tries identifiers before numbers, and writing one tries them before hexadecimal. The
 * property type information uses the same pair of lookups as the string conversions, so both
 * follow the same order.
 */
#include "iwcolor/IWColor.h"

#include "vcl/Graphics.h"

// Red is the lowest byte, the reverse of CSS notation: clWebOrange, 0x0000A5FF, has red FF, green
// A5 and blue 00. Order matters where a value occurs twice, because the search by value stops at
// the first: 0x00FF00FF is written as clWebFuchsia, while clWebMagenta is only read. The high byte
// is zero throughout, so no system color matches an entry. The list must fill IWColorCount
// exactly: more entries do not compile, and fewer leave zeroed ones with a null Name.
const std::array<TIWColorEntry, IWColorCount> IWColors = {{
    {0x00FFF8F0, "clWebAliceBlue"},
    {0x00D7EBFA, "clWebAntiqueWhite"},
    {0x00FFFF00, "clWebAqua"},
    {0x00D4FF7F, "clWebAquamarine"},
    {0x00FFFFF0, "clWebAzure"},
    {0x00DCF5F5, "clWebBeige"},
    {0x00C4E4FF, "clWebBisque"},
    {0x00000000, "clWebBlack"},
    {0x00CDEBFF, "clWebBlanchedAlmond"},
    {0x00FF0000, "clWebBlue"},
    {0x00E22B8A, "clWebBlueViolet"},
    {0x002A2AA5, "clWebBrown"},
    {0x0087B8DE, "clWebBurlyWood"},
    {0x00A09E5F, "clWebCadetBlue"},
    {0x0000FF7F, "clWebChartreuse"},
    {0x001E69D2, "clWebChocolate"},
    {0x00507FFF, "clWebCoral"},
    {0x00ED9564, "clWebCornflowerBlue"},
    {0x00DCF8FF, "clWebCornsilk"},
    {0x003C14DC, "clWebCrimson"},
    {0x00FFFF00, "clWebCyan"},
    {0x008B0000, "clWebDarkBlue"},
    {0x008B8B00, "clWebDarkCyan"},
    {0x000B86B8, "clWebDarkGoldenrod"},
    {0x00A9A9A9, "clWebDarkGray"},
    {0x00006400, "clWebDarkGreen"},
    {0x006BB7BD, "clWebDarkKhaki"},
    {0x008B008B, "clWebDarkMagenta"},
    {0x002F6B55, "clWebDarkOliveGreen"},
    {0x00008CFF, "clWebDarkOrange"},
    {0x00CC3299, "clWebDarkOrchid"},
    {0x0000008B, "clWebDarkRed"},
    {0x007A96E9, "clWebDarkSalmon"},
    {0x008FBC8F, "clWebDarkSeaGreen"},
    {0x008B3D48, "clWebDarkSlateBlue"},
    {0x004F4F2F, "clWebDarkSlateGray"},
    {0x00D1CE00, "clWebDarkTurquoise"},
    {0x00D30094, "clWebDarkViolet"},
    {0x009314FF, "clWebDeepPink"},
    {0x00FFBF00, "clWebDeepSkyBlue"},
    {0x00696969, "clWebDimGray"},
    {0x00FF901E, "clWebDodgerBlue"},
    {0x002222B2, "clWebFireBrick"},
    {0x00F0FAFF, "clWebFloralWhite"},
    {0x00228B22, "clWebForestGreen"},
    {0x00FF00FF, "clWebFuchsia"},
    {0x00DCDCDC, "clWebGainsboro"},
    {0x00FFF8F8, "clWebGhostWhite"},
    {0x0000D7FF, "clWebGold"},
    {0x0020A5DA, "clWebGoldenrod"},
    {0x00808080, "clWebGray"},
    {0x00008000, "clWebGreen"},
    {0x002FFFAD, "clWebGreenYellow"},
    {0x00F0FFF0, "clWebHoneydew"},
    {0x00B469FF, "clWebHotPink"},
    {0x005C5CCD, "clWebIndianRed"},
    {0x0082004B, "clWebIndigo"},
    {0x00F0FFFF, "clWebIvory"},
    {0x008CE6F0, "clWebKhaki"},
    {0x00FAE6E6, "clWebLavender"},
    {0x00F5F0FF, "clWebLavenderBlush"},
    {0x0000FC7C, "clWebLawnGreen"},
    {0x00CDFAFF, "clWebLemonChiffon"},
    {0x00E6D8AD, "clWebLightBlue"},
    {0x008080F0, "clWebLightCoral"},
    {0x00FFFFE0, "clWebLightCyan"},
    {0x00D2FAFA, "clWebLightGoldenrodYellow"},
    {0x00D3D3D3, "clWebLightGray"},
    {0x0090EE90, "clWebLightGreen"},
    {0x00C1B6FF, "clWebLightPink"},
    {0x007AA0FF, "clWebLightSalmon"},
    {0x00AAB220, "clWebLightSeaGreen"},
    {0x00FACE87, "clWebLightSkyBlue"},
    {0x00998877, "clWebLightSlateGray"},
    {0x00DEC4B0, "clWebLightSteelBlue"},
    {0x00E0FFFF, "clWebLightYellow"},
    {0x0000FF00, "clWebLime"},
    {0x0032CD32, "clWebLimeGreen"},
    {0x00E6F0FA, "clWebLinen"},
    {0x00FF00FF, "clWebMagenta"},
    {0x00000080, "clWebMaroon"},
    {0x00AACD66, "clWebMediumAquamarine"},
    {0x00CD0000, "clWebMediumBlue"},
    {0x00D355BA, "clWebMediumOrchid"},
    {0x00DB7093, "clWebMediumPurple"},
    {0x0071B33C, "clWebMediumSeaGreen"},
    {0x00EE687B, "clWebMediumSlateBlue"},
    {0x009AFA00, "clWebMediumSpringGreen"},
    {0x00CCD148, "clWebMediumTurquoise"},
    {0x008515C7, "clWebMediumVioletRed"},
    {0x00701919, "clWebMidnightBlue"},
    {0x00FAFFF5, "clWebMintCream"},
    {0x00E1E4FF, "clWebMistyRose"},
    {0x00B5E4FF, "clWebMoccasin"},
    {0x00ADDEFF, "clWebNavajoWhite"},
    {0x00800000, "clWebNavy"},
    {0x00E6F5FD, "clWebOldLace"},
    {0x00008080, "clWebOlive"},
    {0x00238E6B, "clWebOliveDrab"},
    {0x0000A5FF, "clWebOrange"},
    {0x000045FF, "clWebOrangeRed"},
    {0x00D670DA, "clWebOrchid"},
    {0x00AAE8EE, "clWebPaleGoldenrod"},
    {0x0098FB98, "clWebPaleGreen"},
    {0x00EEEEAF, "clWebPaleTurquoise"},
    {0x009370DB, "clWebPaleVioletRed"},
    {0x00D5EFFF, "clWebPapayaWhip"},
    {0x00B9DAFF, "clWebPeachPuff"},
    {0x003F85CD, "clWebPeru"},
    {0x00CBC0FF, "clWebPink"},
    {0x00DDA0DD, "clWebPlum"},
    {0x00E6E0B0, "clWebPowderBlue"},
    {0x00800080, "clWebPurple"},
    {0x00993366, "clWebRebeccaPurple"},
    {0x000000FF, "clWebRed"},
    {0x008F8FBC, "clWebRosyBrown"},
    {0x00E16941, "clWebRoyalBlue"},
    {0x0013458B, "clWebSaddleBrown"},
    {0x007280FA, "clWebSalmon"},
    {0x0060A4F4, "clWebSandyBrown"},
    {0x00578B2E, "clWebSeaGreen"},
    {0x00EEF5FF, "clWebSeashell"},
    {0x002D52A0, "clWebSienna"},
    {0x00C0C0C0, "clWebSilver"},
    {0x00EBCE87, "clWebSkyBlue"},
    {0x00CD5A6A, "clWebSlateBlue"},
    {0x00908070, "clWebSlateGray"},
    {0x00FAFAFF, "clWebSnow"},
    {0x007FFF00, "clWebSpringGreen"},
    {0x00B48246, "clWebSteelBlue"},
    {0x008CB4D2, "clWebTan"},
    {0x00808000, "clWebTeal"},
    {0x00D8BFD8, "clWebThistle"},
    {0x004763FF, "clWebTomato"},
    {0x00D0E040, "clWebTurquoise"},
    {0x00EE82EE, "clWebViolet"},
    {0x00B3DEF5, "clWebWheat"},
    {0x00FFFFFF, "clWebWhite"},
    {0x00F5F5F5, "clWebWhiteSmoke"},
    {0x0000FFFF, "clWebYellow"},
    {0x0032CD9A, "clWebYellowGreen"},
    {0x00A9A9A9, "clWebDarkGrey"},
    {0x004F4F2F, "clWebDarkSlateGrey"},
    {0x00696969, "clWebDimGrey"},
    {0x00808080, "clWebGrey"},
    {0x00D3D3D3, "clWebLightGrey"},
    {0x00998877, "clWebLightSlateGrey"},
    {0x00908070, "clWebSlateGrey"},
}};

namespace {

// Leaves Color untouched when no entry matches, so the caller can go on to another source.
bool WebIdentToColor(const String& Ident, Integer& Color) {
  for (const TIWColorEntry& E : IWColors) {
    if (SameText(Ident, E.Name)) {
      Color = E.Value;
      return true;
    }
  }
  return false;
}

// The form writer stores a TIWColor by name when it has one.
bool IWColorToIdent(Integer Color, String& Ident) {
  // The whole value is compared, so a system color, with its non-zero high byte, passes the loop
  // unmatched and is left to the platform. For 0 the loop stops at clWebBlack before the platform
  // is asked.
  for (const TIWColorEntry& E : IWColors) {
    if (E.Value == Color) {
      Ident = E.Name;
      return true;
    }
  }
  return ColorToIdent(Color, Ident);
}

}  // namespace

// The static is built on the first call, and every call returns its address. The two functions
// must stay inverse: an identifier the second writes has to be read back by the first as the same
// value.
PTypeInfo TypeInfo_TIWColor() {
  static const TTypeInfo Info = MakeIntegerTypeInfo("TIWColor", &IdentToIWColor, &IWColorToIdent);
  return &Info;
}

bool IdentToIWColor(const String& Ident, Integer& Color) {
  if (WebIdentToColor(Ident, Color)) return true;
  // A separate variable takes the platform's answer, so Color keeps its old value on failure
  // whatever IdentToColor does with its argument.
  Integer Platform = 0;
  if (!IdentToColor(Ident, Platform)) return false;
  Color = Platform;
  return true;
}

String IWColorToString(TIWColor Color) {
  String Ident;
  if (IWColorToIdent(Color, Ident)) return Ident;
  // A value without a name, such as 0x00123456 if the platform has none for it, becomes $00123456,
  // which StringToIWColor reads back through StrToInt.
  return String("$").append(IntToHex(Color, 8));
}

TIWColor StringToIWColor(const String& S) {
  Integer Color = 0;
  // The lookup reports failure by its result while StrToInt raises, so the number has to be tried
  // last.
  if (IdentToIWColor(S, Color)) return Color;
  return StrToInt(S);
}

void GetIWColorValues(const TGetStrProc& Proc) {
  // Passes table names only, although IdentToIWColor accepts the platform's too; names that share
  // a value are each passed.
  for (const TIWColorEntry& E : IWColors) Proc(E.Name);
}

String IWColorToCSS(TIWColor Color) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  const TColor RGB = ColorToRGB(Color);
  String CSS = "#";
  // Taking the lowest byte first gives the channels in CSS order: 0x004763FF yields FF, 63 and 47,
  // hence #FF6347. The mask drops whatever lies above the channel, sign bits included.
  for (int Shift : {0, 8, 16}) {
    const int Channel = (RGB >> Shift) & 0xFF;
    CSS += Hex[Channel >> 4];
    CSS += Hex[Channel & 15];
  }
  return CSS;
}
