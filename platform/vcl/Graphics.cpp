/*
 * Holds the color, font, pen and brush types and a canvas that draws pixel by pixel into a 32-bit
 * QImage. Symbolic colors are resolved through the Qt palette by ColorToRGB and reordered by
 * ColorToQRgb before they reach a pixel. Drawing takes logical coordinates, clips them to
 * ClipRect, scales them with Device and writes scan lines directly; text, and pictures the direct
 * copy cannot take, go through QPainter. Finished drawing is announced through Changed. The canvas
 * caches its Qt font and drops it when its TFont reports a change.
 */
#include "vcl/Graphics.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "vcl/QtBridge.h"

namespace {

// A value with its identifier; the character set table below uses it too.
struct TColorEntry {
  TColor Value;
  const char* Name;
};

// The platform's color identifiers, in the order GetColorValues reports them.
constexpr TColorEntry ColorTable[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};
// The table holds 52 entries, which leaves room for two more.
static_assert(std::size(ColorTable) <= 54, "the system color page shows nine by six cells");

// Index is the low byte of a system color, as ColorToRGB extracts it. An index without a row, such
// as 25, resolves to black there.
struct TSystemRole {
  int Index;
  QPalette::ColorGroup Group;
  QPalette::ColorRole Role;
};

// Each system element drawn by the Qt palette role closest to its purpose.
constexpr TSystemRole SystemRoles[] = {
    {0, QPalette::Active, QPalette::Button},           // scroll bar
    {1, QPalette::Active, QPalette::Dark},             // desktop
    {2, QPalette::Active, QPalette::Highlight},        // active caption
    {3, QPalette::Inactive, QPalette::Mid},            // inactive caption
    {4, QPalette::Active, QPalette::Window},           // menu
    {5, QPalette::Active, QPalette::Base},             // window
    {6, QPalette::Active, QPalette::Shadow},           // window frame
    {7, QPalette::Active, QPalette::WindowText},       // menu text
    {8, QPalette::Active, QPalette::Text},             // window text
    {9, QPalette::Active, QPalette::HighlightedText},  // caption text
    {10, QPalette::Active, QPalette::Window},          // active border
    {11, QPalette::Inactive, QPalette::Window},        // inactive border
    {12, QPalette::Active, QPalette::Dark},            // application work space
    {13, QPalette::Active, QPalette::Highlight},
    {14, QPalette::Active, QPalette::HighlightedText},
    {15, QPalette::Active, QPalette::Button},  // button face
    {16, QPalette::Active, QPalette::Dark},    // button shadow
    {17, QPalette::Disabled, QPalette::Text},  // gray text
    {18, QPalette::Active, QPalette::ButtonText},
    {19, QPalette::Inactive, QPalette::WindowText},  // inactive caption text
    {20, QPalette::Active, QPalette::Light},         // button highlight
    {21, QPalette::Active, QPalette::Shadow},        // 3D dark shadow
    {22, QPalette::Active, QPalette::Midlight},      // 3D light
    {23, QPalette::Active, QPalette::ToolTipText},
    {24, QPalette::Active, QPalette::ToolTipBase},
    {26, QPalette::Active, QPalette::Link},       // hot light
    {27, QPalette::Active, QPalette::Highlight},  // gradient of the active caption
    {28, QPalette::Inactive, QPalette::Mid},      // gradient of the inactive caption
    {29, QPalette::Active, QPalette::Highlight},  // menu highlight
    {30, QPalette::Active, QPalette::Window},     // menu bar
};

TColor FromQColor(const QColor& C) { return RGB(C.red(), C.green(), C.blue()); }

bool ColorIdentToInt(const String& Ident, Integer& Value) { return IdentToColor(Ident, Value); }
bool ColorIntToIdent(Integer Value, String& Ident) { return ColorToIdent(Value, Ident); }

constexpr TColorEntry CharsetTable[] = {
    {ANSI_CHARSET, "ANSI_CHARSET"},
    {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
    {77, "MAC_CHARSET"},
    {128, "SHIFTJIS_CHARSET"},
    {129, "HANGEUL_CHARSET"},
    {130, "JOHAB_CHARSET"},
    {134, "GB2312_CHARSET"},
    {136, "CHINESEBIG5_CHARSET"},
    {161, "GREEK_CHARSET"},
    {162, "TURKISH_CHARSET"},
    {163, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET"},
    {178, "ARABIC_CHARSET"},
    {186, "BALTIC_CHARSET"},
    {204, "RUSSIAN_CHARSET"},
    {222, "THAI_CHARSET"},
    {238, "EASTEUROPE_CHARSET"},
    {OEM_CHARSET, "OEM_CHARSET"},
};

// Value is left alone when no name matches; upper and lower case are treated alike.
bool CharsetIdentToInt(const String& Ident, Integer& Value) {
  for (const TColorEntry& E : CharsetTable)
    if (SameText(Ident, E.Name)) {
      Value = E.Value;
      return true;
    }
  return false;
}

bool CharsetIntToIdent(Integer Value, String& Ident) {
  for (const TColorEntry& E : CharsetTable)
    if (E.Value == Value) {
      Ident = E.Name;
      return true;
    }
  return false;
}

// The pixel a pen stroke leaves on D in Mode with pen color P (both RGB32).
QRgb Combine(TPenMode Mode, QRgb P, QRgb D) {
  // Inverting also flips the top byte, so the result is cut to the three color bytes and made
  // opaque at the end. With pmNot, 0xFF112233 becomes 0x00EEDDCC and leaves as 0xFFEEDDCC.
  const QRgb M = 0x00FFFFFF;
  QRgb R = 0;
  switch (Mode) {
    case pmBlack:
      R = 0;
      break;
    case pmWhite:
      R = M;
      break;
    case pmNop:
      R = D;
      break;
    case pmNot:
      R = ~D;
      break;
    case pmCopy:
      R = P;
      break;
    case pmNotCopy:
      R = ~P;
      break;
    case pmMergePenNot:
      R = P | ~D;
      break;
    case pmMaskPenNot:
      R = P & ~D;
      break;
    case pmMergeNotPen:
      R = ~P | D;
      break;
    case pmMaskNotPen:
      R = ~P & D;
      break;
    case pmMerge:
      R = P | D;
      break;
    case pmNotMerge:
      R = ~(P | D);
      break;
    case pmMask:
      R = P & D;
      break;
    case pmNotMask:
      R = ~(P & D);
      break;
    case pmXor:
      // Drawing the same stroke twice restores the picture: 0x102030 under a white pen turns to
      // 0xEFDFCF, and a second pass brings 0x102030 back.
      R = P ^ D;
      break;
    case pmNotXor:
      R = ~(P ^ D);
      break;
  }
  return (R & M) | 0xFF000000u;
}

}  // namespace

PTypeInfo TypeInfo_TColor() {
  static const TTypeInfo T = MakeIntegerTypeInfo("TColor", ColorIdentToInt, ColorIntToIdent);
  return &T;
}

// Turns any TColor into a plain one with red in the low byte and a zero top byte. System colors
// follow the current palette, so the answer can differ between calls and should not be kept.
TColor ColorToRGB(TColor Color) {
  const uint32_t U = static_cast<uint32_t>(Color);
  if (Color == clDefault) return ColorToRGB(clWindow);
  // A top byte of FF marks a system color, and the low byte picks the element: 0xFF00000F is index
  // 15, the button face, drawn with the active Button role. The middle bytes are ignored.
  if ((U & 0xFF000000u) == 0xFF000000u) {
    const int Index = static_cast<int>(U & 0xFF);
    for (const TSystemRole& S : SystemRoles)
      if (S.Index == Index) return FromQColor(QGuiApplication::palette().color(S.Group, S.Role));
    return clBlack;
  }
  return static_cast<TColor>(U & 0x00FFFFFFu);
}

void GetColorValues(const TGetStrProc& Proc) {
  for (const TColorEntry& E : ColorTable) Proc(E.Name);
}

bool IdentToColor(const String& Ident, Integer& Color) {
  for (const TColorEntry& E : ColorTable)
    if (SameText(Ident, E.Name)) {
      Color = E.Value;
      return true;
    }
  return false;
}

// Matches the exact value, so an RGB color that merely looks like a system color at the moment
// does not get that color's name. Ident is left alone when nothing matches.
bool ColorToIdent(Integer Color, String& Ident) {
  for (const TColorEntry& E : ColorTable)
    if (E.Value == Color) {
      Ident = E.Name;
      return true;
    }
  return false;
}

// Names are tried before numbers; text that is neither raises EConvertError.
TColor StringToColor(const String& S) {
  Integer Color = 0;
  if (IdentToColor(S, Color)) return Color;
  Integer Value = 0;
  if (TryStrToInt(S, Value)) return Value;
  throw EConvertError("'" + S + "' is not a valid color value");
}

String ColorToString(TColor Color) {
  String Ident;
  if (ColorToIdent(Color, Ident)) return Ident;
  // Eight digits keep the top byte, which system colors need: 0x00123456 is written as $00123456.
  return String("$").append(IntToHex(Color, 8));
}

QRgb ColorToQRgb(TColor Color) {
  const TColor C = ColorToRGB(Color);
  // TColor keeps red in the low byte, QRgb keeps blue there. 0x00123456 has red 56, green 34 and
  // blue 12, and becomes 0xFF563412.
  return qRgb(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF);
}

// Drops the alpha, so a pixel read back comes out as a plain RGB color, whatever system color it
// was drawn with.
TColor QRgbToColor(QRgb Rgb) { return RGB(qRed(Rgb), qGreen(Rgb), qBlue(Rgb)); }

PTypeInfo TypeInfo_TFontStyle() {
  static const TTypeInfo T =
      MakeEnumTypeInfo("TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
  return &T;
}

PTypeInfo TypeInfo_TFontStyles() {
  static const TTypeInfo T = MakeSetTypeInfo("TFontStyles", TypeInfo_TFontStyle());
  return &T;
}

PTypeInfo TypeInfo_TFontCharset() {
  static const TTypeInfo T =
      MakeIntegerTypeInfo("TFontCharset", CharsetIdentToInt, CharsetIntToIdent);
  return &T;
}

PTypeInfo TypeInfo_TPenMode() {
  static const TTypeInfo T = MakeEnumTypeInfo(
      "TPenMode", {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy", "pmMergePenNot",
                   "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge",
                   "pmMask", "pmNotMask", "pmXor", "pmNotXor"});
  return &T;
}

PTypeInfo TypeInfo_TBrushStyle() {
  static const TTypeInfo T = MakeEnumTypeInfo("TBrushStyle", {"bsSolid", "bsClear"});
  return &T;
}

// TGraphicsObject, TFont, TPen, TBrush

TClass TGraphicsObject::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TGraphicsObject, TPersistent>("TGraphicsObject").Build();
  return &Meta;
}

TClass TFont::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TFont, TGraphicsObject>("TFont")
          .Prop("Charset", TypeInfo_TFontCharset(), &TFont::Charset, &TFont::SetCharset,
                DEFAULT_CHARSET)
          .Prop("Color", TypeInfo_TColor(), &TFont::Color, &TFont::SetColor, clWindowText)
          .Prop("Height", TypeInfo_Integer(), &TFont::Height, &TFont::SetHeight)
          .Prop("Name", TypeInfo_String(), &TFont::Name, &TFont::SetName)
          .Prop("Style", TypeInfo_TFontStyles(), &TFont::Style, &TFont::SetStyle, TFontStyles{})
          .Build();
  return &Meta;
}

void TFont::Assign(TPersistent* Source) {
  if (auto* F = dynamic_cast<TFont*>(Source)) {
    // Assigning a font to itself changes nothing and raises no event.
    if (F == this) return;
    // The fields are copied directly instead of through the setters, so listeners hear of one
    // change after the last field is in place, not of several half-finished ones.
    FName = F->FName;
    FHeight = F->FHeight;
    FColor = F->FColor;
    FCharset = F->FCharset;
    FStyle = F->FStyle;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TFont::SetName(const String& Value) {
  // An equal value returns early, as in the other setters here; for a canvas's font this also
  // spares rebuilding the cached Qt font.
  if (Value == FName) return;
  FName = Value;
  Changed();
}

void TFont::SetHeight(Integer Value) {
  if (Value == FHeight) return;
  FHeight = Value;
  Changed();
}

// Converts at 96 pixels and 72 points to the inch. Height -11 gives 792, adding half the divisor
// makes 840, and 840 / 96 is 8 points. A positive height gives a negative size, where the half is
// subtracted because integer division truncates toward zero.
Integer TFont::Size() const {
  // Rounded to the nearest point, as the platform's MulDiv does.
  const int H = -FHeight * 72;
  return (H >= 0 ? H + 48 : H - 48) / 96;
}

// The reverse of Size: 8 points give 768, plus 36 is 804, and 804 / 72 is 11, so the height is set
// to -11. SetHeight decides whether anything changed.
void TFont::SetSize(Integer Value) {
  const int H = Value * 96;
  SetHeight(-((H >= 0 ? H + 36 : H - 36) / 72));
}

void TFont::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}

void TFont::SetCharset(TFontCharset Value) {
  if (Value == FCharset) return;
  FCharset = Value;
  Changed();
}

void TFont::SetStyle(TFontStyles Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}

// The charset and the color do not travel with the QFont; DrawText applies the color as the
// painter's pen.
QFont TFont::ToQFont() const {
  EnsureQtApplication();
  QFont F(ToQString(FName));
  // The sign of Height is dropped, and 0 becomes 1 because Qt takes only pixel sizes above zero.
  F.setPixelSize(std::max(1, std::abs(FHeight)));
  F.setBold(FStyle.Contains(fsBold));
  F.setItalic(FStyle.Contains(fsItalic));
  F.setUnderline(FStyle.Contains(fsUnderline));
  F.setStrikeOut(FStyle.Contains(fsStrikeOut));
  // Glyphs get hard edges, so text adds no blended colors to the image.
  F.setStyleStrategy(QFont::NoAntialias);
  return F;
}

TClass TPen::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TPen, TGraphicsObject>("TPen")
          .Prop("Color", TypeInfo_TColor(), &TPen::Color, &TPen::SetColor, clBlack)
          .Prop("Mode", TypeInfo_TPenMode(), &TPen::Mode, &TPen::SetMode, pmCopy)
          .Build();
  return &Meta;
}

void TPen::Assign(TPersistent* Source) {
  if (auto* P = dynamic_cast<TPen*>(Source)) {
    FColor = P->FColor;
    FMode = P->FMode;
    // Raised on each assignment from a pen, even when the values were already equal.
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TPen::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}

void TPen::SetMode(TPenMode Value) {
  if (Value == FMode) return;
  FMode = Value;
  Changed();
}

TClass TBrush::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TBrush, TGraphicsObject>("TBrush")
          .Prop("Color", TypeInfo_TColor(), &TBrush::Color, &TBrush::SetColor, clWhite)
          .Prop("Style", TypeInfo_TBrushStyle(), &TBrush::Style, &TBrush::SetStyle, bsSolid)
          .Build();
  return &Meta;
}

void TBrush::Assign(TPersistent* Source) {
  if (auto* B = dynamic_cast<TBrush*>(Source)) {
    FColor = B->FColor;
    FStyle = B->FStyle;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TBrush::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}

void TBrush::SetStyle(TBrushStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}

// TCanvas

TPixelRef::operator TColor() const { return FCanvas->GetPixel(FX, FY); }

TPixelRef& TPixelRef::operator=(TColor Color) {
  // Writing through the reference goes by SetPixel, so it obeys the clip and ignores the pen mode.
  FCanvas->SetPixel(FX, FY, Color);
  return *this;
}

TClass TCanvas::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TCanvas, TPersistent>("TCanvas").Build();
  return &Meta;
}

// The font together with its metrics, built as one so that measuring and drawing agree.
struct TCanvas::TQtFont {
  explicit TQtFont(const QFont& F) : Font(F), Metrics(F) {}
  QFont Font;
  QFontMetrics Metrics;
};

TCanvas::TCanvas()
    : FPen(std::make_unique<TPen>()),
      FBrush(std::make_unique<TBrush>()),
      FFont(std::make_unique<TFont>()) {
  // Whoever replaces this handler must still reset FQtFont, or text goes on being measured and
  // drawn with the old font. The lambda holds the canvas's address, so the canvas must stay where
  // it was built.
  FFont->OnChange = [this](TObject*) { FQtFont.reset(); };
}

// Defined here because destroying FQtFont needs the complete TQtFont.
TCanvas::~TCanvas() = default;

// Built on first use after a font change. The reference is good only until the next change of the
// font.
const TCanvas::TQtFont& TCanvas::QtFont() const {
  if (!FQtFont) FQtFont = std::make_unique<TQtFont>(FFont->ToQFont());
  return *FQtFont;
}

// Canvas coordinates are logical pixels; an image with a device pixel ratio
// above 1 holds more pixels per logical one, and every operation covers all
// the image pixels of the logical pixels it touches.
Integer TCanvas::Device(Integer V) const {
  // Neighboring logical pixels share their edges, so Device(V) to Device(V + 1) covers the image
  // without gaps or overlaps. At ratio 1.5 the edges 0, 1, 2, 3 fall on 0, 2, 3, 5, so the pixels
  // are two, one and two wide.
  const qreal Ratio = FImage ? FImage->devicePixelRatio() : 1.0;
  return Ratio == 1.0 ? V : static_cast<Integer>(qRound(V * Ratio));
}

TRect TCanvas::ClipRect() const {
  // An empty rectangle makes the clipping in the drawing helpers reject everything, which keeps
  // them from touching a null image.
  if (!FImage) return TRect{};
  const QSizeF Logical = FImage->deviceIndependentSize();
  TRect R{0, 0, static_cast<Integer>(Logical.width()), static_cast<Integer>(Logical.height())};
  // An empty FClip means no restriction beyond the image. Where the two do not meet, the result
  // has its right edge left of its left edge or its bottom above its top, so callers compare the
  // edges before drawing.
  if (FClip.Width() > 0 && FClip.Height() > 0) {
    R.Left = std::max(R.Left, FClip.Left);
    R.Top = std::max(R.Top, FClip.Top);
    R.Right = std::min(R.Right, FClip.Right);
    R.Bottom = std::min(R.Bottom, FClip.Bottom);
  }
  return R;
}

// Pen is the stroke's color, already converted; the mode is read from FPen for each image pixel.
void TCanvas::Plot(Integer X, Integer Y, QRgb Pen) {
  if (!ClipRect().Contains(Point(X, Y))) return;
  for (int DY = Device(Y); DY < Device(Y + 1); ++DY) {
    QRgb* Line = reinterpret_cast<QRgb*>(FImage->scanLine(DY));
    for (int DX = Device(X); DX < Device(X + 1); ++DX)
      Line[DX] = Combine(FPen->Mode(), Pen, Line[DX]);
  }
}

// Count pixels from First are changed, Step pixels apart: 1 along a row, the length of a scan line
// down a column. Nothing is clipped here, so callers pass only pixels inside the image.
void TCanvas::Run(QRgb* First, int Count, qsizetype Step, QRgb Pen) {
  // The modes a marker or a frame uses get a loop of their own; the rest
  // combine pixel by pixel as Plot does.
  switch (FPen->Mode()) {
    case pmNot:
      // Exclusive-or with the three color bytes gives the same result as the pmNot case of
      // Combine.
      for (int I = 0; I < Count; ++I, First += Step) *First = (*First ^ 0x00FFFFFFu) | 0xFF000000u;
      break;
    case pmCopy:
      for (int I = 0; I < Count; ++I, First += Step) *First = Pen | 0xFF000000u;
      break;
    case pmXor:
      for (int I = 0; I < Count; ++I, First += Step)
        *First = (*First ^ (Pen & 0x00FFFFFFu)) | 0xFF000000u;
      break;
    default:
      for (int I = 0; I < Count; ++I, First += Step) *First = Combine(FPen->Mode(), Pen, *First);
  }
}

// Draws from X0 up to but not including X1. At ratio 2, row 3 from 1 to 4 becomes image rows 6 and
// 7, six pixels each starting at 2.
void TCanvas::RowRun(Integer Y, Integer X0, Integer X1, QRgb Pen) {
  const TRect C = ClipRect();
  if (Y < C.Top || Y >= C.Bottom) return;
  X0 = std::max(X0, C.Left);
  X1 = std::min(X1, C.Right);
  if (X1 <= X0) return;
  for (int DY = Device(Y); DY < Device(Y + 1); ++DY)
    Run(reinterpret_cast<QRgb*>(FImage->scanLine(DY)) + Device(X0), Device(X1) - Device(X0), 1,
        Pen);
}

// The vertical counterpart of RowRun, with Y1 left out. It walks each image column by the stride
// in pixels, so scanLine is called once per column and not once per row.
void TCanvas::ColumnRun(Integer X, Integer Y0, Integer Y1, QRgb Pen) {
  const TRect C = ClipRect();
  if (X < C.Left || X >= C.Right) return;
  Y0 = std::max(Y0, C.Top);
  Y1 = std::min(Y1, C.Bottom);
  if (Y1 <= Y0) return;
  for (int DX = Device(X); DX < Device(X + 1); ++DX)
    Run(reinterpret_cast<QRgb*>(FImage->scanLine(Device(Y0))) + DX, Device(Y1) - Device(Y0),
        FImage->bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb)), Pen);
}

