/*
 * Lets a color property be read, typed, picked from a list or chosen in a dialog, with a swatch
 * drawn beside its name. Values pass through the framework's color names first and fall back to
 * the base editor. Initialization must precede Edit, which hands the shared palette to the dialog.
 */
#include "color/REZODURUDDsnColor.h"

#include <memory>

#include "color/REZODURUDDsnColorDialog.h"
#include "iwcolor/IWColor.h"
#include "rtl/SysInit.h"
#include "vcl/Forms.h"

TStringList* SharedCustomColors = nullptr;

namespace {
TUnitInitCount InitCount;
}

extern "C" {

void REZODURUDDsnColor_Initialization() {
  // The counter decides which call creates the list, so repeated initializations share one palette
  // instead of replacing it.
  if (InitCount.Startup()) SharedCustomColors = new TStringList();
}

void REZODURUDDsnColor_Finalization() {
  if (!InitCount.Shutdown()) return;
  delete SharedCustomColors;
  // Cleared so that the pointer does not dangle and a later initialization starts from a new list.
  SharedCustomColors = nullptr;
}

}  // extern "C"

TClass TREZODURUDColorEditor::StaticClass() {
  // Built on the first call and kept, so every call returns the same address.
  static const TClassMeta Meta =
      TClassBuilder<TREZODURUDColorEditor, TColorProperty>("TREZODURUDColorEditor").Build();
  return &Meta;
}

String TREZODURUDColorEditor::GetValue() const {
  return IWColorToString(static_cast<TIWColor>(GetOrdValue()));
}

void TREZODURUDColorEditor::SetValue(const String& Value) const {
  Integer Color = 0;
  if (IdentToIWColor(Value, Color))
    SetOrdValue(Color);
  else
    TColorProperty::SetValue(Value);
}

void TREZODURUDColorEditor::GetValues(const TGetStrProc& Proc) const {
  TColorProperty::GetValues(Proc);
  GetIWColorValues(Proc);
}

void TREZODURUDColorEditor::PropDrawName(TCanvas* ACanvas, const TRect& ARect,
                                         bool ASelected) const {
  TColorProperty::PropDrawName(ACanvas, ARect, ASelected);
}

void TREZODURUDColorEditor::PropDrawValue(TCanvas* ACanvas, const TRect& ARect, bool) const {
  const String Value = GetVisualValue();
  if (!Value.empty())
    ListDrawValue(Value, ACanvas, ARect, true);
  else
    DefaultPropertyDrawValue(this, ACanvas, ARect);
}

void TREZODURUDColorEditor::ListDrawValue(const String& Value, TCanvas* ACanvas, const TRect& ARect,
                                          bool ASelected) const {
  // The swatch is as wide as the cell is high: Left 10, Top 20 and Bottom 36 give Right 26.
  const Integer Right = ARect.Left + (ARect.Bottom - ARect.Top);
  {
    // Brush, then pen, go back to what the caller had, also when Value is
    // not a color and the conversion raises.
    struct TRestore {
      TCanvas* Canvas;
      TColor Pen;
      TColor Brush;
      ~TRestore() {
        Canvas->Brush()->SetColor(Brush);
        Canvas->Pen()->SetColor(Pen);
      }
    } Restore{ACanvas, ACanvas->Pen()->Color(), ACanvas->Brush()->Color()};
    // The pen takes the background color for the outer rectangle; the second one, one pixel
    // further in, leaves that as the ring.
    ACanvas->Pen()->SetColor(ACanvas->Brush()->Color());
    ACanvas->Rectangle(ARect.Left, ARect.Top, Right, ARect.Bottom);
    ACanvas->Brush()->SetColor(StringToIWColor(Value));
    const TColor Rgb = ColorToRGB(ACanvas->Brush()->Color());
    TColor Border = Rgb;
    // One channel above 192 is enough for a black border, so pure red gets one. A darker color
    // gets white when selected, otherwise a border of its own color.
    if ((Rgb & 0xFF) > 192 || ((Rgb >> 8) & 0xFF) > 192 || ((Rgb >> 16) & 0xFF) > 192)
      Border = clBlack;
    else if (ASelected)
      Border = clWhite;
    ACanvas->Pen()->SetColor(Border);
    ACanvas->Rectangle(ARect.Left + 1, ARect.Top + 1, Right - 1, ARect.Bottom - 1);
  }
  // Drawn after the block, when the caller's pen and brush colors are back.
  DefaultPropertyListDrawValue(Value, ACanvas, Rect(Right, ARect.Top, ARect.Right, ARect.Bottom),
                               ASelected);
}

void TREZODURUDColorEditor::Edit() const {
  std::unique_ptr<TREZODURUDColorForm> Form(
      CreateForm<TREZODURUDColorForm>(Application, SharedCustomColors));
  Form->SetSelectedIdentifier(GetValue());
  if (Form->ShowModal() == 1) SetValue(Form->SelectedIdentifier());
}
