#include "color/REZODURUDDsnColorDialog.h"

#include <algorithm>
#include <cstring>

#include "iwcolor/IWColor.h"
#include "rtl/SysInit.h"

TREZODURUDColorForm* IWColorForm = nullptr;

namespace {

TUnitInitCount InitCount;

// The web page shows the table's first 143 entries, whatever its length.
constexpr Integer LastWebColor = 142;

// Row-major position of a cell: with 8 columns, column 3 of row 2 is 2 * 8 + 3 = 19. A column and
// row of -1 give a negative index, which the range tests in the callers turn away.
Integer CellIndex(const TDrawGrid* Grid, Integer ACol, Integer ARow) {
  return ARow * Grid->ColCount() + ACol;
}

// A cell without a color: a black cross corner to corner over whatever the
// cell holds.
void DrawCellCross(TCanvas* Canvas, const TRect& R) {
  Canvas->Pen()->SetColor(clBlack);
  Canvas->MoveTo(R.Left, R.Top);
  Canvas->LineTo(R.Right, R.Bottom);
  Canvas->MoveTo(R.Right, R.Top);
  Canvas->LineTo(R.Left, R.Bottom);
}

}  // namespace

extern "C" {

void REZODURUDDsnColorDialog_Initialization() { InitCount.Startup(); }
void REZODURUDDsnColorDialog_Finalization() { InitCount.Shutdown(); }

}  // extern "C"

namespace {

// The plane written by the color model straight into Image (32-bit pixels,
// no alpha) with its top left at device pixel (Left, Top), each of its pixels
// Scale by Scale device pixels. Each row's color values become pixels in
// place, widened from the right end so that no value is overwritten before
// it is read, and the row is copied to the Scale - 1 rows below it. Plane
// colors are plain red, green and blue, with no system color to resolve.
void WritePlane(QImage& Image, int Left, int Top, int Scale) {
  static_assert(sizeof(QRgb) == sizeof(Integer));
  const qsizetype Stride = Image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  QRgb* Row = reinterpret_cast<QRgb*>(Image.bits()) + Top * Stride + Left;
  HSBPlane(static_cast<Extended>(150) / static_cast<Extended>(200), reinterpret_cast<Integer*>(Row),
           Scale * Stride);
  const size_t RowBytes = static_cast<size_t>(HueCount) * Scale * sizeof(QRgb);
  auto Pixel = [](QRgb C) { return qRgb(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF); };
  for (Integer Y = 0; Y < SatCount; ++Y, Row += Scale * Stride) {
    if (Scale == 1) {
      for (Integer X = 0; X < HueCount; ++X) Row[X] = Pixel(Row[X]);
      continue;
    }
    for (Integer X = HueCount - 1; X >= 0; --X)
      std::fill(Row + X * Scale, Row + (X + 1) * Scale, Pixel(Row[X]));
    for (int Copy = 1; Copy < Scale; ++Copy) std::memcpy(Row + Copy * Stride, Row, RowBytes);
  }
}

// The plane inside Canvas's one-pixel frame. An image at a whole pixel ratio
// in the canvas's usual format gets it straight from the model; any other
// through a copy that the canvas scales.
void DrawPlane(TCanvas* Canvas) {
  QImage* Image = Canvas->Image();
  const qreal Ratio = Image->devicePixelRatio();
  const int Scale = static_cast<int>(Ratio);
  const bool Whole = Scale >= 1 && Scale == Ratio;
  if (Image->format() == QImage::Format_RGB32 && Whole &&
      Image->width() >= (HueCount + 1) * Scale && Image->height() >= (SatCount + 1) * Scale)
    WritePlane(*Image, Scale, Scale, Scale);
  else
    Canvas->Draw(1, 1, PlaneImage());
}

}  // namespace

QImage PlaneImage() {
  QImage Plane(HueCount, SatCount, QImage::Format_RGB32);
  WritePlane(Plane, 0, 0, 1);
  return Plane;
}

