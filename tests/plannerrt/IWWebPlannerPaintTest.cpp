/*
 * Paints planners on bitmap canvases and reads the pixels back, to check where the parts lie,
 * where items go by their times and resource, and which items are left out. The fixture holds one
 * planner and one canvas: a test sets properties and items, paints, and then looks at single
 * pixels. The comparison of many items uses canvases of its own and builds its expected picture
 * from paints of one item at a time. A table at the end checks the reading of times without
 * painting.
 */
#include "plannerrt/IWWebPlannerPaint.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QGuiApplication>

#include "plannerrt/IWWebPlanner.h"
#include "tests/support/Properties.h"

namespace {

// The colors all differ, from each other and from the white of the canvas, so a single pixel tells
// which part painted it.
constexpr TColor HeaderColor = 0x123456;
constexpr TColor SideColor = 0x654321;
constexpr TColor ActiveColor = 0x00EE11;
constexpr TColor InactiveColor = 0x0011EE;
constexpr TColor BorderColor = 0x202020;
constexpr TColor ItemColor = 0xAA55CC;
constexpr TColor PlannerColor = 0x778899;
constexpr TColor Untouched = clWhite;

// A planner at (10, 20), 400 x 300, on a white 500 x 400 canvas: a header of
// 24 and a side bar of 50, so the grid starts at (60, 44); three columns of
// 100 from x 60, 160 and 260; slots of half an hour from 08:00 (slot 16), the
// working part from 08:30 (slot 17) to 12:00.
class PlannerPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    SetOrdProp(&Planner, "Color", PlannerColor);
    SetOrdProp(&Planner, "Header.Color", HeaderColor);
    SetOrdProp(&Planner, "Header.Height", 24);
    SetOrdProp(&Planner, "SideBar.Color", SideColor);
    SetOrdProp(&Planner, "SideBar.Width", 50);
    SetOrdProp(&Planner, "PositionProp.Width", 100);
    SetOrdProp(&Planner, "PositionProp.BorderColor", BorderColor);
    SetOrdProp(&Planner, "Display.DisplayStart", 16);
    // From y 44 to 320 there is room for 13.8 slots of 20 pixels, fewer than the 24 displayed, so
    // the slots reach the bottom of the planner.
    SetOrdProp(&Planner, "Display.DisplayEnd", 40);
    SetOrdProp(&Planner, "Display.ActiveStart", 17);
    SetOrdProp(&Planner, "Display.ActiveEnd", 24);
    SetOrdProp(&Planner, "Display.ActiveColor", ActiveColor);
    SetOrdProp(&Planner, "Display.InactiveColor", InactiveColor);
    Planner.SetPositions(3);
  }
  // The item belongs to the planner's collection. The pointer is for further changes, such as a
  // subject, and is not to be deleted or used after the collection is cleared.
  TPlannerItem* AddItem(const String& Start, const String& End, Integer Resource,
                        TColor Color = ItemColor) {
    TPlannerItem* Item = Planner.GetItems()->Add();
    Item->SetStartTime(Start);
    Item->SetEndTime(End);
    Item->SetResource(Resource);
    Item->SetColor(Color);
    return Item;
  }
  void Paint() { Planner.PaintDesign(&Canvas, Rect(10, 20, 410, 320)); }
  TColor At(int X, int Y) const { return Canvas.GetPixel(X, Y); }

  TORXIWWebPlanner Planner{nullptr};
  TBitmapCanvas Canvas{500, 400};
};

TEST_F(PlannerPaint, PartsHaveTheirOwnColorsInsideTheBounds) {
  Paint();
  EXPECT_EQ(At(11, 21), HeaderColor) << "the header band, above the side bar too";
  EXPECT_EQ(At(400, 43), HeaderColor);
  EXPECT_EQ(At(58, 44), SideColor);
  EXPECT_EQ(At(11, 318), SideColor);
  // The slot at a height is 16 + (y - 44) / 20, rounded down: y 70 gives 17, 200 gives 23 and 210
  // gives 24. ActiveEnd is thus the first slot that is no longer active.
  EXPECT_EQ(At(100, 50), InactiveColor) << "slot 16";
  EXPECT_EQ(At(100, 70), ActiveColor) << "slot 17";
  EXPECT_EQ(At(100, 63), BorderColor) << "the bottom row of slot 16";
  EXPECT_EQ(At(159, 70), BorderColor) << "the right column of the first position";
  EXPECT_EQ(At(100, 200), ActiveColor) << "slot 23 is the last active one";
  EXPECT_EQ(At(100, 210), InactiveColor) << "slot 24";
  EXPECT_EQ(At(370, 70), PlannerColor) << "right of the three columns";
  EXPECT_EQ(At(10, 20), BorderColor) << "the outline";
  EXPECT_EQ(At(409, 319), BorderColor);
  // One point just outside each side: the right and bottom of the bounds, 410 and 320, are not
  // part of the planner.
  for (auto [X, Y] : {std::pair{9, 100}, {410, 100}, {100, 19}, {100, 320}})
    EXPECT_EQ(At(X, Y), Untouched) << X << ", " << Y;
}

