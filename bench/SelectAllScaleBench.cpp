// Selecting every component of a form of 10,000 against one of 1,000, per
// component, in the designer's window (Edit > Select All): the document's selection, the tree,
// the inspector and the surface following it, timed until the window has
// painted it. Linear work gives a ratio near 1.
#include <benchmark/benchmark.h>

#include "bench/LargeForm.h"
#include "bench/RatioReporter.h"

namespace {

TLargeFormWindow* Window = nullptr;

void SelectAll(benchmark::State& State, int Count) {
  try {
    Window->Open(Count);
  } catch (const std::exception& E) {
    State.SkipWithError(E.what());
    return;
  }
  TFormDocument& Doc = *(*Window)->Document();
  for (auto _ : State) {
    Doc.SelectAll();
    SettleWindow();
    State.PauseTiming();
    Doc.SelectComponent(Doc.GetRoot());
    SettleWindow();
    State.ResumeTiming();
  }
  Doc.SelectAll();
  if ((*Window)->ComponentTree()->selectionModel()->selectedIndexes().size() != Count)
    State.SkipWithError("the tree does not show the selection");
}

void BM_SelectAll10000(benchmark::State& State) { SelectAll(State, 10000); }
void BM_SelectAll1000(benchmark::State& State) { SelectAll(State, 1000); }
BENCHMARK(BM_SelectAll10000)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SelectAll1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunInLargeFormWindow(
      argc, argv,
      {"select_all_scale", "BM_SelectAll10000", "BM_SelectAll1000", "1.3", TBenchClock::Real},
      Window, 10);
}
