#include "plannerrt/IWWebPlannerPaint.h"

#include <algorithm>

#include "plannerrt/IWWebPlanner.h"

namespace {

TRect Intersect(const TRect& A, const TRect& B) {
  TRect R{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
          std::min(A.Bottom, B.Bottom)};
  if (R.Right < R.Left) R.Right = R.Left;
  if (R.Bottom < R.Top) R.Bottom = R.Top;
  return R;
}

bool ReadNumber(const String& Text, size_t At, size_t Digits, Integer Max, Integer& Value) {
  Value = 0;
  for (size_t I = At; I < At + Digits; ++I) {
    if (I >= Text.size() || Text[I] < '0' || Text[I] > '9') return false;
    Value = Value * 10 + (Text[I] - '0');
  }
  return Value <= Max;
}

// Restores the canvas's clipping when drawing leaves, however it leaves.
class TClipScope {
 public:
  TClipScope(TCanvas* Canvas, const TRect& R) : FCanvas(Canvas), FSaved(Canvas->ClipRect()) {
    TRect Clip = Intersect(FSaved, R);
    // An empty rectangle would lift the limit instead of drawing nothing.
    if (Clip.Width() == 0 || Clip.Height() == 0) Clip = TRect{-1, -1, 0, 0};
    Canvas->SetClipRect(Clip);
  }
  ~TClipScope() { FCanvas->SetClipRect(FSaved); }
  TClipScope(const TClipScope&) = delete;
  TClipScope& operator=(const TClipScope&) = delete;

 private:
  TCanvas* FCanvas;
  TRect FSaved;
};

String TwoDigits(Integer N) { return String(1, char('0' + N / 10)) + char('0' + N % 10); }

class TPlannerPainter {
 public:
  TPlannerPainter(const TORXIWWebPlanner& P, TCanvas* C, const TRect& B)
      : FP(P), FC(C), FB(B), FDisplay(*P.GetDisplay()) {
    const TPlannerHeader& H = *P.GetHeader();
    const TPlannerSideBar& S = *P.GetSideBar();
    FHeaderHeight = H.GetVisible() ? std::clamp(H.GetHeight(), 0, B.Height()) : 0;
    FSideWidth = S.GetVisible() ? std::clamp(S.GetWidth(), 0, B.Width()) : 0;
    FGrid = Rect(B.Left + FSideWidth, B.Top + FHeaderHeight, B.Right, B.Bottom);
    FColumnWidth = std::max(0, P.GetPositionProp()->GetWidth());
    FBorder = P.GetPositionProp()->GetBorderColor();
    FSlots = std::max(0, FDisplay.GetDisplayEnd() - FDisplay.GetDisplayStart() + 1);
    // Columns and rows as far as the grid shows them; the rest is clipped.
    FColumns = Intersect(FGrid, Rect(FGrid.Left, FGrid.Top,
                                     FGrid.Left + ClampedProduct(P.GetPositions(), FColumnWidth),
                                     FGrid.Top + ClampedProduct(FSlots, PlannerSlotHeight)));
  }

  void Paint() {
    const TClipScope Clip(FC, FB);
    FC->Pen()->SetMode(pmCopy);
    FC->Brush()->SetStyle(bsSolid);
    Fill(FB, FP.GetColor());
    PaintHeader();
    PaintSideBar();
    {
      const TClipScope GridClip(FC, FGrid);
      PaintSlots();
      PaintLines();
      PaintItems();
    }
    FC->Brush()->SetColor(ColorToRGB(FBorder));
    FC->FrameRect(FB);
  }

 private:
  static Integer ClampedProduct(Integer Count, Integer Size) {
    return static_cast<Integer>(std::min<Int64>(Int64{Count} * Size, 1 << 24));
  }
  Integer SlotTop(Integer Index) const { return FGrid.Top + Index * PlannerSlotHeight; }
  Integer ColumnLeft(Integer Index) const { return FGrid.Left + Index * FColumnWidth; }
  // The visible slots and columns only, so a huge range costs nothing.
  Integer VisibleSlots() const {
    return std::min(FSlots, (FColumns.Height() + PlannerSlotHeight - 1) / PlannerSlotHeight);
  }
  Integer VisibleColumns() const {
    if (FColumnWidth == 0) return 0;
    return std::min(FP.GetPositions(), (FColumns.Width() + FColumnWidth - 1) / FColumnWidth);
  }

  void Fill(const TRect& R, TIWColor Color) {
    FC->Brush()->SetColor(ColorToRGB(Color));
    FC->FillRect(R);
  }

  void Text(const TRect& R, Integer X, Integer Y, const String& S, TIWColor Color) {
    FC->Brush()->SetStyle(bsClear);
    FC->Font()->SetColor(ColorToRGB(Color));
    FC->TextRect(R, X, Y, S);
    FC->Brush()->SetStyle(bsSolid);
  }

  void PaintHeader() {
    if (FHeaderHeight == 0) return;
    const TPlannerHeader& H = *FP.GetHeader();
    const TRect Band = Rect(FB.Left, FB.Top, FB.Right, FB.Top + FHeaderHeight);
    Fill(Band, H.GetColor());
    const Integer Y = Band.Top + (FHeaderHeight - FC->TextHeight("0")) / 2;
    for (Integer I = 0; I < VisibleColumns(); ++I) {
      const TRect Cell =
          Intersect(Band, Rect(ColumnLeft(I), Band.Top, ColumnLeft(I + 1) - 1, Band.Bottom));
      Text(Cell, Cell.Left + 4, Y, "Position " + IntToStr(I + 1), H.GetFontColor());
    }
  }

