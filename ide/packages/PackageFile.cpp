#include "ide/packages/PackageFile.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <tuple>

#include "rtl/FileDescriptor.h"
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

[[noreturn]] void Fail(const String& Package, const String& What) {
  throw EPackageError("Cannot load package \"" + Package + "\": " + What);
}

String PackageOf(const String& FileName) { return fs::path(FileName).stem().string(); }

bool ReadAt(int Fd, uint64_t Offset, void* Into, size_t Size) {
  auto* To = static_cast<char*>(Into);
  while (Size > 0) {
    const ssize_t Got = ::pread(Fd, To, Size, static_cast<off_t>(Offset));
    if (Got < 0 && errno == EINTR) continue;
    if (Got <= 0) return false;
    To += Got;
    Offset += static_cast<uint64_t>(Got);
    Size -= static_cast<size_t>(Got);
  }
  return true;
}

// Whether someone other than User (or root) may change what S is.
String WritableByOthers(const struct stat& S, uid_t User) {
  if (S.st_uid != User && S.st_uid != 0) return "belongs to another user";
  // A group of the user's own (the usual private group) is the user.
  if ((S.st_mode & S_IWOTH) || ((S.st_mode & S_IWGRP) && S.st_gid != getegid()))
    return "may be written by other users";
  return {};
}

bool Inside(uint64_t Offset, uint64_t Size, uint64_t FileSize) {
  return Offset <= FileSize && Size <= FileSize - Offset;
}

// A library file the loader may map, open and checked.
struct TCheckedLibrary {
  int Fd;
  uint64_t Size;
  Elf64_Ehdr Header;
  std::vector<Elf64_Phdr> Segments;
  struct stat Stat;
  fs::path RealFolder;  // the folder the file itself lies in, when mapping
};

// The folder the file open as Fd (whose state is S, named FileName) lies in
// once every link is followed. The system names the open file's place in one
// step; where it cannot, or that name is no longer the same file, each
// folder of FileName is followed in turn.
fs::path RealFolderOf(int Fd, const struct stat& S, const String& FileName, std::error_code& Ec) {
  char Name[PATH_MAX];
  const ssize_t N = ::readlink(("/proc/self/fd/" + std::to_string(Fd)).c_str(), Name, sizeof Name);
  if (N > 0 && static_cast<size_t>(N) < sizeof Name) {
    const fs::path Opened(std::string(Name, static_cast<size_t>(N)));
    struct stat There;
    if (Opened.is_absolute() && ::stat(Opened.c_str(), &There) == 0 && There.st_dev == S.st_dev &&
        There.st_ino == S.st_ino)
      return Opened.parent_path();
  }
  return fs::canonical(FileName, Ec).parent_path();
}

// Refuses, through Refuse, a library file S that someone other than the
// user (or root) may change, or whose folders may be changed so: the folder
// it is named in (a required package is looked for there) and the folder it
// lies in.
template <class RefuseFn>
void CheckWriters(const struct stat& S, const String& FileName, const fs::path& Real,
                  RefuseFn Refuse) {
  const uid_t User = geteuid();
  if (const String Why = WritableByOthers(S, User); !Why.empty()) Refuse(FileName + " " + Why);
  std::error_code Ec;
  const fs::path Named = fs::absolute(FileName, Ec).parent_path();
  auto CheckFolder = [&](const fs::path& Folder) {
    struct stat F;
    if (Ec || stat(Folder.c_str(), &F) != 0)
      Refuse("cannot read the folder of " + FileName + ": " +
             (Ec ? Ec.message() : String(std::strerror(errno))));
    if (const String Why = WritableByOthers(F, User); !Why.empty())
      Refuse("its folder " + Folder.string() + " " + Why);
  };
  CheckFolder(Named);
  if (Real != Named) CheckFolder(Real);
}

