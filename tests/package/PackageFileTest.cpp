#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "ide/packages/PackageFile.h"
#include "tests/support/Files.h"
#include "tests/support/ThrowMessage.h"

namespace {

namespace fs = std::filesystem;

// Offset of the package note's descriptor in a library's bytes.
size_t DescriptorOffset(const std::string& Bytes) {
  // The explicit length keeps the closing zero byte, which is part of the owner name in the note.
  const std::string Owner("Package\0", 8);
  const size_t At = Bytes.find(Owner);
  return At == std::string::npos ? At : At + Owner.size();
}

// Overwrites four bytes in the machine's own byte order; all four must lie within Bytes.
void PutU32(std::string& Bytes, size_t At, uint32_t V) { std::memcpy(&Bytes[At], &V, sizeof V); }

struct TDamageCase {
  const char* Name;
  std::function<void(std::string&)> Damage;
  const char* Fault;
};

class DamagedPackageFile : public ::testing::TestWithParam<TDamageCase> {};

// A damaged library is refused from its bytes alone, naming the fault.
TEST_P(DamagedPackageFile, IsRefusedWithTheFault) {
  std::string Bytes = ReadBytes(String(PD_FIXTURE_DIR) + "/fixture_good.so");
  ASSERT_NE(DescriptorOffset(Bytes), std::string::npos);
  GetParam().Damage(Bytes);
  const fs::path File = fs::path(testing::TempDir()) / "damaged_package.so";
  std::ofstream(File, std::ios::binary | std::ios::trunc) << Bytes;
  EXPECT_THROW_MSG(ReadPackageIdentity(File.string()), EPackageError, "\"damaged_package\"",
                   GetParam().Fault);
  fs::remove(File);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedPackageFile,
    ::testing::Values(
        TDamageCase{"Text", [](std::string& B) { B = "not a library\n"; }, "it is no ELF file"},
        TDamageCase{"CutInTheProgramHeaders", [](std::string& B) { B.resize(80); },
                    "its program headers are cut short"},
        TDamageCase{"CutInTheNote", [](std::string& B) { B.resize(DescriptorOffset(B)); },
                    "is cut short or damaged: a loadable segment lies past its end"},
        TDamageCase{"OtherFormat", [](std::string& B) { PutU32(B, DescriptorOffset(B), 2); },
                    "its package information note is damaged"},
        // The count of required packages, after format, flags and two versions.
        TDamageCase{"HugeRequiredCount",
                    [](std::string& B) { PutU32(B, DescriptorOffset(B) + 24, 0xFFFFFFFF); },
                    "its package information note is damaged"},
        TDamageCase{"NoteOfAnotherOwner", [](std::string& B) { B[DescriptorOffset(B) - 8] = 'X'; },
                    "it carries no package information note"}),
    [](const auto& Info) { return String(Info.param.Name); });

// A library that has passed is remembered by its file's identity, but its
// writers are checked at every load, and a change of its bytes makes it a
// file to check afresh. A file is remembered only once it has not changed
// for two seconds, which the test waits for.
TEST(CheckedLibraryFile, IsCheckedAgainForItsWritersAndAfterAChange) {
  char Template[] = "/tmp/checked_library.XXXXXX";
  ASSERT_NE(mkdtemp(Template), nullptr);
  const fs::path Folder = Template;
  const fs::path File = Folder / "fixture_good.so";
  const std::string Bytes = ReadBytes(String(PD_FIXTURE_DIR) + "/fixture_good.so");
  std::ofstream(File, std::ios::binary) << Bytes;
  fs::permissions(File, fs::perms::owner_all);
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  EXPECT_EQ(ReadPackageIdentity(File.string()).Name, "fixture_good");
  for (int Time = 0; Time < 2; ++Time) EXPECT_NO_THROW(CheckLibraryFile(File.string(), "P", {}));
  fs::permissions(Folder, fs::perms::others_write, fs::perm_options::add);
  EXPECT_THROW_MSG(CheckLibraryFile(File.string(), "P", {}), EPackageError,
                   "may be written by other users");
  fs::permissions(Folder, fs::perms::others_write, fs::perm_options::remove);
  // Cut in place: the same file, other bytes.
  fs::resize_file(File, Bytes.size() / 2);
  EXPECT_THROW_MSG(CheckLibraryFile(File.string(), "P", {}), EPackageError, "cut short");
  EXPECT_THROW_MSG(ReadPackageIdentity(File.string()), EPackageError, "cut short");
  fs::remove_all(Folder);
}

}  // namespace
