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
    : FData(Data) {
  Table()[UpperCase(Name)] = std::string_view(Data, Size);
}

// Found by its bytes, which needs no memory (a static destructor must not
// fail), and leaves a resource of the same name from another library alone.
TResourceRegistration::~TResourceRegistration() {
  std::erase_if(Table(), [this](const auto& E) { return E.second.data() == FData; });
}

bool FindResource(const String& Name, std::string_view& Data) {
  auto It = Table().find(UpperCase(Name));
  if (It == Table().end()) return false;
  Data = It->second;
  return true;
}