// With UsePenMode the color is combined with what is there, as for the inside of a Rectangle;
// without it the pixels are simply replaced.
void TCanvas::Fill(const TRect& R, QRgb Color, bool UsePenMode) {
  const TRect C = ClipRect();
  const int L = std::max(R.Left, C.Left), T = std::max(R.Top, C.Top);
  const int Rt = std::min(R.Right, C.Right), B = std::min(R.Bottom, C.Bottom);
  const int DL = Device(L), DRt = Device(Rt);
  // Also the exit for a canvas without an image, whose clip is empty. An empty height needs no
  // test because the loop then does not run.
  if (DRt <= DL) return;
  for (int Y = Device(T); Y < Device(B); ++Y) {
    QRgb* Line = reinterpret_cast<QRgb*>(FImage->scanLine(Y)) + DL;
    if (UsePenMode)
      Run(Line, DRt - DL, 1, Color);
    else
      std::fill(Line, Line + (DRt - DL), Color | 0xFF000000u);
  }
}

void TCanvas::Changed(const TRect& Area) {
  const TRect C = ClipRect();
  // Stored before OnChange, so the handler can read which part of the canvas to refresh; the area
  // is cut to the clip, beyond which nothing was drawn.
  FChangedArea = TRect{std::max(Area.Left, C.Left), std::max(Area.Top, C.Top),
                       std::min(Area.Right, C.Right), std::min(Area.Bottom, C.Bottom)};
  OnChange(this);
}

