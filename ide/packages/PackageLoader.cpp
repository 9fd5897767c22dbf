#include "ide/packages/PackageLoader.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <filesystem>

#include "designide/DesignIntf.h"
#include "ide/packages/StartLibraries.h"
#include "rtl/Classes.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const String& Package, const String& What) {
  throw EPackageError("Cannot load package \"" + Printable(Package) + "\": " + What);
}

String DlError() {
  const char* E = dlerror();
  return E ? String(E) : String("unknown error");
}

// A symbol defined by the library itself. dlsym also searches the library's
// dependencies, which would let a plain library pass for a package because
// something it links exports the name.
void* OwnSymbol(void* Handle, const String& Name) {
  void* Sym = dlsym(Handle, Name.c_str());
  if (!Sym) return nullptr;
  link_map* Own = nullptr;
  link_map* Found = nullptr;
  Dl_info Info;
  if (dlinfo(Handle, RTLD_DI_LINKMAP, &Own) != 0 ||
      !dladdr1(Sym, &Info, reinterpret_cast<void**>(&Found), RTLD_DL_LINKMAP))
    return nullptr;
  return Own == Found ? Sym : nullptr;
}

const TPackageInfoTable* FindInfo(void* Handle) {
  auto Get = reinterpret_cast<TGetPackageInfoTable>(OwnSymbol(Handle, "GetPackageInfoTable"));
  if (!Get) return nullptr;
  const TPackageInfoTable* Info = Get();
  if (!Info || Info->Magic != PackageInfoMagic || !Info->Name) return nullptr;
  // Every list the host walks must be there in full.
  if ((Info->RequiresCount && !Info->Requires) || (Info->ContainsCount && !Info->Contains) ||
      (Info->UnitCount && !Info->Units))
    return nullptr;
  for (size_t I = 0; I < Info->RequiresCount; ++I)
    if (!Info->Requires[I]) return nullptr;
  for (size_t I = 0; I < Info->ContainsCount; ++I)
    if (!Info->Contains[I].Name) return nullptr;
  return Info;
}

// The table the mapped library exports must tell what its note told, or the
// required packages loaded from the note were not the ones it asks for.
bool TableMatches(const TPackageInfoTable& Info, const TPackageIdentity& Id) {
  auto SameVersion = [](const TPackageVersion& A, const TPackageVersion& B) {
    return A.Major == B.Major && A.Minor == B.Minor && A.Release == B.Release && A.Build == B.Build;
  };
  if (Id.Name != Info.Name || Id.Description != (Info.Description ? Info.Description : "") ||
      Id.Flags != Info.Flags || !SameVersion(Id.FileVersion, Info.FileVersion) ||
      !SameVersion(Id.ProductVersion, Info.ProductVersion) ||
      Id.Requires.size() != Info.RequiresCount || Id.Contains.size() != Info.ContainsCount)
    return false;
  for (size_t I = 0; I < Info.RequiresCount; ++I)
    if (Id.Requires[I] != Info.Requires[I]) return false;
  for (size_t I = 0; I < Info.ContainsCount; ++I)
    if (Id.Contains[I].Name != Info.Contains[I].Name ||
        Id.Contains[I].Flags != Info.Contains[I].Flags)
      return false;
  return true;
}

String DefaultHostLibDir() {
  Dl_info Info;
  if (!dladdr(reinterpret_cast<void*>(&UnRegisterModuleClasses), &Info) || !Info.dli_fname)
    return String();
  std::error_code Ec;
  const fs::path Lib = fs::weakly_canonical(Info.dli_fname, Ec);
  return (Ec ? fs::path(Info.dli_fname) : Lib).parent_path().string();
}

}  // namespace

