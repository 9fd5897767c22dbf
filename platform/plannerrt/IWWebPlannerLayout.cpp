/*
 * Turns a planner's properties and a bounding rectangle into the pixel places, captions and
 * colours of its parts. The constructor works out the shared measures once, from the outside in:
 * header height and side bar width, then the grid they leave, then the columns' area within it.
 * The other methods derive their rectangles from these. Times go through RowOf in one direction,
 * minutes to rows, and Reaching searches that same function for the way back, so both agree on
 * every rounding.
 */
#include "plannerrt/IWWebPlannerLayout.h"

#include <algorithm>

namespace {

// Takes exactly Digits digits, with no sign or blank allowed. Value may be changed even when the
// result is false.
bool ReadNumber(const String& Text, size_t At, size_t Digits, Integer Max, Integer& Value) {
  Value = 0;
  for (size_t I = At; I < At + Digits; ++I) {
    if (I >= Text.size() || Text[I] < '0' || Text[I] > '9') return false;
    Value = Value * 10 + (Text[I] - '0');
  }
  return Value <= Max;
}

// The product is made in 64 bits and capped at 16777216, so adding it to a grid edge stays within
// an Integer: 100000 columns of 1000 pixels give the cap, not 100000000.
Integer ClampedProduct(Integer Count, Integer Size) {
  return static_cast<Integer>(std::min<Int64>(Int64{Count} * Size, 1 << 24));
}

constexpr Integer Day = 24 * 60;

String TwoDigits(Integer N) { return String(1, char('0' + N / 10)) + char('0' + N % 10); }

}  // namespace

// Reads only what follows the last space, as hh:mm or hh:mm:ss. "Mon 09:30:15" starts at 4 with
// length 8 and gives 9 * 60 + 30 = 570; the seconds are checked, then dropped. Minutes is
// untouched on failure.
bool PlannerTimeOfDay(const String& Text, Integer& Minutes) {
  const size_t Space = Text.find_last_of(' ');
  const size_t At = Space == String::npos ? 0 : Space + 1;
  const size_t Length = Text.size() - At;
  Integer Hour = 0, Minute = 0, Second = 0;
  if (Length != 5 && Length != 8) return false;
  if (!ReadNumber(Text, At, 2, 23, Hour) || Text[At + 2] != ':' ||
      !ReadNumber(Text, At + 3, 2, 59, Minute))
    return false;
  if (Length == 8 && (Text[At + 5] != ':' || !ReadNumber(Text, At + 6, 2, 59, Second)))
    return false;
  Minutes = Hour * 60 + Minute;
  return true;
}

TRect IntersectRect(const TRect& A, const TRect& B) {
  TRect R{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
          std::min(A.Bottom, B.Bottom)};
  // Rectangles that do not meet give one of zero width or height, never a negative size, so
  // callers can test for 0.
  if (R.Right < R.Left) R.Right = R.Left;
  if (R.Bottom < R.Top) R.Bottom = R.Top;
  return R;
}

TRect TPlannerText::Box(Integer LineHeight) const {
  return IntersectRect(Cell, Rect(At.X, At.Y, Cell.Right, At.Y + LineHeight));
}

TPlannerLayout::TPlannerLayout(const TORXIWWebPlanner& P, const TRect& B, Integer LineHeight)
    : FP(P), FDisplay(*P.GetDisplay()), FB(B), FLineHeight(LineHeight) {
  const TPlannerHeader& H = *P.GetHeader();
  const TPlannerSideBar& S = *P.GetSideBar();
  // The inner maximum keeps the upper limit from falling below 0, which std::clamp does not allow,
  // when the bounds are inverted.
  FHeaderHeight = H.GetVisible() ? std::clamp(H.GetHeight(), 0, std::max(0, B.Height())) : 0;
  FSideWidth = S.GetVisible() ? std::clamp(S.GetWidth(), 0, std::max(0, B.Width())) : 0;
  FGrid = Rect(B.Left + FSideWidth, B.Top + FHeaderHeight, B.Right, B.Bottom);
  FColumnWidth = std::max(0, P.GetPositionProp()->GetWidth());
  FBorder = P.GetPositionProp()->GetBorderColor();
  // DisplayEnd is itself shown: 0 to 47 makes 48 slots, a full day at 30 minutes each.
  FSlots = std::max(0, FDisplay.GetDisplayEnd() - FDisplay.GetDisplayStart() + 1);
  // Columns and rows as far as the grid shows them; the rest is clipped.
  FColumns = IntersectRect(FGrid, Rect(FGrid.Left, FGrid.Top,
                                       FGrid.Left + ClampedProduct(P.GetPositions(), FColumnWidth),
                                       FGrid.Top + ClampedProduct(FSlots, PlannerSlotHeight)));
}