TEST_F(PlannerPaint, ItemFillsWhatItsTimesAndResourceGive) {
  AddItem("2026-03-02 09:00", "2026-03-02 10:30", 1);
  Paint();
  // 09:00 is 60 minutes after 08:00: 40 pixels below the grid's top (84);
  // 10:30 gives 144. Column 1 runs from 160 to 260.
  EXPECT_EQ(At(162, 84), BorderColor) << "the outline's corner";
  // The item's rectangle runs from 162 to 258 and from 84 to 144, ends excluded, which leaves two
  // pixels free on either side of the column. Its last pixels are therefore at 257 and 143.
  EXPECT_EQ(At(257, 143), BorderColor);
  EXPECT_EQ(At(163, 85), ItemColor);
  EXPECT_EQ(At(256, 142), ItemColor);
  EXPECT_EQ(At(161, 100), ActiveColor) << "left of the item";
  EXPECT_EQ(At(258, 100), ActiveColor) << "right of the item";
  EXPECT_EQ(At(200, 82), ActiveColor) << "above the item";
  EXPECT_EQ(At(200, 144), ActiveColor) << "below the item";
}

TEST_F(PlannerPaint, SubjectIsWrittenInsideTheItem) {
  TPlannerItem* Item = AddItem("09:00", "10:30", 0);
  Paint();
  int Dark = 0;
  // The ranges stay inside the item's outline, in column 0 from x 62 to 157, so only a caption
  // could put black there.
  for (int Y = 85; Y < 143; ++Y)
    for (int X = 63; X < 156; ++X) Dark += At(X, Y) == clBlack;
  EXPECT_EQ(Dark, 0) << "no subject, no text";
  Item->SetSubject("Review");
  Paint();
  for (int Y = 85; Y < 143; ++Y)
    for (int X = 63; X < 156; ++X) Dark += At(X, Y) == clBlack;
  // How many pixels the glyphs cover depends on the font, so the test asks for a modest number and
  // not an exact one.
  EXPECT_GT(Dark, 10);
}

TEST_F(PlannerPaint, HiddenHeaderAndSideBarLeaveTheGridTheirPlace) {
  SetOrdProp(&Planner, "Header.Visible", 0);
  SetOrdProp(&Planner, "SideBar.Visible", 0);
  AddItem("08:00", "08:30", 0);
  Paint();
  // The grid now starts at the planner's corner (10, 20), which puts 08:00 at y 20. That row is
  // under the planner's outline, so the item is looked for at y 21.
  EXPECT_EQ(At(12, 21), BorderColor) << "the item's outline starts 2 right of the planner's left";
  EXPECT_EQ(At(13, 21), ItemColor);
  EXPECT_NE(At(30, 30), HeaderColor);
  EXPECT_NE(At(30, 30), SideColor);
}

TEST_F(PlannerPaint, BandsAlternateOverTheActiveSlots) {
  SetOrdProp(&Planner, "Display.Bands.Show", 1);
  SetOrdProp(&Planner, "Display.Bands.PrimaryColor", 0x0000A0);
  SetOrdProp(&Planner, "Display.Bands.SecondaryColor", 0x00A000);
  Paint();
  // Bands count from the first displayed slot, not the first active one: 16 would be primary, 17
  // is secondary, and y 90 lies in slot 18, which is primary again.
  EXPECT_EQ(At(100, 50), InactiveColor) << "bands leave inactive slots alone";
  EXPECT_EQ(At(100, 70), 0x00A000) << "slot 17 is the second displayed slot";
  EXPECT_EQ(At(100, 90), 0x0000A0);
}

