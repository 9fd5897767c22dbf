// Colors, fonts, pens, brushes and the canvas.
//
// A color is an Integer laid out as $00BBGGRR (red in the low byte). A high
// byte of $FF marks a system color whose low byte is the index of the system
// element; ColorToRGB resolves it from the current Qt palette.
//
// A canvas draws into a QImage with exact pixel rules (no antialiasing):
// MoveTo/LineTo leave the end point out, Rectangle and FillRect leave the
// right column and bottom row out, and every pen mode is applied per pixel, so
// drawing the same strokes twice in pmNot restores every pixel they cover.
#pragma once

#include <QImage>

#include "rtl/Classes.h"
#include "vcl/VclApi.h"

using TColor = Integer;
PD_VCL_API PTypeInfo TypeInfo_TColor();

struct TPoint {
  Integer X = 0;
  Integer Y = 0;
  bool operator==(const TPoint&) const = default;
};

// Right and Bottom lie just outside the rectangle.
struct TRect {
  Integer Left = 0;
  Integer Top = 0;
  Integer Right = 0;
  Integer Bottom = 0;
  Integer Width() const { return Right - Left; }
  Integer Height() const { return Bottom - Top; }
  bool Contains(TPoint P) const { return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom; }
  bool operator==(const TRect&) const = default;
};

inline TPoint Point(Integer X, Integer Y) { return TPoint{X, Y}; }
inline TRect Rect(Integer Left, Integer Top, Integer Right, Integer Bottom) {
  return TRect{Left, Top, Right, Bottom};
}

constexpr TColor RGB(int R, int G, int B) {
  return static_cast<TColor>((R & 0xFF) | ((G & 0xFF) << 8) | ((B & 0xFF) << 16));
}

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;

constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
constexpr TColor SystemColor(int Index) { return static_cast<TColor>(0xFF000000u | Index); }

constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);
constexpr TColor clHotLight = SystemColor(26);
constexpr TColor clGradientActiveCaption = SystemColor(27);
constexpr TColor clGradientInactiveCaption = SystemColor(28);
constexpr TColor clMenuHighlight = SystemColor(29);
constexpr TColor clMenuBar = SystemColor(30);

constexpr TColor clNone = 0x1FFFFFFF;     // nothing painted; resolves to white
constexpr TColor clDefault = 0x20000000;  // the control's default; resolves to clWindow

// Red, green and blue of Color ($00BBGGRR); system colors come from the
// current Qt palette, clDefault gives the window color, any other special
// value keeps its low three bytes.
PD_VCL_API TColor ColorToRGB(TColor Color);

// Reports every color identifier of the platform, one call each: the
// standard colors first, then the system colors with clNone and clDefault,
// in alphabetical order. There are at most 54, so they fit a grid of nine
// by six.
PD_VCL_API void GetColorValues(const TGetStrProc& Proc);
PD_VCL_API bool IdentToColor(const String& Ident, Integer& Color);  // ignores letter case
PD_VCL_API bool ColorToIdent(Integer Color, String& Ident);
// A color identifier or a number (decimal or "$" hexadecimal); anything else
// raises EConvertError.
PD_VCL_API TColor StringToColor(const String& S);
// The identifier, or "$" and eight hexadecimal digits for an unnamed color.
PD_VCL_API String ColorToString(TColor Color);

// Conversions to the pixel format of the canvas (QImage::Format_RGB32).
PD_VCL_API QRgb ColorToQRgb(TColor Color);
PD_VCL_API TColor QRgbToColor(QRgb Rgb);

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
PTypeInfo TypeInfo_TFontStyle();
PTypeInfo TypeInfo_TFontStyles();

// Character sets are stored and streamed; text is always UTF-8.
using TFontCharset = Integer;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset SYMBOL_CHARSET = 2;
constexpr TFontCharset OEM_CHARSET = 255;
PTypeInfo TypeInfo_TFontCharset();