void TCanvas::MoveTo(Integer X, Integer Y) { FPenPos = Point(X, Y); }

void TCanvas::LineTo(Integer X, Integer Y) {
  // Taken before the pen moves. The position advances even without an image, so a later line still
  // starts from the right point.
  const TPoint From = FPenPos;
  FPenPos = Point(X, Y);
  if (!FImage) return;
  const QRgb Pen = ColorToQRgb(FPen->Color());
  // The box of both ends holds every pixel a line can touch.
  const TRect Box{std::min(From.X, X), std::min(From.Y, Y), std::max(From.X, X) + 1,
                  std::max(From.Y, Y) + 1};
  // Along a row or a column the pixels are those Bresenham visits below,
  // from the pen position up to (X, Y) left out, drawn as one run.
  if (From.Y == Y && From.X != X) {
    // The target stays out in both directions: from 2 to 6 the run covers 2 to 5, from 6 to 2 it
    // covers 3 to 6. Connected lines thus touch each joint once, which inverting modes depend on.
    if (From.X < X)
      RowRun(Y, From.X, X, Pen);
    else
      RowRun(Y, X + 1, From.X + 1, Pen);
    Changed(Box);
    return;
  }
  if (From.X == X && From.Y != Y) {
    // Same rule down a column: from 6 up to 2, rows 3 to 6 are drawn.
    if (From.Y < Y)
      ColumnRun(X, From.Y, Y, Pen);
    else
      ColumnRun(X, Y + 1, From.Y + 1, Pen);
    Changed(Box);
    return;
  }
  // Bresenham from the pen position, stopping one step short of (X, Y).
  int X0 = From.X, Y0 = From.Y;
  // Dy is kept negative, so a single error term serves both axes. From (0, 0) to (4, 2), Dx is 4,
  // Dy is -2 and Err starts at 2; the pixels drawn are (0, 0), (1, 1), (2, 1) and (3, 2).
  const int Dx = std::abs(X - X0), Sx = X0 < X ? 1 : -1;
  const int Dy = -std::abs(Y - Y0), Sy = Y0 < Y ? 1 : -1;
  int Err = Dx + Dy;
  while (X0 != X || Y0 != Y) {
    Plot(X0, Y0, Pen);
    // Both tests use the error from before either step, which is what allows a diagonal move in
    // one turn.
    const int E2 = 2 * Err;
    if (E2 >= Dy) {
      Err += Dy;
      X0 += Sx;
    }
    if (E2 <= Dx) {
      Err += Dx;
      Y0 += Sy;
    }
  }
  Changed(Box);
}

