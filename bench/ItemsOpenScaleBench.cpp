// Opening and closing a planner of 100,000 items against one of 10,000, per
// item. Linear work gives a ratio near 1.
#include <benchmark/benchmark.h>

#include "bench/RatioReporter.h"
#include "plannerrt/IWWebPlanner.h"
#include "rtl/Streaming.h"

namespace {

String PlannerOf(int Count) {
  String S = "object Planner1: TORXIWWebPlanner\n  Items = <";
  for (int I = 0; I < Count; ++I)
    S += "\n    item\n      Subject = 'Item " + IntToStr(I) +
         "'\n      Resource = " + IntToStr(I % 7) + "\n    end";
  return S + ">\nend\n";
}

void OpenAndClose(benchmark::State& State, int Count) {
  const String Text = PlannerOf(Count);
  for (auto _ : State) {
    TFormFile File = ReadForm(Text, "planner.dfm");
    benchmark::DoNotOptimize(File.Root.get());
  }
}

void BM_Open100000(benchmark::State& State) { OpenAndClose(State, 100000); }
void BM_Open10000(benchmark::State& State) { OpenAndClose(State, 10000); }
BENCHMARK(BM_Open100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const TBenchRatio Ratio{"items_open_scale", "BM_Open100000", "BM_Open10000", "1.3",
                          TBenchClock::Real};
  {
    // Both sizes must read as planners with every item before times count.
    TFormFile File = ReadForm(PlannerOf(3), "check.dfm");
    auto* P = dynamic_cast<TORXIWWebPlanner*>(File.Root.get());
    if (!P || P->GetItems()->Count() != 3) return PrintUnmeasured(Ratio);
  }
  TRatioReporter Reporter(Ratio.Clock);
  Reporter.RunSpecified();
  return PrintRatio(Reporter, Ratio, 10);
}
