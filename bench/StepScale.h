// One step in the designer's window on a form of 10,000 components against
// the same step on one of 100, each timed until the window has painted what
// the step did. A step whose cost follows what it touches gives a ratio near
// 1. The program prints the 10,000-component step's milliseconds, then the
// ratio line.
#pragma once

#include <benchmark/benchmark.h>

#include <QScrollArea>
#include <cstdio>
#include <functional>

#include "bench/LargeForm.h"
#include "bench/RatioReporter.h"
#include "ide/inspector/InspectorView.h"
#include "ide/surface/DesignSurface.h"

// What a step needs: the window, and which time round it is (steps alternate
// between two values so that each one changes something).
struct TStepContext {
  TDesignerWindow& Window;
  int Round;
  TFormDocument& Doc() const { return *Window.Document(); }
  // The planner of the group in the middle of the form.
  TComponent* Planner(int Count) const {
    return Doc().GetComponent("Planner" + IntToStr(Count / 10));
  }
};

struct TStep {
  const char* RatioName;
  // Untimed, once the form is open and before each timed step.
  std::function<void(const TStepContext&, int Count)> Prepare;
  std::function<void(const TStepContext&, int Count)> Timed;
  // Untimed, after each timed step.
  std::function<void(const TStepContext&, int Count)> After;
};

inline int RunStepScale(int argc, char** argv, const TStep& Step) {
  TLargeFormWindow* Window = nullptr;
  const auto Run = [&Step, &Window](benchmark::State& State, int Count) {
    try {
      Window->Open(Count);
      int Round = 0;
      for (auto _ : State) {
        State.PauseTiming();
        const TStepContext Context{**Window, ++Round};
        if (Step.Prepare) Step.Prepare(Context, Count);
        SettleWindow();
        State.ResumeTiming();
        Step.Timed(Context, Count);
        SettleWindow();
        State.PauseTiming();
        if (Step.After) Step.After(Context, Count);
        SettleWindow();
        State.ResumeTiming();
      }
    } catch (const std::exception& E) {
      State.SkipWithError(E.what());
    }
  };
  benchmark::RegisterBenchmark("BM_Step10000", [&Run](benchmark::State& S) { Run(S, 10000); })
      ->Unit(benchmark::kMillisecond)
      ->MinTime(2);
  benchmark::RegisterBenchmark("BM_Step100", [&Run](benchmark::State& S) {
    Run(S, 100);
  })->Unit(benchmark::kMillisecond);
  return RunInLargeFormWindow(
      argc, argv, {Step.RatioName, "BM_Step10000", "BM_Step100", "2.0", TBenchClock::Real}, Window,
      1, [&Step](const TRatioReporter& Reporter) {
        std::printf("%s: the 10,000-component step takes %.2f ms\n", Step.RatioName,
                    Reporter.Time("BM_Step10000"));
      });
}

// The middle planner selected and its Positions row in the inspector.
inline int PositionsRow(const TStepContext& C, int Count) {
  C.Doc().SetSelection({C.Planner(Count)});
  SettleWindow();
  const int Row = C.Window.Inspector()->FindRow("Positions");
  if (Row < 0) throw std::runtime_error("the planner shows no Positions row");
  return Row;
}

// Scrolls the surface so that the middle planner is in view, so that a step
// there paints on both forms.
inline void ShowPlanner(const TStepContext& C, int Count) {
  TDesignSurface& S = *C.Window.Surface();
  const QRect R = S.ToScreen(S.Layout().ControlRect(C.Planner(Count)));
  if (auto* Pane =
          S.parentWidget() ? qobject_cast<QScrollArea*>(S.parentWidget()->parentWidget()) : nullptr)
    Pane->ensureVisible(R.center().x(), R.center().y(), R.width(), R.height());
}

inline void CommitPositions(const TStepContext& C, int Count) {
  TInspectorView& I = *C.Window.Inspector();
  if (!I.CommitValue(PositionsRow(C, Count), IntToStr(2 + C.Round % 2)))
    throw std::runtime_error("the inspector refused the value");
}
