// The designer's start, from launching the program to its window's first
// complete paint (the package loaded and registered on the way), against a
// program of Qt alone that shows a window with the same widgets. Each
// measurement is a fresh process on each side, timed from the launch to the
// "painted" line, so loading and linking each program's libraries counts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench/RatioReporter.h"

namespace {

constexpr int Runs = 20;

// Seconds from launching Command to its "painted" line, or negative.
double TimeToPainted(const std::string& Command) {
  const auto Start = std::chrono::steady_clock::now();
  FILE* Pipe = popen((Command + " 2>/dev/null").c_str(), "r");
  if (!Pipe) return -1;
  double Seconds = -1;
  char Line[256];
  while (std::fgets(Line, sizeof Line, Pipe))
    if (std::string(Line) == "painted\n") {
      Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
      break;
    }
  while (std::fgets(Line, sizeof Line, Pipe)) {
  }
  return pclose(Pipe) == 0 ? Seconds : -1;
}

void TimeStarts(benchmark::State& State, const std::string& Command) {
  for (auto _ : State) {
    const double Seconds = TimeToPainted(Command);
    if (Seconds < 0) {
      State.SkipWithError(("did not paint: " + Command).c_str());
      return;
    }
    State.SetIterationTime(Seconds);
  }
}

void BM_DesignerStart(benchmark::State& State) {
  TimeStarts(State, "'" PD_DESIGNER_FILE "' --first-paint");
}
BENCHMARK(BM_DesignerStart)->UseManualTime()->Iterations(Runs)->Unit(benchmark::kMillisecond);

void BM_QtWindowStart(benchmark::State& State) { TimeStarts(State, "'" PD_QT_WINDOW_FILE "'"); }
BENCHMARK(BM_QtWindowStart)->UseManualTime()->Iterations(Runs)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  return RunAndPrintRatio(
      {"designer_start", "BM_DesignerStart", "BM_QtWindowStart", "1.1", TBenchClock::Real});
}
