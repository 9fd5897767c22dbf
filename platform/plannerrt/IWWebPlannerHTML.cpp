/*
 * Writes a planner as nested page elements through one TIWHTMLWriter, with TPlannerLayout giving
 * the places. Render works from the outside in: the planner's box, the header and side bar, then a
 * grid element holding the columns and after them the items. Each method closes what it opens and
 * returns early only before opening, so a skipped part cannot upset the nesting. Asking for the
 * design items may make the planner read its item source, so writing a page can start that read.
 */
#include "plannerrt/IWWebPlannerHTML.h"

#include "plannerrt/IWWebPlanner.h"
#include "plannerrt/IWWebPlannerLayout.h"

namespace {

const char* MediaType(TPictureFormat Format) {
  switch (Format) {
    case pfJpeg:
      return "image/jpeg";
    case pfGif:
      return "image/gif";
    case pfBitmap:
      return "image/bmp";
    case pfNone:
      break;
  }
  return "";
}

String Background(TIWColor Color) { return "background:" + IWColorToCSS(Color); }

class TPlannerHTML {
 public:
  // The layout gets IWLineHeight, the height each line of text is written with, so header captions
  // are centred for the line that really appears.
  TPlannerHTML(const TORXIWWebPlanner& P, TIWHTMLWriter& W, const TRect& B)
      : FW(W), FL(P, B, IWLineHeight) {}

  void Render() {
    const TORXIWWebPlanner& P = FL.Planner();
    FW.Open(TIWElement{FL.Bounds(), "planner", Background(P.GetColor()), 0, P.GetName()});
    RenderHeader();
    RenderSideBar();
    FW.Open(TIWElement{FL.Grid(), "grid"});
    RenderColumns();
    RenderItems();
    FW.Close();
    // The frame follows the closed grid but stays inside the planner's element, and it spans the
    // whole bounds, header and side bar included.
    FW.Element(
        TIWElement{FL.Bounds(), "frame", "border:1px solid " + IWColorToCSS(FL.BorderColor()), 1});
    FW.Close();
  }

 private:
  // A line of text in its cell: the cell clips it, the line places it.
  void Text(const TPlannerText& T, TIWColor Color) {
    FW.Open(TIWElement{T.Cell, "cell"});
    FW.Element(TIWElement{Rect(T.At.X, T.At.Y, T.Cell.Right, T.At.Y + IWLineHeight), "t",
                          "color:" + IWColorToCSS(Color)},
               T.Text);
    FW.Close();
  }

  void RenderHeader() {
    const TRect Band = FL.HeaderBand();
    if (Band.Height() == 0) return;
    const TPlannerHeader& H = *FL.Planner().GetHeader();
    FW.Open(TIWElement{Band, "header", Background(H.GetColor())});
    for (Integer I = 0; I < FL.VisibleColumns(); ++I) Text(FL.HeaderCaption(I), H.GetFontColor());
    FW.Close();
  }

  void RenderSideBar() {
    const TRect Bar = FL.SideBar();
    if (Bar.Width() == 0) return;
    const TPlannerSideBar& S = *FL.Planner().GetSideBar();
    FW.Open(TIWElement{Bar, "sidebar", Background(S.GetColor())});
    TPlannerText Caption;
    // SideCaption gives false for a slot before minute 0 and leaves Caption as it was; writing it
    // anyway would repeat the previous slot's text.
    for (Integer I = 0; I < FL.VisibleSlots(); ++I)
      if (FL.SideCaption(I, Caption)) Text(Caption, S.GetFontColor());
    FW.Close();
  }

  // The slots (or the picture in their place) and the lines, clipped to the
  // columns' area.
  void RenderColumns() {
    const TIPicture& Picture = *FL.Planner().GetBackground();
    String Style;
    if (!Picture.IsEmpty())
      Style = "background-image:url(\"" + DataURL(MediaType(Picture.Format()), Picture.Data()) +
              "\");background-repeat:repeat;background-position:0 0";
    FW.Open(TIWElement{FL.Columns(), "columns", Style});
    // A picture takes the place of the slot colours only, since slots written over it would hide
    // it. The column and slot lines below are written either way.
    if (Picture.IsEmpty())
      for (Integer I = 0; I < FL.VisibleSlots(); ++I)
        FW.Element(TIWElement{FL.SlotRect(I), "slot", Background(FL.SlotColor(I))});
    const String Line = Background(FL.BorderColor());
    for (Integer I = 0; I < FL.VisibleColumns(); ++I)
      FW.Element(TIWElement{FL.ColumnLine(I), "line", Line});
    for (Integer I = 0; I < FL.VisibleSlots(); ++I)
      FW.Element(TIWElement{FL.SlotLine(I), "line", Line});
    FW.Close();
  }

  // The stored items, then those the item source shows while designing.
  void RenderItems() {
    const String Border = ";border:1px solid " + IWColorToCSS(FL.BorderColor());
    // The cast gives both entries of the list one pointer type. The order matters: design items
    // follow the stored ones in the page.
    for (const TPlannerItems* Items : {static_cast<const TPlannerItems*>(FL.Planner().GetItems()),
                                       &FL.Planner().GetDesignItems()})
      for (int I = 0; I < Items->Count(); ++I) RenderItem(*Items->Items(I), Border);
  }

  void RenderItem(const TPlannerItem& Item, const String& Border) {
    TRect R;
    // An item with an unreadable time, a resource beyond the positions or a place wholly outside
    // the grid leaves no element at all.
    if (!FL.ItemRect(Item, R)) return;
    FW.Open(TIWElement{R, "item", Background(Item.GetColor()) + Border, 1, {}, Item.GetNotes()});
    if (!Item.GetSubject().empty()) {
      const TPlannerText T = TPlannerLayout::ItemCaption(Item, R);
      FW.Element(TIWElement{Rect(T.At.X, T.At.Y, T.Cell.Right, T.At.Y + IWLineHeight), "t",
                            "color:" + IWColorToCSS(clBlack)},
                 T.Text);
    }
    FW.Close();
  }

  TIWHTMLWriter& FW;
  TPlannerLayout FL;
};

}  // namespace

void RenderWebPlannerHTML(const TORXIWWebPlanner& Planner, TIWHTMLWriter& Writer,
                          const TRect& Bounds) {
  TPlannerHTML(Planner, Writer, Bounds).Render();
}