TEST_F(PlannerPaint, BackgroundPictureIsTiledOverTheColumns) {
  QImage Tile(8, 8, QImage::Format_RGB32);
  Tile.fill(QColor(0x10, 0x80, 0xF0));
  QByteArray Bytes;
  // The buffer needs no open call, because QImage::save opens a closed device for writing.
  QBuffer Buffer(&Bytes);
  ASSERT_TRUE(Tile.save(&Buffer, "BMP"));
  Planner.GetBackground()->LoadFromBytes(Bytes.toStdString(), "tile.bmp");
  Paint();
  EXPECT_EQ(At(60, 44), RGB(0x10, 0x80, 0xF0));
  EXPECT_EQ(At(100, 70), RGB(0x10, 0x80, 0xF0)) << "where an active slot would be";
  EXPECT_EQ(At(370, 70), PlannerColor) << "the picture stays in the columns";
}

// Many items, overlapping, stacked on the same rectangles, partly outside
// the columns and the canvas's clip, with and without subjects: the planner
// paints exactly what drawing each item in turn over the others gives. The
// reference paints each item alone and takes its rectangle (clipped to the
// grid and the canvas's clip) from that picture, one item after the other.
TEST_F(PlannerPaint, ManyItemsPaintAsEachItemDrawnInTurn) {
  struct TSpec {
    String Start, End, Subject;
    Integer Resource;
    TColor Color;
  };
  std::vector<TSpec> Specs;
  const TColor Colors[] = {ItemColor, 0x3366FF, 0x22CC88, 0xF0F0F0};
  for (int I = 0; I < 90; ++I) {
    // Starts spread from 07:00 to 19:59 and lengths from 10 to 119 minutes. For I = 1 that is 457
    // and 63, so 07:37 to 08:40, across the top of the display.
    const int From = 7 * 60 + (I * 37) % (13 * 60), Length = 10 + (I * 53) % 110;
    const auto Time = [](int M) {
      // Adding 100 and dropping the first digit pads to two digits: 7 becomes 107 and then "07",
      // the form PlannerTimeOfDay needs.
      return IntToStr(100 + M / 60).substr(1) + ":" + IntToStr(100 + M % 60).substr(1);
    };
    // Resource 3 lies beyond the three columns, so one in four of these specs has no place in the
    // grid.
    Specs.push_back({Time(From), Time(std::min(From + Length, 23 * 60 + 59)),
                     I % 4 == 3 ? String() : "Item " + IntToStr(I), I % 4, Colors[I % 4]});
    if (I % 3 == 0) {
      // The half counts places in Specs, repeats included: for I = 6 it is Specs[3], made for I =
      // 2. The copy keeps its times and resource, so it covers the same rectangle in another
      // color.
      TSpec Again = Specs[static_cast<size_t>(I) / 2];
      Again.Color = Colors[(I + 1) % 4];
      Again.Subject = "Again " + IntToStr(I);
      Specs.push_back(Again);
    }
  }
  const TRect Bounds = Rect(10, 20, 410, 320);
  const auto Fill = [&](const std::vector<TSpec>& Items) {
    Planner.GetItems()->Clear();
    for (const TSpec& S : Items)
      AddItem(S.Start, S.End, S.Resource, S.Color)->SetSubject(S.Subject);
  };
  for (const qreal Ratio : {1.0, 2.0})
    for (const TRect Clip : {TRect{}, Rect(120, 70, 330, 260)}) {
      SCOPED_TRACE(Ratio);
      SCOPED_TRACE(Clip.Width());
      const auto PaintOn = [&](TBitmapCanvas& C) {
        C.SetClipRect(Clip);
        Planner.PaintDesign(&C, Bounds);
        return C.Bitmap();
      };
      TBitmapCanvas Whole(500, 400, Ratio);
      // The expected picture starts as the planner without items; the loop below lays one item
      // after another over it.
      Fill({});
      QImage Expected = PaintOn(Whole);
      // PaintOn has set the clip on Whole by now. Taken any earlier, the area would not be limited
      // by Clip.
      TRect Area = IntersectRect(TPlannerLayout(Planner, Bounds, Whole.TextHeight("0")).Grid(),
                                 Whole.ClipRect());
      for (const TSpec& S : Specs) {
        // With S as the only item, it is item 0 for the layout, and nothing else can cover it in
        // its own picture.
        Fill({S});
        TRect R;
        if (!TPlannerLayout(Planner, Bounds, Whole.TextHeight("0"))
                 .ItemRect(*Planner.GetItems()->Items(0), R))
          continue;
        TBitmapCanvas Alone(500, 400, Ratio);
        const QImage Own = PaintOn(Alone);
        const TRect Box = IntersectRect(R, Area);
        // Rectangles are in canvas units and the image is in device pixels: at ratio 2, x 160 is
        // column 320 of the image.
        for (int Y = int(Box.Top * Ratio); Y < int(Box.Bottom * Ratio); ++Y)
          for (int X = int(Box.Left * Ratio); X < int(Box.Right * Ratio); ++X)
            Expected.setPixel(X, Y, Own.pixel(X, Y));
      }
      // The loop left the planner with a single item, so the full list has to go back before the
      // paint under test.
      Fill(Specs);
      TBitmapCanvas All(500, 400, Ratio);
      const QImage Painted = PaintOn(All);
      int Differ = 0;
      for (int Y = 0; Y < Painted.height(); ++Y)
        for (int X = 0; X < Painted.width(); ++X)
          Differ += Painted.pixel(X, Y) != Expected.pixel(X, Y);
      EXPECT_EQ(Differ, 0);
    }
}

