#include "plannerrt/JpegLibrary.h"

#include <dlfcn.h>

namespace {

// The library of the API version the decoder is built against.
static_assert(JPEG_LIB_VERSION == 62, "the decoder is loaded as libjpeg.so.62");
constexpr const char* JpegSoname = "libjpeg.so.62";

struct TLoaded {
  TJpegLibrary Library{};
  String Error;
};

TLoaded Load() {
  TLoaded L;
  // Its symbols stay out of the global scope, as they were for nothing else
  // before; the handle is never closed, since pictures may be decoded on
  // until the process ends.
  void* Handle = dlopen(JpegSoname, RTLD_NOW | RTLD_LOCAL);
  if (!Handle) {
    const char* Why = dlerror();
    L.Error = String("cannot load the JPEG decoder: ") + (Why ? Why : "unknown error");
    return L;
  }
#define PD_JPEG_RESOLVE(Name)                                                                \
  if (L.Error.empty()) {                                                                     \
    L.Library.Name = reinterpret_cast<decltype(&jpeg_##Name)>(dlsym(Handle, "jpeg_" #Name)); \
    if (!L.Library.Name) L.Error = "the JPEG decoder lacks jpeg_" #Name;                     \
  }
  PD_JPEG_FUNCTIONS(PD_JPEG_RESOLVE)
#undef PD_JPEG_RESOLVE
  return L;
}

}  // namespace

const TJpegLibrary* LoadJpeg(String& Error) {
  static const TLoaded L = Load();
  if (!L.Error.empty()) {
    Error = L.Error;
    return nullptr;
  }
  return &L.Library;
}
