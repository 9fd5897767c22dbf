/*
 * Edits web color properties in the designer and keeps that editor registered for the lifetime of
 * one object. Reading turns the stored ordinal into a color name, writing turns typed text back
 * into an ordinal, and list drawing puts a swatch before the text. Registration and removal share
 * one module tag, identified by its address.
 */
#include "ide/packages/FrameworkEditors.h"

#include "iwcolor/IWColor.h"
#include "rtl/ClassBuilder.h"

namespace {

// The tag of the framework's registrations.
const char FrameworkModule = 0;

// One channel above 192 is enough for a black border, so 0x0000FF gets black. 0xC0C0C0 has exactly
// 192 in each channel and is not light: it gets white when selected, else its own color.
TColor BorderFor(TColor Rgb, bool ASelected) {
  const bool Light = (Rgb & 0xFF) > 192 || ((Rgb >> 8) & 0xFF) > 192 || ((Rgb >> 16) & 0xFF) > 192;
  if (Light) return clBlack;
  return ASelected ? clWhite : Rgb;
}

}  // namespace

TClass TIWColorProperty::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TIWColorProperty, TColorProperty>("TIWColorProperty").Build();
  return &Meta;
}

String TIWColorProperty::GetValue() const {
  return IWColorToString(static_cast<TIWColor>(GetOrdValue()));
}

void TIWColorProperty::GetValues(const TGetStrProc& Proc) const { GetIWColorValues(Proc); }

void TIWColorProperty::SetValue(const String& Value) const {
  Integer Color = 0;
  // Framework names are tried first, so they win where the inherited editor would also accept the
  // text.
  if (IdentToIWColor(Value, Color)) return SetOrdValue(Color);
  TColorProperty::SetValue(Value);
}

void TIWColorProperty::ListDrawValue(const String& Value, TCanvas* ACanvas, const TRect& ARect,
                                     bool ASelected) const {
  // The swatch is as wide as the row is high, which makes it square.
  const Integer SwatchRight = ARect.Left + ARect.Height();
  Integer Color = 0;
  if (!IdentToIWColor(Value, Color) && !TryStrToInt(Value, Color)) {
    DefaultPropertyListDrawValue(Value, ACanvas, ARect, ASelected);
    return;
  }
  // Clear the square in the background color, then the bordered color.
  const TColor Pen = ACanvas->Pen()->Color();
  const TColor Brush = ACanvas->Brush()->Color();
  ACanvas->Pen()->SetColor(Brush);
  ACanvas->Rectangle(ARect.Left, ARect.Top, SwatchRight, ARect.Bottom);
  ACanvas->Brush()->SetColor(Color);
  ACanvas->Pen()->SetColor(BorderFor(ColorToRGB(Color), ASelected));
  ACanvas->Rectangle(ARect.Left + 1, ARect.Top + 1, SwatchRight - 1, ARect.Bottom - 1);
  // Brush and pen go back to their old colors before the text is drawn, otherwise the swatch's
  // colors would carry over into it.
  ACanvas->Brush()->SetColor(Brush);
  ACanvas->Pen()->SetColor(Pen);
  DefaultPropertyListDrawValue(Value, ACanvas,
                               Rect(SwatchRight, ARect.Top, ARect.Right, ARect.Bottom), ASelected);
}

TFrameworkEditors::TFrameworkEditors() {
  TRegisteringModuleScope Scope(&FrameworkModule);
  RegisterPropertyEditor(TypeInfo_TIWColor(), nullptr, String(), TIWColorProperty::StaticClass());
}

TFrameworkEditors::~TFrameworkEditors() { UnregisterModuleEditors(&FrameworkModule); }
