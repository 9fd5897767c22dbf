// How a planner looks at design time, drawn on a TCanvas from its
// properties. The page draws the same parts in the browser; this is the
// form designer's picture of it.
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
#pragma once

#include "vcl/Graphics.h"

class TORXIWWebPlanner;

constexpr Integer PlannerSlotHeight = 20;

void PaintWebPlanner(const TORXIWWebPlanner& Planner, TCanvas* Canvas, const TRect& Bounds);

// Minutes after midnight of the time at the end of Text ("2026-03-02 09:30",
// "09:30", "09:30:15"); false when it does not read as a time of day.
bool PlannerTimeOfDay(const String& Text, Integer& Minutes);