// Takes out everything a package, loaded or half-loaded, has done: its
// registrations and classes, its start-up, its mapping and those of its
// required packages. Returns the message of a failing Finalize, else empty.
// It never fails itself (taking registrations out allocates nothing), so it
// may run from destructors and while another failure travels.
String TPackageLoader::Release(TPackage& P) noexcept {
  String Failure;
  auto Note = [&](const char* What) noexcept {
    try {
      Failure = What;
    } catch (...) {
      // No memory for the message: the package still goes.
    }
  };
  if (P.FHandle) {
    UnregisterModuleEditors(P.Module());
    UnRegisterModuleClasses(P.Module());
  }
  if (P.FStarted) {
    P.FStarted = false;
    try {
      TRegisteringModuleScope Scope(P.FHandle);
      reinterpret_cast<TPackageProc>(OwnSymbol(P.FHandle, "Finalize"))();
    } catch (const std::bad_alloc&) {
      Note("not enough memory");
    } catch (const std::exception& E) {
      Note(E.what());
    } catch (...) {
      Note("unknown failure");
    }
  }
  if (P.FHandle) dlclose(P.FHandle);
  P.FHandle = nullptr;
  for (auto It = P.FRequired.rbegin(); It != P.FRequired.rend(); ++It) dlclose(*It);
  P.FRequired.clear();
  return Failure;
}

TPackageLoader::TPackageLoader(String HostLibDir) try
    : FHostLibDir(HostLibDir.empty() ? DefaultHostLibDir() : std::move(HostLibDir)) {
} catch (const std::bad_alloc&) {
  throw EPackageError("Cannot load packages: not enough memory");
}

TPackageLoader::~TPackageLoader() {
  // The host is shutting down; a package whose Finalize fails has nobody
  // left to report to, and the remaining packages must still go.
  while (!FPackages.empty()) {
    Release(*FPackages.back());
    FPackages.pop_back();
  }
}

std::vector<String> TPackageLoader::ResolveRequired(const TPackageIdentity& Id,
                                                    const fs::path& OwnDir) const {
  std::vector<fs::path> Dirs{OwnDir};
  if (!FHostLibDir.empty() && fs::path(FHostLibDir) != OwnDir) Dirs.emplace_back(FHostLibDir);
  std::vector<String> Files;
  for (const String& Req : Id.Requires)
    if (!IsPlainPackageName(Req))
      Fail(Id.Name, "required package name \"" + Printable(Req) +
                        "\" is not a plain name (no folder, no \"..\", no leading dot)");
  for (const String& Req : Id.Requires) {
    const String File = Req + ".so";
    std::error_code Ec;
    const auto Dir = std::find_if(Dirs.begin(), Dirs.end(), [&](const fs::path& D) {
      return fs::is_regular_file(D / File, Ec);
    });
    if (Dir == Dirs.end()) {
      String Where;
      for (const fs::path& D : Dirs) Where += (Where.empty() ? "" : " and ") + D.string();
      Fail(Id.Name,
           "required package \"" + Req + "\" not found (no " + File + " in " + Where + ")");
    }
    Files.push_back((*Dir / File).string());
    CheckLibraryFile(Files.back(), Id.Name, "required package \"" + Req + "\": ");
  }
  return Files;
}

TPackage& TPackageLoader::Load(const String& FileName) {
  try {
    return LoadPackage(FileName);
  } catch (const std::bad_alloc&) {
    // Whatever the attempt did has been undone on the way out.
    throw EPackageError("Cannot load package \"" + fs::path(FileName).stem().string() +
                        "\": not enough memory");
  }
}

