// One repaint of the hue/saturation plane's box (its paint handler, which
// keeps the frame, plane and marker its image holds, and the copy of that
// image to the window), against Qt's color dialog repainting its own picker
// (the copy of the image it keeps, and its marker) the same way,
// per pixel of each; and against the limit, a memcpy of the box's pixels (in
// device pixels) in the same run. Also making the plane, per pixel, against
// Qt's picker making its image, each from the allocation of its image to the
// image ready to paint.
#include <QApplication>
#include <QBackingStore>
#include <QColorDialog>
#include <QImage>
#include <cstring>
#include <vector>

#include "bench/RatioReporter.h"
#include "color/REZODURUDDsnColorDialog.h"
#include "ide/app/FirstPaint.h"

namespace {

// Shows D as the dialog a user gets (Qt's own widgets) and returns its
// hue/saturation picker once it has been painted; null when Qt has none.
QWidget* ShownQtPicker(QColorDialog& D) {
  D.setOption(QColorDialog::DontUseNativeDialog);
  D.show();
  WaitForFirstPaint(&D);
  for (QWidget* W : D.findChildren<QWidget*>())
    if (std::strcmp(W->metaObject()->className(), "QColorPicker") == 0) {
      // Its frame and image cover it wholly, as our box's image covers it,
      // so neither side has Qt paint what lies below first.
      W->setAttribute(Qt::WA_OpaquePaintEvent);
      return W;
    }
  return nullptr;
}

// The pixels each side's repaint covers, in logical pixels.
int PlanePixels = 0, QtPickerPixels = 0;
// The bytes of the box's image, as the window holds them.
size_t PlaneDeviceBytes = 0;

void BM_PlanePaint(benchmark::State& State) {
  TStringList Palette;
  std::unique_ptr<TREZODURUDColorForm> F(CreateForm<TREZODURUDColorForm>(nullptr, &Palette));
  F->Show();
  WaitForFirstPaint(F->Widget());
  TPaintBox* Plane = F->PaintBoxColor;
  for (auto _ : State) {
    Plane->Repaint();
    Plane->Widget()->repaint();
  }
}
BENCHMARK(BM_PlanePaint)->Unit(benchmark::kMicrosecond);

void BM_QtPickerRepaint(benchmark::State& State) {
  QColorDialog D(Qt::white);
  QWidget* Picker = ShownQtPicker(D);
  if (!Picker) {
    State.SkipWithError("Qt's color dialog has no picker");
    return;
  }
  for (auto _ : State) Picker->repaint();
}
BENCHMARK(BM_QtPickerRepaint)->Unit(benchmark::kMicrosecond);

void BM_PlaneMemcpy(benchmark::State& State) {
  std::vector<QRgb> From(PlaneDeviceBytes / sizeof(QRgb), 0xFFFFFFFFu), To(From.size());
  for (auto _ : State) {
    std::memcpy(To.data(), From.data(), PlaneDeviceBytes);
    benchmark::DoNotOptimize(To.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlaneMemcpy)->Unit(benchmark::kMicrosecond);

// What the dialog does to make its plane, once per open.
void BM_PlaneCompute(benchmark::State& State) {
  for (auto _ : State) {
    const QImage Image = PlaneImage();
    benchmark::DoNotOptimize(Image.constBits());
  }
}
BENCHMARK(BM_PlaneCompute)->Unit(benchmark::kMicrosecond);

int QtPickerImagePixels = 0;

// Qt's picker makes its image, and the pixmap it paints, whenever it is
// resized.
void BM_QtPickerCompute(benchmark::State& State) {
  QColorDialog D(Qt::white);
  QWidget* Picker = ShownQtPicker(D);
  if (!Picker) {
    State.SkipWithError("Qt's color dialog has no picker");
    return;
  }
  const QSize Size = Picker->size();
  QtPickerImagePixels = Picker->contentsRect().width() * Picker->contentsRect().height();
  bool Wider = false;
  for (auto _ : State) {
    Wider = !Wider;
    Picker->resize(Size.width() + (Wider ? 1 : 0), Size.height());
  }
}
BENCHMARK(BM_QtPickerCompute)->Unit(benchmark::kMicrosecond);

// The plane the model gives, as the box shows it: frame, plane and marker.
QImage ExpectedBox(const TREZODURUDColorForm& F, qreal Ratio) {
  QImage Box(HueCount + 2, SatCount + 2, QImage::Format_RGB32);
  Box.fill(0xFFFFFFFFu);
  for (Integer Y = 1; Y <= SatCount; ++Y)
    for (Integer X = 1; X <= HueCount; ++X)
      Box.setPixel(X, Y,
                   ColorToQRgb(HSBtoRGB(static_cast<Extended>(X - 1) / HueCount,
                                        static_cast<Extended>(SatCount - Y) / SatCount,
                                        static_cast<Extended>(150) / 200)));
  // The marker at the dialog's steps: each stroke from 10 before the centre
  // up to 10 after it, left out, so the centre is inverted twice.
  const Integer MX = HueToX(StrToInt(F.EditHue->Text())), MY = SatToY(StrToInt(F.EditSat->Text()));
  for (Integer I = -10; I < 10; ++I) {
    if (Box.valid(MX, MY + I)) Box.setPixel(MX, MY + I, Box.pixel(MX, MY + I) ^ 0x00FFFFFFu);
    if (Box.valid(MX + I, MY)) Box.setPixel(MX + I, MY, Box.pixel(MX + I, MY) ^ 0x00FFFFFFu);
  }
  return Box.scaled(Box.size() * Ratio);
}

// The part of W inside its window, in W's device pixels: on a small screen
// the window may be cut to it.
QRect Visible(QWidget* W) {
  const qreal Ratio = W->devicePixelRatioF();
  const QPoint At = W->mapTo(W->window(), QPoint(0, 0));
  return QRect(QPoint(0, 0), W->size() * Ratio)
      .intersected(QRect(-At * Ratio, W->window()->size() * Ratio));
}

// What each side's window shows of its plane, in device pixels: what its
// window's backing store holds, else the widget's own grab.
QImage Shown(QWidget* W) {
  QBackingStore* Store = W->window()->backingStore();
  QPaintDevice* Device = Store ? Store->paintDevice() : nullptr;
  const QRect Part = Visible(W);
  const QImage Image = Device && Device->devType() == QInternal::Image
                           ? static_cast<QImage*>(Device)->copy(Part.translated(
                                 W->mapTo(W->window(), QPoint(0, 0)) * W->devicePixelRatioF()))
                           : W->grab().toImage().copy(Part);
  return Image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  const TBenchRatio Paint{"plane_paint", "BM_PlanePaint", "BM_QtPickerRepaint", "0.6",
                          TBenchClock::Real};
  const TBenchRatio Limit{"plane_paint_limit", "BM_PlanePaint", "BM_PlaneMemcpy",
                          qApp->devicePixelRatio() > 1 ? "3.5" : "3.0", TBenchClock::Real};
  const TBenchRatio Compute{"plane_compute", "BM_PlaneCompute", "BM_QtPickerCompute", "1.0",
                            TBenchClock::Real};
  auto Unmeasured = [&](const char* Why) {
    std::printf("%s\n", Why);
    PrintUnmeasured(Compute);
    PrintUnmeasured(Limit);
    return PrintUnmeasured(Paint);
  };
  {
    // Our window must show the model's plane, and Qt's its own image
    // unchanged by being painted as opaque, before either time means
    // anything.
    TStringList Palette;
    std::unique_ptr<TREZODURUDColorForm> F(CreateForm<TREZODURUDColorForm>(nullptr, &Palette));
    F->Show();
    WaitForFirstPaint(F->Widget());
    QWidget* Box = F->PaintBoxColor->Widget();
    const qreal Ratio = Box->devicePixelRatioF();
    F->PaintBoxColor->Repaint();
    if (Shown(Box) != ExpectedBox(*F, Ratio).copy(Visible(Box)))
      return Unmeasured("plane not shown as designed");
    PlanePixels = Box->width() * Box->height();
    PlaneDeviceBytes = static_cast<size_t>(F->PaintBoxColor->Canvas()->Image()->sizeInBytes());
    QColorDialog D(Qt::white);
    D.setOption(QColorDialog::DontUseNativeDialog);
    D.show();
    WaitForFirstPaint(&D);
    QWidget* Picker = nullptr;
    for (QWidget* W : D.findChildren<QWidget*>())
      if (std::strcmp(W->metaObject()->className(), "QColorPicker") == 0) Picker = W;
    if (!Picker) return Unmeasured("Qt's color dialog has no picker");
    const QImage Before = Shown(Picker);
    Picker->setAttribute(Qt::WA_OpaquePaintEvent);
    if (Shown(Picker) != Before) return Unmeasured("Qt's picker does not cover itself");
    QtPickerPixels = Picker->width() * Picker->height();
  }
  TRatioReporter Reporter(TBenchClock::Real);
  Reporter.RunSpecified();
  std::printf("plane_paint %.2f us per paint; a memcpy of its %zu bytes %.2f us\n",
              Reporter.Time("BM_PlanePaint"), PlaneDeviceBytes, Reporter.Time("BM_PlaneMemcpy"));
  // Per pixel on each side: each time over its own pixels.
  const int ComputeFailed =
      QtPickerImagePixels > 0
          ? PrintRatio(Reporter, Compute,
                       static_cast<double>(PlanePixelCount) / QtPickerImagePixels)
          : PrintUnmeasured(Compute);
  const int LimitFailed = PrintRatio(Reporter, Limit);
  return PrintRatio(Reporter, Paint, static_cast<double>(PlanePixels) / QtPickerPixels) |
         ComputeFailed | LimitFailed;
}
