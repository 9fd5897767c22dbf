// The designer's package loader: maps design-time packages into the process,
// starts them, lets their units register editors and takes everything out
// again at unload.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "ide/packages/PackageFile.h"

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
  std::vector<void*> FRequired;  // the ones opened for it, in load order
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

  // Reads the package's identity from its file, resolves every required
  // package and loads them, and only then maps the library itself, so that
  // none of its code (static constructors included) runs before what it
  // requires is in place; then runs Initialize and each contained unit's
  // Register.
  TPackage& Load(const String& FileName);
  // Removes the package's registrations and classes, runs Finalize and
  // unmaps it. A failing Finalize is raised after the package is gone (for
  // want of memory the message may lack its detail); nothing else fails.
  void Unload(TPackage& Package);
  const std::vector<std::unique_ptr<TPackage>>& Packages() const { return FPackages; }
  const String& HostLibDir() const { return FHostLibDir; }

 private:
  static String Release(TPackage& P) noexcept;
  TPackage& LoadPackage(const String& FileName);
  // The file of each required package, in stored order: the package's own
  // folder first, then the host's. Raises for the first one missing.
  std::vector<String> ResolveRequired(const TPackageIdentity& Id,
                                      const std::filesystem::path& OwnDir) const;
  String FHostLibDir;
  std::vector<std::unique_ptr<TPackage>> FPackages;
};