void TCanvas::Rectangle(Integer X1, Integer Y1, Integer X2, Integer Y2) {
  if (!FImage) return;
  // Corners may come in any order. The larger coordinates are exclusive, so equal ones leave
  // nothing to draw.
  if (X2 < X1) std::swap(X1, X2);
  if (Y2 < Y1) std::swap(Y1, Y2);
  if (X2 == X1 || Y2 == Y1) return;
  const QRgb Pen = ColorToQRgb(FPen->Color());
  // The last column and row inside the rectangle. For (0, 0, 4, 3) these are 3 and 2; the rows run
  // along 0 and 2, the columns fill only row 1, and the inside is (1, 1) and (2, 1).
  const int Right = X2 - 1, Bottom = Y2 - 1;
  // Each outline pixel once, so that inverting modes stay reversible.
  RowRun(Y1, X1, Right + 1, Pen);
  // In a rectangle one pixel high this would be the top row again, and pmNot or pmXor would erase
  // it. The test for the right column serves the same end.
  if (Bottom > Y1) RowRun(Bottom, X1, Right + 1, Pen);
  ColumnRun(X1, Y1 + 1, Bottom, Pen);
  if (Right > X1) ColumnRun(Right, Y1 + 1, Bottom, Pen);
  if (FBrush->Style() == bsSolid)
    Fill(TRect{X1 + 1, Y1 + 1, Right, Bottom}, ColorToQRgb(FBrush->Color()), true);
  Changed();
}

