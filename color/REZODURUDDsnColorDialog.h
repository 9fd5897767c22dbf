// The color dialog that the color property editor opens: web colors, the
// platform's system colors, and a custom page with a hue/saturation plane,
// entry fields and a palette shared by every dialog. Every page converges on
// one selected identifier, which the caller sets before and reads after.
#pragma once

#include <QImage>

#include "color/REZODURUDColorModel.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

class TREZODURUDColorFormAccess;  // the tests' window onto private state

class TREZODURUDColorForm : public TForm {
 public:
  // CustomProperties is the palette list, used but never owned; without one
  // the form makes a list of its own and frees it with itself. Made with
  // CreateForm, so that FormCreate and FormDestroy run.
  explicit TREZODURUDColorForm(TComponent* AOWner, TStrings* CustomProperties = nullptr);
  ~TREZODURUDColorForm() override;
  RTL_CLASS_METADATA()

  // The SelectedIdentifier property. Writing it makes Value the selection: a
  // web or platform color name shows its color in the preview; a number
  // ("$" and hexadecimal digits for a custom color) also brings the custom
  // page to the front and loads it. Anything else raises EConvertError after
  // the identifier and its label have changed but before the color, the
  // page or the custom fields have.
  const String& SelectedIdentifier() const { return FSelectedIdentifier; }
  void SetSelectedIdentifier(const String& Value);

  // Published controls, pointed at the controls by the form resource.
  TStatusBar* StatusBar1 = nullptr;
  TLabel* LabelSelection = nullptr;
  TPaintBox* PaintBoxSelection = nullptr;
  TLabel* LabelIdent = nullptr;
  TPageControl* PageControl1 = nullptr;
  TTabSheet* TabSheetWeb = nullptr;
  TTabSheet* TabSheetSys = nullptr;
  TDrawGrid* WebColorsGrid = nullptr;
  TDrawGrid* SysColorsGrid = nullptr;
  TButton* Button1 = nullptr;
  TButton* Button2 = nullptr;
  TTabSheet* TabSheet1 = nullptr;
  TPaintBox* PaintBoxColor = nullptr;
  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  TEdit* EditHue = nullptr;
  TEdit* EditSat = nullptr;
  TEdit* EditBright = nullptr;
  TTrackBar* TrackBright = nullptr;
  TDrawGrid* GridCustomColors = nullptr;
  TButton* ButtonAdd = nullptr;
  TPaintBox* PaintBoxPickedColor = nullptr;
  TLabel* Label4 = nullptr;
  TLabel* LabelR = nullptr;
  TLabel* LabelG = nullptr;
  TLabel* LabelB = nullptr;
  TEdit* editRed = nullptr;
  TEdit* editGreen = nullptr;
  TEdit* editBlue = nullptr;

