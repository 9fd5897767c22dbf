// What every benchmark program shares: a reporter that keeps each
// benchmark's time per iteration, and the ratio of a measured path to its
// reference from the same run, printed as the program's last line.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

// Which time a ratio compares. CPU time where the machine may be busy with
// other work; wall time where waiting (file reads, mapping) is the cost.
enum class TBenchClock { Real, Cpu };

// One ratio line: "ratio NAME VALUE (target ≤ TARGET)", VALUE being the
// measured benchmark's time per iteration over the reference's; a ratio
// that is only watched has a null Target and prints "(no target)".
struct TBenchRatio {
  const char* Name;
  const char* Measured;
  const char* Reference;
  const char* Target;
  TBenchClock Clock;
};

// Prints as the console does, without terminal colors so that no escape code
// runs into the ratio line, and records every benchmark that ran.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit TRatioReporter(TBenchClock Clock);
  void ReportRuns(const std::vector<Run>& Runs) override;
  // Runs the benchmarks chosen on the command line (benchmark::Initialize
  // has run) and shuts the library down.
  void RunSpecified();
  // Time per iteration in the benchmark's unit; negative when it did not run.
  double Time(const std::string& Name) const;

 private:
  TBenchClock Clock;
  std::map<std::string, double> PerIteration;
};

// Prints the ratio line from Reporter's record, the measured time divided
// by Units first (Units ≤ 0, or a missing side, prints "unmeasured").
// Returns the program's exit code: 0 when measured.
int PrintRatio(const TRatioReporter& Reporter, const TBenchRatio& Ratio, double Units = 1);

// Prints the "unmeasured" ratio line, for a check that failed before the run;
// returns 1.
int PrintUnmeasured(const TBenchRatio& Ratio);

// Runs the chosen benchmarks and prints the ratio line.
int RunAndPrintRatio(const TBenchRatio& Ratio);
