#include "plannerrt/IWWebPlannerPaint.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "plannerrt/IWWebPlanner.h"

namespace {

struct TRectHash {
  size_t operator()(const TRect& R) const {
    const auto Part = [](Integer V) { return static_cast<size_t>(static_cast<uint32_t>(V)); };
    return ((Part(R.Left) * 31 + Part(R.Top)) * 31 + Part(R.Right)) * 31 + Part(R.Bottom);
  }
};

// Restores the canvas's clipping when drawing leaves, however it leaves.
class TClipScope {
 public:
  TClipScope(TCanvas* Canvas, const TRect& R) : FCanvas(Canvas), FSaved(Canvas->ClipRect()) {
    TRect Clip = IntersectRect(FSaved, R);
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

class TPlannerPainter {
 public:
  TPlannerPainter(const TORXIWWebPlanner& P, TCanvas* C, const TRect& B)
      : FC(C), FL(P, B, C->TextHeight("0")) {}

  void Paint() {
    const TRect& B = FL.Bounds();
    const TClipScope Clip(FC, B);
    FC->Pen()->SetMode(pmCopy);
    FC->Brush()->SetStyle(bsSolid);
    Fill(B, FL.Planner().GetColor());
    PaintHeader();
    PaintSideBar();
    {
      const TClipScope GridClip(FC, FL.Grid());
      PaintSlots();
      PaintLines();
      PaintItems();
    }
    FC->Brush()->SetColor(ColorToRGB(FL.BorderColor()));
    FC->FrameRect(B);
  }

 private:
  void Fill(const TRect& R, TIWColor Color) {
    FC->Brush()->SetColor(ColorToRGB(Color));
    FC->FillRect(R);
  }

  void Text(const TPlannerText& T, TIWColor Color) {
    FC->Brush()->SetStyle(bsClear);
    FC->Font()->SetColor(ColorToRGB(Color));
    FC->TextRect(T.Cell, T.At.X, T.At.Y, T.Text);
    FC->Brush()->SetStyle(bsSolid);
  }

  void PaintHeader() {
    const TRect Band = FL.HeaderBand();
    if (Band.Height() == 0) return;
    const TPlannerHeader& H = *FL.Planner().GetHeader();
    Fill(Band, H.GetColor());
    for (Integer I = 0; I < FL.VisibleColumns(); ++I) Text(FL.HeaderCaption(I), H.GetFontColor());
  }

  void PaintSideBar() {
    const TRect Bar = FL.SideBar();
    if (Bar.Width() == 0) return;
    const TPlannerSideBar& S = *FL.Planner().GetSideBar();
    Fill(Bar, S.GetColor());
    TPlannerText Caption;
    for (Integer I = 0; I < FL.VisibleSlots(); ++I)
      if (FL.SideCaption(I, Caption)) Text(Caption, S.GetFontColor());
  }

  void PaintSlots() {
    const QImage& Picture = FL.Planner().GetBackground()->Image();
    if (!Picture.isNull()) {
      const TRect& Columns = FL.Columns();
      const TClipScope Clip(FC, Columns);
      for (Integer Y = Columns.Top; Y < Columns.Bottom; Y += Picture.height())
        for (Integer X = Columns.Left; X < Columns.Right; X += Picture.width())
          FC->Draw(X, Y, Picture);
      return;
    }
    for (Integer I = 0; I < FL.VisibleSlots(); ++I) Fill(FL.SlotRect(I), FL.SlotColor(I));
  }

  void PaintLines() {
    const TClipScope Clip(FC, FL.Columns());
    for (Integer I = 0; I < FL.VisibleColumns(); ++I) Fill(FL.ColumnLine(I), FL.BorderColor());
    for (Integer I = 0; I < FL.VisibleSlots(); ++I) Fill(FL.SlotLine(I), FL.BorderColor());
  }

  // The stored items, then those the item source shows while designing.
  // An item's pixels all lie in its rectangle, which it covers whole (the
  // outline and inside in the copy mode, its caption clipped inside), so an
  // item outside the area being drawn, or one that a later item of the same
  // rectangle paints over, would leave nothing of its own: only the others
  // are drawn, in order. The collections' indexes give the last item of
  // each place that reaches the area, so a planner of many items costs
  // what it shows.
  void PaintItems() {
    FC->Pen()->SetColor(ColorToRGB(FL.BorderColor()));
    const TRect Area = FC->ClipRect();
    if (Area.Width() <= 0 || Area.Height() <= 0) return;
    Integer First = 0, Last = 0, EndFrom = 0, StartBefore = 0;
    if (!FL.Reaching(Area, First, Last, EndFrom, StartBefore)) return;
    struct TShown {
      int Layer;  // 0 for the stored items, 1 for the design items
      const TPlannerItem* Item;
      TRect R;
    };
    std::vector<TShown> Shown;
    std::vector<TPlannerItemIndex::TFound> Found;
    int Layer = 0;
    for (const TPlannerItems* Items : {static_cast<const TPlannerItems*>(FL.Planner().GetItems()),
                                       &FL.Planner().GetDesignItems()}) {
      Found.clear();
      Items->ItemIndex().Find(First, Last, EndFrom, StartBefore, Found);
      TRect R;
      for (const TPlannerItemIndex::TFound& F : Found)
        if (FL.KeyRect(F.Key, R) && R.Left < Area.Right && R.Right > Area.Left &&
            R.Top < Area.Bottom && R.Bottom > Area.Top)
          Shown.push_back({Layer, F.Top, R});
      ++Layer;
    }
    std::sort(Shown.begin(), Shown.end(), [](const TShown& A, const TShown& B) {
      return A.Layer != B.Layer ? A.Layer < B.Layer : A.Item->Index() < B.Item->Index();
    });
    // Keys apart may still give the same rectangle.
    std::unordered_set<TRect, TRectHash> Covered;
    std::vector<bool> Hidden(Shown.size());
    for (size_t I = Shown.size(); I-- > 0;) Hidden[I] = !Covered.insert(Shown[I].R).second;
    for (size_t I = 0; I < Shown.size(); ++I)
      if (!Hidden[I]) PaintItem(*Shown[I].Item, Shown[I].R);
  }

  void PaintItem(const TPlannerItem& Item, const TRect& R) {
    FC->Brush()->SetColor(ColorToRGB(Item.GetColor()));
    FC->Rectangle(R);
    if (!Item.GetSubject().empty()) Text(TPlannerLayout::ItemCaption(Item, R), clBlack);
  }

  TCanvas* FC;
  TPlannerLayout FL;
};

}  // namespace

void PaintWebPlanner(const TORXIWWebPlanner& Planner, TCanvas* Canvas, const TRect& Bounds) {
  if (!Canvas || Bounds.Width() <= 0 || Bounds.Height() <= 0) return;
  TPlannerPainter(Planner, Canvas, Bounds).Paint();
}