TRect TPlannerLayout::HeaderBand() const {
  if (FHeaderHeight == 0) return TRect{};
  return Rect(FB.Left, FB.Top, FB.Right, FB.Top + FHeaderHeight);
}

TRect TPlannerLayout::SideBar() const {
  if (FSideWidth == 0) return TRect{};
  return Rect(FB.Left, FGrid.Top, FB.Left + FSideWidth, FB.Bottom);
}

Integer TPlannerLayout::VisibleSlots() const {
  return std::min(FSlots, (FColumns.Height() + PlannerSlotHeight - 1) / PlannerSlotHeight);
}

Integer TPlannerLayout::VisibleColumns() const {
  if (FColumnWidth == 0) return 0;
  // Rounds up so that a column cut off by the edge counts: 300 pixels of 120-pixel columns give
  // 419 / 120 = 3. The test above keeps a zero width out of the division.
  return std::min(FP.GetPositions(), (FColumns.Width() + FColumnWidth - 1) / FColumnWidth);
}

TPlannerText TPlannerLayout::HeaderCaption(Integer Column) const {
  const TRect Band = HeaderBand();
  // The cell stops one pixel short of the next column, the pixel ColumnLine uses below it. Columns
  // count from 0, captions from 1.
  const TRect Cell = IntersectRect(
      Band, Rect(ColumnLeft(Column), Band.Top, ColumnLeft(Column + 1) - 1, Band.Bottom));
  return TPlannerText{Cell, Point(Cell.Left + 4, Band.Top + (FHeaderHeight - FLineHeight) / 2),
                      "Position " + IntToStr(Column + 1)};
}

bool TPlannerLayout::SideCaption(Integer Slot, TPlannerText& Caption) const {
  const Int64 Minutes = Int64{FDisplay.GetDisplayStart() + Slot} * FDisplay.GetDisplayUnit();
  if (Minutes < 0) return false;
  // Hours wrap past midnight: slot 50 at 30 minutes is minute 1500, shown as 01:00.
  const Integer Hour = static_cast<Integer>((Minutes / 60) % 24);
  const Integer Minute = static_cast<Integer>(Minutes % 60);
  const TRect Bar = SideBar();
  const TRect Cell =
      IntersectRect(Bar, Rect(Bar.Left, SlotTop(Slot), Bar.Right, SlotTop(Slot + 1)));
  Caption = TPlannerText{Cell, Point(Cell.Left + 4, Cell.Top + 2),
                         TwoDigits(Hour) + ":" + TwoDigits(Minute)};
  return true;
}

TRect TPlannerLayout::SlotRect(Integer Index) const {
  return Rect(FColumns.Left, SlotTop(Index), FColumns.Right, SlotTop(Index + 1));
}

TIWColor TPlannerLayout::SlotColor(Integer Index) const {
  // Slot counts from the start of the day, Index from the first slot shown. The active range
  // leaves out its end: 16 to 36 at 30 minutes runs from 08:00 to 18:00. Bands alternate by Index,
  // so their colours depend on where the display starts, and they appear only in the active part.
  const Integer Slot = FDisplay.GetDisplayStart() + Index;
  if (Slot < FDisplay.GetActiveStart() || Slot >= FDisplay.GetActiveEnd())
    return FDisplay.GetInactiveColor();
  const TBands& Bands = *FDisplay.GetBands();
  if (!Bands.GetShow()) return FDisplay.GetActiveColor();
  return Index % 2 == 0 ? Bands.GetPrimaryColor() : Bands.GetSecondaryColor();
}

TRect TPlannerLayout::ColumnLine(Integer Index) const {
  return Rect(ColumnLeft(Index + 1) - 1, FColumns.Top, ColumnLeft(Index + 1), FColumns.Bottom);
}

