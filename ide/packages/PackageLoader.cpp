#include "ide/packages/PackageLoader.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <filesystem>

#include "designide/DesignIntf.h"
#include "rtl/Classes.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const String& Package, const String& What) {
  throw EPackageError("Cannot load package \"" + Package + "\": " + What);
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

TPackageIdentity CopyIdentity(const TPackageInfoTable& Info) {
  TPackageIdentity Id;
  Id.Name = Info.Name;
  Id.Description = Info.Description ? Info.Description : "";
  Id.Flags = Info.Flags;
  Id.FileVersion = Info.FileVersion;
  Id.ProductVersion = Info.ProductVersion;
  for (size_t I = 0; I < Info.RequiresCount; ++I) Id.Requires.emplace_back(Info.Requires[I]);
  for (size_t I = 0; I < Info.ContainsCount; ++I)
    Id.Contains.push_back({Info.Contains[I].Name, Info.Contains[I].Flags});
  return Id;
}

String Stem(const String& FileName) { return fs::path(FileName).stem().string(); }

// Maps FileName; the name used in messages is the file's until the package
// has told its own.
void* MapLibrary(const String& FileName, String& AbsPath) {
  std::error_code Ec;
  if (!fs::exists(FileName, Ec)) Fail(Stem(FileName), "file " + FileName + " does not exist");
  if (!fs::is_regular_file(FileName, Ec)) Fail(Stem(FileName), FileName + " is not a file");
  AbsPath = fs::absolute(FileName).lexically_normal().string();
  void* Handle = dlopen(AbsPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!Handle) Fail(Stem(FileName), "cannot map " + AbsPath + ": " + DlError());
  return Handle;
}

// Maps FileName and finds its information table; a library without one is
// unmapped again and reported.
void* MapPackage(const String& FileName, String& AbsPath, const TPackageInfoTable*& Info) {
  void* Handle = MapLibrary(FileName, AbsPath);
  Info = FindInfo(Handle);
  if (!Info) {
    dlclose(Handle);
    Fail(Stem(FileName),
         AbsPath + " is not a package: it exports no readable package information table");
  }
  return Handle;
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

TPackageIdentity ReadPackageIdentity(const String& FileName) {
  String AbsPath;
  const TPackageInfoTable* Info = nullptr;
  void* Handle = MapPackage(FileName, AbsPath, Info);
  TPackageIdentity Id = CopyIdentity(*Info);
  dlclose(Handle);
  return Id;
}

// Takes out everything a package, loaded or half-loaded, has done: its
// registrations and classes, its start-up, its mapping and those of its
// required packages. Returns the message of a failing Finalize, else empty.
String TPackageLoader::Release(TPackage& P) {
  String Failure;
  UnregisterModuleEditors(P.Module());
  UnRegisterModuleClasses(P.Module());
  if (P.FStarted) {
    P.FStarted = false;
    try {
      TRegisteringModuleScope Scope(P.FHandle);
      reinterpret_cast<TPackageProc>(OwnSymbol(P.FHandle, "Finalize"))();
    } catch (const std::exception& E) {
      Failure = E.what();
    } catch (...) {
      Failure = "unknown failure";
    }
  }
  dlclose(P.FHandle);
  P.FHandle = nullptr;
  for (auto It = P.FRequired.rbegin(); It != P.FRequired.rend(); ++It) dlclose(*It);
  P.FRequired.clear();
  return Failure;
}

TPackageLoader::TPackageLoader(String HostLibDir)
    : FHostLibDir(HostLibDir.empty() ? DefaultHostLibDir() : std::move(HostLibDir)) {}

TPackageLoader::~TPackageLoader() {
  // The host is shutting down; a package whose Finalize fails has nobody
  // left to report to, and the remaining packages must still go.
  while (!FPackages.empty()) {
    Release(*FPackages.back());
    FPackages.pop_back();
  }
}

TPackage& TPackageLoader::Load(const String& FileName) {
  auto P = std::unique_ptr<TPackage>(new TPackage());
  String AbsPath;
  P->FHandle = MapPackage(FileName, AbsPath, P->FInfo);
  P->FFileName = AbsPath;
  P->FIdentity = CopyIdentity(*P->FInfo);
  const String Name = P->FIdentity.Name;
  // Mapping the same file again gives the same handle, so the check comes
  // before anything that would touch what the loaded copy registered.
  for (const auto& Other : FPackages)
    if (Other->FHandle == P->FHandle || SameText(Other->FIdentity.Name, Name)) {
      dlclose(P->FHandle);
      Fail(Name, "a package of that name is already loaded");
    }
  // Everything from here on is undone by Release before the failure travels on.
  auto Abort = [&](const String& What) {
    const String FinalizeFailure = Release(*P);
    Fail(Name,
         FinalizeFailure.empty() ? What : What + "; Finalize failed as well: " + FinalizeFailure);
  };

  auto Init = reinterpret_cast<TPackageProc>(OwnSymbol(P->FHandle, "Initialize"));
  if (!Init || !OwnSymbol(P->FHandle, "Finalize")) Abort("it exports no Initialize or no Finalize");

  const fs::path OwnDir = fs::path(AbsPath).parent_path();
  for (const String& Req : P->FIdentity.Requires) {
    const String File = Req + ".so";
    std::vector<fs::path> Dirs{OwnDir};
    if (!FHostLibDir.empty() && fs::path(FHostLibDir) != OwnDir) Dirs.emplace_back(FHostLibDir);
    String Found;
    std::error_code Ec;
    for (const fs::path& Dir : Dirs)
      if (fs::is_regular_file(Dir / File, Ec)) {
        Found = (Dir / File).string();
        break;
      }
    if (Found.empty()) {
      String Where;
      for (const fs::path& Dir : Dirs) Where += (Where.empty() ? "" : " and ") + Dir.string();
      Abort("required package \"" + Req + "\" not found (no " + File + " in " + Where + ")");
    }
    void* H = dlopen(Found.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!H) Abort("required package \"" + Req + "\" cannot be mapped: " + DlError());
    P->FRequired.push_back(H);
  }

  try {
    TRegisteringModuleScope Scope(P->FHandle);
    P->FStarted = true;
    Init();
  } catch (const std::exception& E) {
    P->FStarted = false;  // a failed Initialize has shut down what it started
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
    } catch (const std::exception& E) {
      Abort("Register of unit " + Unit.Name + " failed: " + E.what());
    } catch (...) {
      Abort("Register of unit " + Unit.Name + " failed");
    }
  }

  FPackages.push_back(std::move(P));
  return *FPackages.back();
}

void TPackageLoader::Unload(TPackage& Package) {
  auto It = std::find_if(FPackages.begin(), FPackages.end(),
                         [&](const auto& P) { return P.get() == &Package; });
  if (It == FPackages.end()) return;
  const String Name = Package.FIdentity.Name;
  const String FinalizeFailure = Release(Package);
  FPackages.erase(It);
  if (!FinalizeFailure.empty())
    throw EPackageError("Package \"" + Name +
                        "\" unloaded, but its Finalize failed: " + FinalizeFailure);
}
