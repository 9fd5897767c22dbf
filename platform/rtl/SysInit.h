// The package contract between a host and a package library: the package
// information table a package exports, and the start-up driver every package
// links in. Everything here is constant data or plain functions, so a host
// can read a package's identity without running any of its code but
// GetPackageInfoTable itself.
//
// A package library exports, with C linkage:
//   const TPackageInfoTable* GetPackageInfoTable();   (also _GetPackageInfoTable)
//   void Initialize();   (also PackageLoad)   unit start-ups, in table order
//   void Finalize();     (also PackageUnload) unit shut-downs, in reverse order
//   void <Unit>_Register();                   for each contained unit that registers editors
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

enum : uint32_t {
  pfDesignOnly = 0x1,  // only a designer loads it; programs never do
  pfRunOnly = 0x2,
};

enum : uint8_t {
  ufMainUnit = 0x1,     // the unit that names the package
  ufPackageUnit = 0x2,  // the package's own unit (entry points only)
};

struct TPackageVersion {
  uint16_t Major, Minor, Release, Build;
};

struct TPackageContainedUnit {
  const char* Name;
  uint8_t Flags;
};

// One entry of the start-up table; either procedure may be null.
struct TPackageUnitEntry {
  const char* Name;
  void (*Initialization)();
  void (*Finalization)();
};

struct TPackageInfoTable {
  uint32_t Magic;  // PackageInfoMagic: tells a package from a library that merely has the symbol
  const char* Name;
  const char* Description;
  uint32_t Flags;
  TPackageVersion FileVersion;
  TPackageVersion ProductVersion;
  const char* const* Requires;  // library names without ".so", in stored order
  size_t RequiresCount;
  const TPackageContainedUnit* Contains;  // in stored order
  size_t ContainsCount;
  const TPackageUnitEntry* Units;  // in start-up order
  size_t UnitCount;
};

}  // extern "C"

inline constexpr uint32_t PackageInfoMagic = 0x4B435050;  // "PPCK"

using TGetPackageInfoTable = const TPackageInfoTable* (*)();
using TPackageProc = void (*)();

// A unit's start-up may be reached more than once (a package started twice);
// its work runs on the first start-up and on the matching last shut-down only.
class TUnitInitCount {
 public:
  constexpr TUnitInitCount() = default;
  // True when this start-up is the first, so the unit's work must run.
  bool Startup() { return FCount++ == 0; }
  // True when this shut-down ends the last start-up. A shut-down without a
  // start-up does nothing.
  bool Shutdown() { return FCount > 0 && --FCount == 0; }
  int Count() const { return FCount; }

 private:
  int FCount = 0;
};

// Runs the unit start-ups in table order. When one raises, the units already
// started are shut down again, in reverse, before the failure travels on, so
// a failed Initialize leaves nothing started.
inline void InitializePackage(const TPackageInfoTable& Info) {
  size_t Started = 0;
  try {
    for (; Started < Info.UnitCount; ++Started)
      if (Info.Units[Started].Initialization) Info.Units[Started].Initialization();
  } catch (...) {
    while (Started-- > 0)
      if (Info.Units[Started].Finalization) Info.Units[Started].Finalization();
    throw;
  }
}

// Runs the unit shut-downs in reverse table order.
inline void FinalizePackage(const TPackageInfoTable& Info) {
  for (size_t I = Info.UnitCount; I-- > 0;)
    if (Info.Units[I].Finalization) Info.Units[I].Finalization();
}