// Checks the open FileName for everything the dynamic loader would trust:
// that it is a regular file and, when it is about to be mapped, that nobody
// but the user (or root) may change it or its folders (CheckWriters), and
// that it is an ELF shared library of this machine's kind whose loadable
// segments and sections all lie inside the file, which ends with its section
// table. A file cut short would otherwise be mapped past its end, and the
// first touch of the missing pages kills the process.
TCheckedLibrary CheckLibrary(const TFileDescriptor& Fd, const String& FileName,
                             const String& Package, const String& Prefix, bool Mapping) {
  auto Refuse = [&](const String& What) { Fail(Package, Prefix + What); };
  if (Fd.Get() < 0) {
    if (errno == ENOENT) Refuse("file " + FileName + " does not exist");
    if (errno == ELOOP) Refuse(FileName + " is a symbolic link loop");
    Refuse("cannot read " + FileName + ": " + std::strerror(errno));
  }
  struct stat S;
  if (fstat(Fd.Get(), &S) != 0 || !S_ISREG(S.st_mode)) Refuse(FileName + " is not a file");
  fs::path Real;
  if (Mapping) {
    std::error_code Ec;
    Real = RealFolderOf(Fd.Get(), S, FileName, Ec);
    if (Ec) Refuse("cannot read the folder of " + FileName + ": " + Ec.message());
    CheckWriters(S, FileName, Real, Refuse);
  }

  TCheckedLibrary L{Fd.Get(), static_cast<uint64_t>(S.st_size), {}, {}, S, std::move(Real)};
  const String NotAPackage = FileName + " is not a package: ";
  if (!ReadAt(L.Fd, 0, &L.Header, sizeof L.Header) ||
      std::memcmp(L.Header.e_ident, ELFMAG, SELFMAG) != 0)
    Refuse(NotAPackage + "it is no ELF file");
  const Elf64_Ehdr& H = L.Header;
  if (H.e_ident[EI_CLASS] != ELFCLASS64 || H.e_ident[EI_DATA] != ELFDATA2LSB ||
      H.e_type != ET_DYN || H.e_phentsize != sizeof(Elf64_Phdr) || H.e_phnum > MaxProgramHeaders)
    Refuse(NotAPackage + "it is no 64-bit little-endian shared library");
  L.Segments.resize(H.e_phnum);
  if (!Inside(H.e_phoff, L.Segments.size() * sizeof(Elf64_Phdr), L.Size) ||
      !ReadAt(L.Fd, H.e_phoff, L.Segments.data(), L.Segments.size() * sizeof(Elf64_Phdr)))
    Refuse(NotAPackage + "its program headers are cut short");

  const String Cut = FileName + " is cut short or damaged: ";
  for (const Elf64_Phdr& P : L.Segments)
    if (P.p_type == PT_LOAD && !Inside(P.p_offset, P.p_filesz, L.Size))
      Refuse(Cut + "a loadable segment lies past its end (" + std::to_string(L.Size) + " bytes)");
  const uint64_t TableSize = uint64_t{H.e_shnum} * sizeof(Elf64_Shdr);
  if (H.e_shentsize != sizeof(Elf64_Shdr) || H.e_shnum == 0 ||
      H.e_shoff > std::numeric_limits<uint64_t>::max() - TableSize ||
      H.e_shoff + TableSize != L.Size)
    Refuse(Cut + "its size (" + std::to_string(L.Size) +
           " bytes) does not end with its section table");
  std::vector<Elf64_Shdr> Sections(H.e_shnum);
  if (!ReadAt(L.Fd, H.e_shoff, Sections.data(), TableSize)) Refuse("cannot read " + FileName);
  for (const Elf64_Shdr& Sh : Sections)
    if (Sh.sh_type != SHT_NOBITS && !Inside(Sh.sh_offset, Sh.sh_size, L.Size))
      Refuse(Cut + "a section lies past its end (" + std::to_string(L.Size) + " bytes)");
  return L;
}

int OpenLibrary(const String& FileName) {
  return ::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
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

// The length of the UTF-8 sequence at the start of S that encodes one
// character, or 0 when it is not one.
size_t Utf8Length(std::string_view S) {
  const auto B = [&](size_t I) { return static_cast<unsigned char>(S[I]); };
  const unsigned char Lead = B(0);
  const size_t N = Lead < 0x80             ? 1
                   : (Lead & 0xE0) == 0xC0 ? 2
                   : (Lead & 0xF0) == 0xE0 ? 3
                   : (Lead & 0xF8) == 0xF0 ? 4
                                           : 0;
  if (N == 0 || N > S.size()) return 0;
  uint32_t Code = N == 1 ? Lead : Lead & (0x7F >> N);
  for (size_t I = 1; I < N; ++I) {
    if ((B(I) & 0xC0) != 0x80) return 0;
    Code = Code << 6 | (B(I) & 0x3F);
  }
  static constexpr uint32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (Code < Least[N] || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF)) return 0;
  return N;
}

// What the checks found of the library files they passed, for as long as
// each stays the same file with the same bytes: the same device, inode,
// size and modification and change times. A file changed in the last two
// seconds is not remembered, since a file system may keep those times more
// coarsely than one write follows another.
class TCheckedFiles {
 public:
  struct TKnown {
    std::optional<TPackageIdentity> Package;  // its note, once read
    std::map<String, fs::path> RealFolders;   // by the name it was mapped under
  };
  // The known state of the file S, or nothing; Use reads it under the lock.
  template <class UseFn>
  bool Find(const struct stat& S, UseFn Use) {
    const std::lock_guard<std::mutex> Lock(FMutex);
    const auto It = FKnown.find(Key(S));
    return It != FKnown.end() && Use(It->second);
  }
  template <class ChangeFn>
  void Remember(const struct stat& S, ChangeFn Change) {
    if (!Settled(S)) return;
    const std::lock_guard<std::mutex> Lock(FMutex);
    Change(FKnown[Key(S)]);
  }

