// Writing the page of a planner of 10,000 items against one of 1,000, per
// item. Linear work gives a ratio near 1.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/RatioReporter.h"
#include "iwcolor/IWForm.h"
#include "plannerrt/IWWebPlanner.h"

namespace {

// Both the planner's position count and the modulus for each item's resource, so resources run
// from 0 to 6 and stay below the count.
constexpr int Positions = 7;

// Every item stands inside the grid, so each one is written.
std::unique_ptr<TIWWebForm> FormOf(int Count) {
  auto Form = std::make_unique<TIWWebForm>(nullptr);
  Form->SetWidth(900);
  Form->SetHeight(1000);
  auto* Planner = new TORXIWWebPlanner(Form.get());
  Planner->SetName("Planner1");
  Planner->SetBounds(0, 0, 900, 990);
  Planner->SetPositions(Positions);
  for (int I = 0; I < Count; ++I) {
    TPlannerItem* Item = Planner->GetItems()->Add();
    // Starts fall on minutes 0 to 1319 and the longest item lasts 75, so the latest possible end
    // is 23:14, on the same day. Item 100 starts at 3700 % 1320 = 1060, which is 17:40, and ends
    // at 18:10.
    const int Start = (I * 37) % (22 * 60);
    const int End = Start + 30 + (I % 4) * 15;
    auto Time = [](int M) {
      // Adding 100 and dropping the first digit pads to two places: 9 becomes 109, then "09".
      return IntToStr(100 + M / 60).substr(1) + ":" + IntToStr(100 + M % 60).substr(1);
    };
    Item->SetStartTime("2026-03-02 " + Time(Start));
    Item->SetEndTime("2026-03-02 " + Time(End));
    Item->SetSubject("Item " + IntToStr(I) + " <review>");
    Item->SetNotes("Notes & more for item " + IntToStr(I));
    Item->SetResource(I % Positions);
    // The sum runs from F0 to FF in the low byte, so it never carries into the next one.
    Item->SetColor(0xC0E0F0 + I % 16);
  }
  return Form;
}

int ItemsOnPage(const String& Page) {
  int Count = 0;
  // Stepping one past each match keeps find from returning it again.
  for (size_t At = 0; (At = Page.find("class=\"item\"", At)) != String::npos; ++At) ++Count;
  return Count;
}

void Render(benchmark::State& State, int Count) {
  // Built before the loop, so only the rendering is timed.
  const auto Form = FormOf(Count);
  for (auto _ : State) {
    String Page = Form->RenderHTML();
    benchmark::DoNotOptimize(Page.data());
  }
}

void BM_Render10000(benchmark::State& State) { Render(State, 10000); }
void BM_Render1000(benchmark::State& State) { Render(State, 1000); }
BENCHMARK(BM_Render10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const TBenchRatio Ratio{"html_render_scale", "BM_Render10000", "BM_Render1000", "1.3",
                          TBenchClock::Cpu};
  // Both sizes must write every item before times count.
  for (int Count : {1000, 10000})
    if (ItemsOnPage(FormOf(Count)->RenderHTML()) != Count) return PrintUnmeasured(Ratio);
  TRatioReporter Reporter(Ratio.Clock);
  Reporter.RunSpecified();
  // The larger form has 10 times the items, so dividing by 10 makes the ratio per item: 50 ms
  // against 5 ms gives 1.
  return PrintRatio(Reporter, Ratio, 10);
}
