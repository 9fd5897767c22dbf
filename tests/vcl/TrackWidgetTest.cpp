/*
 * Renders a slider offscreen and checks its pixels against the handle rectangle the style
 * computes. Each case sets up one bar, then steps it through both ends of its range and a value
 * between, grabbing an image each time. The probe supplies the rectangles and the palette supplies
 * the expected colors.
 */
#include <gtest/gtest.h>

#include <QStyle>
#include <QStyleOptionSlider>

#include "vcl/QtBridge.h"
#include "vcl/TrackWidget.h"

namespace {

// Derives from the widget because initStyleOption is protected in QSlider.
class TProbe : public TTrackWidget {
 public:
  QRect HandleAt(int Value) {
    QStyleOptionSlider Option;
    initStyleOption(&Option);
    // Overrides only the option's copy, so the handle can be located for a value the bar is not
    // at.
    Option.sliderPosition = Value;
    return style()->subControlRect(QStyle::CC_Slider, &Option, QStyle::SC_SliderHandle, this);
  }
};

struct TBarCase {
  const char* What;
  Qt::Orientation Orientation;
  QSlider::TickPosition Ticks;
  QSize Size;
};

class TrackWidgetTest : public ::testing::TestWithParam<TBarCase> {};

// The thumb must be drawn where the style hit-tests the handle, at every
// value, or dragging it would start from the wrong place; and a tick marks
// the value under the thumb's centre.
TEST_P(TrackWidgetTest, DrawsTheThumbWhereTheStyleHitTestsTheHandle) {
  EnsureQtApplication();
  const TBarCase& Case = GetParam();
  TProbe Bar;
  Bar.setOrientation(Case.Orientation);
  Bar.setTickPosition(Case.Ticks);
  Bar.setRange(0, 199);
  Bar.setTickInterval(10);
  Bar.resize(Case.Size);
  Bar.show();
  const QRgb Face = Bar.palette().color(QPalette::Button).rgb();
  const QRgb Ink = Bar.palette().color(QPalette::WindowText).rgb();
  for (const int Value : {0, 100, 199}) {
    Bar.setValue(Value);
    const QImage Drawn = Bar.grab().toImage();
    // The image's pixel at the top left of a logical one.
    const auto At = [&](QPoint P) { return Drawn.pixel(P * Drawn.devicePixelRatio()); };
    const QRect Handle = Bar.HandleAt(Value);
    EXPECT_EQ(At(Handle.center()), Face) << Case.What << " at " << Value;
    // The far end must not show the face color, or a bar filled with it would pass: at 0 and 100
    // this looks at 199, at 199 it looks at 0.
    const QRect Away = Bar.HandleAt(Value == 199 ? 0 : 199);
    EXPECT_NE(At(Away.center()), Face) << Case.What << " at " << Value;
    if (Value == 100 && Case.Ticks != QSlider::NoTicks) {
      const bool Vertical = Case.Orientation == Qt::Vertical;
      // TicksRight shares its value with TicksBelow, so one mask serves both orientations;
      // TicksBothSides includes that bit and is checked below only. QRect's right and bottom are
      // the last pixels inside, so 2 more leaves a one-pixel gap.
      const QPoint Tick =
          Vertical
              ? QPoint(Case.Ticks & QSlider::TicksBelow ? Handle.right() + 2 : Handle.left() - 2,
                       Handle.center().y())
              : QPoint(Handle.center().x(),
                       Case.Ticks & QSlider::TicksBelow ? Handle.bottom() + 2 : Handle.top() - 2);
      EXPECT_EQ(At(Tick), Ink) << Case.What;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bars, TrackWidgetTest,
    ::testing::Values(
        TBarCase{"upright, ticks right", Qt::Vertical, QSlider::TicksRight, {33, 225}},
        TBarCase{"upright, ticks left", Qt::Vertical, QSlider::TicksLeft, {33, 225}},
        TBarCase{"lying, ticks below", Qt::Horizontal, QSlider::TicksBelow, {225, 33}},
        TBarCase{"lying, both sides", Qt::Horizontal, QSlider::TicksBothSides, {225, 40}},
        TBarCase{"lying, no ticks", Qt::Horizontal, QSlider::NoTicks, {150, 30}}));

}  // namespace
