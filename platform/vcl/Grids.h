// Draw grids.
#pragma once

#include "vcl/Controls.h"
#include "vcl/VclApi.h"

class TBackedWidget;

enum TGridOption {
  goFixedVertLine,
  goFixedHorzLine,
  goVertLine,
  goHorzLine,
  goRangeSelect,
  goDrawFocusSelected,
  goRowSizing,
  goColSizing,
  goRowMoving,
  goColMoving,
  goEditing,
  goTabs,
  goRowSelect,
  goAlwaysShowEditor,
  goThumbTracking
};
using TGridOptions = TSet<TGridOption>;
PTypeInfo TypeInfo_TGridOption();
PTypeInfo TypeInfo_TGridOptions();

enum TGridDrawStateItem { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TSet<TGridDrawStateItem>;
PTypeInfo TypeInfo_TGridDrawStateItem();
PTypeInfo TypeInfo_TGridDrawState();

using TDrawCellEvent =
    TClosure<void(TObject* Sender, Integer ACol, Integer ARow, TRect Rect, TGridDrawState State)>;
using TSelectCellEvent =
    TClosure<void(TObject* Sender, Integer ACol, Integer ARow, bool& CanSelect)>;
PD_VCL_API PTypeInfo TypeInfo_TDrawCellEvent();
PD_VCL_API PTypeInfo TypeInfo_TSelectCellEvent();
template <>
struct TEventTypeOf<void(TObject*, Integer, Integer, TRect, TGridDrawState)> {
  static PTypeInfo Info() { return TypeInfo_TDrawCellEvent(); }
};
template <>
struct TEventTypeOf<void(TObject*, Integer, Integer, bool&)> {
  static PTypeInfo Info() { return TypeInfo_TSelectCellEvent(); }
};

// A grid of equal cells drawn by the program. Cell (ACol, ARow) occupies
// DefaultColWidth by DefaultRowHeight pixels at column ACol × (width + line)
// and row ARow × (height + line) of the client area, where a line is one
// pixel when the options draw grid lines in that direction. The grid does
// not scroll: cells beyond the client area are cut off.
//
// Drawing keeps a backing image like a paint box; each cell is drawn by the
// grid (its color, the highlight of the current cell, the grid lines) and
// then by OnDrawCell, with drawing clipped to the cell. Only the cells whose
// look changes are drawn again: the old and the new current cell when it
// moves, everything on Repaint. The selection is always the current cell
// alone (no ranges, whatever goRangeSelect says).
class PD_VCL_API TDrawGrid : public TWinControl {
 public:
  explicit TDrawGrid(TComponent* AOwner);
  ~TDrawGrid() override;
  RTL_CLASS_METADATA()

  Integer ColCount() const { return FColCount; }
  void SetColCount(Integer Value);
  Integer RowCount() const { return FRowCount; }
  void SetRowCount(Integer Value);
  Integer DefaultColWidth() const { return FDefaultColWidth; }
  void SetDefaultColWidth(Integer Value);
  Integer DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(Integer Value);
  Integer FixedCols() const { return FFixedCols; }
  void SetFixedCols(Integer Value);
  Integer FixedRows() const { return FFixedRows; }
  void SetFixedRows(Integer Value);
  TGridOptions Options() const { return FOptions; }
  void SetOptions(TGridOptions Value);
  TColor FixedColor() const { return FFixedColor; }
  void SetFixedColor(TColor Value);
  // bsSingle draws a two-pixel sunken border around the client area.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  bool DefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool Value) { FDefaultDrawing = Value; }

  // The current cell. Moving it raises OnSelectCell first, which may veto
  // the move; writing the value the cell already has does nothing.
  Integer Col() const { return FCol; }
  void SetCol(Integer Value);
  Integer Row() const { return FRow; }
  void SetRow(Integer Value);

  TCanvas* Canvas() const { return FCanvas.get(); }
  TRect ClientRect() const override;
  // The cell's rectangle in client coordinates (empty outside the grid).
  TRect CellRect(Integer ACol, Integer ARow) const;
  // The cell under a client point; -1, -1 when the point is in no cell (a
  // grid line belongs to the cell before it).
  void MouseToCell(Integer X, Integer Y, Integer& ACol, Integer& ARow) const;
  void Repaint() override;
  void Invalidate() override;
  // The cells with their fixed ones and grid lines, in the border, as the
  // grid draws them before OnDrawCell (which a designer does not run).
  void PaintDesign(TCanvas* Canvas, const TRect& Bounds) const override;

  TDrawCellEvent OnDrawCell;
  TSelectCellEvent OnSelectCell;

 protected:
  // Asks whether the current cell may move to (ACol, ARow); the default
  // raises OnSelectCell with CanSelect true.
  virtual bool SelectCell(Integer ACol, Integer ARow);
  // Draws one cell after the grid's own drawing; the default raises OnDrawCell.
  virtual void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState);
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  TPoint ClientOrigin() const override;

 private:
  TBackedWidget* Surface() const;
  int LineX() const;
  int LineY() const;
  // Moves the current cell when SelectCell allows it; Always asks even for
  // the cell that is already current (a click on it).
  void MoveCurrent(Integer ACol, Integer ARow, bool Always);
  void PaintAll();
  void PaintCell(Integer ACol, Integer ARow);
  void RedrawCell(Integer ACol, Integer ARow);
  void LayoutChanged();

  std::unique_ptr<TCanvas> FCanvas;
  Integer FColCount = 5, FRowCount = 5;
  Integer FDefaultColWidth = 64, FDefaultRowHeight = 24;
  Integer FFixedCols = 1, FFixedRows = 1;
  TGridOptions FOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
  TColor FFixedColor = clBtnFace;
  TBorderStyle FBorderStyle = bsSingle;
  bool FDefaultDrawing = true;
  Integer FCol = 1, FRow = 1;
};
