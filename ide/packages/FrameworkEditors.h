// The web framework's own design-time editors, which the designer registers
// as the framework's design package would: the general editor of every
// TIWColor property. A package's registrations for its own classes are
// nearer by the lookup rule and still win.
#pragma once

#include "designide/VCLEditors.h"

// Shows and parses a web color by the framework's names, lists the names
// of GetIWColorValues with a swatch each and takes typed names and numbers.
class TIWColorProperty : public TColorProperty {
 public:
  using TColorProperty::TColorProperty;
  RTL_CLASS_METADATA()

  // The framework's name of the color (IWColorToString).
  String GetValue() const override;
  // The framework's color names, in its table's order.
  void GetValues(const TGetStrProc& Proc) const override;
  // A framework or platform color name (letter case ignored), else what the
  // platform's color editor takes (numbers, "#RRGGBB"); anything else raises
  // EPropertyError "Invalid property value".
  void SetValue(const String& Value) const override;
  // The swatch of a framework color name, then the name.
  void ListDrawValue(const String& Value, TCanvas* ACanvas, const TRect& ARect,
                     bool ASelected) const override;
};

// Registers the framework's editors for as long as it lives, under a module
// tag of its own, so that unloading a package leaves them in place.
class TFrameworkEditors {
 public:
  TFrameworkEditors();
  ~TFrameworkEditors();
  TFrameworkEditors(const TFrameworkEditors&) = delete;
  TFrameworkEditors& operator=(const TFrameworkEditors&) = delete;
};
