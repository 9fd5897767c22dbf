/*
 * Finds the package note inside an ELF library and decodes it into an identity, using plain file
 * reads. The path runs from the ELF header to the program headers, then through each note segment
 * to the descriptor, which a bounds-checked cursor takes apart field by field. The helpers report
 * bad data by returning false or nothing; ReadPackageIdentity turns that into an exception that
 * names the package.
 */
#include "ide/packages/PackageFile.h"

#include <elf.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "rtl/PackageNote.h"

namespace fs = std::filesystem;

namespace {

// More program headers or a larger note segment than this is no library the
// compiler made; refusing it keeps a damaged file from costing memory.
constexpr uint16_t MaxProgramHeaders = 256;
constexpr uint64_t MaxNoteSegment = 1 << 20;

// A forward-only cursor over the descriptor. Each read returns false when the bytes run out, so
// calls can be chained with || and stop at the first failure. After a failure the position may lie
// inside a field, so the reader must not be used further.
class TDescriptorReader {
 public:
  explicit TDescriptorReader(std::string_view Bytes) : FBytes(Bytes) {}

  bool U8(uint8_t& V) {
    if (FPos >= FBytes.size()) return false;
    V = static_cast<uint8_t>(FBytes[FPos++]);
    return true;
  }
  bool U16(uint16_t& V) {
    uint8_t Lo = 0, Hi = 0;
    if (!U8(Lo) || !U8(Hi)) return false;
    // Low byte first, whatever the host's byte order: the bytes 34 12 give 0x1234.
    V = static_cast<uint16_t>(Lo | Hi << 8);
    return true;
  }
  bool U32(uint32_t& V) {
    uint16_t Lo = 0, Hi = 0;
    if (!U16(Lo) || !U16(Hi)) return false;
    V = static_cast<uint32_t>(Lo) | static_cast<uint32_t>(Hi) << 16;
    return true;
  }
  bool Version(TPackageVersion& V) {
    return U16(V.Major) && U16(V.Minor) && U16(V.Release) && U16(V.Build);
  }
  bool Text(String& S) {
    // Strings end in a NUL that must lie within the descriptor. The position then moves past it,
    // so an empty string still takes one byte.
    const size_t End = FBytes.find('\0', FPos);
    if (End == std::string_view::npos) return false;
    S = String(FBytes.substr(FPos, End - FPos));
    FPos = End + 1;
    return true;
  }
  bool AtEnd() const { return FPos == FBytes.size(); }
  // Every entry takes at least one byte, so a count beyond what is left is
  // damage, not a reason to reserve memory.
  bool Fits(uint32_t Count) const { return Count <= FBytes.size() - FPos; }

 private:
  std::string_view FBytes;
  size_t FPos = 0;
};

[[noreturn]] void Fail(const String& FileName, const String& What) {
  throw EPackageError("Cannot load package \"" + fs::path(FileName).stem().string() +
                      "\": " + What);
}

bool ReadAt(std::ifstream& In, uint64_t Offset, void* Into, size_t Size) {
  // A short read leaves the stream in a failed state, in which seekg would do nothing, so the
  // state is cleared first.
  In.clear();
  In.seekg(static_cast<std::streamoff>(Offset));
  In.read(static_cast<char*>(Into), static_cast<std::streamsize>(Size));
  return In.good();
}

// Rounds up to a multiple of Align: with 4, 13 becomes 16 and 16 stays 16. Align must not be zero.
uint64_t AlignUp(uint64_t V, uint64_t Align) { return (V + Align - 1) / Align * Align; }

// Walks the notes of one PT_NOTE segment for the package note; its
// descriptor, else nothing.
std::optional<std::string_view> FindNote(std::string_view Segment, uint64_t Align) {
  size_t Pos = 0;
  // Pos never exceeds the segment size, because Next is checked before it is taken over; the
  // subtraction therefore cannot wrap.
  while (Segment.size() - Pos >= 3 * sizeof(uint32_t)) {
    uint32_t Head[3];
    std::memcpy(Head, Segment.data() + Pos, sizeof Head);
    const uint64_t NameStart = Pos + sizeof Head;
    // Head holds the name size, descriptor size and type. With alignment 4, a note at 0 with a
    // 5-byte name and a 10-byte descriptor has its name at 12, its descriptor at 20 and its
    // successor at 32.
    const uint64_t DescStart = AlignUp(NameStart + Head[0], Align);
    const uint64_t Next = AlignUp(DescStart + Head[1], Align);
    // This also bounds the name, which ends at or before DescStart, so both substr calls stay in
    // range.
    if (DescStart + Head[1] > Segment.size()) return std::nullopt;
    if (Head[2] == PackageNoteType && Head[0] == sizeof(PackageNoteOwner) &&
        Segment.substr(NameStart, Head[0]) ==
            std::string_view(PackageNoteOwner, sizeof(PackageNoteOwner)))
      return Segment.substr(DescStart, Head[1]);
    // Checked only after the match, so a package note that ends the segment without its padding is
    // still found.
    if (Next > Segment.size()) return std::nullopt;
    Pos = Next;
  }
  return std::nullopt;
}

}  // namespace

