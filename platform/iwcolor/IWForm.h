// The framework's web form: the page a web application shows, the root of a
// designed form. Its visual controls are the TIWControl components it owns.
#pragma once

#include "iwcolor/IWColor.h"
#include "iwcolor/IWColorApi.h"
#include "rtl/Classes.h"

class PD_IWCOLOR_API TIWWebForm : public TComponent {
 public:
  explicit TIWWebForm(TComponent* AOwner) : TComponent(AOwner) {}
  RTL_CLASS_METADATA()

  // The page's size in pixels; at least one each way.
  Integer GetWidth() const { return FWidth; }
  void SetWidth(Integer Value);
  Integer GetHeight() const { return FHeight; }
  void SetHeight(Integer Value);
  // The page's background.
  TIWColor GetColor() const { return FColor; }
  void SetColor(TIWColor Value) { FColor = Value; }
  // The text of the browser's title bar.
  const String& GetTitle() const { return FTitle; }
  void SetTitle(const String& Value) { FTitle = Value; }

  // The page a browser shows for the form: one self-contained HTML file
  // (IWHTML.h) of the form's size and color, its Title (else its name) in
  // the title bar, each visual control rendering itself at its bounds, and
  // each stand-in for a control of a class this program lacks a labelled
  // box where its form file places it.
  String RenderHTML() const;

 private:
  Integer FWidth = 640;
  Integer FHeight = 480;
  TIWColor FColor = 0xFFFFFF;
  String FTitle;
};
