// Timing something that happens once per process (a first open, a start) in
// a fresh process per measurement: the benchmark program runs itself again
// with a role argument, and the child reports its own time on stdout.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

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

// What a child prints when it is done: the seconds it measured.
inline void ReportChildTime(std::chrono::steady_clock::time_point Start) {
  const std::chrono::duration<double> D = std::chrono::steady_clock::now() - Start;
  std::printf("child-seconds %.9f\n", D.count());
  std::fflush(stdout);
}

// Runs Command (a child of this program or another program that reports the
// same line) and returns the seconds it reported, or a negative value when
// it failed or reported nothing.
inline double RunChild(const std::string& Command) {
  FILE* Pipe = popen((Command + " 2>/dev/null").c_str(), "r");
  if (!Pipe) return -1;
  double Seconds = -1;
  char Line[256];
  while (std::fgets(Line, sizeof Line, Pipe))
    if (std::sscanf(Line, "child-seconds %lf", &Seconds) == 1) break;
  while (std::fgets(Line, sizeof Line, Pipe)) {
  }
  return pclose(Pipe) == 0 ? Seconds : -1;
}

// One manual-time iteration per fresh child; the benchmark's time is the
// children's own.
inline void TimeChildren(benchmark::State& State, const std::string& Command) {
  for (auto _ : State) {
    const double Seconds = RunChild(Command);
    if (Seconds < 0) {
      State.SkipWithError(("child failed: " + Command).c_str());
      return;
    }
    State.SetIterationTime(Seconds);
  }
}

// This program's own file, quoted, for running it again as a child.
inline std::string SelfCommand(const char* Role) {
  char Path[4096];
  const ssize_t N = readlink("/proc/self/exe", Path, sizeof Path - 1);
  if (N <= 0) return {};
  return "'" + std::string(Path, static_cast<size_t>(N)) + "' " + ChildArgument(Role);
}