class QFont;

class PD_VCL_API TGraphicsObject : public TPersistent {
 public:
  RTL_CLASS_METADATA()
  // Raised after every change, so the control or canvas that uses the object
  // can apply it.
  TNotifyEvent OnChange;

 protected:
  void Changed() { OnChange(this); }
};

class PD_VCL_API TFont : public TGraphicsObject {
 public:
  TFont() = default;
  RTL_CLASS_METADATA()
  void Assign(TPersistent* Source) override;

  const String& Name() const { return FName; }
  void SetName(const String& Value);
  // Negative: the character height in pixels; positive: the cell height.
  Integer Height() const { return FHeight; }
  void SetHeight(Integer Value);
  // Points at PixelsPerInch (96).
  Integer Size() const;
  void SetSize(Integer Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset Value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value);

  // The Qt font that draws this font, without antialiasing.
  QFont ToQFont() const;

 private:
  String FName = "MS Sans Serif";
  Integer FHeight = -11;
  TColor FColor = clWindowText;
  TFontCharset FCharset = DEFAULT_CHARSET;
  TFontStyles FStyle;
};

// How a pen stroke combines with the pixels it covers (P the pen color, D the
// pixel): pmBlack 0, pmWhite 1, pmNop D, pmNot not D, pmCopy P, pmNotCopy not
// P, pmMergePenNot P or not D, pmMaskPenNot P and not D, pmMergeNotPen not P
// or D, pmMaskNotPen not P and D, pmMerge P or D, pmNotMerge not (P or D),
// pmMask P and D, pmNotMask not (P and D), pmXor P xor D, pmNotXor not (P xor D).
enum TPenMode {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};
PTypeInfo TypeInfo_TPenMode();

class PD_VCL_API TPen : public TGraphicsObject {
 public:
  RTL_CLASS_METADATA()
  void Assign(TPersistent* Source) override;
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode Value);

 private:
  TColor FColor = clBlack;
  TPenMode FMode = pmCopy;
};

enum TBrushStyle { bsSolid, bsClear };
PTypeInfo TypeInfo_TBrushStyle();

class PD_VCL_API TBrush : public TGraphicsObject {
 public:
  RTL_CLASS_METADATA()
  void Assign(TPersistent* Source) override;
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  // bsClear: Rectangle leaves the inside alone and text has no background.
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle Value);

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};

class TCanvas;

// Canvas->Pixels(X, Y) reads a pixel and Canvas->Pixels(X, Y) = Color sets one.
class PD_VCL_API TPixelRef {
 public:
  TPixelRef(TCanvas* Canvas, Integer X, Integer Y) : FCanvas(Canvas), FX(X), FY(Y) {}
  operator TColor() const;  // NOLINT: reads like the platform's Pixels[X, Y]
  TPixelRef& operator=(TColor Color);

 private:
  TCanvas* FCanvas;
  Integer FX, FY;
};

// Draws into a QImage that someone else keeps (a control's backing image, a
// bitmap). Every operation is clipped to the image and to ClipRect; drawing
// without an image does nothing.
class PD_VCL_API TCanvas : public TPersistent {
 public:
  TCanvas();
  ~TCanvas() override;
  RTL_CLASS_METADATA()

  TPen* Pen() const { return FPen.get(); }
  TBrush* Brush() const { return FBrush.get(); }
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  TPoint PenPos() const { return FPenPos; }
  void SetPenPos(TPoint Value) { FPenPos = Value; }

