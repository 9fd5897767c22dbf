/*
 * Draws a grid of equal cells into a surface widget's image and moves one current cell by mouse
 * and keyboard. Property setters that affect geometry end in LayoutChanged, which brings the
 * current cell back into range and repaints. Input and SetCol or SetRow go through MoveCurrent,
 * which asks SelectCell and then redraws just the old and new cells. Full and single-cell painting
 * both end in PaintCell, where the grid draws first and the program's handler after it. CellRect
 * and MouseToCell share one cell pitch, so drawing and hit testing must be changed together.
 */
#include "vcl/Grids.h"

#include <QPainter>
#include <algorithm>

#include "vcl/BackedWidget.h"
#include "vcl/DesignPaint.h"
#include "vcl/QtBridge.h"

namespace {

// The two-pixel sunken border of a grid W by H pixels.
void PaintSunkenFrame(QPainter& P, int W, int H) {
  auto Line = [&](TColor C, int X1, int Y1, int X2, int Y2) {
    P.setPen(QColor(ColorToQRgb(C)));
    P.drawLine(X1, Y1, X2, Y2);
  };
  // The light lines come last and so own the shared corners at top right and bottom left. At W 100
  // the outer lines span x 0 to 99 and the inner ones 1 to 98.
  Line(clBtnShadow, 0, 0, W - 1, 0);
  Line(clBtnShadow, 0, 0, 0, H - 1);
  Line(cl3DDkShadow, 1, 1, W - 2, 1);
  Line(cl3DDkShadow, 1, 1, 1, H - 2);
  Line(clBtnHighlight, 0, H - 1, W - 1, H - 1);
  Line(clBtnHighlight, W - 1, 0, W - 1, H - 1);
  Line(cl3DLight, 1, H - 2, W - 2, H - 2);
  Line(cl3DLight, W - 2, 1, W - 2, H - 2);
}

}  // namespace

namespace {

// Runs in the constructor's base initializer, so the application has to be ensured here: Qt
// requires a QApplication before the first widget is built.
TBackedWidget* MakeSurface() {
  EnsureQtApplication();
  return new TBackedWidget(2);
}

}  // namespace

PTypeInfo TypeInfo_TGridOption() {
  // Built on the first call and kept for the process, so the returned pointer stays valid. The
  // names follow the order of the TGridOption enumerators; an option added there needs its name at
  // the same place here.
  static const TTypeInfo T = MakeEnumTypeInfo(
      "TGridOption",
      {"goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine", "goRangeSelect",
       "goDrawFocusSelected", "goRowSizing", "goColSizing", "goRowMoving", "goColMoving",
       "goEditing", "goTabs", "goRowSelect", "goAlwaysShowEditor", "goThumbTracking"});
  return &T;
}

PTypeInfo TypeInfo_TGridOptions() {
  static const TTypeInfo T = MakeSetTypeInfo("TGridOptions", TypeInfo_TGridOption());
  return &T;
}

PTypeInfo TypeInfo_TGridDrawStateItem() {
  static const TTypeInfo T =
      MakeEnumTypeInfo("TGridDrawStateItem", {"gdSelected", "gdFocused", "gdFixed"});
  return &T;
}

PTypeInfo TypeInfo_TGridDrawState() {
  static const TTypeInfo T = MakeSetTypeInfo("TGridDrawState", TypeInfo_TGridDrawStateItem());
  return &T;
}

PTypeInfo TypeInfo_TDrawCellEvent() {
  static const TTypeInfo T = MakeMethodTypeInfo("TDrawCellEvent");
  return &T;
}

PTypeInfo TypeInfo_TSelectCellEvent() {
  static const TTypeInfo T = MakeMethodTypeInfo("TSelectCellEvent");
  return &T;
}

