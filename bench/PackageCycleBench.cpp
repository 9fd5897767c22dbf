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

#include "bench/RatioReporter.h"
#include "designide/DesignIntf.h"
#include "ide/packages/PackageLoader.h"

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

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const TBenchRatio Ratio{"package_cycle", "BM_PackageCycle", "BM_BareDlopen", "1.3",
                          TBenchClock::Real};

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
    return PrintUnmeasured(Ratio);
  }

  const int Measured = RunAndPrintRatio(Ratio);
  return Measured != 0 || !MemoryOk ? 1 : 0;
}
