// One full paint of the hue/saturation plane (frame, 40,000 plane pixels,
// marker), against filling an image of the same size. Also reports the
// absolute time per paint.
#include <QApplication>
#include <QImage>

#include "bench/RatioReporter.h"
#include "color/REZODURUDDsnColorDialog.h"

namespace {

void BM_PlanePaint(benchmark::State& State) {
  TStringList Palette;
  std::unique_ptr<TREZODURUDColorForm> F(CreateForm<TREZODURUDColorForm>(nullptr, &Palette));
  F->Show();
  QApplication::processEvents();
  TPaintBox* Plane = F->PaintBoxColor;
  for (auto _ : State) {
    Plane->Repaint();
    benchmark::DoNotOptimize(Plane->Canvas()->GetPixel(100, 100));
  }
}
BENCHMARK(BM_PlanePaint)->Unit(benchmark::kMicrosecond);

void BM_ImageFill(benchmark::State& State) {
  QImage Image(HueCount + 2, SatCount + 2, QImage::Format_RGB32);
  QRgb Color = 0;
  for (auto _ : State) {
    Image.fill(++Color);
    benchmark::DoNotOptimize(Image.constBits());
  }
}
BENCHMARK(BM_ImageFill)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  const TBenchRatio Ratio{"plane_paint", "BM_PlanePaint", "BM_ImageFill", "300", TBenchClock::Cpu};
  {
    // The painted plane must be the model's before its time means anything.
    TStringList Palette;
    std::unique_ptr<TREZODURUDColorForm> F(CreateForm<TREZODURUDColorForm>(nullptr, &Palette));
    F->Show();
    QApplication::processEvents();
    TCanvas* C = F->PaintBoxColor->Canvas();
    if (C->GetPixel(1, 80) != RGB(191, 76, 76) || C->GetPixel(0, 0) != clWhite) {
      std::printf("plane not painted as designed\n");
      return PrintUnmeasured(Ratio);
    }
  }
  TRatioReporter Reporter(Ratio.Clock);
  Reporter.RunSpecified();
  std::printf("plane_paint %.1f us per paint (aim < 1000)\n", Reporter.Time("BM_PlanePaint"));
  return PrintRatio(Reporter, Ratio);
}