std::optional<TPackageIdentity> DecodePackageNote(std::string_view Descriptor) {
  TDescriptorReader R(Descriptor);
  TPackageIdentity Id;
  uint32_t Format = 0, RequiresCount = 0, ContainsCount = 0;
  // The order of these calls is the stored order of the fields: both counts come before the name
  // and description, the lists after them.
  if (!R.U32(Format) || Format != PackageNoteFormat || !R.U32(Id.Flags) ||
      !R.Version(Id.FileVersion) || !R.Version(Id.ProductVersion) || !R.U32(RequiresCount) ||
      !R.U32(ContainsCount) || !R.Text(Id.Name) || Id.Name.empty() || !R.Text(Id.Description) ||
      !R.Fits(RequiresCount))
    return std::nullopt;
  Id.Requires.resize(RequiresCount);
  for (String& Req : Id.Requires)
    if (!R.Text(Req) || Req.empty()) return std::nullopt;
  // Can be checked only here, once the required names have been consumed, since Fits compares with
  // the bytes still left.
  if (!R.Fits(ContainsCount)) return std::nullopt;
  Id.Contains.resize(ContainsCount);
  for (TPackageIdentity::TUnit& Unit : Id.Contains)
    if (!R.U8(Unit.Flags) || !R.Text(Unit.Name) || Unit.Name.empty()) return std::nullopt;
  if (!R.AtEnd()) return std::nullopt;
  return Id;
}

TPackageIdentity ReadPackageIdentity(const String& FileName) {
  std::error_code Ec;
  if (!fs::exists(FileName, Ec)) Fail(FileName, "file " + FileName + " does not exist");
  if (!fs::is_regular_file(FileName, Ec)) Fail(FileName, FileName + " is not a file");
  std::ifstream In(FileName, std::ios::binary);
  if (!In) Fail(FileName, "cannot read " + FileName);
  const uint64_t FileSize = fs::file_size(FileName, Ec);
  const String NotAPackage = FileName + " is not a package: ";

  Elf64_Ehdr Header;
  // Ec still holds the result of file_size, so a file whose size cannot be read is refused here,
  // before FileSize is used.
  if (Ec || !ReadAt(In, 0, &Header, sizeof Header) ||
      std::memcmp(Header.e_ident, ELFMAG, SELFMAG) != 0)
    Fail(FileName, NotAPackage + "it is no ELF file");
  if (Header.e_ident[EI_CLASS] != ELFCLASS64 || Header.e_ident[EI_DATA] != ELFDATA2LSB ||
      Header.e_type != ET_DYN || Header.e_phentsize != sizeof(Elf64_Phdr) ||
      Header.e_phnum > MaxProgramHeaders)
    Fail(FileName, NotAPackage + "it is no 64-bit little-endian shared library");
  std::vector<Elf64_Phdr> Segments(Header.e_phnum);
  if (Header.e_phoff > FileSize ||
      !ReadAt(In, Header.e_phoff, Segments.data(), Segments.size() * sizeof(Elf64_Phdr)))
    Fail(FileName, NotAPackage + "its program headers are cut short");

  for (const Elf64_Phdr& S : Segments) {
    if (S.p_type != PT_NOTE || S.p_filesz == 0) continue;
    // The offset is checked before it is subtracted, so the last comparison cannot wrap. Adding
    // offset and size instead could overflow on a damaged header.
    if (S.p_filesz > MaxNoteSegment || S.p_offset > FileSize || S.p_filesz > FileSize - S.p_offset)
      Fail(FileName, NotAPackage + "a note segment lies outside the file");
    std::string Bytes(S.p_filesz, '\0');
    if (!ReadAt(In, S.p_offset, Bytes.data(), Bytes.size()))
      Fail(FileName, "cannot read " + FileName);
    // Descriptor is a view into Bytes and must be decoded before this pass of the loop ends.
    const std::optional<std::string_view> Descriptor = FindNote(Bytes, S.p_align == 8 ? 8 : 4);
    if (!Descriptor) continue;
    std::optional<TPackageIdentity> Id = DecodePackageNote(*Descriptor);
    // The first package note found decides: if it is damaged, later segments are not tried.
    if (!Id) Fail(FileName, NotAPackage + "its package information note is damaged");
    return std::move(*Id);
  }
  Fail(FileName, NotAPackage + "it carries no package information note");
}
