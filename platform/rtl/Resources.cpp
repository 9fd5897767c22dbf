/*
 * Keeps one map from upper-cased resource names to their bytes, filled and emptied by the
 * lifetimes of registration objects.
 */
#include "rtl/Resources.h"

#include <map>

#include "rtl/SysUtils.h"

namespace {

// Created on first use, so registrations running during static initialization find it ready.
std::map<String, std::string_view>& Table() {
  static std::map<String, std::string_view> T;
  return T;
}

}  // namespace

TResourceRegistration::TResourceRegistration(const char* Name, const char* Data, size_t Size)
    : FName(Name) {
  // Only a view is stored, so Data must outlive the registration.
  Table()[UpperCase(Name)] = std::string_view(Data, Size);
}

TResourceRegistration::~TResourceRegistration() { Table().erase(UpperCase(FName)); }

bool FindResource(const String& Name, std::string_view& Data) {
  auto It = Table().find(UpperCase(Name));
  if (It == Table().end()) return false;
  Data = It->second;
  return true;
}