 private:
  using TKey = std::tuple<dev_t, ino_t, off_t, int64_t, int64_t>;
  static int64_t Nanoseconds(const timespec& T) {
    return static_cast<int64_t>(T.tv_sec) * 1000000000 + T.tv_nsec;
  }
  static TKey Key(const struct stat& S) {
    return {S.st_dev, S.st_ino, S.st_size, Nanoseconds(S.st_mtim), Nanoseconds(S.st_ctim)};
  }
  static bool Settled(const struct stat& S) {
    timespec Now;
    clock_gettime(CLOCK_REALTIME, &Now);
    const int64_t Latest = std::max(Nanoseconds(S.st_mtim), Nanoseconds(S.st_ctim));
    return Nanoseconds(Now) - Latest >= 2'000'000'000;
  }
  std::mutex FMutex;
  std::map<TKey, TKnown> FKnown;
};

TCheckedFiles& CheckedFiles() {
  static TCheckedFiles Files;
  return Files;
}

// The state of FileName, following links, when it names a regular file.
bool StatRegular(const String& FileName, struct stat& S) {
  return ::stat(FileName.c_str(), &S) == 0 && S_ISREG(S.st_mode);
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

void CheckLibraryFile(const String& FileName, const String& Package, const String& Prefix) {
  // A file whose layout has passed needs only its writers checked again.
  struct stat S;
  fs::path Real;
  if (StatRegular(FileName, S) && CheckedFiles().Find(S, [&](const TCheckedFiles::TKnown& K) {
        const auto It = K.RealFolders.find(FileName);
        if (It == K.RealFolders.end()) return false;
        Real = It->second;
        return true;
      })) {
    CheckWriters(S, FileName, Real, [&](const String& What) { Fail(Package, Prefix + What); });
    return;
  }
  const TFileDescriptor Fd(OpenLibrary(FileName));
  const TCheckedLibrary L = CheckLibrary(Fd, FileName, Package, Prefix, true);
  CheckedFiles().Remember(
      L.Stat, [&](TCheckedFiles::TKnown& K) { K.RealFolders[FileName] = L.RealFolder; });
}

bool IsPlainPackageName(std::string_view Name) {
  if (Name.empty() || Name.front() == '.' || Name.find("..") != std::string_view::npos)
    return false;
  return std::none_of(Name.begin(), Name.end(), [](char C) {
    const auto U = static_cast<unsigned char>(C);
    return C == '/' || C == '\\' || U < 0x20 || U == 0x7F;
  });
}

TPackageIdentity ReadPackageIdentity(const String& FileName) {
  struct stat S;
  std::optional<TPackageIdentity> Known;
  if (StatRegular(FileName, S) && CheckedFiles().Find(S, [&](const TCheckedFiles::TKnown& K) {
        Known = K.Package;
        return Known.has_value();
      }))
    return std::move(*Known);
  const String Package = PackageOf(FileName);
  const TFileDescriptor Fd(OpenLibrary(FileName));
  const TCheckedLibrary L = CheckLibrary(Fd, FileName, Package, {}, false);
  const String NotAPackage = FileName + " is not a package: ";
  for (const Elf64_Phdr& S : L.Segments) {
    if (S.p_type != PT_NOTE || S.p_filesz == 0) continue;
    if (S.p_filesz > MaxNoteSegment || !Inside(S.p_offset, S.p_filesz, L.Size))
      Fail(Package, NotAPackage + "a note segment lies outside the file");
    std::string Bytes(S.p_filesz, '\0');
    if (!ReadAt(L.Fd, S.p_offset, Bytes.data(), Bytes.size()))
      Fail(Package, "cannot read " + FileName);
    const std::optional<std::string_view> Descriptor = FindNote(Bytes, S.p_align == 8 ? 8 : 4);
    if (!Descriptor) continue;
    std::optional<TPackageIdentity> Id = DecodePackageNote(*Descriptor);
    if (!Id) Fail(Package, NotAPackage + "its package information note is damaged");
    CheckedFiles().Remember(L.Stat, [&](TCheckedFiles::TKnown& K) { K.Package = *Id; });
    return std::move(*Id);
  }
  Fail(Package, NotAPackage + "it carries no package information note");
}

String Printable(std::string_view Text) {
  static const char Hex[] = "0123456789abcdef";
  String Out;
  auto Escape = [&](unsigned char B) {
    Out += "\\x";
    Out += Hex[B >> 4];
    Out += Hex[B & 15];
  };
  for (size_t I = 0; I < Text.size();) {
    const auto B = static_cast<unsigned char>(Text[I]);
    const size_t N = Utf8Length(Text.substr(I));
    // Control characters, C1 ones (U+0080 to U+009F) included, and bytes
    // that are no UTF-8 would reach the terminal as commands or garbage.
    const bool C1 = N == 2 && B == 0xC2 && static_cast<unsigned char>(Text[I + 1]) < 0xA0;
    if (N == 0 || B < 0x20 || B == 0x7F || C1) {
      for (size_t K = 0; K < std::max<size_t>(N, 1); ++K)
        Escape(static_cast<unsigned char>(Text[I + K]));
      I += std::max<size_t>(N, 1);
    } else if (B == '\\') {
      Out += "\\\\";
      ++I;
    } else {
      Out.append(Text.substr(I, N));
      I += N;
    }
  }
  return Out;
}
