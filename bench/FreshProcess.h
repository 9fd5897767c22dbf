// Timing something that happens once per process (a first open, a start) in
// a fresh process per measurement: the benchmark program runs itself again
// with a role argument, and the child reports its own time on stdout.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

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

// One manual-time iteration per fresh child; the benchmark's time is the
// children's own wall time, and the "cpu_ms" counter their processor time.
inline void TimeChildren(benchmark::State& State, const std::string& Command) {
  double Cpu = 0;
  for (auto _ : State) {
    const TChildTime Time = RunChild(Command);
    if (Time.Wall < 0) {
      State.SkipWithError(("child failed: " + Command).c_str());
      return;
    }
    State.SetIterationTime(Time.Wall);
    Cpu += Time.Cpu;
  }
  State.counters["cpu_ms"] = benchmark::Counter(Cpu * 1e3, benchmark::Counter::kAvgIterations);
}

// This program's own file, quoted, for running it again as a child.
inline std::string SelfCommand(const char* Role) {
  char Path[4096];
  const ssize_t N = readlink("/proc/self/exe", Path, sizeof Path - 1);
  if (N <= 0) return {};
  return "'" + std::string(Path, static_cast<size_t>(N)) + "' " + ChildArgument(Role);
}
