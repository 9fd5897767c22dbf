// The color property editor's unit and the custom palette shared by every
// color dialog of the package.
#pragma once

#include "designide/VCLEditors.h"
#include "rtl/Classes.h"

// The custom palette: one entry per palette cell in row-major order, each a
// custom color identifier or empty. Exists from the unit's start-up to its
// shut-down, so additions outlive each dialog but not the loaded package.
extern TStringList* SharedCustomColors;

// The Object Inspector's editor of the planner's web color properties: values
// by the framework's color names, the platform's and the framework's names in
// the drop-down, a swatch beside each, and the package's color dialog.
//
// The drawing interfaces come with TColorProperty; overriding their
// operations here is what makes the inspector's drawing calls reach this
// class (naming the interfaces as bases a second time would make the
// inspector's checked cast ambiguous and lose the custom drawing).
class TREZODURUDColorEditor : public TColorProperty {
 public:
  using TColorProperty::TColorProperty;
  RTL_CLASS_METADATA()

  // Opens the color dialog on the value; OK (modal result 1) writes the
  // dialog's selected identifier through SetValue, even when unchanged. The
  // dialog is freed on every path; its failures reach the caller.
  void Edit() const override;
  // The framework's name of the value, else the platform's identifier, else
  // "$" and eight hexadecimal digits.
  String GetValue() const override;
  // The platform's color identifiers, then the framework's color names.
  void GetValues(const TGetStrProc& Proc) const override;
  // A framework color name; anything else as TColorProperty reads it
  // (platform identifiers, numbers, "#RRGGBB"), including its error.
  void SetValue(const String& Value) const override;

  // The base class's name cell.
  void PropDrawName(TCanvas* ACanvas, const TRect& ARect, bool ASelected) const override;
  // The swatch and text of the visual value, always drawn as selected; the
  // default cell when the selected objects disagree.
  void PropDrawValue(TCanvas* ACanvas, const TRect& ARect, bool ASelected) const override;
  // A square swatch as high as ARect at its left edge (a ring in the
  // background color, a border, the color), then Value's text to its right.
  void ListDrawValue(const String& Value, TCanvas* ACanvas, const TRect& ARect,
                     bool ASelected) const override;
};

extern "C" {
void REZODURUDDsnColor_Initialization();
void REZODURUDDsnColor_Finalization();
}
