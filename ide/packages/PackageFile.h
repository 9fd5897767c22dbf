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
// of it is mapped or run, and nothing it requires is loaded. Raises
// EPackageError naming the package (the file's stem) when the file is
// missing, a symbolic link loop or no file, cannot be read, is no ELF shared
// library, is cut short or damaged (a loadable segment or a section past its
// end, a size that does not end with its section table) or carries no valid
// package note.
TPackageIdentity ReadPackageIdentity(const String& FileName);

// Checks the library FileName just before it is mapped: the checks above,
// and that only the user (or root) may change it and the folders it is named
// in and lies in. A file cut short would otherwise be mapped past its end
// and kill the process at the first touch of a missing page. Raises
// EPackageError naming Package, with the fault after Prefix.
void CheckLibraryFile(const String& FileName, const String& Package, const String& Prefix);

// Whether Name may name a required package: a plain file name stem, with
// no folder separator, no "..", no leading dot and no control character,
// so it can only ever name a file in the folders the loader looks in.
bool IsPlainPackageName(std::string_view Name);

// Text from a package file as it may reach a terminal: control characters
// (C1 ones included), bytes that are no UTF-8 and backslashes written as
// escapes (\x1b, \\), everything else as it is.
String Printable(std::string_view Text);
