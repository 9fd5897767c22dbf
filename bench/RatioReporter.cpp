/*
 * Records the time per iteration of each benchmark that ran without error while the console output
 * goes on as usual, then divides two recorded times into one ratio line. The benchmarks have to
 * run through RunSpecified first, since PrintRatio only looks up what ReportRuns stored. The int
 * that comes back serves as the exit code.
 */
#include "bench/RatioReporter.h"

#include <cstdio>

TRatioReporter::TRatioReporter(TBenchClock Clock) : ConsoleReporter(OO_Tabular), Clock(Clock) {}

void TRatioReporter::ReportRuns(const std::vector<Run>& Runs) {
  ConsoleReporter::ReportRuns(Runs);
  // Keyed by the bare function name, so a benchmark registered with MinTime is still found; a
  // later run of the same function replaces the earlier one.
  for (const Run& R : Runs)
    if (!R.error_occurred && R.iterations > 0)
      PerIteration[R.run_name.function_name] =
          Clock == TBenchClock::Cpu ? R.GetAdjustedCPUTime() : R.GetAdjustedRealTime();
}

void TRatioReporter::RunSpecified() {
  benchmark::RunSpecifiedBenchmarks(this);
  benchmark::Shutdown();
}

double TRatioReporter::Time(const std::string& Name) const {
  const auto It = PerIteration.find(Name);
  return It == PerIteration.end() ? -1 : It->second;
}

namespace {

std::string TargetText(const TBenchRatio& Ratio) {
  return Ratio.Target ? std::string("target ≤ ") + Ratio.Target : std::string("no target");
}

}  // namespace

int PrintRatio(const TRatioReporter& Reporter, const TBenchRatio& Ratio, double Units) {
  const double M = Reporter.Time(Ratio.Measured), R = Reporter.Time(Ratio.Reference);
  // Also keeps zero out of both divisions below: 50 measured over 10 units against 4 prints 1.250.
  if (M < 0 || R <= 0 || Units <= 0) return PrintUnmeasured(Ratio);
  std::printf("ratio %s %.3f (%s)\n", Ratio.Name, M / Units / R, TargetText(Ratio).c_str());
  return 0;
}

int PrintUnmeasured(const TBenchRatio& Ratio) {
  std::printf("ratio %s unmeasured (%s)\n", Ratio.Name, TargetText(Ratio).c_str());
  return 1;
}

int RunAndPrintRatio(const TBenchRatio& Ratio) {
  TRatioReporter Reporter(Ratio.Clock);
  Reporter.RunSpecified();
  return PrintRatio(Reporter, Ratio);
}