TClass TDrawGrid::StaticClass() {
  // The last argument of each Prop repeats the field's initial value in the class declaration,
  // such as 64 for FDefaultColWidth. Change the two together.
  static const TClassMeta Meta =
      TClassBuilder<TDrawGrid, TWinControl>("TDrawGrid")
          .Prop("BorderStyle", TypeInfo_TBorderStyle(), &TDrawGrid::BorderStyle,
                &TDrawGrid::SetBorderStyle, bsSingle)
          .Prop("ColCount", TypeInfo_Integer(), &TDrawGrid::ColCount, &TDrawGrid::SetColCount, 5)
          .Prop("DefaultColWidth", TypeInfo_Integer(), &TDrawGrid::DefaultColWidth,
                &TDrawGrid::SetDefaultColWidth, 64)
          .Prop("DefaultDrawing", TypeInfo_Boolean(), &TDrawGrid::DefaultDrawing,
                &TDrawGrid::SetDefaultDrawing, true)
          .Prop("DefaultRowHeight", TypeInfo_Integer(), &TDrawGrid::DefaultRowHeight,
                &TDrawGrid::SetDefaultRowHeight, 24)
          .Prop("FixedColor", TypeInfo_TColor(), &TDrawGrid::FixedColor, &TDrawGrid::SetFixedColor,
                clBtnFace)
          .Prop("FixedCols", TypeInfo_Integer(), &TDrawGrid::FixedCols, &TDrawGrid::SetFixedCols, 1)
          .Prop("FixedRows", TypeInfo_Integer(), &TDrawGrid::FixedRows, &TDrawGrid::SetFixedRows, 1)
          .Prop(
              "Options", TypeInfo_TGridOptions(), &TDrawGrid::Options, &TDrawGrid::SetOptions,
              TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect})
          .Prop("RowCount", TypeInfo_Integer(), &TDrawGrid::RowCount, &TDrawGrid::SetRowCount, 5)
          .Event("OnDrawCell", &TDrawGrid::OnDrawCell)
          .Event("OnSelectCell", &TDrawGrid::OnSelectCell)
          .Build();
  return &Meta;
}

TDrawGrid::TDrawGrid(TComponent* AOwner)
    : TWinControl(AOwner, MakeSurface()), FCanvas(std::make_unique<TCanvas>()) {
  TBackedWidget* S = Surface();
  S->setFocusPolicy(Qt::StrongFocus);
  FCanvas->SetImage(&S->Image);
  // Drawing by the program on Canvas() changes the same image PaintCell draws into, so the surface
  // has to be told about it.
  FCanvas->OnChange = [this](TObject*) { Surface()->ImageChanged(); };
  S->PaintAll = [this] { PaintAll(); };
  // Focus decides between the highlight and the dotted frame of the current cell, so that one cell
  // is redrawn when focus comes or goes.
  S->FocusChanged = [this] { RedrawCell(FCol, FRow); };
  S->PaintFrame = [this](QPainter& P) {
    if (FBorderStyle == bsSingle) PaintSunkenFrame(P, Surface()->width(), Surface()->height());
  };
  SetColor(clWindow);
  SetBounds(0, 0, 320, 120);
  FontChanged();
}

TDrawGrid::~TDrawGrid() {
  Surface()->Detach();
  // The callback captures this, so it is emptied before the members are destroyed.
  FCanvas->OnChange = TNotifyEvent();
}

TBackedWidget* TDrawGrid::Surface() const { return static_cast<TBackedWidget*>(Widget()); }

int TDrawGrid::LineX() const {
  // Either option reserves the pixel for the whole grid, which keeps fixed and ordinary cells on
  // one pitch. Where only the other kind shows a line, PaintCell fills the pixel with the
  // background color.
  return FOptions.Contains(goVertLine) || FOptions.Contains(goFixedVertLine) ? 1 : 0;
}

int TDrawGrid::LineY() const {
  return FOptions.Contains(goHorzLine) || FOptions.Contains(goFixedHorzLine) ? 1 : 0;
}

TPoint TDrawGrid::ClientOrigin() const {
  // Must match the thickness PaintSunkenFrame draws. ClientRect and LayoutChanged take the border
  // width from here.
  const int B = FBorderStyle == bsSingle ? 2 : 0;
  return Point(B, B);
}

TRect TDrawGrid::ClientRect() const {
  const int B = ClientOrigin().X;
  // With the initial 320 by 120 bounds and a border this gives 316 by 116. A control smaller than
  // its border gets an empty area, not a negative one.
  return Rect(0, 0, std::max(0, Width() - 2 * B), std::max(0, Height() - 2 * B));
}

TRect TDrawGrid::CellRect(Integer ACol, Integer ARow) const {
  if (ACol < 0 || ACol >= FColCount || ARow < 0 || ARow >= FRowCount) return TRect{};
  // With the initial sizes the pitch is 65 by 25, so cell (2, 1) is 130, 25, 194, 49. The line
  // pixels at x 194 and y 49 lie outside the rectangle.
  const int L = ACol * (FDefaultColWidth + LineX()), T = ARow * (FDefaultRowHeight + LineY());
  return Rect(L, T, L + FDefaultColWidth, T + FDefaultRowHeight);
}