TRect TPlannerLayout::SlotLine(Integer Index) const {
  return Rect(FColumns.Left, SlotTop(Index + 1) - 1, FColumns.Right, SlotTop(Index + 1));
}

// The row of minute M, kept within what a TRect can hold.
Integer TPlannerLayout::RowOf(Integer M) const {
  const Int64 Unit = FDisplay.GetDisplayUnit();
  const Int64 Offset = (Int64{M} - Int64{FDisplay.GetDisplayStart()} * Unit) * PlannerSlotHeight;
  Int64 Row = Offset / Unit;
  // An offset of -50 at unit 30 divides to -1 and becomes -2, so rows above the grid's top are
  // spaced like those below it.
  if (Offset % Unit != 0 && Offset < 0) --Row;  // rounded down, not toward zero
  return static_cast<Integer>(std::clamp<Int64>(FGrid.Top + Row, -(1 << 24), 1 << 24));
}

bool TPlannerLayout::ItemRect(const TPlannerItem& Item, TRect& R) const {
  return KeyRect({Item.GetResource(), Item.StartMinutes(), Item.EndMinutes()}, R);
}

bool TPlannerLayout::KeyRect(const TPlannerItemKey& Key, TRect& R) const {
  if (FDisplay.GetDisplayUnit() <= 0) return false;
  if (Key.Start < 0 || Key.End <= Key.Start) return false;
  if (Key.Resource < 0 || Key.Resource >= FP.GetPositions()) return false;
  // Worked out in 64 bits because a large resource times the width could overflow. With the grid
  // at 48 and columns of 120, resource 1 starts at 168 and its item runs from 170 to 286.
  const Int64 Left = Int64{FGrid.Left} + Int64{Key.Resource} * FColumnWidth;
  if (Left >= FGrid.Right) return false;
  R = Rect(static_cast<Integer>(Left) + 2, RowOf(Key.Start),
           static_cast<Integer>(Left) + FColumnWidth - 2, RowOf(Key.End));
  // Touching an edge of the grid is not enough to be drawn. R is not cut to the grid, so an item
  // may stick out above or below it.
  return R.Width() > 0 && R.Bottom > FGrid.Top && R.Top < FGrid.Bottom;
}

bool TPlannerLayout::Reaching(const TRect& Area, Integer& First, Integer& Last, Integer& EndFrom,
                              Integer& StartBefore) const {
  // An item is 4 pixels narrower than its column.
  if (FDisplay.GetDisplayUnit() <= 0 || FColumnWidth <= 4) return false;
  // Plain division would turn a small negative distance into column 0; rounding down gives -1, so
  // an area left of the grid reaches no column.
  const auto FloorDiv = [](Int64 A, Int64 B) { return A / B - (A % B != 0 && A < 0); };
  // Column c's item runs from GridLeft + c x Width + 2 to its column's
  // right edge less 2.
  const Int64 From = std::max<Int64>(0, FloorDiv(Int64{Area.Left} - FGrid.Left + 2, FColumnWidth));
  const Int64 To = std::min<Int64>(FP.GetPositions() - 1,
                                   FloorDiv(Int64{Area.Right} - FGrid.Left - 2, FColumnWidth));
  if (From > To) return false;
  First = static_cast<Integer>(From);
  Last = static_cast<Integer>(To);
  // Rows grow with minutes; a time of day is under a day's minutes.
  const auto FirstMinute = [](const auto& Reached) {
    Integer Low = 0, High = Day;
    while (Low < High) {
      const Integer Mid = Low + (High - Low) / 2;
      if (Reached(Mid))
        High = Mid;
      else
        Low = Mid + 1;
    }
    return Low;
  };
  // An item shows if it ends below the area's top and starts above its bottom, so EndFrom is the
  // first end that counts and StartBefore the first start that no longer does.
  EndFrom = FirstMinute([&](Integer M) { return RowOf(M) > Area.Top; });
  StartBefore = FirstMinute([&](Integer M) { return RowOf(M) >= Area.Bottom; });
  return EndFrom < Day && StartBefore > 0;
}

// The cell lies one pixel inside the item's rectangle on every side, leaving its edge free for the
// border.
TPlannerText TPlannerLayout::ItemCaption(const TPlannerItem& Item, const TRect& R) {
  return TPlannerText{Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1),
                      Point(R.Left + 4, R.Top + 2), Item.GetSubject()};
}