void TCanvas::FillRect(const TRect& R) {
  if (!FImage) return;
  // Fills with the brush color whatever the brush style or pen mode.
  Fill(R, ColorToQRgb(FBrush->Color()), false);
  Changed();
}

void TCanvas::FrameRect(const TRect& R) {
  // Unlike Rectangle, reversed corners draw nothing.
  if (!FImage || R.Width() <= 0 || R.Height() <= 0) return;
  const QRgb C = ColorToQRgb(FBrush->Color());
  // The frame is one logical pixel thick, inside R, in the brush color. The corners are written
  // twice, which does no harm because these fills replace pixels instead of combining them.
  Fill(TRect{R.Left, R.Top, R.Right, R.Top + 1}, C, false);
  Fill(TRect{R.Left, R.Bottom - 1, R.Right, R.Bottom}, C, false);
  Fill(TRect{R.Left, R.Top, R.Left + 1, R.Bottom}, C, false);
  Fill(TRect{R.Right - 1, R.Top, R.Right, R.Bottom}, C, false);
  Changed();
}

TColor TCanvas::GetPixel(Integer X, Integer Y) const {
  // Outside the image the answer is -1. The clip does not matter for reading, and with a higher
  // pixel ratio the top left image pixel stands for the logical one.
  if (!FImage || X < 0 || Y < 0 || Device(X) >= FImage->width() || Device(Y) >= FImage->height())
    return -1;
  return QRgbToColor(FImage->pixel(Device(X), Device(Y)));
}