void TDrawGrid::MouseToCell(Integer X, Integer Y, Integer& ACol, Integer& ARow) const {
  ACol = -1;
  ARow = -1;
  const TRect Client = ClientRect();
  if (X < 0 || Y < 0 || X >= Client.Right || Y >= Client.Bottom) return;
  // At a pitch of 65, X 64 is the line pixel and still gives column 0, while X 65 gives column 1.
  const int C = X / (FDefaultColWidth + LineX()), R = Y / (FDefaultRowHeight + LineY());
  // Both or neither: a column with no row would still name a list entry.
  if (C >= FColCount || R >= FRowCount) return;
  ACol = C;
  ARow = R;
}

void TDrawGrid::LayoutChanged() {
  // Keeps the current cell out of the fixed columns and inside the grid: with FCol 4, shrinking to
  // 3 columns makes it 2. The move happens without asking SelectCell. The setters keep the fixed
  // count below the column count, so the lower bound stays within the upper one, as std::clamp
  // requires.
  FCol = std::clamp(FCol, std::min(FFixedCols, FColCount - 1), std::max(0, FColCount - 1));
  FRow = std::clamp(FRow, std::min(FFixedRows, FRowCount - 1), std::max(0, FRowCount - 1));
  Surface()->SetBorder(ClientOrigin().X);
  Surface()->RepaintNow();
}

void TDrawGrid::SetColCount(Integer Value) {
  FColCount = std::max(1, Value);
  // At least one column stays unfixed: a count of 1 forces the fixed columns to 0. Raising the
  // count later does not bring them back.
  FFixedCols = std::min(FFixedCols, FColCount - 1);
  LayoutChanged();
}

void TDrawGrid::SetRowCount(Integer Value) {
  FRowCount = std::max(1, Value);
  FFixedRows = std::min(FFixedRows, FRowCount - 1);
  LayoutChanged();
}

void TDrawGrid::SetDefaultColWidth(Integer Value) {
  FDefaultColWidth = std::max(0, Value);
  LayoutChanged();
}

void TDrawGrid::SetDefaultRowHeight(Integer Value) {
  FDefaultRowHeight = std::max(0, Value);
  LayoutChanged();
}

void TDrawGrid::SetFixedCols(Integer Value) {
  // Checked before anything is stored, so a rejected value leaves the grid as it was.
  if (Value < 0 || Value >= FColCount)
    throw EInvalidOperation("Fixed column count must be less than column count");
  FFixedCols = Value;
  // The current cell jumps to the first unfixed column without asking SelectCell. The check above
  // guarantees that this column exists.
  FCol = Value;
  LayoutChanged();
}

void TDrawGrid::SetFixedRows(Integer Value) {
  if (Value < 0 || Value >= FRowCount)
    throw EInvalidOperation("Fixed row count must be less than row count");
  FFixedRows = Value;
  FRow = Value;
  LayoutChanged();
}

void TDrawGrid::SetOptions(TGridOptions Value) {
  FOptions = Value;
  // The line options change the cell pitch through LineX and LineY, so this is a layout change and
  // not just a repaint.
  LayoutChanged();
}

void TDrawGrid::SetFixedColor(TColor Value) {
  FFixedColor = Value;
  Surface()->RepaintNow();
}

void TDrawGrid::SetBorderStyle(TBorderStyle Value) {
  // Any value other than bsSingle is stored as bsNone.
  FBorderStyle = Value == bsSingle ? bsSingle : bsNone;
  LayoutChanged();
}

void TDrawGrid::SetCol(Integer Value) { MoveCurrent(Value, FRow, false); }

void TDrawGrid::SetRow(Integer Value) { MoveCurrent(FCol, Value, false); }

bool TDrawGrid::SelectCell(Integer ACol, Integer ARow) {
  bool CanSelect = true;
  OnSelectCell(this, ACol, ARow, CanSelect);
  return CanSelect;
}

void TDrawGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  OnDrawCell(this, ACol, ARow, ARect, AState);
}

void TDrawGrid::MoveCurrent(Integer ACol, Integer ARow, bool Always) {
  // Fixed cells and positions outside the grid are refused before the program is asked, so callers
  // may pass a step past the edge unchecked.
  if (ACol < FFixedCols || ACol >= FColCount || ARow < FFixedRows || ARow >= FRowCount) return;
  if (!Always && ACol == FCol && ARow == FRow) return;
  if (!SelectCell(ACol, ARow)) return;
  // Read after SelectCell, because a handler may itself move the current cell; the cell to redraw
  // as old is the one current now.
  const Integer OldCol = FCol, OldRow = FRow;
  // Stored before redrawing, since PaintCell compares against FCol and FRow: the old cell must no
  // longer match them to lose its highlight.
  FCol = ACol;
  FRow = ARow;
  if (OldCol != ACol || OldRow != ARow) RedrawCell(OldCol, OldRow);
  RedrawCell(ACol, ARow);
}

