// Opening the color dialog: construction from its form resource, OnCreate,
// showing it and its first full paint, then freeing it; against Qt's own
// color dialog doing the same on the same platform.
#include <QApplication>
#include <QColorDialog>

#include "bench/RatioReporter.h"
#include "color/REZODURUDDsnColorDialog.h"

namespace {

void BM_ColorDialogOpen(benchmark::State& State) {
  TStringList Palette;
  for (auto _ : State) {
    TREZODURUDColorForm* F = CreateForm<TREZODURUDColorForm>(nullptr, &Palette);
    F->Show();
    QApplication::processEvents();
    delete F;
  }
}
BENCHMARK(BM_ColorDialogOpen);

void BM_QColorDialogOpen(benchmark::State& State) {
  for (auto _ : State) {
    auto* D = new QColorDialog(Qt::white);
    D->setOption(QColorDialog::DontUseNativeDialog);
    D->show();
    QApplication::processEvents();
    delete D;
  }
}
BENCHMARK(BM_QColorDialogOpen);

}  // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  const TBenchRatio Ratio{"dialog_open", "BM_ColorDialogOpen", "BM_QColorDialogOpen", "1.0",
                          TBenchClock::Cpu};
  {
    // The dialog must open as designed before its time means anything.
    TStringList Palette;
    std::unique_ptr<TREZODURUDColorForm> F(CreateForm<TREZODURUDColorForm>(nullptr, &Palette));
    F->Show();
    QApplication::processEvents();
    if (F->EditBright->Text() != "150" || Palette.Count() != 28) {
      std::printf("dialog did not open as designed\n");
      return PrintUnmeasured(Ratio);
    }
  }
  return RunAndPrintRatio(Ratio);
}