  // Published handlers, bound by name from the form resource.
  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormMouseMove(TObject* Sender, TShiftState Shift, Integer X, Integer Y);
  void PaintBoxSelectionPaint(TObject* Sender);
  void PaintBoxColorPaint(TObject* Sender);
  void PaintBoxColorMouseMove(TObject* Sender, TShiftState Shift, Integer X, Integer Y);
  void PaintBoxColorMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X,
                              Integer Y);
  void PaintBoxPickedColorPaint(TObject* Sender);
  void EditHueChange(TObject* Sender);
  void EditSatChange(TObject* Sender);
  void EditBrightChange(TObject* Sender);
  void editRedChange(TObject* Sender);
  void editGreenChange(TObject* Sender);
  void editBlueChange(TObject* Sender);
  void TrackBrightChange(TObject* Sender);
  void WebColorsGridDrawCell(TObject* Sender, Integer ACol, Integer ARow, TRect Rect,
                             TGridDrawState State);
  void WebColorsGridMouseMove(TObject* Sender, TShiftState Shift, Integer X, Integer Y);
  void WebColorsGridSelectCell(TObject* Sender, Integer ACol, Integer ARow, bool& CanSelect);
  void SysColorsGridDrawCell(TObject* Sender, Integer ACol, Integer ARow, TRect Rect,
                             TGridDrawState State);
  void SysColorsGridMouseMove(TObject* Sender, TShiftState Shift, Integer X, Integer Y);
  void SysColorsGridSelectCell(TObject* Sender, Integer ACol, Integer ARow, bool& CanSelect);
  void GridCustomColorsDrawCell(TObject* Sender, Integer ACol, Integer ARow, TRect Rect,
                                TGridDrawState State);
  void GridCustomColorsSelectCell(TObject* Sender, Integer ACol, Integer ARow, bool& CanSelect);
  void ButtonAddClick(TObject* Sender);

 private:
  friend class TREZODURUDColorFormAccess;

  void SystemColorsCallback(const String& S);

  // The color model's operations, as the form's own.
  static Integer HSBtoRGB(Extended Hue, Extended Sat, Extended Bright) {
    return ::HSBtoRGB(Hue, Sat, Bright);
  }
  static void RGBToHSB(Integer R, Integer G, Integer B, Extended& Hue, Extended& Sat,
                       Extended& Bright) {
    ::RGBToHSB(R, G, B, Hue, Sat, Bright);
  }
  static Integer HueToX(Integer Hue) { return ::HueToX(Hue); }
  static Integer XToHue(Integer X) { return ::XToHue(X); }
  static Integer SatToY(Integer Sat) { return ::SatToY(Sat); }
  static Integer YToSat(Integer Y) { return ::YToSat(Y); }

  // The identifier a named-color grid shows at Index, or false for a cell
  // without an entry (the web grid's last cell, the system grid's tail).
  bool WebIdentifier(Integer Index, String& Ident) const;
  bool SysIdentifier(Integer Index, String& Ident) const;
  void DrawMarker();
  void DrawCross(TCanvas* Canvas, Integer X, Integer Y);

  void SetHue(Integer Value);
  void SetSat(Integer Value);
  void SetBright(Integer Value);
  void SetRed(Integer Value);
  void SetGreen(Integer Value);
  void SetBlue(Integer Value);
  // Stores Value in Field and shows it in Edit (and TrackBright when given)
  // with the change handlers silenced for the duration of the writes.
  void SetValue(Integer& Field, TEdit* Edit, Integer Value, TTrackBar* Track = nullptr);
  // Typed text of Edit: Accept for a value in 0..Count-1, Reject writes the
  // current value back; an emptied field is left alone.
  template <class AcceptFn, class RejectFn>
  void EntryChanged(TEdit* Edit, Integer Count, AcceptFn Accept, RejectFn Reject);
  void CalcPickedColor(bool FromRGB);
  void SetPickedColor(Integer Value);

  Integer FBlue = 0;
  Integer FRed = 0;
  Integer FGreen = 0;
  bool FIsInternalUICommand = false;
  std::unique_ptr<TStringList> FSysColors;
  TStrings* FCustomColors = nullptr;
  std::unique_ptr<TStringList> FOwnCustomColors;  // only when none was given
  String FSelectedIdentifier;
  Integer FSelectedColor = 0;
  Integer FHue = 0;
  Integer FSat = 0;
  Integer FBright = 0;
  Integer FPickedColor = 0;
  Integer FX = 0;
  Integer FY = 0;
  bool FIsMarkerEnabled = false;
};

// The hue/saturation plane at its fixed brightness of 150/200, HueCount by
// SatCount pixels, as the color model gives it.
QImage PlaneImage();

// Kept for the units that expect the platform's usual form variable; the
// package neither assigns nor reads it.
extern TREZODURUDColorForm* IWColorForm;

// The unit's counted start-up and shut-down; it has no work of its own.
extern "C" {
void REZODURUDDsnColorDialog_Initialization();
void REZODURUDDsnColorDialog_Finalization();
}
