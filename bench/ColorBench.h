// What the color dialog's benchmarks share: a reporter that keeps each
// benchmark's CPU time per iteration, so that main can print the ratio of a
// measured path to its reference from the same run as its last line.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

class TColorBenchReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& Runs) override {
    ConsoleReporter::ReportRuns(Runs);
    for (const Run& R : Runs)
      if (!R.error_occurred && R.iterations > 0)
        PerIteration[R.run_name.function_name] = R.GetAdjustedCPUTime();
  }
  // Time per iteration in the reporter's unit, or a negative value when the
  // benchmark did not run.
  double Time(const std::string& Name) const {
    const auto It = PerIteration.find(Name);
    return It == PerIteration.end() ? -1 : It->second;
  }

 private:
  std::map<std::string, double> PerIteration;
};

// Prints "ratio NAME VALUE (target ≤ TARGET)", or "unmeasured" when either
// side is missing; returns the process's exit code.
inline int PrintRatio(const TColorBenchReporter& Reporter, const char* Name,
                      const std::string& Measured, const std::string& Reference,
                      const char* Target) {
  const double M = Reporter.Time(Measured), R = Reporter.Time(Reference);
  if (M < 0 || R <= 0) {
    std::printf("ratio %s unmeasured (target ≤ %s)\n", Name, Target);
    return 1;
  }
  std::printf("ratio %s %.3f (target ≤ %s)\n", Name, M / R, Target);
  return 0;
}
