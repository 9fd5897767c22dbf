// Opening the color dialog again in a warm process: construction from its
// form resource, OnCreate, showing it up to its first complete paint, then
// freeing it; against Qt's own color dialog doing the same. Each side redoes
// what it redoes per open (Qt's dialog computes its picker's image each
// time; ours copies the plane it computed at its first open). Wall time.
#include <QApplication>
#include <QColorDialog>

#include "bench/RatioReporter.h"
#include "color/REZODURUDDsnColorDialog.h"
#include "ide/app/FirstPaint.h"

namespace {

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
    D.setOption(QColorDialog::DontUseNativeDialog);
    D.show();
    WaitForFirstPaint(&D);
  }
}
BENCHMARK(BM_QColorDialogOpen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  const TBenchRatio Ratio{"dialog_open", "BM_ColorDialogOpen", "BM_QColorDialogOpen", "0.8",
                          TBenchClock::Real};
  {
    // The dialog must open as designed before its time means anything.
    TStringList Palette;
    std::unique_ptr<TREZODURUDColorForm> F(CreateForm<TREZODURUDColorForm>(nullptr, &Palette));
    F->Show();
    WaitForFirstPaint(F->Widget());
    if (F->EditBright->Text() != "150" || Palette.Count() != 28 ||
        F->PaintBoxColor->Canvas()->GetPixel(1, 80) != RGB(191, 76, 76)) {
      std::printf("dialog did not open as designed\n");
      return PrintUnmeasured(Ratio);
    }
    // One Qt dialog too, so that neither side's timed opens include what
    // Qt does once per process.
    QColorDialog D(Qt::white);
    D.setOption(QColorDialog::DontUseNativeDialog);
    D.show();
    WaitForFirstPaint(&D);
  }
  return RunAndPrintRatio(Ratio);
}