// Describes the class to the form reader, which binds controls and handlers by these strings.
// Renaming a member therefore means changing its string and the form resource together; a mismatch
// is not something the C++ compiler can notice.
TClass TREZODURUDColorForm::StaticClass() {
  using C = TREZODURUDColorForm;
  // Built on the first call and kept for the life of the process, so the returned address stays
  // valid and is the same each time.
  static const TClassMeta Meta =
      TClassBuilder<C, TForm>("TREZODURUDColorForm")
          .Field("StatusBar1", &C::StatusBar1)
          .Field("LabelSelection", &C::LabelSelection)
          .Field("PaintBoxSelection", &C::PaintBoxSelection)
          .Field("LabelIdent", &C::LabelIdent)
          .Field("PageControl1", &C::PageControl1)
          .Field("TabSheetWeb", &C::TabSheetWeb)
          .Field("TabSheetSys", &C::TabSheetSys)
          .Field("WebColorsGrid", &C::WebColorsGrid)
          .Field("SysColorsGrid", &C::SysColorsGrid)
          .Field("Button1", &C::Button1)
          .Field("Button2", &C::Button2)
          .Field("TabSheet1", &C::TabSheet1)
          .Field("PaintBoxColor", &C::PaintBoxColor)
          .Field("Label1", &C::Label1)
          .Field("Label2", &C::Label2)
          .Field("Label3", &C::Label3)
          .Field("EditHue", &C::EditHue)
          .Field("EditSat", &C::EditSat)
          .Field("EditBright", &C::EditBright)
          .Field("TrackBright", &C::TrackBright)
          .Field("GridCustomColors", &C::GridCustomColors)
          .Field("ButtonAdd", &C::ButtonAdd)
          .Field("PaintBoxPickedColor", &C::PaintBoxPickedColor)
          .Field("Label4", &C::Label4)
          .Field("LabelR", &C::LabelR)
          .Field("LabelG", &C::LabelG)
          .Field("LabelB", &C::LabelB)
          .Field("editRed", &C::editRed)
          .Field("editGreen", &C::editGreen)
          .Field("editBlue", &C::editBlue)
          .Method("FormCreate", &C::FormCreate)
          .Method("FormDestroy", &C::FormDestroy)
          .Method("FormMouseMove", &C::FormMouseMove)
          .Method("PaintBoxSelectionPaint", &C::PaintBoxSelectionPaint)
          .Method("PaintBoxColorPaint", &C::PaintBoxColorPaint)
          .Method("PaintBoxColorMouseMove", &C::PaintBoxColorMouseMove)
          .Method("PaintBoxColorMouseDown", &C::PaintBoxColorMouseDown)
          .Method("PaintBoxPickedColorPaint", &C::PaintBoxPickedColorPaint)
          .Method("EditHueChange", &C::EditHueChange)
          .Method("EditSatChange", &C::EditSatChange)
          .Method("EditBrightChange", &C::EditBrightChange)
          .Method("editRedChange", &C::editRedChange)
          .Method("editGreenChange", &C::editGreenChange)
          .Method("editBlueChange", &C::editBlueChange)
          .Method("TrackBrightChange", &C::TrackBrightChange)
          .Method("WebColorsGridDrawCell", &C::WebColorsGridDrawCell)
          .Method("WebColorsGridMouseMove", &C::WebColorsGridMouseMove)
          .Method("WebColorsGridSelectCell", &C::WebColorsGridSelectCell)
          .Method("SysColorsGridDrawCell", &C::SysColorsGridDrawCell)
          .Method("SysColorsGridMouseMove", &C::SysColorsGridMouseMove)
          .Method("SysColorsGridSelectCell", &C::SysColorsGridSelectCell)
          .Method("GridCustomColorsDrawCell", &C::GridCustomColorsDrawCell)
          .Method("GridCustomColorsSelectCell", &C::GridCustomColorsSelectCell)
          .Method("ButtonAddClick", &C::ButtonAddClick)
          .Build();
  return &Meta;
}

