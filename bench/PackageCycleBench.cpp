// One package cycle as the designer runs it (map, required packages,
// Initialize, Register, then removal of the registrations, Finalize, unmap)
// against a bare dlopen and dlclose of the same library: the package frame
// must cost little next to mapping the library itself. Also checks that
// repeated cycles do not leak: resident memory after 1,000 cycles stays
// within 1 MB of that after 10.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>

#include "designide/DesignIntf.h"
#include "ide/PackageLoader.h"

namespace {

constexpr const char* PackageFile = PD_PACKAGE_FILE;

void Cycle(TPackageLoader& Loader) {
  TPackage& Package = Loader.Load(PackageFile);
  Loader.Unload(Package);
}

long ResidentKiB() {
  std::ifstream Statm("/proc/self/statm");
  long Size = 0, Resident = 0;
  Statm >> Size >> Resident;
  return Resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void BM_PackageCycle(benchmark::State& State) {
  TPackageLoader Loader;
  for (auto _ : State) {
    Cycle(Loader);
    if (!EditorRegistrations().empty()) State.SkipWithError("registrations left behind");
  }
}
BENCHMARK(BM_PackageCycle)->Unit(benchmark::kMicrosecond);

void BM_BareDlopen(benchmark::State& State) {
  for (auto _ : State) {
    void* Handle = dlopen(PackageFile, RTLD_NOW | RTLD_LOCAL);
    if (!Handle) State.SkipWithError("cannot map the package");
    benchmark::DoNotOptimize(Handle);
    dlclose(Handle);
  }
}
BENCHMARK(BM_BareDlopen)->Unit(benchmark::kMicrosecond);

// Keeps the time per iteration of every benchmark while printing as usual.
class TRecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& Runs) override {
    ConsoleReporter::ReportRuns(Runs);
    for (const Run& R : Runs)
      if (!R.error_occurred && R.iterations > 0)
        PerIteration[R.run_name.function_name] = R.GetAdjustedRealTime();
  }
  std::map<String, double> PerIteration;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);

  bool MemoryOk = true;
  try {
    TPackageLoader Loader;
    for (int I = 0; I < 10; ++I) Cycle(Loader);
    const long After10 = ResidentKiB();
    for (int I = 10; I < 1000; ++I) Cycle(Loader);
    const long After1000 = ResidentKiB();
    std::printf("resident memory after 10 cycles: %ld KiB\n", After10);
    std::printf("resident memory after 1000 cycles: %ld KiB (growth %ld KiB, limit 1024 KiB)\n",
                After1000, After1000 - After10);
    MemoryOk = After1000 - After10 <= 1024;
  } catch (const Exception& E) {
    std::printf("cannot cycle the package: %s\n", E.Message.c_str());
    std::printf("ratio package_cycle unmeasured (target ≤ 2.0)\n");
    return 1;
  }

  TRecordingReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchmark::Shutdown();
  const auto Package = Reporter.PerIteration.find("BM_PackageCycle");
  const auto Reference = Reporter.PerIteration.find("BM_BareDlopen");
  if (Package == Reporter.PerIteration.end() || Reference == Reporter.PerIteration.end()) {
    std::printf("ratio package_cycle unmeasured (target ≤ 2.0)\n");
    return 1;
  }
  std::printf("ratio package_cycle %.3f (target ≤ 2.0)\n", Package->second / Reference->second);
  return MemoryOk ? 0 : 1;
}