  void MoveTo(Integer X, Integer Y);
  // A one-pixel line from the pen position toward (X, Y), leaving (X, Y)
  // itself out; (X, Y) becomes the pen position. Consecutive strokes thus
  // cover their shared point once.
  void LineTo(Integer X, Integer Y);
  // The outline in the pen, the inside in the brush (unless bsClear); the
  // column X2 and the row Y2 stay out.
  void Rectangle(Integer X1, Integer Y1, Integer X2, Integer Y2);
  void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
  // Fills R with the brush color, right column and bottom row left out.
  void FillRect(const TRect& R);
  // The outline of R in the brush color.
  void FrameRect(const TRect& R);
  TPixelRef Pixels(Integer X, Integer Y) { return TPixelRef(this, X, Y); }
  // The pixel's color, or -1 outside the image.
  TColor GetPixel(Integer X, Integer Y) const;
  void SetPixel(Integer X, Integer Y, TColor Color);

  // Text in the canvas font; its top-left corner at (X, Y). With a solid
  // brush the text's cell is filled with the brush color first.
  void TextOut(Integer X, Integer Y, const String& Text);
  // The same, clipped to R.
  void TextRect(const TRect& R, Integer X, Integer Y, const String& Text);
  Integer TextWidth(const String& Text) const;
  Integer TextHeight(const String& Text) const;
  // Copies Image with its top-left corner at (X, Y).
  void Draw(Integer X, Integer Y, const QImage& Image);

  // Limits drawing to R (within the image) until the next call; an empty
  // rectangle removes the limit.
  void SetClipRect(const TRect& R) { FClip = R; }
  TRect ClipRect() const;

  QImage* Image() const { return FImage; }
  void SetImage(QImage* Image) { FImage = Image; }

  // Raised after every drawing operation, so the control showing the image
  // can refresh the screen.
  TNotifyEvent OnChange;
  // The logical pixels that the operation that raised OnChange may have
  // changed (a line's own pixels, else the whole clip area).
  TRect ChangedArea() const { return FChangedArea; }

 private:
  void Plot(Integer X, Integer Y, QRgb Pen);
  Integer Device(Integer V) const;  // a logical coordinate in image pixels
  // The pen combined in its mode with the pixels [X0, X1) of row Y, or
  // [Y0, Y1) of column X, clipped once for the whole run: lines along a row
  // or a column, frames and outlines.
  void RowRun(Integer Y, Integer X0, Integer X1, QRgb Pen);
  void ColumnRun(Integer X, Integer Y0, Integer Y1, QRgb Pen);
  void Run(QRgb* First, int Count, qsizetype Step, QRgb Pen);
  void Fill(const TRect& R, QRgb Color, bool UsePenMode);
  void DrawText(const TRect* Clip, Integer X, Integer Y, const String& Text);
  void Changed() { Changed(ClipRect()); }
  void Changed(const TRect& Area);

  // The Qt font of FFont and its metrics, made at the first text after the
  // font last changed: finding a font is most of the cost of a short text.
  struct TQtFont;
  const TQtFont& QtFont() const;

  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TBrush> FBrush;
  std::unique_ptr<TFont> FFont;
  mutable std::unique_ptr<TQtFont> FQtFont;
  TPoint FPenPos;
  TRect FClip;
  TRect FChangedArea;
  QImage* FImage = nullptr;
};

// A canvas over an image of its own, for drawing off screen (the Object
// Inspector's cells). The image starts white. Width and Height are logical
// pixels, the canvas's coordinates; the image holds PixelRatio device pixels
// for each (and carries that ratio), so drawing for a high-density screen is
// sharp while the drawing code stays the same.
class PD_VCL_API TBitmapCanvas : public TCanvas {
 public:
  TBitmapCanvas(Integer Width, Integer Height, qreal PixelRatio = 1.0);
  RTL_CLASS_METADATA()
  Integer Width() const { return FWidth; }
  Integer Height() const { return FHeight; }
  qreal PixelRatio() const { return FPixelRatio; }
  // Resizes the image; its contents start white again.
  void SetSize(Integer Width, Integer Height);
  const QImage& Bitmap() const { return FBitmap; }

 private:
  qreal FPixelRatio;
  Integer FWidth = 0, FHeight = 0;
  QImage FBitmap;
};