struct TSkippedItem {
  const char* Name;
  const char* Start;
  const char* End;
  Integer Resource;
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second
// ::testing::Test beside the fixture's.
class SkippedItem : public PlannerPaint, public ::testing::WithParamInterface<TSkippedItem> {};

TEST_P(SkippedItem, IsNotDrawn) {
  AddItem(GetParam().Start, GetParam().End, GetParam().Resource);
  Paint();
  // Every second pixel is enough, as an item's fill is far wider and higher than that. The scan
  // goes on to x 410, past the columns, where an item of resource 3 would start at about 360.
  for (int Y = 44; Y < 320; Y += 2)
    for (int X = 60; X < 410; X += 2) ASSERT_NE(At(X, Y), ItemColor) << X << ", " << Y;
}

INSTANTIATE_TEST_SUITE_P(Rows, SkippedItem,
                         ::testing::Values(TSkippedItem{"EndBeforeStart", "10:00", "09:00", 0},
                                           TSkippedItem{"EmptyRange", "10:00", "10:00", 0},
                                           TSkippedItem{"NoTime", "tomorrow", "10:00", 0},
                                           TSkippedItem{"HourOutOfRange", "24:00", "25:00", 0},
                                           TSkippedItem{"ResourceBeyondColumns", "09:00", "10:00",
                                                        3},
                                           TSkippedItem{"NegativeResource", "09:00", "10:00", -1},
                                           TSkippedItem{"BeforeTheDisplay", "06:00", "07:30", 0}),
                         [](const auto& Info) { return String(Info.param.Name); });

// Minutes counts from midnight and is compared only when Ok is true.
struct TTimeOfDayCase {
  const char* Name;
  const char* Text;
  bool Ok;
  Integer Minutes;
};

class PlannerTimeOfDayRows : public ::testing::TestWithParam<TTimeOfDayCase> {};

TEST_P(PlannerTimeOfDayRows, ReadsTheTimeAtTheEnd) {
  const TTimeOfDayCase& C = GetParam();
  // No row expects -1, so a call that reports success without setting M fails.
  Integer M = -1;
  EXPECT_EQ(PlannerTimeOfDay(C.Text, M), C.Ok) << C.Text;
  if (C.Ok) {
    EXPECT_EQ(M, C.Minutes) << C.Text;
  }
}

// The time has to be the last thing in the text, with two digits for the hour: "9:30" and a
// trailing space both fail, while a date before it does no harm. 17:05 gives 17 * 60 + 5 = 1025,
// and the seconds of 00:00:59 are dropped, not rounded.
INSTANTIATE_TEST_SUITE_P(
    Rows, PlannerTimeOfDayRows,
    ::testing::Values(TTimeOfDayCase{"HoursAndMinutes", "09:30", true, 570},
                      TTimeOfDayCase{"AfterADate", "2026-03-02 17:05", true, 1025},
                      TTimeOfDayCase{"SecondsIgnored", "00:00:59", true, 0},
                      TTimeOfDayCase{"LastMinute", "23:59", true, 1439},
                      TTimeOfDayCase{"OneDigitHour", "9:30", false, 0},
                      TTimeOfDayCase{"MinuteOutOfRange", "09:60", false, 0},
                      TTimeOfDayCase{"Empty", "", false, 0},
                      TTimeOfDayCase{"DateOnly", "2026-03-02", false, 0},
                      TTimeOfDayCase{"TrailingSpace", "2026-03-02 09:30 ", false, 0}),
    [](const auto& Info) { return String(Info.param.Name); });

}  // namespace