void TCanvas::SetPixel(Integer X, Integer Y, TColor Color) {
  if (!FImage || !ClipRect().Contains(Point(X, Y))) return;
  // Replaces the pixels without regard to the pen mode; ColorToQRgb supplies the opaque top byte.
  const QRgb C = ColorToQRgb(Color);
  for (int DY = Device(Y); DY < Device(Y + 1); ++DY)
    for (int DX = Device(X); DX < Device(X + 1); ++DX)
      reinterpret_cast<QRgb*>(FImage->scanLine(DY))[DX] = C;
  Changed();
}

// Shared by TextOut, which passes no Clip, and TextRect, which passes its rectangle. The painter
// takes logical coordinates because the image carries its pixel ratio.
void TCanvas::DrawText(const TRect* Clip, Integer X, Integer Y, const String& Text) {
  if (!FImage) return;
  const QFont& F = QtFont().Font;
  const QFontMetrics& M = QtFont().Metrics;
  const QString S = ToQString(Text);
  TRect C = ClipRect();
  // The rectangle can only narrow the canvas's clip, so text does not get past either.
  if (Clip) {
    C.Left = std::max(C.Left, Clip->Left);
    C.Top = std::max(C.Top, Clip->Top);
    C.Right = std::min(C.Right, Clip->Right);
    C.Bottom = std::min(C.Bottom, Clip->Bottom);
  }
  if (C.Width() <= 0 || C.Height() <= 0) return;
  QPainter P(FImage);
  P.setRenderHint(QPainter::Antialiasing, false);
  P.setRenderHint(QPainter::TextAntialiasing, false);
  P.setClipRect(QRect(C.Left, C.Top, C.Width(), C.Height()));
  // A solid brush paints the background first: the whole rectangle for TextRect, just the box of
  // the text for TextOut. With bsClear the glyphs go over what is already there.
  if (FBrush->Style() == bsSolid) {
    if (Clip)
      P.fillRect(QRect(Clip->Left, Clip->Top, Clip->Width(), Clip->Height()),
                 QColor(ColorToQRgb(FBrush->Color())));
    else
      P.fillRect(QRect(X, Y, M.horizontalAdvance(S), M.height()),
                 QColor(ColorToQRgb(FBrush->Color())));
  }
  P.setFont(F);
  P.setPen(QColor(ColorToQRgb(FFont->Color())));
  // Qt places text by its baseline, while Y is the top of the line, hence the ascent.
  P.drawText(X, Y + M.ascent(), S);
  // The painter is closed before the change is announced, so a handler may paint on or read the
  // image at once.
  P.end();
  Changed();
}

