// One full repaint of the hue/saturation plane (frame, the plane's copy,
// marker) including the copy to the window, against Qt's color dialog
// repainting its own picker (its image's copy and its marker) the same way;
// beside it, the floor of a memcpy of the plane's pixels. Also the plane's
// computation per pixel, against Qt's picker computing its image per pixel.
#include <QApplication>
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
    if (std::strcmp(W->metaObject()->className(), "QColorPicker") == 0) return W;
  return nullptr;
}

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
  QImage From(HueCount + 2, SatCount + 2, QImage::Format_RGB32);
  From.fill(Qt::white);
  QImage To(From.size(), QImage::Format_RGB32);
  for (auto _ : State) {
    std::memcpy(To.bits(), From.constBits(), static_cast<size_t>(From.sizeInBytes()));
    benchmark::DoNotOptimize(To.constBits());
  }
}
BENCHMARK(BM_PlaneMemcpy)->Unit(benchmark::kMicrosecond);

// Per pixel: the plane's values as the dialog makes its image from them.
void BM_PlaneCompute(benchmark::State& State) {
  std::vector<Integer> Colors(PlanePixelCount);
  QImage Image(HueCount, SatCount, QImage::Format_RGB32);
  for (auto _ : State) {
    HSBPlane(static_cast<Extended>(150) / static_cast<Extended>(200), Colors.data());
    for (Integer Y = 0; Y < SatCount; ++Y) {
      QRgb* Row = reinterpret_cast<QRgb*>(Image.scanLine(Y));
      for (Integer X = 0; X < HueCount; ++X) Row[X] = ColorToQRgb(Colors[Y * HueCount + X]);
    }
    benchmark::DoNotOptimize(Image.constBits());
  }
  State.counters["pixels"] = PlanePixelCount;
}
BENCHMARK(BM_PlaneCompute)->Unit(benchmark::kMicrosecond);

int QtPickerPixels = 0;

// Per pixel: Qt's picker makes its image again whenever it is resized.
void BM_QtPickerCompute(benchmark::State& State) {
  QColorDialog D(Qt::white);
  QWidget* Picker = ShownQtPicker(D);
  if (!Picker) {
    State.SkipWithError("Qt's color dialog has no picker");
    return;
  }
  const QSize Size = Picker->size();
  QtPickerPixels = Picker->contentsRect().width() * Picker->contentsRect().height();
  bool Wider = false;
  for (auto _ : State) {
    Wider = !Wider;
    Picker->resize(Size.width() + (Wider ? 1 : 0), Size.height());
  }
  State.counters["pixels"] = QtPickerPixels;
}
BENCHMARK(BM_QtPickerCompute)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  const TBenchRatio Paint{"plane_paint", "BM_PlanePaint", "BM_QtPickerRepaint", "1.0",
                          TBenchClock::Real};
  const TBenchRatio Compute{"plane_compute", "BM_PlaneCompute", "BM_QtPickerCompute", "1.0",
                            TBenchClock::Real};
  {
    // The painted plane must be the model's before its time means anything.
    TStringList Palette;
    std::unique_ptr<TREZODURUDColorForm> F(CreateForm<TREZODURUDColorForm>(nullptr, &Palette));
    F->Show();
    WaitForFirstPaint(F->Widget());
    TCanvas* C = F->PaintBoxColor->Canvas();
    if (C->GetPixel(1, 80) != RGB(191, 76, 76) || C->GetPixel(0, 0) != clWhite) {
      std::printf("plane not painted as designed\n");
      PrintUnmeasured(Compute);
      return PrintUnmeasured(Paint);
    }
  }
  TRatioReporter Reporter(TBenchClock::Real);
  Reporter.RunSpecified();
  std::printf("plane_paint %.2f us per paint; a memcpy of the plane %.2f us\n",
              Reporter.Time("BM_PlanePaint"), Reporter.Time("BM_PlaneMemcpy"));
  // Per pixel on each side: the plane has PlanePixelCount, Qt's picker its
  // own size.
  const int ComputeFailed =
      QtPickerPixels > 0
          ? PrintRatio(Reporter, Compute, static_cast<double>(PlanePixelCount) / QtPickerPixels)
          : PrintUnmeasured(Compute);
  return PrintRatio(Reporter, Paint) | ComputeFailed;
}
