/*
 * Gives web controls their place, size and default look. The bounds setters all end in one checked
 * assignment, and the stored rectangle is what the web form hands to the HTML drawing. Canvas and
 * HTML drawing are separate code for the same framed box, so a change to one needs its match in
 * the other.
 */
#include "iwcolor/IWControl.h"

#include "iwcolor/IWColor.h"

TClass TIWControl::StaticClass() {
  using C = TIWControl;
  // No defaults: a control's place is always written, as a form designer
  // reader expects every control to state it.
  static const TClassMeta Meta =
      TClassBuilder<C, TComponent>("TIWControl")
          .Prop("Left", TypeInfo_Integer(), &C::GetLeft, &C::SetLeft)
          .Prop("Top", TypeInfo_Integer(), &C::GetTop, &C::SetTop)
          .Prop("Width", TypeInfo_Integer(), &C::GetWidth, &C::SetWidth)
          .Prop("Height", TypeInfo_Integer(), &C::GetHeight, &C::SetHeight)
          .Build();
  return &Meta;
}

void TIWControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // Zero is a legal size. The check precedes the first assignment because a throw between
  // assignments would leave the control half moved.
  if (AWidth < 0 || AHeight < 0)
    throw EInvalidOperation("The size of " + (GetName().empty() ? ClassName() : GetName()) +
                            " cannot be negative (" + IntToStr(AWidth) + " x " + IntToStr(AHeight) +
                            ")");
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
}

void TIWControl::PaintDesign(TCanvas* Canvas, const TRect& Bounds) const {
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(clWhite);
  Canvas->Pen()->SetColor(clGray);
  Canvas->Pen()->SetMode(pmCopy);
  Canvas->Rectangle(Bounds);
  // With a clear brush the text is drawn over the box without a background of its own.
  Canvas->Brush()->SetStyle(bsClear);
  Canvas->Font()->SetColor(clBlack);
  Canvas->TextRect(Bounds, Bounds.Left + 4, Bounds.Top + 4, ClassName());
}

void TIWControl::RenderHTML(TIWHTMLWriter& Writer, const TRect& Bounds) const {
  RenderLabelledBox(Writer, Bounds, GetName(), ClassName());
}

void RenderLabelledBox(TIWHTMLWriter& Writer, const TRect& Bounds, const String& Id,
                       const String& Label) {
  // The border argument 1 must match the 1px in the style, since children are placed from inside
  // the border. With Bounds at (10, 20), the label's page position (14, 24) is written as left 3px
  // and top 3px, counted from (11, 21).
  Writer.Open(TIWElement{
      Bounds, "box",
      "background:" + IWColorToCSS(clWhite) + ";border:1px solid " + IWColorToCSS(clGray), 1, Id});
  Writer.Element(
      TIWElement{Rect(Bounds.Left + 4, Bounds.Top + 4, Bounds.Right, Bounds.Top + 4 + IWLineHeight),
                 "t", "color:" + IWColorToCSS(clBlack)},
      Label);
  Writer.Close();
}
