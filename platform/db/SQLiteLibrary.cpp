#include "db/SQLiteLibrary.h"

#include <dlfcn.h>

namespace {

struct TLoaded {
  TSQLiteLibrary Library{};
  String Error;
};

TLoaded Load() {
  TLoaded L;
  // Its own symbols stay out of the global scope, as they were for nothing
  // else before; the handle is never closed, since connections may outlive
  // any one user.
  void* Handle = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!Handle) {
    const char* Why = dlerror();
    L.Error = String("cannot load SQLite: ") + (Why ? Why : "unknown error");
    return L;
  }
#define PD_SQLITE_RESOLVE(Name)                                                                    \
  if (L.Error.empty()) {                                                                           \
    L.Library.Name = reinterpret_cast<decltype(&sqlite3_##Name)>(dlsym(Handle, "sqlite3_" #Name)); \
    if (!L.Library.Name) L.Error = "the SQLite library lacks sqlite3_" #Name;                      \
  }
  PD_SQLITE_FUNCTIONS(PD_SQLITE_RESOLVE)
#undef PD_SQLITE_RESOLVE
  return L;
}

const TLoaded& Loaded() {
  static const TLoaded L = Load();
  return L;
}

}  // namespace

const TSQLiteLibrary* LoadSQLite(String& Error) {
  const TLoaded& L = Loaded();
  if (!L.Error.empty()) {
    Error = L.Error;
    return nullptr;
  }
  return &L.Library;
}

const TSQLiteLibrary& SQLite() { return Loaded().Library; }