void TCanvas::TextOut(Integer X, Integer Y, const String& Text) {
  DrawText(nullptr, X, Y, Text);
  // The pen ends up at the right edge of the text, with or without an image: text 30 wide at 10
  // leaves it at 40. TextRect does not move it.
  FPenPos = Point(X + TextWidth(Text), Y);
}

void TCanvas::TextRect(const TRect& R, Integer X, Integer Y, const String& Text) {
  DrawText(&R, X, Y, Text);
}

Integer TCanvas::TextWidth(const String& Text) const {
  return QtFont().Metrics.horizontalAdvance(ToQString(Text));
}

// The height of a line in the current font; the text itself plays no part.
Integer TCanvas::TextHeight(const String&) const { return QtFont().Metrics.height(); }

namespace {

// Each of Count pixels of From twice over into To, four at a time as two
// vectors of two pairs each.
void DoubleRow(QRgb* To, const QRgb* From, int Count) {
  using TFour = uint32_t __attribute__((vector_size(16)));
  int I = 0;
  // Four pixels a b c d become a a b b and c c d d. With a Count of 6 this loop writes the first
  // eight target pixels and the one after it the last four.
  for (; I + 4 <= Count; I += 4) {
    TFour P;
    // Copying with memcpy lets the rows start at addresses that are not multiples of 16.
    std::memcpy(&P, From + I, sizeof P);
    const TFour Low = __builtin_shufflevector(P, P, 0, 0, 1, 1);
    const TFour High = __builtin_shufflevector(P, P, 2, 2, 3, 3);
    std::memcpy(To + 2 * I, &Low, sizeof Low);
    std::memcpy(To + 2 * I + 4, &High, sizeof High);
  }
  for (; I < Count; ++I) To[2 * I] = To[2 * I + 1] = From[I];
}

}  // namespace

