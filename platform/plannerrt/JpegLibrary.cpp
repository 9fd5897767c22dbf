#include "plannerrt/JpegLibrary.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstring>
#include <mutex>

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
    const String Reason = Why ? Why : "unknown error";
    L.Error = Reason.find(std::strerror(ENOMEM)) != String::npos
                  ? String("not enough memory to load the image")
                  : "cannot load the JPEG decoder: " + Reason;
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
  // Kept once loaded; a failure is tried again at the next picture, since
  // it may have been for want of memory at that moment.
  static std::mutex Lock;
  static TLoaded Loaded;
  static bool Done = false;
  const std::lock_guard<std::mutex> Hold(Lock);
  if (!Done) {
    TLoaded L = Load();
    if (!L.Error.empty()) {
      Error = std::move(L.Error);
      return nullptr;
    }
    Loaded = std::move(L);
    Done = true;
  }
  return &Loaded.Library;
}
