// Editors that draw: the drawing interfaces an editor may implement for the
// Object Inspector, the default drawing, and the color property editor.
#pragma once

#include "designide/DesignEditors.h"
#include "designide/DesignIdeApi.h"
#include "vcl/Graphics.h"

// An editor that draws its own name and value cells. The inspector asks an
// editor for it with a checked cast (dynamic_cast) and draws the default way
// when the editor has none.
class ICustomPropertyDrawing {
 public:
  virtual ~ICustomPropertyDrawing() = default;
  // Called to paint the name cell ARect; the canvas's brush and font are set
  // for the row (ASelected: the current row).
  virtual void PropDrawName(TCanvas* ACanvas, const TRect& ARect, bool ASelected) const = 0;
  // Called to paint the value cell ARect, likewise.
  virtual void PropDrawValue(TCanvas* ACanvas, const TRect& ARect, bool ASelected) const = 0;
};

// An editor that draws the entries of its drop-down list.
class ICustomPropertyListDrawing {
 public:
  virtual ~ICustomPropertyListDrawing() = default;
  // Called before the list opens, once per entry; AWidth comes in as the
  // text's width and goes out as the width the entry needs.
  virtual void ListMeasureWidth(const String& Value, TCanvas* ACanvas, Integer& AWidth) const = 0;
  // Likewise for the entry's height.
  virtual void ListMeasureHeight(const String& Value, TCanvas* ACanvas, Integer& AHeight) const = 0;
  // Called to paint entry Value into ARect (ASelected: the highlighted entry).
  virtual void ListDrawValue(const String& Value, TCanvas* ACanvas, const TRect& ARect,
                             bool ASelected) const = 0;
};

// The default drawing: the text one pixel in from the cell's top-left corner,
// clipped to the cell, in the canvas's current font and brush.
PD_DESIGNIDE_API void DefaultPropertyDrawName(const TPropertyEditor* Prop, TCanvas* ACanvas,
                                              const TRect& ARect);
// Draws the editor's GetVisualValue.
PD_DESIGNIDE_API void DefaultPropertyDrawValue(const TPropertyEditor* Prop, TCanvas* ACanvas,
                                               const TRect& ARect);
PD_DESIGNIDE_API void DefaultPropertyListDrawValue(const String& Value, TCanvas* ACanvas,
                                                   const TRect& ARect, bool ASelected);

// The color property editor: the platform's color identifiers, a swatch
// beside every value, and a color dialog. A derived editor reaches the
// drawing calls by overriding these operations; naming the interfaces as its
// bases again would give it a second copy of each and make the checked cast
// ambiguous (it would then fail).
class PD_DESIGNIDE_API TColorProperty : public TIntegerProperty,
                                        public ICustomPropertyDrawing,
                                        public ICustomPropertyListDrawing {
 public:
  using TIntegerProperty::TIntegerProperty;
  RTL_CLASS_METADATA()

  // Opens a color dialog on the value; OK writes the chosen color.
  void Edit() const override;
  // [paMultiSelect, paDialog, paValueList, paRevertable].
  TPropertyAttributes GetAttributes() const override;
  // The color's identifier, or "$" and eight hexadecimal digits.
  String GetValue() const override;
  // The platform's color identifiers.
  void GetValues(const TGetStrProc& Proc) const override;
  // A color identifier (letter case ignored), a number (decimal or "$"
  // hexadecimal), or "#RRGGBB" / "#RGB" as web pages write colors. Anything
  // else raises EPropertyError "Invalid property value".
  void SetValue(const String& Value) const override;

  // The default name cell.
  void PropDrawName(TCanvas* ACanvas, const TRect& ARect, bool ASelected) const override;
  // The swatch and text of the value when every object agrees, else the
  // default (empty) cell.
  void PropDrawValue(TCanvas* ACanvas, const TRect& ARect, bool ASelected) const override;
  // Adds room for the square swatch: the text's height.
  void ListMeasureWidth(const String& Value, TCanvas* ACanvas, Integer& AWidth) const override;
  // Leaves the height as it is.
  void ListMeasureHeight(const String& Value, TCanvas* ACanvas, Integer& AHeight) const override;
  // A swatch as high as ARect at its left edge, then the text.
  void ListDrawValue(const String& Value, TCanvas* ACanvas, const TRect& ARect,
                     bool ASelected) const override;
};

// Reads "#RRGGBB" or "#RGB" into a color ($00BBGGRR); false for other text.
bool WebColorToColor(const String& Text, TColor& Color);