void TCanvas::Draw(Integer X, Integer Y, const QImage& Image) {
  if (!FImage) return;
  const TRect C = ClipRect();
  const qreal Ratio = FImage->devicePixelRatio();
  // Truncated here and compared with Ratio below, so a fractional ratio such as 1.5 takes the
  // painter's path.
  const int Scale = static_cast<int>(Ratio);
  if (Image.format() == QImage::Format_RGB32 && FImage->format() == QImage::Format_RGB32 &&
      Image.devicePixelRatio() == 1.0 && Scale >= 1 && Scale == Ratio) {
    // Opaque pixels in the canvas's own format, each one Scale by Scale
    // image pixels: the clipped rows written through one pointer, with no
    // check for a shared image per row.
    const TRect Area{std::max(X, C.Left), std::max(Y, C.Top), std::min(X + Image.width(), C.Right),
                     std::min(Y + Image.height(), C.Bottom)};
    // A picture wholly outside the clip is skipped, since the offsets computed below would point
    // outside the buffers.
    if (Area.Right > Area.Left && Area.Bottom > Area.Top) {
      // Strides are counted in pixels, since the pointers below are QRgb pointers; a scan line may
      // be longer than the visible width.
      const qsizetype ToStride = FImage->bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
      const qsizetype FromStride = Image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
      const int Width = Area.Right - Area.Left;
      const size_t RowBytes = static_cast<size_t>(Width) * Scale * sizeof(QRgb);
      QRgb* To =
          reinterpret_cast<QRgb*>(FImage->bits()) + Area.Top * Scale * ToStride + Area.Left * Scale;
      // Skips the part of the picture cut off by the clip: drawn at X = -3 with the clip starting
      // at 0, each row begins at its fourth pixel.
      const QRgb* From = reinterpret_cast<const QRgb*>(Image.constBits()) +
                         (Area.Top - Y) * FromStride + (Area.Left - X);
      for (int Row = Area.Top; Row < Area.Bottom; ++Row, From += FromStride) {
        if (Scale == 1) {
          std::memcpy(To, From, RowBytes);
        } else {
          // One image row made pixel by pixel, the others copied from it.
          if (Scale == 2)
            DoubleRow(To, From, Width);
          else
            for (int I = 0; I < Width; ++I)
              std::fill(To + I * Scale, To + (I + 1) * Scale, From[I]);
          // At Scale 3 the finished row is copied into the two image rows below it.
          for (int Copy = 1; Copy < Scale; ++Copy) std::memcpy(To + Copy * ToStride, To, RowBytes);
        }
        // Steps over the whole block of image rows just written for this picture row.
        To += Scale * ToStride;
      }
    }
    Changed(Area);
    return;
  }
  // Other formats, pictures with a pixel ratio of their own and fractional canvas ratios are left
  // to the painter, which converts, blends and scales.
  QPainter P(FImage);
  P.setClipRect(QRect(C.Left, C.Top, C.Width(), C.Height()));
  P.drawImage(X, Y, Image);
  P.end();
  Changed();
}

// TBitmapCanvas

TClass TBitmapCanvas::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TBitmapCanvas, TCanvas>("TBitmapCanvas").Build();
  return &Meta;
}

TBitmapCanvas::TBitmapCanvas(Integer Width, Integer Height, qreal PixelRatio)
    : FPixelRatio(PixelRatio > 0 ? PixelRatio : 1.0) {
  // The bitmap gets its size and white background before the canvas is pointed at it.
  SetSize(Width, Height);
  // One call is enough: SetSize assigns a new picture to the same member, so the address stays
  // valid.
  SetImage(&FBitmap);
}

void TBitmapCanvas::SetSize(Integer Width, Integer Height) {
  // Negative sizes count as 0. The old drawing is lost and the new bitmap starts white, even when
  // the size is unchanged.
  FWidth = std::max(0, Width);
  FHeight = std::max(0, Height);
  // At a pixel ratio of 1.5, a canvas of 100 by 50 gets an image of 150 by 75. The format must
  // stay at 32 bits per pixel, since the canvas reads and writes scan lines as QRgb.
  FBitmap =
      QImage(qRound(FWidth * FPixelRatio), qRound(FHeight * FPixelRatio), QImage::Format_RGB32);
  FBitmap.setDevicePixelRatio(FPixelRatio);
  FBitmap.fill(qRgb(255, 255, 255));
}
