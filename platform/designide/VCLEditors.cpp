/*
 * Provides the default cell drawing and a color property editor that paints a swatch beside its
 * text. Text from the user is converted by SetValue, and a choice in the dialog by Edit; both end
 * in SetOrdValue. PropDrawValue hands a non-empty value to ListDrawValue, so the value cell and
 * the drop-down entries share one drawing routine. That routine changes the canvas colors only
 * while TCanvasColorsKeeper is holding the old ones.
 */
#include "designide/VCLEditors.h"

#include <QApplication>
#include <QColorDialog>

namespace {

int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

// A border that stands out from the swatch's color: black around light
// colors, white around the others when the entry is highlighted, and
// otherwise the color itself, so the border blends into the fill.
TColor SwatchBorderColor(TColor Rgb, bool ASelected) {
  // Checks the red, green and blue bytes in turn. One byte of 193 or more is enough to count as
  // light: $000000FF gives black, while $00000080 gives white when selected and itself otherwise.
  for (int Shift = 0; Shift <= 16; Shift += 8)
    if (((Rgb >> Shift) & 0xFF) > 192) return clBlack;
  return ASelected ? clWhite : Rgb;
}

// Puts the canvas's pen and brush colors back on every way out.
class TCanvasColorsKeeper {
 public:
  // Must be constructed before the first color change, as it records the colors found at this
  // moment. The canvas has to outlive it.
  explicit TCanvasColorsKeeper(TCanvas* ACanvas)
      : FCanvas(ACanvas), FPen(ACanvas->Pen()->Color()), FBrush(ACanvas->Brush()->Color()) {}
  ~TCanvasColorsKeeper() {
    FCanvas->Brush()->SetColor(FBrush);
    FCanvas->Pen()->SetColor(FPen);
  }
  TCanvasColorsKeeper(const TCanvasColorsKeeper&) = delete;
  TCanvasColorsKeeper& operator=(const TCanvasColorsKeeper&) = delete;

 private:
  TCanvas* FCanvas;
  TColor FPen;
  TColor FBrush;
};

}  // namespace

void DefaultPropertyDrawName(const TPropertyEditor* Prop, TCanvas* ACanvas, const TRect& ARect) {
  ACanvas->TextRect(ARect, ARect.Left + 1, ARect.Top + 1, Prop->GetName());
}

void DefaultPropertyDrawValue(const TPropertyEditor* Prop, TCanvas* ACanvas, const TRect& ARect) {
  ACanvas->TextRect(ARect, ARect.Left + 1, ARect.Top + 1, Prop->GetVisualValue());
}

void DefaultPropertyListDrawValue(const String& Value, TCanvas* ACanvas, const TRect& ARect, bool) {
  ACanvas->TextRect(ARect, ARect.Left + 1, ARect.Top + 1, Value);
}

bool WebColorToColor(const String& Text, TColor& Color) {
  // The length check comes first, so every index used below lies inside the text.
  if (Text.size() != 4 && Text.size() != 7) return false;
  if (Text[0] != '#') return false;
  int Channel[3];
  const bool Short = Text.size() == 4;
  for (int I = 0; I < 3; ++I) {
    const int Hi = HexDigit(Text[Short ? 1 + I : 1 + 2 * I]);
    const int Lo = HexDigit(Text[Short ? 1 + I : 2 + 2 * I]);
    if (Hi < 0 || Lo < 0) return false;
    Channel[I] = Hi * 16 + Lo;
  }
  // Written only after all three channels have parsed, so a refused text leaves Color unchanged.
  Color = RGB(Channel[0], Channel[1], Channel[2]);
  return true;
}

TClass TColorProperty::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TColorProperty, TIntegerProperty>("TColorProperty").Build();
  return &Meta;
}

