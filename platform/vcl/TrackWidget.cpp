#include "vcl/TrackWidget.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

namespace {

// The bar drawn as if it stood upright: Along runs down the travel, Across
// over it. Each call maps a rectangle of that frame onto the widget.
class TBarPainter {
 public:
  TBarPainter(QPainter& Painter, bool Vertical) : Painter(Painter), Vertical(Vertical) {}
  void Fill(int Across, int Along, int AcrossSize, int AlongSize, const QColor& Color) {
    if (AcrossSize <= 0 || AlongSize <= 0) return;
    Painter.fillRect(Vertical ? QRect(Across, Along, AcrossSize, AlongSize)
                              : QRect(Along, Across, AlongSize, AcrossSize),
                     Color);
  }

 private:
  QPainter& Painter;
  bool Vertical;
};

// A rectangle of the widget in the upright frame.
struct TSpan {
  int Across, Along, AcrossSize, AlongSize;
};

TSpan Upright(const QRect& R, bool Vertical) {
  return Vertical ? TSpan{R.x(), R.y(), R.width(), R.height()}
                  : TSpan{R.y(), R.x(), R.height(), R.width()};
}

constexpr int ChannelWidth = 4;
constexpr int TickLength = 3;

}  // namespace

void TTrackWidget::paintEvent(QPaintEvent*) {
  QStyleOptionSlider Option;
  initStyleOption(&Option);
  const bool Vertical = orientation() == Qt::Vertical;
  const QPalette& Colors = palette();
  QPainter Painter(this);
  TBarPainter Bar(Painter, Vertical);

  const TSpan Thumb = Upright(
      style()->subControlRect(QStyle::CC_Slider, &Option, QStyle::SC_SliderHandle, this), Vertical);
  const TSpan Whole = Upright(rect(), Vertical);
  // Ticks lie after the thumb ("below" or "right") or before it, or both.
  const bool TicksAfter = tickPosition() & QSlider::TicksBelow;
  const bool TicksBefore = tickPosition() & QSlider::TicksAbove;
  const bool Pointed = TicksAfter != TicksBefore;

  // The channel runs between the thumb's centres at both ends of its travel.
  Option.sliderPosition = minimum();
  const TSpan First = Upright(
      style()->subControlRect(QStyle::CC_Slider, &Option, QStyle::SC_SliderHandle, this), Vertical);
  Option.sliderPosition = maximum();
  const TSpan Last = Upright(
      style()->subControlRect(QStyle::CC_Slider, &Option, QStyle::SC_SliderHandle, this), Vertical);
  const int Start = std::min(First.Along, Last.Along) + Thumb.AlongSize / 2;
  const int End = std::max(First.Along, Last.Along) + Thumb.AlongSize / 2;
  const int ChannelAcross = Thumb.Across + (Thumb.AcrossSize - ChannelWidth) / 2;
  const int Length = End - Start + 1;
  Bar.Fill(ChannelAcross, Start, ChannelWidth, Length, Colors.color(QPalette::Dark));
  Bar.Fill(ChannelAcross + 1, Start + 1, ChannelWidth - 1, Length - 1,
           Colors.color(QPalette::Light));
  Bar.Fill(ChannelAcross + 1, Start + 1, ChannelWidth - 2, Length - 2,
           Colors.color(QPalette::Shadow));
  Bar.Fill(ChannelAcross + 2, Start + 2, ChannelWidth - 3, Length - 3,
           Colors.color(QPalette::Midlight));
  Bar.Fill(ChannelAcross + 2, Start + 2, ChannelWidth - 4, Length - 4,
           Colors.color(QPalette::Base));

  // A tick at every interval, at the centre the thumb has at that value;
  // where that would put several on one pixel, one per pixel of travel.
  if (tickPosition() != QSlider::NoTicks) {
    const qint64 Range = qint64(maximum()) - minimum();
    const qint64 Interval = std::max<qint64>({1, tickInterval() > 0 ? tickInterval() : singleStep(),
                                              (Range + Length - 1) / std::max(1, Length)});
    const QColor Ink = Colors.color(QPalette::WindowText);
    for (qint64 Value = minimum();; Value += Interval) {
      Option.sliderPosition = static_cast<int>(std::min<qint64>(Value, maximum()));
      const TSpan At = Upright(
          style()->subControlRect(QStyle::CC_Slider, &Option, QStyle::SC_SliderHandle, this),
          Vertical);
      const int Centre = At.Along + At.AlongSize / 2;
      if (TicksAfter) Bar.Fill(Thumb.Across + Thumb.AcrossSize + 1, Centre, TickLength, 1, Ink);
      if (TicksBefore) Bar.Fill(Thumb.Across - 1 - TickLength, Centre, TickLength, 1, Ink);
      if (Value >= maximum()) break;
    }
  }

  // The thumb: a raised body, lit from the top and the start, and a point
  // towards the ticks made of columns that shorten by a pixel at each end.
  const int Tip = Pointed ? std::min(Thumb.AlongSize / 2, Thumb.AcrossSize / 2) : 0;
  const int BodyAcross = TicksBefore ? Thumb.Across + Tip : Thumb.Across;
  const int BodySize = Thumb.AcrossSize - Tip;
  const int Along = Thumb.Along, AlongSize = Thumb.AlongSize;
  const QColor Face = Colors.color(QPalette::Button);
  const QColor Light = Colors.color(QPalette::Light);
  const QColor Shadow = Colors.color(QPalette::Shadow);
  const QColor Dark = Colors.color(QPalette::Dark);
  Bar.Fill(BodyAcross, Along, BodySize, AlongSize, Face);
  Bar.Fill(BodyAcross, Along, BodySize, 1, Light);
  Bar.Fill(BodyAcross, Along + AlongSize - 1, BodySize, 1, Shadow);
  Bar.Fill(BodyAcross + 1, Along + AlongSize - 2, BodySize - 1, 1, Dark);
  if (!TicksBefore || !Pointed) Bar.Fill(BodyAcross, Along, 1, AlongSize - 1, Light);
  if (!TicksAfter || !Pointed) {
    Bar.Fill(BodyAcross + BodySize - 1, Along, 1, AlongSize, Shadow);
    Bar.Fill(BodyAcross + BodySize - 2, Along + 1, 1, AlongSize - 2, Dark);
  }
  for (int Step = 1; Step <= Tip; ++Step) {
    const int Across = TicksAfter ? BodyAcross + BodySize - 1 + Step : BodyAcross - Step;
    const int From = Along + Step, To = Along + AlongSize - 1 - Step;
    if (To < From) break;
    Bar.Fill(Across, From, 1, To - From + 1, Face);
    Bar.Fill(Across, From, 1, 1, Light);
    Bar.Fill(Across, To, 1, 1, Shadow);
  }

  // The focus frame: every other pixel around the whole bar.
  if (hasFocus()) {
    const QColor Dots = Colors.color(QPalette::WindowText);
    const int Right = Whole.Across + Whole.AcrossSize - 1;
    const int Bottom = Whole.Along + Whole.AlongSize - 1;
    for (int A = Whole.Along; A <= Bottom; A += 2) {
      Bar.Fill(Whole.Across, A, 1, 1, Dots);
      Bar.Fill(Right, A, 1, 1, Dots);
    }
    for (int C = Whole.Across; C <= Right; C += 2) {
      Bar.Fill(C, Whole.Along, 1, 1, Dots);
      Bar.Fill(C, Bottom, 1, 1, Dots);
    }
  }
}
