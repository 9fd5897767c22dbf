// Reading a package's identity from its library file, without mapping it:
// the package information note (rtl/PackageNote.h) is found through the ELF
// program headers and decoded with every length checked against the file.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "rtl/SysInit.h"
#include "rtl/SysUtils.h"

// What a package states about itself.
struct TPackageIdentity {
  struct TUnit {
    String Name;
    uint8_t Flags = 0;
    bool operator==(const TUnit&) const = default;
  };
  String Name;
  String Description;
  uint32_t Flags = 0;
  TPackageVersion FileVersion{};
  TPackageVersion ProductVersion{};
  std::vector<String> Requires;  // in stored order
  std::vector<TUnit> Contains;   // in stored order

  bool DesignOnly() const { return (Flags & pfDesignOnly) != 0; }
};

// Decodes a note's descriptor; nothing when it is cut short, has bytes left
// over, is of another format or names no package.
std::optional<TPackageIdentity> DecodePackageNote(std::string_view Descriptor);

// The identity carried by the library FileName, read from the file: nothing
// of it is mapped or run, and nothing it requires is loaded. Raises EPackageError naming
// the package (the file's stem) when the file is missing, is no file, cannot
// be read, is no ELF shared library or carries no valid package note.
TPackageIdentity ReadPackageIdentity(const String& FileName);