void TColorProperty::Edit() const {
  // Qt cannot create a widget without an application object, so this is reported as an exception
  // before the dialog is built.
  if (!QApplication::instance())
    throw EInvalidOperation("The color dialog needs a running application");
  const TColor Rgb = ColorToRGB(static_cast<TColor>(GetOrdValue()));
  QColorDialog Dialog;
  Dialog.setOption(QColorDialog::DontUseNativeDialog);
  // Red is in the lowest byte of a TColor and blue in the third, the same order in which RGB packs
  // the chosen color below.
  Dialog.setCurrentColor(QColor(Rgb & 0xFF, (Rgb >> 8) & 0xFF, (Rgb >> 16) & 0xFF));
  // Cancelling leaves the property unwritten.
  if (Dialog.exec() != QDialog::Accepted) return;
  const QColor Chosen = Dialog.selectedColor();
  SetOrdValue(RGB(Chosen.red(), Chosen.green(), Chosen.blue()));
}

TPropertyAttributes TColorProperty::GetAttributes() const {
  return {paMultiSelect, paDialog, paValueList, paRevertable};
}

String TColorProperty::GetValue() const {
  return ColorToString(static_cast<TColor>(GetOrdValue()));
}

void TColorProperty::GetValues(const TGetStrProc& Proc) const { GetColorValues(Proc); }

void TColorProperty::SetValue(const String& Value) const {
  Integer Color = 0;
  // The forms are tried in turn and the first that accepts the text wins; only when all three
  // refuse it is the error raised.
  if (IdentToColor(Value, Color) || WebColorToColor(Value, Color) || TryStrToInt(Value, Color))
    return SetOrdValue(Color);
  RaiseInvalidPropertyValue();
}

void TColorProperty::PropDrawName(TCanvas* ACanvas, const TRect& ARect, bool) const {
  DefaultPropertyDrawName(this, ACanvas, ARect);
}

void TColorProperty::PropDrawValue(TCanvas* ACanvas, const TRect& ARect, bool ASelected) const {
  const String Value = GetVisualValue();
  // An empty text means the objects differ, so there is no color to show as a swatch.
  if (Value.empty())
    DefaultPropertyDrawValue(this, ACanvas, ARect);
  else
    ListDrawValue(Value, ACanvas, ARect, ASelected);
}

void TColorProperty::ListMeasureWidth(const String&, TCanvas* ACanvas, Integer& AWidth) const {
  // ListDrawValue makes the swatch as wide as the entry is high, so one text height is added to
  // the width.
  AWidth += ACanvas->TextHeight("M");
}

void TColorProperty::ListMeasureHeight(const String&, TCanvas*, Integer&) const {}

void TColorProperty::ListDrawValue(const String& Value, TCanvas* ACanvas, const TRect& ARect,
                                   bool ASelected) const {
  // Makes the swatch square: a cell from 0 to 100 that is 16 high has its swatch end at 16 and its
  // text start at 17.
  const Integer SwatchRight = ARect.Left + ARect.Height();
  {
    // The block ends before the text is drawn, so the text gets the row's own brush color back and
    // not the swatch's.
    TCanvasColorsKeeper Keep(ACanvas);
    // Clear the square in the background color, then the bordered color.
    ACanvas->Pen()->SetColor(ACanvas->Brush()->Color());
    ACanvas->Rectangle(ARect.Left, ARect.Top, SwatchRight, ARect.Bottom);
    ACanvas->Brush()->SetColor(StringToColor(Value));
    // Reads the brush just set, so it must follow that line.
    ACanvas->Pen()->SetColor(SwatchBorderColor(ColorToRGB(ACanvas->Brush()->Color()), ASelected));
    // Inset by one pixel, leaving a margin of background around the swatch.
    ACanvas->Rectangle(ARect.Left + 1, ARect.Top + 1, SwatchRight - 1, ARect.Bottom - 1);
  }
  DefaultPropertyListDrawValue(Value, ACanvas,
                               Rect(SwatchRight, ARect.Top, ARect.Right, ARect.Bottom), ASelected);
}
