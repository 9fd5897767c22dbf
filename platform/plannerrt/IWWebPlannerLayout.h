// Where each part of a planner stands, worked out from its properties. The
// designer's drawing (IWWebPlannerPaint.h) and the page (IWWebPlannerHTML.h)
// both place everything through this one class, so the surface and a
// browser show the planner alike.
//
// Layout, inside the planner's bounds B:
// - The whole of B is filled with the planner's Color; then B's outline is
//   drawn last in PositionProp.BorderColor.
// - Header (when Visible and Height > 0): the band B.Left..B.Right,
//   B.Top..B.Top + Height, filled with Header.Color. Above each position
//   column it names the column ("Position 1", ...) in Header.FontColor.
// - Side bar (when Visible and Width > 0): B.Left..B.Left + Width, from the
//   header's bottom to B.Bottom, filled with SideBar.Color. Beside each slot
//   it gives the slot's start time ("08:30") in SideBar.FontColor.
// - Grid: the rest of B, right of the side bar and below the header. It has
//   Positions columns, each PositionProp.Width wide, and one row of
//   PlannerSlotHeight pixels per slot from Display.DisplayStart to
//   Display.DisplayEnd (both included); a slot is Display.DisplayUnit
//   minutes, slot s starting s x DisplayUnit minutes after midnight. What
//   the columns and rows leave of the grid keeps the planner's Color.
// - A slot s with ActiveStart <= s < ActiveEnd is active: filled with
//   Display.ActiveColor, or, when Display.Bands.Show, with Bands.PrimaryColor
//   and Bands.SecondaryColor in turn (the first displayed slot primary).
//   Other slots are filled with Display.InactiveColor. A Background picture
//   takes the place of the slot fills: it is tiled over the columns' area
//   from its top-left corner.
// - The right pixel column of every position column and the bottom pixel row
//   of every slot are lines in PositionProp.BorderColor.
// - The stored Items are drawn first, then the design items the item source
//   shows (TORXIWWebPlanner::GetDesignItems), by the same rules.
// - An item is drawn in column Resource (0 is the first); its times of day
//   are the "HH:MM" (or "HH:MM:SS") at the end of StartTime and EndTime, any
//   date before them being ignored. Minute m lies at row
//   GridTop + (m - DisplayStart x DisplayUnit) x PlannerSlotHeight /
//   DisplayUnit (rounded down). The item's rectangle runs from 2 pixels right
//   of its column's left edge to 2 pixels left of its right edge (both
//   excluded), and from its start row to its end row (the end row excluded);
//   its outline is in PositionProp.BorderColor, its inside in its Color, and
//   its Subject is written inside it in black. Items with a time that does not
//   read, an end not after the start, or a resource outside the columns are
//   not drawn. Everything is clipped to the grid.
// - Text is one line, clipped to its cell: a header cell is its column's
//   width less the line at its right, the line of text centred in the band,
//   4 pixels in; a side bar cell is its slot's height, the text 4 pixels in
//   and 2 down; an item's is its inside, the text 4 pixels right of the
//   item's left edge and 2 below its top.
#pragma once

#include "plannerrt/IWWebPlanner.h"
#include "plannerrt/IWWebPlannerItemIndex.h"
#include "plannerrt/PlannerRtApi.h"
#include "vcl/Graphics.h"

constexpr Integer PlannerSlotHeight = 20;

// Minutes after midnight of the time at the end of Text ("2026-03-02 09:30",
// "09:30", "09:30:15"); false when it does not read as a time of day.
PD_PLANNERRT_API bool PlannerTimeOfDay(const String& Text, Integer& Minutes);

// A line of text: its cell, which clips it, and the top-left corner of the
// line.
struct PD_PLANNERRT_API TPlannerText {
  TRect Cell;
  TPoint At;
  String Text;
  // Where a line LineHeight high written at At lies within the cell.
  TRect Box(Integer LineHeight) const;
};

PD_PLANNERRT_API TRect IntersectRect(const TRect& A, const TRect& B);

class PD_PLANNERRT_API TPlannerLayout {
 public:
  // LineHeight: the height of a line of text in the font the planner is
  // written in, which centres the header's captions. The planner must
  // outlive the layout.
  TPlannerLayout(const TORXIWWebPlanner& Planner, const TRect& Bounds, Integer LineHeight);

  const TORXIWWebPlanner& Planner() const { return FP; }
  const TRect& Bounds() const { return FB; }
  // Empty when the header or the side bar is not shown.
  TRect HeaderBand() const;
  TRect SideBar() const;
  // The grid: everything under the header and right of the side bar. Slots,
  // lines and items are clipped to it.
  const TRect& Grid() const { return FGrid; }
  // The part of the grid the columns and slots cover; the lines and the
  // background picture are clipped to it.
  const TRect& Columns() const { return FColumns; }
  TIWColor BorderColor() const { return FBorder; }

  // The columns and slots the grid shows, so a huge range costs nothing.
  Integer VisibleColumns() const;
  Integer VisibleSlots() const;

  TPlannerText HeaderCaption(Integer Column) const;
  // False for a slot before midnight, which has no caption.
  bool SideCaption(Integer Slot, TPlannerText& Caption) const;

  // Visible slot Index (0 the first displayed), across the columns.
  TRect SlotRect(Integer Index) const;
  TIWColor SlotColor(Integer Index) const;
  // The line at the right of column Index, the one at the bottom of slot Index.
  TRect ColumnLine(Integer Index) const;
  TRect SlotLine(Integer Index) const;

  // The item's rectangle; false when the item is not drawn.
  bool ItemRect(const TPlannerItem& Item, TRect& R) const;
  // The same for any item of Key.
  bool KeyRect(const TPlannerItemKey& Key, TRect& R) const;
  // What an item needs to reach into Area, a part of the grid: a resource
  // in First..Last, an end at EndFrom or later and a start before
  // StartBefore (minutes). Some items within these bounds may still miss
  // Area; none outside them reaches it. False when no item can.
  bool Reaching(const TRect& Area, Integer& First, Integer& Last, Integer& EndFrom,
                Integer& StartBefore) const;
  // The item's subject, written inside R.
  static TPlannerText ItemCaption(const TPlannerItem& Item, const TRect& R);

 private:
  Integer SlotTop(Integer Index) const { return FGrid.Top + Index * PlannerSlotHeight; }
  Integer ColumnLeft(Integer Index) const { return FGrid.Left + Index * FColumnWidth; }
  Integer RowOf(Integer Minute) const;

  const TORXIWWebPlanner& FP;
  const TPlannerDisplay& FDisplay;
  TRect FB;
  Integer FLineHeight = 0;
  Integer FHeaderHeight = 0;
  Integer FSideWidth = 0;
  TRect FGrid;
  TRect FColumns;
  Integer FColumnWidth = 0;
  Integer FSlots = 0;
  TIWColor FBorder = 0;
};
