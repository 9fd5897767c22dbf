// Timing something that happens once per process (a first open, a start) in
// a fresh process per measurement: the benchmark program runs itself again
// with a role argument, and the child reports its own time on stdout.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <time.h>
#include <unistd.h>

// The argument that makes the program a child playing Role.
inline std::string ChildArgument(const char* Role) { return std::string("--child=") + Role; }

// The role this process was started for, or empty for the benchmark itself.
inline std::string ChildRole(int argc, char** argv) {
  const std::string Prefix = "--child=";
  for (int I = 1; I < argc; ++I) {
    const std::string A = argv[I];
    if (A.rfind(Prefix, 0) == 0) return A.substr(Prefix.size());
  }
  return {};
}

// The processor time of this process so far, all its threads together.
inline double ProcessCpuSeconds() {
  timespec T{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
  return static_cast<double>(T.tv_sec) + static_cast<double>(T.tv_nsec) * 1e-9;
}

// Where a child's timed work starts, on the wall clock and on the process's
// processor clock.
struct TChildStart {
  std::chrono::steady_clock::time_point Wall = std::chrono::steady_clock::now();
  double Cpu = ProcessCpuSeconds();
};

// What a child prints when it is done: the wall seconds it measured, then
// the processor seconds, which a busy machine does not stretch.
inline void ReportChildTime(const TChildStart& Start) {
  const std::chrono::duration<double> D = std::chrono::steady_clock::now() - Start.Wall;
  std::printf("child-seconds %.9f %.9f\n", D.count(), ProcessCpuSeconds() - Start.Cpu);
  std::fflush(stdout);
}

struct TChildTime {
  double Wall = -1, Cpu = -1;
};

// Runs Command (a child of this program) and returns the times it
// reported; negative when it failed or reported nothing.
inline TChildTime RunChild(const std::string& Command) {
  FILE* Pipe = popen((Command + " 2>/dev/null").c_str(), "r");
  if (!Pipe) return {};
  TChildTime Time;
  char Line[256];
  while (std::fgets(Line, sizeof Line, Pipe))
    if (std::sscanf(Line, "child-seconds %lf %lf", &Time.Wall, &Time.Cpu) == 2) break;
  while (std::fgets(Line, sizeof Line, Pipe)) {
  }
  return pclose(Pipe) == 0 ? Time : TChildTime{};
}

// Fresh-process measurements of several sides taken in turns, one child of
// each side per round, so that a change in the machine's load during the run
// falls on every side alike instead of on whichever side runs last.
class TChildTurns {
 public:
  using TMeasure = std::function<TChildTime()>;
  TChildTurns(std::vector<TMeasure> Sides, int Rounds) : Sides(std::move(Sides)), Rounds(Rounds) {}
  int RoundCount() const { return Rounds; }
  // Side's time in Round; all rounds of all sides run when the first is asked for.
  const TChildTime& Time(size_t Side, int Round) {
    if (Times.empty()) {
      Times.assign(Sides.size(), std::vector<TChildTime>(static_cast<size_t>(Rounds)));
      for (int R = 0; R < Rounds; ++R)
        for (size_t S = 0; S < Sides.size(); ++S) Times[S][static_cast<size_t>(R)] = Sides[S]();
    }
    return Times.at(Side).at(static_cast<size_t>(Round));
  }

 private:
  std::vector<TMeasure> Sides;
  int Rounds;
  std::vector<std::vector<TChildTime>> Times;
};

// A side of Turns given to a benchmark as one manual-time iteration per
// round; the "cpu_ms" counter holds the children's processor time where they
// reported it.
inline void ReplayTurns(benchmark::State& State, TChildTurns& Turns, size_t Side) {
  double Cpu = 0;
  bool CpuKnown = true;
  int Round = 0;
  for (auto _ : State) {
    const TChildTime& Time = Turns.Time(Side, Round++ % Turns.RoundCount());
    if (Time.Wall < 0) {
      State.SkipWithError("a child failed");
      return;
    }
    State.SetIterationTime(Time.Wall);
    Cpu += Time.Cpu;
    CpuKnown = CpuKnown && Time.Cpu >= 0;
  }
  if (CpuKnown)
    State.counters["cpu_ms"] = benchmark::Counter(Cpu * 1e3, benchmark::Counter::kAvgIterations);
}

// One benchmark per side of Turns, named by Names in side order, each
// replaying its side's rounds as manual-time iterations in milliseconds.
inline void RegisterTurns(TChildTurns& Turns, const std::vector<std::string>& Names) {
  for (size_t Side = 0; Side < Names.size(); ++Side)
    benchmark::RegisterBenchmark(
        Names[Side].c_str(),
        [&Turns, Side](benchmark::State& State) { ReplayTurns(State, Turns, Side); })
        ->UseManualTime()
        ->Iterations(Turns.RoundCount())
        ->Unit(benchmark::kMillisecond);
}

// This program's own file, quoted, for running it again as a child.
inline std::string SelfCommand(const char* Role) {
  char Path[4096];
  const ssize_t N = readlink("/proc/self/exe", Path, sizeof Path - 1);
  if (N <= 0) return {};
  return "'" + std::string(Path, static_cast<size_t>(N)) + "' " + ChildArgument(Role);
}
