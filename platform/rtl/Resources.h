// Resources linked into a library: form files found by name (the form class
// name in upper case). A library's resources are listed while it is loaded.
#pragma once

#include <string_view>

#include "rtl/RtlApi.h"
#include "rtl/System.h"

class PD_RTL_API TResourceRegistration {
 public:
  TResourceRegistration(const char* Name, const char* Data, size_t Size);
  ~TResourceRegistration();
  TResourceRegistration(const TResourceRegistration&) = delete;
  TResourceRegistration& operator=(const TResourceRegistration&) = delete;

 private:
  const char* FData;
};

// The resource's bytes, or false when no loaded library holds it.
bool FindResource(const String& Name, std::string_view& Data);