void TDrawGrid::Repaint() { Surface()->RepaintNow(); }

void TDrawGrid::Invalidate() { Surface()->Invalidate(); }

void TDrawGrid::RedrawCell(Integer ACol, Integer ARow) {
  if (!Surface()->Ready()) {
    Surface()->Invalidate();
    return;
  }
  // An exception from the program's drawing is reported and ends here, so the move completes and
  // the surface still learns of the changed image.
  GuardQtEntry([&] { PaintCell(ACol, ARow); });
  Surface()->ImageChanged();
}

void TDrawGrid::PaintAll() {
  // Covers the area right of and below the last cell, which PaintCell does not touch.
  Surface()->Image.fill(ColorToQRgb(Color()));
  for (Integer R = 0; R < FRowCount; ++R)
    for (Integer C = 0; C < FColCount; ++C) PaintCell(C, R);
}

void TDrawGrid::PaintCell(Integer ACol, Integer ARow) {
  const TRect R = CellRect(ACol, ARow);
  const TRect Client = ClientRect();
  // Cells wholly beyond the client area are skipped, and OnDrawCell is not raised for them. A
  // partly visible cell is drawn.
  if (R.Left >= Client.Right || R.Top >= Client.Bottom) return;
  TGridDrawState State;
  // A fixed cell reports gdFixed alone, and gdFocused comes only together with gdSelected.
  const bool Fixed = ACol < FFixedCols || ARow < FFixedRows;
  if (Fixed) {
    State.Include(gdFixed);
  } else if (ACol == FCol && ARow == FRow) {
    State.Include(gdSelected);
    if (Surface()->hasFocus()) State.Include(gdFocused);
  }
  TCanvas& Cv = *FCanvas;
  const TPenMode Mode = Cv.Pen()->Mode();
  Cv.Pen()->SetMode(pmCopy);
  // Widened by the line pixels so the lines can be drawn; it is narrowed to the cell before the
  // program draws.
  Cv.SetClipRect(Rect(R.Left, R.Top, R.Right + LineX(), R.Bottom + LineY()));
  // The grid lines right of and below the cell.
  const bool VLine = Fixed ? FOptions.Contains(goFixedVertLine) : FOptions.Contains(goVertLine);
  const bool HLine = Fixed ? FOptions.Contains(goFixedHorzLine) : FOptions.Contains(goHorzLine);
  const TColor LineColor = Fixed ? clBlack : clBtnFace;
  Cv.Brush()->SetColor(VLine ? LineColor : Color());
  // Both strips cover the corner pixel, and the horizontal one, drawn later, decides its color.
  // For cell (2, 1) they are 194, 25, 195, 50 and 130, 49, 195, 50.
  if (LineX()) Cv.FillRect(Rect(R.Right, R.Top, R.Right + 1, R.Bottom + LineY()));
  Cv.Brush()->SetColor(HLine ? LineColor : Color());
  if (LineY()) Cv.FillRect(Rect(R.Left, R.Bottom, R.Right + LineX(), R.Bottom + 1));
  Cv.Pen()->SetMode(Mode);
  Cv.SetClipRect(R);
  Cv.SetFont(Font());
  // Without goDrawFocusSelected, as initially, the current cell is highlighted while the grid
  // lacks focus and shows just the dotted frame once it has it.
  const bool Highlight = State.Contains(gdSelected) &&
                         (!State.Contains(gdFocused) || FOptions.Contains(goDrawFocusSelected));
  Cv.Brush()->SetColor(Fixed ? FFixedColor : Highlight ? clHighlight : Color());
  if (Highlight) Cv.Font()->SetColor(clHighlightText);
  // With default drawing off only this fill is skipped: the lines are already drawn, and brush and
  // font are still set up for the handler.
  if (FDefaultDrawing) Cv.FillRect(R);
  DrawCell(ACol, ARow, R, State);
  if (State.Contains(gdFocused) && !FOptions.Contains(goRowSelect)) {
    // A dotted frame that inverts what it covers, as the platform's focus rectangle does.
    QImage& Img = Surface()->Image;
    auto Invert = [&](int X, int Y) {
      // These writes go straight to the image, past the canvas and its clip, so a cell cut off by
      // the edge needs this test. The mask flips the three color channels and keeps alpha: opaque
      // white becomes opaque black.
      if (X >= 0 && Y >= 0 && X < Img.width() && Y < Img.height())
        Img.setPixel(X, Y, Img.pixel(X, Y) ^ 0x00FFFFFFu);
    };
    for (int X = R.Left; X < R.Right; X += 2) {
      Invert(X, R.Top);
      Invert(X, R.Bottom - 1);
    }
    // Starts below the top row and stops before the bottom one, because a pixel inverted twice
    // would return to its old color. For cell (1, 1) Y runs from 27 to 47.
    for (int Y = R.Top + 2; Y < R.Bottom - 1; Y += 2) {
      Invert(R.Left, Y);
      Invert(R.Right - 1, Y);
    }
  }
  Cv.SetClipRect(TRect{});
}

void TDrawGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (Button == mbLeft) {
    Integer C, R;
    MouseToCell(X, Y, C, R);
    // MouseToCell sets both or neither, so testing the column is enough. A click on the current
    // cell asks SelectCell again.
    if (C >= 0) MoveCurrent(C, R, true);
  }
  TWinControl::MouseDown(Button, Shift, X, Y);
}

void TDrawGrid::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (Shift.Contains(ssLeft)) {
    Integer C, R;
    MouseToCell(X, Y, C, R);
    // While dragging, movement inside the current cell does not ask again.
    if (C >= 0) MoveCurrent(C, R, false);
  }
  TWinControl::MouseMove(Shift, X, Y);
}

void TDrawGrid::KeyDown(Word& Key, TShiftState Shift) {
  // The base class goes first and may change Key; the switch acts on what is left, and a key set
  // to 0 falls to the default branch.
  TWinControl::KeyDown(Key, Shift);
  Integer C = FCol, R = FRow;
  switch (Key) {
    case VK_LEFT:
      --C;
      break;
    case VK_RIGHT:
      ++C;
      break;
    case VK_UP:
      --R;
      break;
    case VK_DOWN:
      ++R;
      break;
    case VK_HOME:
      C = FFixedCols;
      if (Shift.Contains(ssCtrl)) R = FFixedRows;
      break;
    case VK_END:
      C = FColCount - 1;
      if (Shift.Contains(ssCtrl)) R = FRowCount - 1;
      break;
    default:
      return;
  }
  // The key counts as used even when MoveCurrent refuses the step, for example left from the first
  // unfixed column.
  Key = 0;
  MoveCurrent(C, R, false);
}

void TDrawGrid::PaintDesign(TCanvas* Canvas, const TRect& Bounds) const {
  PaintWithStyle(Canvas, Bounds, Font(), [this](QPainter& P, const QRect& R) {
    const TPoint O = ClientOrigin();
    const TRect Client = ClientRect();
    // The painter covers the whole control while cell rectangles are in client coordinates, hence
    // the offset by O here and in Fill. The clip keeps cut-off cells out of the border.
    P.setClipRect(O.X, O.Y, Client.Width(), Client.Height());
    auto Fill = [&](const TRect& Cell, TColor C) {
      P.fillRect(O.X + Cell.Left, O.Y + Cell.Top, Cell.Width(), Cell.Height(),
                 QColor(ColorToQRgb(C)));
    };
    Fill(Client, Color());
    // The cells as the grid draws them before the program does: the fixed
    // ones in their color, the lines right of and below each cell.
    for (Integer Row = 0; Row < FRowCount; ++Row)
      for (Integer Col = 0; Col < FColCount; ++Col) {
        const TRect Cell = CellRect(Col, Row);
        if (Cell.Left >= Client.Right || Cell.Top >= Client.Bottom) continue;
        const bool Fixed = Col < FFixedCols || Row < FFixedRows;
        const bool VLine = FOptions.Contains(Fixed ? goFixedVertLine : goVertLine);
        const bool HLine = FOptions.Contains(Fixed ? goFixedHorzLine : goHorzLine);
        const TColor Line = Fixed ? clBlack : clBtnFace;
        if (LineX())
          Fill(Rect(Cell.Right, Cell.Top, Cell.Right + 1, Cell.Bottom + LineY()),
               VLine ? Line : Color());
        if (LineY())
          Fill(Rect(Cell.Left, Cell.Bottom, Cell.Right + LineX(), Cell.Bottom + 1),
               HLine ? Line : Color());
        if (Fixed) Fill(Cell, FFixedColor);
      }
    // The border lies outside the client clip, so clipping ends before the frame is drawn.
    P.setClipping(false);
    if (FBorderStyle == bsSingle) PaintSunkenFrame(P, R.width(), R.height());
  });
}
