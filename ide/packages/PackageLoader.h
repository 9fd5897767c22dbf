// The designer's package loader: maps design-time packages into the process,
// starts them, lets their units register editors and takes everything out
// again at unload.
#pragma once

#include <memory>
#include <vector>

#include "rtl/SysInit.h"
#include "rtl/SysUtils.h"

// What a package states about itself, copied out of its information table.
struct TPackageIdentity {
  struct TUnit {
    String Name;
    uint8_t Flags = 0;
  };
  String Name;
  String Description;
  uint32_t Flags = 0;
  TPackageVersion FileVersion{};
  TPackageVersion ProductVersion{};
  std::vector<String> Requires;  // in stored order
  std::vector<TUnit> Contains;   // in stored order

  bool DesignOnly() const { return (Flags & pfDesignOnly) != 0; }
};

// One package mapped into the process, started and registered.
class TPackage {
 public:
  TPackage(const TPackage&) = delete;
  TPackage& operator=(const TPackage&) = delete;

  const String& FileName() const { return FFileName; }
  const TPackageIdentity& Identity() const { return FIdentity; }
  // The handle that tags every registration the package made.
  const void* Module() const { return FHandle; }

 private:
  friend class TPackageLoader;
  TPackage() = default;
  String FFileName;
  void* FHandle = nullptr;
  const TPackageInfoTable* FInfo = nullptr;
  TPackageIdentity FIdentity;
  std::vector<void*> FRequired;  // in load order
  bool FStarted = false;
};

// Every failure of Load raises EPackageError whose message names the
// package and what is wrong with it, after undoing whatever the attempt had
// done: no registration, no started unit, no mapped library remains.
class TPackageLoader {
 public:
  // Required packages are looked for in the package's own folder, then in
  // HostLibDir; an empty HostLibDir means the folder of the host's
  // design-time library.
  explicit TPackageLoader(String HostLibDir = String());
  // Unloads every package still loaded, newest first.
  ~TPackageLoader();
  TPackageLoader(const TPackageLoader&) = delete;
  TPackageLoader& operator=(const TPackageLoader&) = delete;

  // Maps the library, checks that every required package resolves and loads
  // them, runs Initialize, then each contained unit's Register.
  TPackage& Load(const String& FileName);
  // Removes the package's registrations and classes, runs Finalize and
  // unmaps it. A failing Finalize is raised after the package is gone.
  void Unload(TPackage& Package);
  const std::vector<std::unique_ptr<TPackage>>& Packages() const { return FPackages; }
  const String& HostLibDir() const { return FHostLibDir; }

 private:
  static String Release(TPackage& P);
  String FHostLibDir;
  std::vector<std::unique_ptr<TPackage>> FPackages;
};

// Reads a package's identity without starting it or loading what it requires.
TPackageIdentity ReadPackageIdentity(const String& FileName);
