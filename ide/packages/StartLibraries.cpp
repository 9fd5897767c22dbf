#include "ide/packages/StartLibraries.h"

#include <link.h>
#include <sys/stat.h>

#include <string_view>
#include <vector>

namespace {

int NoteLibrary(dl_phdr_info* Info, size_t, void* Names) noexcept {
  // The program itself has no name here; the loader's own objects have one.
  if (!Info->dlpi_name || !*Info->dlpi_name) return 0;
  try {
    static_cast<std::vector<String>*>(Names)->emplace_back(Info->dlpi_name);
    return 0;
  } catch (...) {
    // A list missing one would be wrong; without one every required
    // package is opened, as if none had been there.
    static_cast<std::vector<String>*>(Names)->clear();
    return 1;
  }
}

// Listed while the program's static objects are made, after the loader has
// mapped what the program was linked with and before any of the program's
// code could have opened a library that may be closed again.
std::vector<String> ListStartLibraries() noexcept {
  std::vector<String> Names;
  dl_iterate_phdr(NoteLibrary, &Names);
  return Names;
}

const std::vector<String> StartLibraries = ListStartLibraries();

bool SameFile(const struct stat& A, const struct stat& B) {
  return A.st_dev == B.st_dev && A.st_ino == B.st_ino;
}

// The last part of a file's name: a plain cut, since the loader's names are
// plain paths and this runs for each of them.
std::string_view FileNameOf(std::string_view Path) { return Path.substr(Path.rfind('/') + 1); }

}  // namespace

bool MappedAtStart(const String& File) {
  const std::string_view Name = FileNameOf(File);
  struct stat Wanted;
  bool Known = false;
  for (const String& Mapped : StartLibraries) {
    if (FileNameOf(Mapped) != Name) continue;
    if (!Known && stat(File.c_str(), &Wanted) != 0) return false;
    Known = true;
    struct stat Have;
    if (stat(Mapped.c_str(), &Have) == 0 && SameFile(Have, Wanted)) return true;
  }
  return false;
}