TPackage& TPackageLoader::LoadPackage(const String& FileName) {
  auto P = std::unique_ptr<TPackage>(new TPackage());
  // Undoes the attempt on every way out that is not a success, a failure
  // that nobody expected (an allocation's) included.
  struct TUndo {
    TPackage* Package;
    ~TUndo() {
      if (Package) Release(*Package);
    }
  } Undo{P.get()};
  P->FIdentity = ReadPackageIdentity(FileName);
  P->FFileName = fs::absolute(FileName).lexically_normal().string();
  const String Name = P->FIdentity.Name;
  CheckLibraryFile(P->FFileName, Name, {});
  for (const auto& Other : FPackages) {
    std::error_code Ec;
    if (SameText(Other->FIdentity.Name, Name) || fs::equivalent(Other->FFileName, P->FFileName, Ec))
      Fail(Name, "a package of that name is already loaded");
  }
  // Nothing is mapped until every required package has been found.
  const std::vector<String> RequiredFiles =
      ResolveRequired(P->FIdentity, fs::path(P->FFileName).parent_path());

  // Everything from here on is undone by Release before the failure travels on.
  auto Abort = [&](const String& What) {
    const String FinalizeFailure = Release(*P);
    Fail(Name,
         FinalizeFailure.empty() ? What : What + "; Finalize failed as well: " + FinalizeFailure);
  };
  for (size_t I = 0; I < RequiredFiles.size(); ++I) {
    if (MappedAtStart(RequiredFiles[I])) continue;
    void* H = dlopen(RequiredFiles[I].c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!H)
      Abort("required package \"" + P->FIdentity.Requires[I] + "\" cannot be mapped: " + DlError());
    P->FRequired.push_back(H);
  }
  P->FHandle = dlopen(P->FFileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!P->FHandle) Abort("cannot map " + P->FFileName + ": " + DlError());
  P->FInfo = FindInfo(P->FHandle);
  if (!P->FInfo)
    Abort(P->FFileName + " is not a package: it exports no readable package information table");
  if (!TableMatches(*P->FInfo, P->FIdentity))
    Abort("its package information table differs from the package information note in " +
          P->FFileName);
  auto Init = reinterpret_cast<TPackageProc>(OwnSymbol(P->FHandle, "Initialize"));
  if (!Init || !OwnSymbol(P->FHandle, "Finalize")) Abort("it exports no Initialize or no Finalize");

  try {
    TRegisteringModuleScope Scope(P->FHandle);
    P->FStarted = true;
    Init();
  } catch (const std::bad_alloc&) {
    P->FStarted = false;  // a failed Initialize has shut down what it started
    Abort("Initialize failed: not enough memory");
  } catch (const std::exception& E) {
    P->FStarted = false;
    Abort(String("Initialize failed: ") + E.what());
  } catch (...) {
    P->FStarted = false;
    Abort("Initialize failed");
  }

  for (const TPackageIdentity::TUnit& Unit : P->FIdentity.Contains) {
    auto Reg = reinterpret_cast<TPackageProc>(OwnSymbol(P->FHandle, Unit.Name + "_Register"));
    if (!Reg) continue;
    try {
      TRegisteringModuleScope Scope(P->FHandle);
      Reg();
    } catch (const std::bad_alloc&) {
      Abort("Register of unit " + Unit.Name + " failed: not enough memory");
    } catch (const std::exception& E) {
      Abort("Register of unit " + Unit.Name + " failed: " + E.what());
    } catch (...) {
      Abort("Register of unit " + Unit.Name + " failed");
    }
  }

  FPackages.reserve(FPackages.size() + 1);
  Undo.Package = nullptr;
  FPackages.push_back(std::move(P));
  return *FPackages.back();
}

void TPackageLoader::Unload(TPackage& Package) {
  auto It = std::find_if(FPackages.begin(), FPackages.end(),
                         [&](const auto& P) { return P.get() == &Package; });
  if (It == FPackages.end()) return;
  const std::unique_ptr<TPackage> Gone = std::move(*It);
  FPackages.erase(It);
  const String FinalizeFailure = Release(*Gone);
  if (FinalizeFailure.empty()) return;
  try {
    throw EPackageError("Package \"" + Gone->FIdentity.Name +
                        "\" unloaded, but its Finalize failed: " + FinalizeFailure);
  } catch (const std::bad_alloc&) {
    throw EPackageError("Finalize failed");  // short enough to need no memory
  }
}