  void PaintSideBar() {
    if (FSideWidth == 0) return;
    const TPlannerSideBar& S = *FP.GetSideBar();
    const TRect Bar = Rect(FB.Left, FGrid.Top, FB.Left + FSideWidth, FB.Bottom);
    Fill(Bar, S.GetColor());
    const Integer Unit = FDisplay.GetDisplayUnit();
    for (Integer I = 0; I < VisibleSlots(); ++I) {
      const Int64 Minutes = Int64{FDisplay.GetDisplayStart() + I} * Unit;
      if (Minutes < 0) continue;
      const Integer Hour = static_cast<Integer>((Minutes / 60) % 24);
      const Integer Minute = static_cast<Integer>(Minutes % 60);
      const TRect Cell = Intersect(Bar, Rect(Bar.Left, SlotTop(I), Bar.Right, SlotTop(I + 1)));
      Text(Cell, Cell.Left + 4, Cell.Top + 2, TwoDigits(Hour) + ":" + TwoDigits(Minute),
           S.GetFontColor());
    }
  }

  TIWColor SlotColor(Integer Index) const {
    const Integer Slot = FDisplay.GetDisplayStart() + Index;
    if (Slot < FDisplay.GetActiveStart() || Slot >= FDisplay.GetActiveEnd())
      return FDisplay.GetInactiveColor();
    const TBands& Bands = *FDisplay.GetBands();
    if (!Bands.GetShow()) return FDisplay.GetActiveColor();
    return Index % 2 == 0 ? Bands.GetPrimaryColor() : Bands.GetSecondaryColor();
  }

  void PaintSlots() {
    const QImage& Picture = FP.GetBackground()->Image();
    if (!Picture.isNull()) {
      const TClipScope Clip(FC, FColumns);
      for (Integer Y = FColumns.Top; Y < FColumns.Bottom; Y += Picture.height())
        for (Integer X = FColumns.Left; X < FColumns.Right; X += Picture.width())
          FC->Draw(X, Y, Picture);
      return;
    }
    for (Integer I = 0; I < VisibleSlots(); ++I)
      Fill(Rect(FColumns.Left, SlotTop(I), FColumns.Right, SlotTop(I + 1)), SlotColor(I));
  }

  void PaintLines() {
    const TClipScope Clip(FC, FColumns);
    for (Integer I = 0; I < VisibleColumns(); ++I)
      Fill(Rect(ColumnLeft(I + 1) - 1, FColumns.Top, ColumnLeft(I + 1), FColumns.Bottom), FBorder);
    for (Integer I = 0; I < VisibleSlots(); ++I)
      Fill(Rect(FColumns.Left, SlotTop(I + 1) - 1, FColumns.Right, SlotTop(I + 1)), FBorder);
  }

  // The row of minute M, kept within what a TRect can hold.
  Integer RowOf(Integer M) const {
    const Int64 Unit = FDisplay.GetDisplayUnit();
    const Int64 Offset = (Int64{M} - Int64{FDisplay.GetDisplayStart()} * Unit) * PlannerSlotHeight;
    Int64 Row = Offset / Unit;
    if (Offset % Unit != 0 && Offset < 0) --Row;  // rounded down, not toward zero
    return static_cast<Integer>(std::clamp<Int64>(FGrid.Top + Row, -(1 << 24), 1 << 24));
  }

  // The stored items, then those the item source shows while designing.
  void PaintItems() {
    if (FDisplay.GetDisplayUnit() <= 0) return;
    FC->Pen()->SetColor(ColorToRGB(FBorder));
    for (const TPlannerItems* Items :
         {static_cast<const TPlannerItems*>(FP.GetItems()), &FP.GetDesignItems()})
      for (int I = 0; I < Items->Count(); ++I) PaintItem(*Items->Items(I));
  }

  void PaintItem(const TPlannerItem& Item) {
    Integer Start = 0, End = 0;
    if (!PlannerTimeOfDay(Item.GetStartTime(), Start) ||
        !PlannerTimeOfDay(Item.GetEndTime(), End) || End <= Start)
      return;
    const Integer Column = Item.GetResource();
    if (Column < 0 || Column >= FP.GetPositions()) return;
    const Int64 Left = Int64{FGrid.Left} + Int64{Column} * FColumnWidth;
    if (Left >= FGrid.Right) return;
    const TRect R = Rect(static_cast<Integer>(Left) + 2, RowOf(Start),
                         static_cast<Integer>(Left) + FColumnWidth - 2, RowOf(End));
    if (R.Width() <= 0 || R.Bottom <= FGrid.Top || R.Top >= FGrid.Bottom) return;
    FC->Brush()->SetColor(ColorToRGB(Item.GetColor()));
    FC->Rectangle(R);
    if (!Item.GetSubject().empty())
      Text(Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1), R.Left + 4, R.Top + 2,
           Item.GetSubject(), clBlack);
  }

  const TORXIWWebPlanner& FP;
  TCanvas* FC;
  TRect FB;
  const TPlannerDisplay& FDisplay;
  Integer FHeaderHeight = 0;
  Integer FSideWidth = 0;
  TRect FGrid;
  TRect FColumns;
  Integer FColumnWidth = 0;
  Integer FSlots = 0;
  TIWColor FBorder = 0;
};

}  // namespace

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

void PaintWebPlanner(const TORXIWWebPlanner& Planner, TCanvas* Canvas, const TRect& Bounds) {
  if (!Canvas || Bounds.Width() <= 0 || Bounds.Height() <= 0) return;
  TPlannerPainter(Planner, Canvas, Bounds).Paint();
}