// Loading the resource connects the control pointers, so nothing may touch a control before
// InitResource. The starting values of the fields and lists wait for FormCreate.
TREZODURUDColorForm::TREZODURUDColorForm(TComponent* AOWner, TStrings* CustomProperties)
    : TForm(AOWner), FCustomColors(CustomProperties) {
  InitResource(StaticClass());
  // -1 means that no cross is on the plane yet, so DrawMarker has nothing to erase.
  FX = -1;
  FY = -1;
  FIsMarkerEnabled = false;
}

TREZODURUDColorForm::~TREZODURUDColorForm() = default;

void TREZODURUDColorForm::FormCreate(TObject*) {
  PaintBoxColor->SetWidth(HueCount + 2);
  PaintBoxColor->SetHeight(SatCount + 2);
  // Every paint leaves the box with its frame, plane and cross, drawn afresh
  // or kept.
  PaintBoxColor->SetOpaqueArea(Rect(0, 0, HueCount + 2, SatCount + 2));
  TrackBright->SetMin(0);
  TrackBright->SetMax(BrightCount - 1);
  TrackBright->SetFrequency(10);
  SetHue(0);
  SetSat(0);
  SetBright(BrightCount / 2 + BrightCount / 4);
  CalcPickedColor(false);
  FSysColors = std::make_unique<TStringList>();
  if (!FCustomColors) {
    FOwnCustomColors = std::make_unique<TStringList>();
    FCustomColors = FOwnCustomColors.get();
  }
  const int Cells = GridCustomColors->ColCount() * GridCustomColors->RowCount();
  while (FCustomColors->Count() < Cells) FCustomColors->Add("");
  GetColorValues([this](const String& S) { SystemColorsCallback(S); });
}

void TREZODURUDColorForm::FormDestroy(TObject*) { FSysColors.reset(); }

// Clears the color name that a grid's mouse handler left in the status bar once the pointer moves
// over the form itself.
void TREZODURUDColorForm::FormMouseMove(TObject*, TShiftState, Integer, Integer) {
  StatusBar1->SetSimpleText("");
}

void TREZODURUDColorForm::SystemColorsCallback(const String& S) { FSysColors->Add(S); }

void TREZODURUDColorForm::SetSelectedIdentifier(const String& Value) {
  FSelectedIdentifier = Value;
  LabelIdent->SetCaption("Identifier: " + Value);
  // Names are tried first; text that is not a known name is then read as a number.
  if (!IdentToIWColor(Value, FSelectedColor)) {
    // A failed conversion raises here, before anything below has changed.
    FSelectedColor = StrToInt(Value);
    if (PageControl1->ActivePageIndex() != 2) PageControl1->SetActivePageIndex(2);
    // The low byte is red, then green, then blue: $00336699 gives red 153, green 102 and blue 51.
    // The masks drop the top byte and keep each channel within 0..255.
    SetRed(FSelectedColor & 0xFF);
    SetGreen((FSelectedColor >> 8) & 0xFF);
    SetBlue((FSelectedColor >> 16) & 0xFF);
    SetPickedColor(FSelectedColor);
    // Needs the three channels already stored, because it derives hue, saturation and brightness
    // from them and rebuilds the picked color without the top byte.
    CalcPickedColor(true);
  }
  PaintBoxSelection->Repaint();
}

void TREZODURUDColorForm::PaintBoxSelectionPaint(TObject*) {
  // Before the first selection the stored color is 0, which would show as a black box as if black
  // had been chosen.
  if (FSelectedIdentifier.empty()) return;
  TCanvas* Canvas = PaintBoxSelection->Canvas();
  Canvas->Brush()->SetColor(FSelectedColor);
  Canvas->FillRect(Rect(0, 0, PaintBoxSelection->Width() - 1, PaintBoxSelection->Height() - 1));
}

// The hue/saturation plane.

