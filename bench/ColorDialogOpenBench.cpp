// Opening the color dialog again in a warm process: construction from its
// form resource, OnCreate, showing it up to its first complete paint, then
// freeing it; against Qt's own color dialog doing the same in our dialog's
// font and size. Each side computes its plane per open (Qt's dialog its
// picker's image, ours the plane at its first paint). Wall time.
#include <QApplication>
#include <QColorDialog>

#include "bench/ColorDialogLook.h"
#include "bench/RatioReporter.h"
#include "color/REZODURUDDsnColorDialog.h"
#include "ide/app/FirstPaint.h"

namespace {

TDialogLook Look;

void BM_ColorDialogOpen(benchmark::State& State) {
  TStringList Palette;
  for (auto _ : State) {
    std::unique_ptr<TREZODURUDColorForm> F(CreateForm<TREZODURUDColorForm>(nullptr, &Palette));
    F->Show();
    WaitForFirstPaint(F->Widget());
  }
}
BENCHMARK(BM_ColorDialogOpen)->Unit(benchmark::kMillisecond);

void BM_QColorDialogOpen(benchmark::State& State) {
  for (auto _ : State) {
    QColorDialog D(Qt::white);
    ApplyLook(D, Look);
    D.show();
    WaitForFirstPaint(&D);
  }
}
BENCHMARK(BM_QColorDialogOpen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  const TBenchRatio Ratio{"dialog_open", "BM_ColorDialogOpen", "BM_QColorDialogOpen", "0.5",
                          TBenchClock::Real};
  {
    // The dialog must open as designed, and Qt's in its look, before their
    // times mean anything. These opens also take what Qt does once per
    // process out of both sides' timed opens.
    TStringList Palette;
    std::unique_ptr<TREZODURUDColorForm> F(CreateForm<TREZODURUDColorForm>(nullptr, &Palette));
    F->Show();
    WaitForFirstPaint(F->Widget());
    Look = LookOf(*F);
    if (F->EditBright->Text() != "150" || Palette.Count() != 28 ||
        F->PaintBoxColor->Canvas()->GetPixel(1, 80) != RGB(191, 76, 76)) {
      std::printf("dialog did not open as designed\n");
      return PrintUnmeasured(Ratio);
    }
    QColorDialog D(Qt::white);
    ApplyLook(D, Look);
    D.show();
    WaitForFirstPaint(&D);
    std::printf("both dialogs %dx%d in %d px %s without antialiasing\n", Look.Client.width(),
                Look.Client.height(), Look.PixelSize, qPrintable(Look.Family));
    if (!ShowsLook(D, Look) || F->Widget()->size() != Look.Client) {
      std::printf("Qt's dialog opened at %dx%d in %d px %s\n", D.width(), D.height(),
                  D.font().pixelSize(), qPrintable(D.font().family()));
      return PrintUnmeasured(Ratio);
    }
  }
  return RunAndPrintRatio(Ratio);
}
