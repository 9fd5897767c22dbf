// The package information note: the facts of a package's information table
// (name, description, flags, versions, required packages, contained units)
// written at compile time into an ELF note of the package library. A host
// reads it from the file, before the library is mapped, so that it can load
// the required packages before any of the package's own code runs, static
// constructors included.
//
// A package states it next to its table:
//   constexpr TPackageInfoTable Info = {...};
//   PD_PACKAGE_NOTE(Info);
//
// The note: owner "Package", type PackageNoteType, and a descriptor of
// little-endian fields and NUL-terminated UTF-8 strings, in this order:
//   u32 format (PackageNoteFormat), u32 flags,
//   u16 x 4 file version, u16 x 4 product version,
//   u32 required count, u32 contained count,
//   name, description, each required package,
//   each contained unit as u8 flags then its name.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rtl/SysInit.h"

inline constexpr char PackageNoteOwner[] = "Package";
inline constexpr uint32_t PackageNoteType = 1;
inline constexpr uint32_t PackageNoteFormat = 1;

namespace PackageNoteDetail {

constexpr size_t Length(const char* S) {
  size_t N = 0;
  if (S)
    while (S[N]) ++N;
  return N;
}

constexpr size_t DescriptorSize(const TPackageInfoTable& Info) {
  size_t N = 4 + 4 + 8 + 8 + 4 + 4 + Length(Info.Name) + 1 + Length(Info.Description) + 1;
  for (size_t I = 0; I < Info.RequiresCount; ++I) N += Length(Info.Requires[I]) + 1;
  for (size_t I = 0; I < Info.ContainsCount; ++I) N += 1 + Length(Info.Contains[I].Name) + 1;
  return N;
}

}  // namespace PackageNoteDetail

// One note as it lies in the file: the header, the owner padded to four
// bytes, the descriptor padded to four bytes.
template <size_t DescSize>
struct TPackageNote {
  static_assert(sizeof(PackageNoteOwner) % 4 == 0, "the owner must need no padding");
  uint32_t OwnerSize;
  uint32_t DescriptorSize;
  uint32_t Type;
  char Owner[sizeof(PackageNoteOwner)];
  unsigned char Descriptor[(DescSize + 3) / 4 * 4];
};

template <size_t DescSize>
constexpr TPackageNote<DescSize> MakePackageNote(const TPackageInfoTable& Info) {
  TPackageNote<DescSize> Note{};
  Note.OwnerSize = sizeof(PackageNoteOwner);
  Note.DescriptorSize = DescSize;
  Note.Type = PackageNoteType;
  for (size_t I = 0; I < sizeof(PackageNoteOwner); ++I) Note.Owner[I] = PackageNoteOwner[I];
  size_t Pos = 0;
  auto Byte = [&](unsigned V) { Note.Descriptor[Pos++] = static_cast<unsigned char>(V & 0xFF); };
  auto U16 = [&](uint16_t V) {
    Byte(V);
    Byte(V >> 8);
  };
  auto U32 = [&](uint32_t V) {
    for (int Shift = 0; Shift < 32; Shift += 8) Byte(V >> Shift);
  };
  auto Text = [&](const char* S) {
    for (size_t I = 0, N = PackageNoteDetail::Length(S); I < N; ++I)
      Byte(static_cast<unsigned char>(S[I]));
    Byte(0);
  };
  auto Version = [&](const TPackageVersion& V) {
    U16(V.Major);
    U16(V.Minor);
    U16(V.Release);
    U16(V.Build);
  };
  U32(PackageNoteFormat);
  U32(Info.Flags);
  Version(Info.FileVersion);
  Version(Info.ProductVersion);
  U32(static_cast<uint32_t>(Info.RequiresCount));
  U32(static_cast<uint32_t>(Info.ContainsCount));
  Text(Info.Name);
  Text(Info.Description);
  for (size_t I = 0; I < Info.RequiresCount; ++I) Text(Info.Requires[I]);
  for (size_t I = 0; I < Info.ContainsCount; ++I) {
    Byte(Info.Contains[I].Flags);
    Text(Info.Contains[I].Name);
  }
  return Note;
}

// Places the note of a constexpr TPackageInfoTable into the library. The
// section's ".note" prefix makes it an allocated note that the linker lists
// in a PT_NOTE program header, which survives stripping; four-byte alignment
// is what a reader of such a note expects.
#define PD_PACKAGE_NOTE(Info)                                           \
  [[gnu::used, gnu::aligned(4),                                         \
    gnu::section(".note.package")]] constexpr auto PackageNote_##Info = \
      MakePackageNote<PackageNoteDetail::DescriptorSize(Info)>(Info)