void TREZODURUDColorForm::PaintBoxColorPaint(TObject*) {
  // The box's image keeps its frame and plane from one paint to the next, the
  // cross moving on it as it does outside paint; only an image just made (the
  // first paint, a new pixel ratio) gets them drawn, the plane computed
  // straight into it.
  if (!PaintBoxColor->ImageKept()) {
    TCanvas* Canvas = PaintBoxColor->Canvas();
    const Integer W = PaintBoxColor->Width();
    const Integer H = PaintBoxColor->Height();
    Canvas->Pen()->SetColor(0xFFFFFF);
    Canvas->MoveTo(0, 0);
    Canvas->LineTo(W - 1, 0);
    Canvas->LineTo(W - 1, H - 1);
    Canvas->LineTo(0, H - 1);
    Canvas->LineTo(0, 0);
    DrawPlane(Canvas);
    FX = -1;
    FY = -1;
  }
  FIsMarkerEnabled = true;
  DrawMarker();
}

// Two strokes centered on X, Y. In the inverting mode set by DrawMarker, the pixel where they meet
// is inverted twice and so keeps its color.
void TREZODURUDColorForm::DrawCross(TCanvas* Canvas, Integer X, Integer Y) {
  Canvas->MoveTo(X, Y - 10);
  Canvas->LineTo(X, Y + 10);
  Canvas->MoveTo(X - 10, Y);
  Canvas->LineTo(X + 10, Y);
}

void TREZODURUDColorForm::DrawMarker() {
  // A cross already where the steps put it stays as it is.
  if (!FIsMarkerEnabled || (FX == HueToX(FHue) && FY == SatToY(FSat))) return;
  TCanvas* Canvas = PaintBoxColor->Canvas();
  const TPenMode Mode = Canvas->Pen()->Mode();
  Canvas->Pen()->SetMode(pmNot);
  if (FX != -1) DrawCross(Canvas, FX, FY);
  FX = HueToX(FHue);
  FY = SatToY(FSat);
  DrawCross(Canvas, FX, FY);
  Canvas->Pen()->SetMode(Mode);
}

void TREZODURUDColorForm::PaintBoxColorMouseMove(TObject*, TShiftState Shift, Integer X,
                                                 Integer Y) {
  if (!Shift.Contains(ssLeft)) return;
  // Leaves out the frame: for a box 202 wide, X from 1 to 200 counts. Dragging beyond that keeps
  // the last values rather than clamping to the edge.
  if (X < 1 || Y < 1 || X > PaintBoxColor->Width() - 2 || Y > PaintBoxColor->Height() - 2) return;
  SetHue(XToHue(X));
  SetSat(YToSat(Y));
  DrawMarker();
  // Hue and saturation are both stored by now, so the color is worked out once from the new pair.
  CalcPickedColor(false);
}

void TREZODURUDColorForm::PaintBoxColorMouseDown(TObject* Sender, TMouseButton Button,
                                                 TShiftState Shift, Integer X, Integer Y) {
  // A plain click picks a color by the same path as a drag.
  if (Button == mbLeft) PaintBoxColorMouseMove(Sender, Shift, X, Y);
}

// The value model.

namespace {

// Saves the re-entrancy flag, raises it, and gives back the saved value on
// every way out, so a setter reached while it is already raised leaves it so.
class TFlagScope {
 public:
  // FSaved takes the old value in the initializer list, before the body raises the flag.
  explicit TFlagScope(bool& Flag) : FFlag(Flag), FSaved(Flag) { FFlag = true; }
  ~TFlagScope() { FFlag = FSaved; }
  // A copy would write the saved value back at the end of its own life, lowering the flag too
  // early or twice.
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  // Refers to the caller's flag, which must outlive the scope.
  bool& FFlag;
  bool FSaved;
};

}  // namespace

// The change handlers run while the text and position are being written. Without the raised flag,
// a hue written here would come back through EditHueChange as if typed and start another round of
// calculation. Value is not checked against a range; that is up to the callers.
void TREZODURUDColorForm::SetValue(Integer& Field, TEdit* Edit, Integer Value, TTrackBar* Track) {
  TFlagScope Silenced(FIsInternalUICommand);
  Field = Value;
  if (Track) Track->SetPosition(Value);
  Edit->SetText(IntToStr(Value));
}

