// Opening a form of 10,000 components against one of 1,000, per component,
// in the designer's window with the package loaded, as File > Open does: the
// file read, the document, the tree, the inspector and the surface made for
// it, timed until the window has painted it; closing it again is not timed.
// The forms are in the shape of an application's big ones (LargeForm.h).
// Linear work gives a ratio near 1.
#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <fstream>
#include <vector>

#include "bench/LargeForm.h"
#include "bench/RatioReporter.h"
#include "bench/ScratchFolder.h"

namespace {

TLargeFormWindow* Window = nullptr;

void OpenForm(benchmark::State& State, int Count) {
  const TScratchFolder Folder("windowopen");
  const std::string File = (Folder.Dir / "big.dfm").string();
  std::ofstream(File) << LargeFormText(Count);
  TDesignerWindow& W = **Window;
  for (auto _ : State) {
    W.OpenForm(File);
    SettleWindow();
    State.PauseTiming();
    // Both sides show the whole form: every component in the tree.
    const QAbstractItemModel* Rows = W.ComponentTree()->model();
    int Shown = 0;
    std::vector<QModelIndex> Open{QModelIndex()};
    while (!Open.empty()) {
      const QModelIndex Row = Open.back();
      Open.pop_back();
      for (int I = 0; I < Rows->rowCount(Row); ++I, ++Shown) Open.push_back(Rows->index(I, 0, Row));
    }
    if (!W.Document() || W.Document()->GetRoot()->ComponentCount() != Count || Shown != Count + 1)
      State.SkipWithError("the form did not open whole");
    W.CloseForm();
    SettleWindow();
    State.ResumeTiming();
  }
}

void BM_Open10000(benchmark::State& State) { OpenForm(State, 10000); }
void BM_Open1000(benchmark::State& State) { OpenForm(State, 1000); }
BENCHMARK(BM_Open10000)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_Open1000)->Unit(benchmark::kMillisecond)->MinTime(1);

}  // namespace

int main(int argc, char** argv) {
  return RunInLargeFormWindow(
      argc, argv, {"window_open_scale", "BM_Open10000", "BM_Open1000", "1.3", TBenchClock::Real},
      Window, 10, [](const TRatioReporter& Reporter) {
        std::printf("window_open_scale: opening 10,000 components takes %.2f ms\n",
                    Reporter.Time("BM_Open10000"));
      });
}
