// Adding one item to a planner's collection of 100,000 items against adding
// one to a collection of 100, in the designer's window, as the collection
// editor's Add makes it (one change of the form), timed until the window has
// painted it; the addition is undone after each, untimed. A step whose cost
// follows what it touches gives a ratio near 1.
#include <benchmark/benchmark.h>

#include "bench/LargeForm.h"
#include "bench/RatioReporter.h"
#include "plannerrt/IWWebPlanner.h"

namespace {

TLargeFormWindow* Window = nullptr;

// A form of a planner with Count items beside its data components.
String FormOf(int Count) {
  String S =
      "object Big: TIWWebForm\n  Width = 800\n  Height = 600\n"
      "  object Planner1: TORXIWWebPlanner\n    Left = 8\n    Top = 8\n"
      "    Width = 700\n    Height = 500\n    Items = <";
  for (int I = 0; I < Count; ++I)
    S += "\n      item\n        StartTime = '2026-03-0" + IntToStr(2 + I % 5) + " 09:00'\n" +
         "        EndTime = '2026-03-0" + IntToStr(2 + I % 5) + " 10:00'\n" +
         "        Subject = 'Item " + IntToStr(I) + "'\n        Resource = " + IntToStr(I % 3) +
         "\n      end";
  return S + ">\n  end\n  object Source1: TDataSource\n  end\nend\n";
}

void AddItem(benchmark::State& State, int Count) {
  try {
    Window->Open("items" + std::to_string(Count), 2, [Count] { return FormOf(Count); });
  } catch (const std::exception& E) {
    State.SkipWithError(E.what());
    return;
  }
  TFormDocument& Doc = *(*Window)->Document();
  auto* Planner = static_cast<TORXIWWebPlanner*>(Doc.GetComponent("Planner1"));
  Doc.SetSelection({Planner});
  SettleWindow();
  for (auto _ : State) {
    {
      TCollection* Items = Planner->GetItems();
      const TFormChange Change(Doc, "Add to Items", {Items});
      Items->Add();
      Doc.Modified();
    }
    SettleWindow();
    State.PauseTiming();
    if (Planner->GetItems()->Count() != Count + 1) State.SkipWithError("no item was added");
    Doc.Undo();
    SettleWindow();
    State.ResumeTiming();
  }
  if (Planner->GetItems()->Count() != Count) State.SkipWithError("the undo left the item");
}

void BM_Add100000(benchmark::State& State) { AddItem(State, 100000); }
void BM_Add100(benchmark::State& State) { AddItem(State, 100); }
BENCHMARK(BM_Add100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Add100)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunInLargeFormWindow(
      argc, argv, {"items_step_100k", "BM_Add100000", "BM_Add100", "2.0", TBenchClock::Real},
      Window, 1, [](const TRatioReporter& Reporter) {
        std::printf("items_step_100k: adding to 100,000 items takes %.2f ms\n",
                    Reporter.Time("BM_Add100000"));
      });
}