void TREZODURUDColorForm::SetHue(Integer Value) { SetValue(FHue, EditHue, Value); }
void TREZODURUDColorForm::SetSat(Integer Value) { SetValue(FSat, EditSat, Value); }
void TREZODURUDColorForm::SetBright(Integer Value) {
  SetValue(FBright, EditBright, Value, TrackBright);
}
void TREZODURUDColorForm::SetRed(Integer Value) { SetValue(FRed, editRed, Value); }
void TREZODURUDColorForm::SetGreen(Integer Value) { SetValue(FGreen, editGreen, Value); }
void TREZODURUDColorForm::SetBlue(Integer Value) { SetValue(FBlue, editBlue, Value); }

// FromRGB names the triple that is the source; the other one is overwritten. The setters are
// silent, so the derivation runs one way and stops, instead of the two triples correcting each
// other through rounding.
void TREZODURUDColorForm::CalcPickedColor(bool FromRGB) {
  if (!FromRGB) {
    const Extended Hue = static_cast<Extended>(FHue) / static_cast<Extended>(HueCount);
    const Extended Sat = static_cast<Extended>(FSat) / static_cast<Extended>(SatCount);
    const Extended Bright = static_cast<Extended>(FBright) / static_cast<Extended>(BrightCount);
    SetPickedColor(HSBtoRGB(Hue, Sat, Bright));
    SetRed(FPickedColor & 0xFF);
    SetGreen((FPickedColor >> 8) & 0xFF);
    SetBlue((FPickedColor >> 16) & 0xFF);
    return;
  }
  Extended Hue = 0, Sat = 0, Bright = 0;
  RGBToHSB(FRed, FGreen, FBlue, Hue, Sat, Bright);
  // A fraction of 1 can give 200, one more than may be typed. White, for example, has full
  // brightness: the field may then show 200 while the track bar stays at its maximum of 199.
  SetHue(FractionToStep(Hue, HueCount));
  SetSat(FractionToStep(Sat, SatCount));
  SetBright(FractionToStep(Bright, BrightCount));
  // Packed straight from the channels, so rounding in the derived triple cannot shift the color.
  // Red 255, green 128 and blue 0 give 255 + 128 * 256 = 33023, or $0080FF.
  SetPickedColor(FRed | (FGreen << 8) | (FBlue << 16));
}

void TREZODURUDColorForm::SetPickedColor(Integer Value) {
  FPickedColor = Value;
  PaintBoxPickedColor->Repaint();
}

void TREZODURUDColorForm::PaintBoxPickedColorPaint(TObject*) {
  TCanvas* Canvas = PaintBoxPickedColor->Canvas();
  Canvas->Brush()->SetColor(FPickedColor);
  Canvas->FillRect(Rect(0, 0, PaintBoxPickedColor->Width() - 1, PaintBoxPickedColor->Height() - 1));
}

// The entry fields and the track bar.

template <class AcceptFn, class RejectFn>
void TREZODURUDColorForm::EntryChanged(TEdit* Edit, Integer Count, AcceptFn Accept,
                                       RejectFn Reject) {
  // The text was written by SetValue, so the model already holds this value.
  if (FIsInternalUICommand) return;
  bool Valid = false;
  Integer Value = 0;
  // The one place the package swallows errors: text that does not convert
  // only counts as not acceptable.
  try {
    Value = StrToInt(Edit->Text());
    // Reached only when the conversion succeeded, so Valid stays false for text that is not a
    // number.
    Valid = Value >= 0 && Value < Count;
  } catch (...) {
  }
  // Leaves room to clear the field and type a new number. The model keeps its last value
  // meanwhile.
  if (Edit->Text().empty()) return;
  // Both branches rewrite the text in plain decimal: "$10" becomes 16, and typing 256 into a
  // channel that held 25 brings 25 back.
  if (Valid)
    Accept(Value);
  else
    Reject();
}

