// One package cycle as the designer runs it (map, required packages,
// Initialize, Register, then removal of the registrations, Finalize, unmap)
// against a bare dlopen and dlclose of the same libraries (the required
// packages the loader maps, then the package): the package frame must cost
// little next to mapping the libraries themselves. Also checks that repeated
// cycles do not leak: resident memory after 1,000 cycles stays within 1 MB of
// that after 10.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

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

// The files mapped into the process now, in load order.
std::vector<std::string> MappedFiles() {
  std::vector<std::string> Files;
  dl_iterate_phdr(
      [](dl_phdr_info* Info, size_t, void* Out) {
        if (Info->dlpi_name && *Info->dlpi_name)
          static_cast<std::vector<std::string>*>(Out)->push_back(Info->dlpi_name);
        return 0;
      },
      &Files);
  return Files;
}

// What Files adds to Before, in order.
std::vector<std::string> Added(const std::vector<std::string>& Before,
                               const std::vector<std::string>& Files) {
  std::vector<std::string> New;
  for (const std::string& F : Files)
    if (std::find(Before.begin(), Before.end(), F) == Before.end()) New.push_back(F);
  return New;
}

// The libraries a package load maps, measured on the loader itself.
std::vector<std::string> FilesOfALoad() {
  TPackageLoader Loader;
  const std::vector<std::string> Before = MappedFiles();
  TPackage& Package = Loader.Load(PackageFile);
  const std::vector<std::string> Files = Added(Before, MappedFiles());
  Loader.Unload(Package);
  return Files;
}

const std::vector<std::string>& BareFiles() {
  static const std::vector<std::string> Files = FilesOfALoad();
  return Files;
}

// Maps Files in order, then unmaps them newest first; false when one cannot
// be mapped. Mapped, when given, gets what the process held at the peak.
bool BareCycle(const std::vector<std::string>& Files, std::vector<std::string>* Mapped) {
  std::vector<void*> Handles;
  bool Ok = true;
  for (const std::string& F : Files) {
    void* Handle = dlopen(F.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!Handle) {
      Ok = false;
      break;
    }
    Handles.push_back(Handle);
  }
  if (Mapped) *Mapped = MappedFiles();
  for (auto It = Handles.rbegin(); It != Handles.rend(); ++It) dlclose(*It);
  return Ok;
}

void BM_BareDlopen(benchmark::State& State) {
  const std::vector<std::string>& Files = BareFiles();
  for (auto _ : State)
    if (!BareCycle(Files, nullptr)) State.SkipWithError("cannot map the libraries");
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
    // Both sides map the same libraries.
    const std::vector<std::string> Before = MappedFiles();
    std::vector<std::string> Peak;
    if (!BareCycle(BareFiles(), &Peak) || Added(Before, Peak) != BareFiles()) {
      std::printf("the bare side does not map what the loader maps\n");
      return PrintUnmeasured(Ratio);
    }
    std::printf("libraries mapped by a load: %zu\n", BareFiles().size());
  } catch (const Exception& E) {
    std::printf("cannot cycle the package: %s\n", E.Message.c_str());
    return PrintUnmeasured(Ratio);
  }

  const int Measured = RunAndPrintRatio(Ratio);
  return Measured != 0 || !MemoryOk ? 1 : 0;
}
