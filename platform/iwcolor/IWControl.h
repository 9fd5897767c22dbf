// The base of the framework's visual web controls: a component with a place
// and a size on its web form, which draws itself for the form designer.
#pragma once

#include "iwcolor/IWColorApi.h"
#include "iwcolor/IWHTML.h"
#include "rtl/Classes.h"
#include "vcl/Graphics.h"

class PD_IWCOLOR_API TIWControl : public TComponent {
 public:
  explicit TIWControl(TComponent* AOwner) : TComponent(AOwner) {}
  RTL_CLASS_METADATA()

  Integer GetLeft() const { return FLeft; }
  void SetLeft(Integer Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  Integer GetTop() const { return FTop; }
  void SetTop(Integer Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  Integer GetWidth() const { return FWidth; }
  void SetWidth(Integer Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  Integer GetHeight() const { return FHeight; }
  void SetHeight(Integer Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  // Places the control in form coordinates. A negative width or height
  // raises EInvalidOperation and leaves the bounds as they were.
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);
  TRect BoundsRect() const { return Rect(FLeft, FTop, FLeft + FWidth, FTop + FHeight); }

  // Called by the form designer whenever the control's part of the design
  // surface needs drawing; draws the control as the page will show it into
  // Bounds (the control's rectangle in the canvas's coordinates), touching
  // nothing outside it. The default draws a framed box with the class name.
  virtual void PaintDesign(TCanvas* Canvas, const TRect& Bounds) const;
  // Called by the web form writing its page (TIWWebForm::RenderHTML), once
  // per control in component order; writes the control's elements, standing
  // at Bounds (its rectangle in page coordinates), into Writer, every element
  // it opens closed again. The page shows what PaintDesign draws. The
  // default writes the framed box with the class name.
  virtual void RenderHTML(TIWHTMLWriter& Writer, const TRect& Bounds) const;

 protected:
  // The size a control of this class has when it is placed.
  void SetInitialSize(Integer AWidth, Integer AHeight) { SetBounds(FLeft, FTop, AWidth, AHeight); }

 private:
  Integer FLeft = 0;
  Integer FTop = 0;
  Integer FWidth = 100;
  Integer FHeight = 30;
};

// A white box framed in gray with Label at its top left: how a control that
// has no look of its own stands on a page. Id names its element.
void RenderLabelledBox(TIWHTMLWriter& Writer, const TRect& Bounds, const String& Id,
                       const String& Label);