void TREZODURUDColorForm::EditHueChange(TObject*) {
  EntryChanged(
      EditHue, HueCount,
      [this](Integer V) {
        SetHue(V);
        CalcPickedColor(false);
        // Comes after SetHue, since the marker reads its position from the stored hue and
        // saturation.
        DrawMarker();
      },
      [this] { SetHue(FHue); });
}

void TREZODURUDColorForm::EditSatChange(TObject*) {
  EntryChanged(
      EditSat, SatCount,
      [this](Integer V) {
        SetSat(V);
        CalcPickedColor(false);
        DrawMarker();
      },
      [this] { SetSat(FSat); });
}

void TREZODURUDColorForm::EditBrightChange(TObject*) {
  EntryChanged(
      EditBright, BrightCount,
      [this](Integer V) {
        SetBright(V);
        // No marker update is needed: its place depends on hue and saturation alone, and the plane
        // does not change with brightness.
        CalcPickedColor(false);
      },
      [this] { SetBright(FBright); });
}

void TREZODURUDColorForm::editRedChange(TObject*) {
  EntryChanged(
      editRed, RedCount,
      [this](Integer V) {
        SetRed(V);
        CalcPickedColor(true);
        // A changed channel can shift hue and saturation, so the marker moves once CalcPickedColor
        // has derived them.
        DrawMarker();
      },
      [this] { SetRed(FRed); });
}

void TREZODURUDColorForm::editGreenChange(TObject*) {
  EntryChanged(
      editGreen, GreenCount,
      [this](Integer V) {
        SetGreen(V);
        CalcPickedColor(true);
        DrawMarker();
      },
      [this] { SetGreen(FGreen); });
}

void TREZODURUDColorForm::editBlueChange(TObject*) {
  EntryChanged(
      editBlue, BlueCount,
      [this](Integer V) {
        SetBlue(V);
        CalcPickedColor(true);
        DrawMarker();
      },
      [this] { SetBlue(FBlue); });
}

void TREZODURUDColorForm::TrackBrightChange(TObject*) {
  if (FIsInternalUICommand) return;
  // No range test is needed, as FormCreate limited the track bar to 0..BrightCount - 1.
  SetBright(TrackBright->Position());
  CalcPickedColor(false);
}

// The web and system color pages.

bool TREZODURUDColorForm::WebIdentifier(Integer Index, String& Ident) const {
  // On false, Ident is left as it was, so callers must test the result before using it.
  if (Index < 0 || Index > LastWebColor) return false;
  Ident = IWColors[static_cast<size_t>(Index)].Name;
  return true;
}

bool TREZODURUDColorForm::SysIdentifier(Integer Index, String& Ident) const {
  // FormDestroy has freed the list when a late event arrives.
  if (!FSysColors || Index < 0 || Index >= FSysColors->Count()) return false;
  Ident = FSysColors->Get(Index);
  return true;
}

void TREZODURUDColorForm::WebColorsGridDrawCell(TObject*, Integer ACol, Integer ARow, TRect Rect,
                                                TGridDrawState) {
  TCanvas* Canvas = WebColorsGrid->Canvas();
  const Integer Index = CellIndex(WebColorsGrid, ACol, ARow);
  // The same limits as in WebIdentifier, so a crossed cell is also one that cannot be picked.
  // Index 142 is the last one filled with a color; 143 gets the cross.
  if (Index < 0 || Index > LastWebColor) {
    DrawCellCross(Canvas, Rect);
    return;
  }
  Canvas->Brush()->SetColor(IWColors[static_cast<size_t>(Index)].Value);
  Canvas->FillRect(Rect);
}

void TREZODURUDColorForm::SysColorsGridDrawCell(TObject*, Integer ACol, Integer ARow, TRect Rect,
                                                TGridDrawState) {
  TCanvas* Canvas = SysColorsGrid->Canvas();
  String Ident;
  if (!SysIdentifier(CellIndex(SysColorsGrid, ACol, ARow), Ident)) {
    DrawCellCross(Canvas, Rect);
    return;
  }
  // Every entry came from the platform's own list, so the conversion holds.
  Integer Color = 0;
  IdentToColor(Ident, Color);
  Canvas->Brush()->SetColor(Color);
  Canvas->FillRect(Rect);
}

