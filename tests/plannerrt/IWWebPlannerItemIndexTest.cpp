// The planner finds the items it draws through an index that the items keep
// up to date as they change: after every kind of change the picture is what
// drawing every item in turn gives, and the index is the one a fresh build
// of the same items gives.
#include "plannerrt/IWWebPlannerItemIndex.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <functional>

#include "plannerrt/IWWebPlanner.h"
#include "plannerrt/IWWebPlannerLayout.h"
#include "tests/support/Properties.h"

namespace {

constexpr TColor Colors[] = {0xAA55CC, 0x3366FF, 0x22CC88, 0xF0F0F0, 0x102030};

// Three columns of 100 from x 60 and half-hour slots of 20 pixels from 08:00
// at y 44, on a 500 x 400 canvas: 08:00 to 20:00 in the planner's bounds.
void Shape(TORXIWWebPlanner& P) {
  // The planner under test and the one DrawnInTurn paints from both get their geometry here, so a
  // change to these values moves both pictures together.
  SetOrdProp(&P, "Header.Height", 24);
  SetOrdProp(&P, "SideBar.Width", 50);
  SetOrdProp(&P, "PositionProp.Width", 100);
  SetOrdProp(&P, "PositionProp.BorderColor", 0x202020);
  SetOrdProp(&P, "Display.DisplayStart", 16);
  SetOrdProp(&P, "Display.DisplayEnd", 40);
  P.SetPositions(3);
}

const TRect Bounds = Rect(10, 20, 410, 320);

// Times stay text, as the item's setters take them. Color has to be 0 to 4, since Set indexes with
// it unchecked. Without a Subject the item gets no caption.
struct TSpec {
  const char* Start;
  const char* End;
  Integer Resource;
  int Color;  // in Colors
  const char* Subject = "";
};

void Set(TPlannerItem& Item, const TSpec& S) {
  Item.SetStartTime(S.Start);
  Item.SetEndTime(S.End);
  Item.SetResource(S.Resource);
  Item.SetColor(Colors[S.Color]);
  Item.SetSubject(S.Subject);
}

// The canvas is new on each call, so no pixel of an earlier step can hide a part that was not
// painted.
QImage PaintOf(const TORXIWWebPlanner& P, const TRect& Clip) {
  TBitmapCanvas Canvas(500, 400);
  Canvas.SetClipRect(Clip);
  P.PaintDesign(&Canvas, Bounds);
  return Canvas.Bitmap();
}

// Every item drawn in turn, by the planner's rules, over the planner
// without items, and the planner's outline over them.
QImage DrawnInTurn(const TPlannerItems& Items, const TRect& Clip) {
  // Bare has the same shape but no items: its picture is the ground to draw on, and its layout
  // gives the item rectangles without asking the planner under test.
  TORXIWWebPlanner Bare(nullptr);
  Shape(Bare);
  TBitmapCanvas Canvas(500, 400);
  Canvas.SetClipRect(Clip);
  Bare.PaintDesign(&Canvas, Bounds);
  const QImage Background = Canvas.Bitmap();
  const TPlannerLayout Layout(Bare, Bounds, Canvas.TextHeight("0"));
  // Intersecting with the present clip keeps Clip in force while items are also held out of the
  // header and the side bar.
  Canvas.SetClipRect(IntersectRect(Layout.Grid(), Canvas.ClipRect()));
  Canvas.Pen()->SetMode(pmCopy);
  Canvas.Pen()->SetColor(ColorToRGB(Bare.GetPositionProp()->GetBorderColor()));
  for (int I = 0; I < Items.Count(); ++I) {
    const TPlannerItem& Item = *Items.Items(I);
    TRect R;
    // An item that has no place in the layout is passed over, and the ones after it are still
    // drawn.
    if (!Layout.ItemRect(Item, R)) continue;
    // The style is set again for each item because a caption leaves the brush clear; without this
    // the next rectangle would be an outline with no fill.
    Canvas.Brush()->SetStyle(bsSolid);
    Canvas.Brush()->SetColor(ColorToRGB(Item.GetColor()));
    Canvas.Rectangle(R);
    if (Item.GetSubject().empty()) continue;
    const TPlannerText Caption = TPlannerLayout::ItemCaption(Item, R);
    Canvas.Brush()->SetStyle(bsClear);
    Canvas.Font()->SetColor(clBlack);
    Canvas.TextRect(Caption.Cell, Caption.At.X, Caption.At.Y, Caption.Text);
  }
  QImage Drawn = Canvas.Bitmap();
  // The outline belongs over the items, so the outermost pixels are taken back from the picture
  // without items. Right and Bottom lie just outside: the edges are x 10 and 409, y 20 and 319.
  for (int Y = Bounds.Top; Y < Bounds.Bottom; ++Y)
    for (int X = Bounds.Left; X < Bounds.Right; ++X)
      if (X == Bounds.Left || X == Bounds.Right - 1 || Y == Bounds.Top || Y == Bounds.Bottom - 1)
        Drawn.setPixel(X, Y, Background.pixel(X, Y));
  return Drawn;
}

using TEntries = std::vector<std::pair<TPlannerItemKey, std::vector<int>>>;

// Text makes a failed comparison readable: a key with Resource 0, Start 540 and End 600 that holds
// items 0 and 1 becomes "(0 540-600: 0 1) ".
std::string Describe(const TEntries& Entries) {
  std::string S;
  for (const auto& [Key, Items] : Entries) {
    S += "(" + std::to_string(Key.Resource) + " " + std::to_string(Key.Start) + "-" +
         std::to_string(Key.End) + ":";
    for (int I : Items) S += " " + std::to_string(I);
    S += ") ";
  }
  return S;
}

// Do works on the collection as the steps before it left it, so the order of steps matters and an
// index means the item's place at that moment.
struct TStep {
  const char* Name;
  std::function<void(TPlannerItems&)> Do;
};

struct TCase {
  const char* Name;
  std::vector<TSpec> Items;
  std::vector<TStep> Steps;
};

TPlannerItem& Item(TPlannerItems& Items, int I) { return *Items.Items(I); }

// Overlaps of every kind: the same rectangle (one key, and two keys whose
// minutes fall on the same rows), partly overlapping items in both orders,
// one reaching from before the display to past the canvas, and items out of
// view (before the display, beyond the columns, below the canvas).
const std::vector<TSpec> Mixed = {
    {"09:00", "10:00", 0, 0, "First"},
    {"09:00", "10:00", 0, 1, "Same place"},
    {"09:01", "10:01", 0, 2},
    {"09:30", "11:00", 0, 3, "Partly over"},
    {"2026-03-02 09:15", "2026-03-02 09:45", 1, 0, "Dated"},
    {"06:00", "23:00", 2, 1, "All day"},
    {"10:00", "10:30", 2, 2, "Over all day"},
    {"06:00", "07:30", 1, 3},
    {"09:00", "10:00", 5, 4},
    {"21:00", "22:00", 1, 4},
    {"07:30", "08:30", 1, 4, "Across the top"},
    {"11:00", "12:00", 1, 1},
    {"09:00", "10:00", 0, 4, "Top of three"},
};

const std::vector<TCase> Cases = {
    {"ItemsChangePlace",
     Mixed,
     {{"StartLater", [](TPlannerItems& I) { Item(I, 12).SetStartTime("09:40"); }},
      {"EndEarlier", [](TPlannerItems& I) { Item(I, 3).SetEndTime("09:50"); }},
      {"OtherResource", [](TPlannerItems& I) { Item(I, 6).SetResource(0); }},
      {"BackAgain", [](TPlannerItems& I) { Item(I, 12).SetStartTime("09:00"); }},
      {"OutOfView", [](TPlannerItems& I) { Item(I, 4).SetResource(7); }},
      {"TimeThatDoesNotRead", [](TPlannerItems& I) { Item(I, 1).SetEndTime("later"); }},
      {"ReadsAgain", [](TPlannerItems& I) { Item(I, 1).SetEndTime("10:00"); }},
      {"EndBeforeStart", [](TPlannerItems& I) { Item(I, 5).SetEndTime("05:00"); }}}},
    {"ItemsMove",
     Mixed,
     {{"TopToBottom", [](TPlannerItems& I) { I.Move(12, 0); }},
      {"PartlyOverUnder", [](TPlannerItems& I) { I.Move(3, 1); }},
      {"AllDayOverItsNeighbour", [](TPlannerItems& I) { Item(I, 5).SetIndex(12); }},
      {"BottomToTop", [](TPlannerItems& I) { I.Move(0, 12); }}}},
    {"ItemsComeAndGo",
     Mixed,
     {{"DeleteTopOfThree", [](TPlannerItems& I) { I.Delete(12); }},
      {"DeleteBottom", [](TPlannerItems& I) { I.Delete(0); }},
      {"AddOnTop",
       [](TPlannerItems& I) {
         // The new item goes to the end of the list and so over the others; it has the times and
         // resource of "Same place", which is item 0 since the two deletions.
         Set(*I.Add(), {"09:00", "10:00", 0, 2, "New"});
       }},
      {"InsertUnder",
       [](TPlannerItems& I) {
         Set(*static_cast<TPlannerItem*>(I.Insert(0)), {"10:00", "10:30", 2, 3, "Under"});
       }},
      {"InsertBetween",
       [](TPlannerItems& I) {
         // The list now begins Under, Same place, the 09:01 item, Partly over, Dated, All day.
         // Inserting at 5 pushes All day to 6, the index the last step deletes; the empty item
         // added in between goes to the end and does not shift it.
         Set(*static_cast<TPlannerItem*>(I.Insert(5)), {"09:30", "11:00", 0, 0, "Between"});
       }},
      {"AddedEmpty", [](TPlannerItems& I) { I.Add(); }},
      {"DeleteAllDay", [](TPlannerItems& I) { I.Delete(6); }}}},
    {"StatesRestored",
     Mixed,
     {{"ItemTakesAnEarlierState", [](TPlannerItems& I) { Item(I, 0).Assign(&Item(I, 6)); }},
      {"WholeCollectionReplaced",
       [](TPlannerItems& I) {
         // Other is destroyed when the step ends, before Check paints, so the picture and the
         // index can rest only on what Assign put into the collection.
         TPlannerItems Other(nullptr);
         for (const TSpec& S : {TSpec{"12:00", "13:00", 1, 0}, TSpec{"12:30", "14:00", 1, 1}})
           Set(*Other.Add(), S);
         I.Assign(&Other);
       }},
      {"ChangedAfterTheRebuild", [](TPlannerItems& I) { Item(I, 0).SetResource(2); }},
      {"EarlierWholeStateBack",
       [](TPlannerItems& I) {
         TPlannerItems Was(nullptr);
         for (const TSpec& S : Mixed) Set(*Was.Add(), S);
         I.Assign(&Was);
       }},
      {"Cleared", [](TPlannerItems& I) { I.Clear(); }},
      {"FilledAgain",
       [](TPlannerItems& I) {
         // Set runs on items already in the collection, so the index has to follow each of them
         // through its setters.
         for (const TSpec& S : Mixed) Set(*I.Add(), S);
       }}}},
};

// GoogleTest finds this function by its argument's type and uses it in messages; otherwise it
// would dump the bytes of the case.
void PrintTo(const TCase& C, std::ostream* Out) { *Out << C.Name; }

class IndexedPaint : public ::testing::TestWithParam<TCase> {};

TEST_P(IndexedPaint, EveryStepPaintsAsEachItemInTurnAndKeepsTheIndexRebuildingGives) {
  TORXIWWebPlanner Planner(nullptr);
  Shape(Planner);
  TPlannerItems& Items = *Planner.GetItems();
  for (const TSpec& S : GetParam().Items) Set(*Items.Add(), S);
  const auto Check = [&](const char* After) {
    SCOPED_TRACE(After);
    // The second clip cuts through the first and the third column, at x 120 and 330, so items are
    // also painted in part.
    for (const TRect Clip : {TRect{}, Rect(120, 70, 330, 200)}) {
      SCOPED_TRACE(Clip.Width());
      const QImage Painted = PaintOf(Planner, Clip);
      const QImage Expected = DrawnInTurn(Items, Clip);
      int Differ = 0;
      for (int Y = 0; Y < Painted.height(); ++Y)
        for (int X = 0; X < Painted.width(); ++X)
          Differ += Painted.pixel(X, Y) != Expected.pixel(X, Y);
      EXPECT_EQ(Differ, 0);
    }
    // The rebuilt index sees just the final state of the items, while the planner's own has been
    // through the steps so far; equal text means that no step left a stale key or item number.
    const TPlannerItemIndex Rebuilt(Items);
    EXPECT_EQ(Describe(Items.ItemIndex().Entries()), Describe(Rebuilt.Entries()));
  };
  // Painting before the first step means that each step changes a planner which has already
  // painted.
  Check("the first paint");
  for (const TStep& Step : GetParam().Steps) {
    Step.Do(Items);
    Check(Step.Name);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, IndexedPaint, ::testing::ValuesIn(Cases),
                         [](const auto& Info) { return String(Info.param.Name); });

}  // namespace
