// Paint boxes.
#pragma once

#include "vcl/Controls.h"
#include "vcl/VclApi.h"

class TBackedWidget;

// A surface the program draws on in OnPaint. The drawing is kept in a
// backing image: OnPaint runs whenever the box becomes visible (first shown,
// its page or window shown again), from the event loop once the code that
// showed it has returned; when it is resized; and on Repaint or Invalidate.
// The screen is refreshed from the image otherwise. Each OnPaint starts from the color of the
// parent, with the canvas's brush in Color and its font in Font; drawing at other times goes
// straight into the image and shows at once.
class PD_VCL_API TPaintBox : public TGraphicControl {
 public:
  explicit TPaintBox(TComponent* AOwner);
  ~TPaintBox() override;
  RTL_CLASS_METADATA()

  TCanvas* Canvas() const { return FCanvas.get(); }
  // Runs OnPaint now when the box is showing, otherwise at its next show.
  void Repaint() override;
  void Invalidate() override;
  // The part of the box that OnPaint covers wholly, so the background fill
  // that precedes each paint leaves it out (an image just made for a new size
  // is filled whole); empty (the default) for none.
  void SetOpaqueArea(const TRect& Area) { FOpaqueArea = Area; }
  // False while OnPaint draws into an image just made (the first paint, a
  // new size or pixel ratio); otherwise the opaque area still holds what the
  // last paint and any drawing since left there, which OnPaint may keep.
  bool ImageKept() const;
  // A dashed outline: what the box shows is the program's to draw.
  void PaintDesign(TCanvas* Canvas, const TRect& Bounds) const override;

  TNotifyEvent OnPaint;

 protected:
  // Called with the image prepared; raises OnPaint.
  virtual void Paint();

 private:
  TBackedWidget* Surface() const;
  void PaintAll();
  std::unique_ptr<TCanvas> FCanvas;
  TRect FOpaqueArea;
};