void TREZODURUDColorForm::WebColorsGridMouseMove(TObject*, TShiftState, Integer X, Integer Y) {
  Integer ACol = -1, ARow = -1;
  // When the pointer is over no cell, a column and row of -1 lead to a negative index, and the
  // status text is cleared.
  WebColorsGrid->MouseToCell(X, Y, ACol, ARow);
  String Ident;
  StatusBar1->SetSimpleText(WebIdentifier(CellIndex(WebColorsGrid, ACol, ARow), Ident) ? Ident
                                                                                       : "");
}

void TREZODURUDColorForm::SysColorsGridMouseMove(TObject*, TShiftState, Integer X, Integer Y) {
  Integer ACol = -1, ARow = -1;
  SysColorsGrid->MouseToCell(X, Y, ACol, ARow);
  String Ident;
  StatusBar1->SetSimpleText(SysIdentifier(CellIndex(SysColorsGrid, ACol, ARow), Ident) ? Ident
                                                                                       : "");
}

void TREZODURUDColorForm::WebColorsGridSelectCell(TObject*, Integer ACol, Integer ARow, bool&) {
  String Ident;
  // A cell without an entry leaves the current selection alone.
  if (WebIdentifier(CellIndex(WebColorsGrid, ACol, ARow), Ident)) SetSelectedIdentifier(Ident);
}

void TREZODURUDColorForm::SysColorsGridSelectCell(TObject*, Integer ACol, Integer ARow, bool&) {
  String Ident;
  if (SysIdentifier(CellIndex(SysColorsGrid, ACol, ARow), Ident)) SetSelectedIdentifier(Ident);
}

// The custom palette. FormCreate filled the list to the grid's cell count,
// so selecting and adding index it without a bound test. Only Add writes
// entries here, but the list is the caller's: an entry that is not a number
// is drawn as an empty cell, since an error escaping a paint would take the
// host down with it.

void TREZODURUDColorForm::GridCustomColorsDrawCell(TObject*, Integer ACol, Integer ARow, TRect Rect,
                                                   TGridDrawState) {
  TCanvas* Canvas = GridCustomColors->Canvas();
  const Integer Index = CellIndex(GridCustomColors, ACol, ARow);
  Integer Color = 0;
  if (Index >= 0 && Index < FCustomColors->Count() &&
      TryStrToInt(FCustomColors->Get(Index), Color)) {
    Canvas->Brush()->SetColor(Color);
    Canvas->FillRect(Rect);
    return;
  }
  // The cross consists of lines only, so the cell is filled first to remove any color painted
  // there earlier.
  Canvas->Brush()->SetColor(clWhite);
  Canvas->FillRect(Rect);
  DrawCellCross(Canvas, Rect);
}

void TREZODURUDColorForm::GridCustomColorsSelectCell(TObject*, Integer ACol, Integer ARow, bool&) {
  const Integer Index = CellIndex(GridCustomColors, ACol, ARow);
  // Empty entries are the padding from FormCreate. Passing one on would fail as a number and raise
  // out of the click.
  if (FCustomColors->Get(Index).empty()) return;
  SetSelectedIdentifier(FCustomColors->Get(Index));
}

void TREZODURUDColorForm::ButtonAddClick(TObject*) {
  const Integer Index =
      CellIndex(GridCustomColors, GridCustomColors->Col(), GridCustomColors->Row());
  // Overwrites the grid's current cell rather than appending, and leaves the selected identifier
  // unchanged. The text has the form SetSelectedIdentifier reads back: red 255, green 128 and blue
  // 0 are stored as "$000080FF".
  FCustomColors->Put(Index, String("$").append(IntToHex(FPickedColor, 8)));
  GridCustomColors->Repaint();
}
