#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "designide/DesignIntf.h"
#include "ide/packages/PackageLoader.h"
#include "tests/support/ThrowMessage.h"

namespace {

String Fixture(const String& Name) { return String(PD_FIXTURE_DIR) + "/" + Name + ".so"; }

struct TFailureCase {
  const char* File;
  const char* Package;  // as the message names it
  const char* Fault;    // a part of the message that says what is wrong
  int Starts;           // unit start-ups the attempt ran
  int Stops;            // and the shut-downs it undid them with
};

class LoaderFailure : public ::testing::TestWithParam<TFailureCase> {};

// Each fault is reported once, naming the package and the fault, and the
// failed attempt leaves no registration, class or started unit behind.
TEST_P(LoaderFailure, ReportsThePackageAndTheFaultAndRollsBack) {
  const TFailureCase& C = GetParam();
  const String File = Fixture(C.File);
  // Keep the fixture mapped so that its counters survive the loader's unload.
  void* Pin = dlopen(File.c_str(), RTLD_NOW | RTLD_LOCAL);
  auto Counter = [&](const char* Name) {
    auto Fn = Pin ? reinterpret_cast<int (*)()>(dlsym(Pin, Name)) : nullptr;
    return Fn ? Fn() : 0;
  };
  const size_t Before = EditorRegistrations().size();
  {
    TPackageLoader Loader;
    ASSERT_THROW_MSG(Loader.Load(File), EPackageError, String("\"") + C.Package + "\"", C.Fault);
    EXPECT_TRUE(Loader.Packages().empty());
    EXPECT_EQ(EditorRegistrations().size(), Before);
    EXPECT_EQ(GetClass("TFixtureThing"), nullptr);
    EXPECT_EQ(Counter("FixtureStarts"), C.Starts);
    EXPECT_EQ(Counter("FixtureStops"), C.Stops);
  }
  if (Pin) dlclose(Pin);
}

INSTANTIATE_TEST_SUITE_P(
    BadPackages, LoaderFailure,
    ::testing::Values(TFailureCase{"no_such_package", "no_such_package", "does not exist", 0, 0},
                      TFailureCase{"plain_library", "plain_library", "is not a package", 0, 0},
                      TFailureCase{"fixture_missing_required", "fixture_missing_required",
                                   "required package \"nosuch230\" not found", 0, 0},
                      TFailureCase{"fixture_throwing_start", "fixture_throwing_start",
                                   "Initialize failed: the unit's start-up failed", 1, 0},
                      TFailureCase{
                          "fixture_throwing_register", "fixture_throwing_register",
                          "Register of unit FixtureUnit failed: the registration table is damaged",
                          1, 1}),
    [](const auto& Info) { return String(Info.param.File); });

const char* Mark(const String& Fixture) { return std::getenv(("PD_MAPPED_" + Fixture).c_str()); }

// fixture_good requires rtl230 and designide230 from the host's folder and
// fixture_required from its own, which nothing links: its static constructor
// finds all three in the process only if the loader put them there first.
TEST(LoaderTest, RequiredPackagesAreLoadedBeforeThePackagesOwnCode) {
  const TPackageIdentity Id = ReadPackageIdentity(Fixture("fixture_good"));
  EXPECT_EQ(Id.Requires, (std::vector<String>{"rtl230", "designide230", "fixture_required"}));
  EXPECT_EQ(Mark("fixture_good"), nullptr) << "reading the identity ran the package's code";

  TPackageLoader Loader;
  TPackage& Package = Loader.Load(Fixture("fixture_good"));
  EXPECT_EQ(Package.Identity().Name, "fixture_good");
  ASSERT_NE(Mark("fixture_good"), nullptr);
  EXPECT_STREQ(Mark("fixture_good"), "after its required packages");
  EXPECT_NE(GetClass("TFixtureThing"), nullptr);
  Loader.Unload(Package);
  EXPECT_EQ(GetClass("TFixtureThing"), nullptr);
}

TEST(LoaderTest, AMissingRequiredPackageStopsTheLoadBeforeAnyOfThePackagesCode) {
  const String File = Fixture("fixture_unmapped");
  TPackageLoader Loader;
  EXPECT_THROW_MSG(Loader.Load(File), EPackageError,
                   "\"fixture_unmapped\": required package \"nosuch230\" not found");
  EXPECT_EQ(Mark("fixture_unmapped"), nullptr) << "its static constructor ran";
  void* Mapped = dlopen(File.c_str(), RTLD_NOW | RTLD_NOLOAD);
  EXPECT_EQ(Mapped, nullptr) << "the library was left mapped";
  if (Mapped) dlclose(Mapped);
}

TEST(LoaderTest, ARequiredPackageOutsideBothFoldersIsMissing) {
  TPackageLoader Loader(PD_FIXTURE_DIR);
  EXPECT_THROW_MSG(Loader.Load(Fixture("fixture_good")), EPackageError,
                   "required package \"rtl230\" not found");
}

// What the tests below make of fixture_marker: its bytes, and the ELF
// headers in them, changed in place.
struct TLibraryBytes {
  std::string Bytes;
  Elf64_Ehdr& Header() { return *reinterpret_cast<Elf64_Ehdr*>(Bytes.data()); }
  Elf64_Phdr& LastLoad() {
    Elf64_Phdr* Last = nullptr;
    for (int I = 0; I < Header().e_phnum; ++I) {
      auto* P = reinterpret_cast<Elf64_Phdr*>(Bytes.data() + Header().e_phoff) + I;
      if (P->p_type == PT_LOAD) Last = P;
    }
    return *Last;
  }
  Elf64_Shdr& Section(int I) {
    return reinterpret_cast<Elf64_Shdr*>(Bytes.data() + Header().e_shoff)[I];
  }
  // Replaces a required package's name in the package note (not in the
  // exported table, which is only read once the library is mapped).
  void RenameRequired(const std::string& From, const std::string& To) {
    ASSERT_EQ(From.size(), To.size());
    const size_t Note = Bytes.find(std::string("Package\0", 8));
    ASSERT_NE(Note, std::string::npos);
    const size_t At = Bytes.find(From + '\0', Note);
    ASSERT_NE(At, std::string::npos);
    Bytes.replace(At, From.size(), To);
  }
};

struct TForgedCase {
  const char* Name;
  std::function<void(TLibraryBytes&)> Change;                    // on the bytes
  std::function<void(const std::filesystem::path& File)> Place;  // on the file, once written
  const char* Fault;
};

// A cut or forged copy of a package is refused, naming the fault, before the
// dynamic loader sees it: its static constructor (which leaves a mark in a
// file) never runs, and a cut file does not kill the process. The copy as it
// was made loads and leaves the mark, so the mark is seen when it is made.
TEST(LoaderTest, CutAndForgedPackagesAreRefusedBeforeAnyOfTheirCode) {
  namespace fs = std::filesystem;
  std::ifstream In(Fixture("fixture_marker"), std::ios::binary);
  const std::string Original(std::istreambuf_iterator<char>(In), {});
  ASSERT_GT(Original.size(), sizeof(Elf64_Ehdr));
  const auto Chmod = [](fs::perms P) {
    return [P](const fs::path& F) { fs::permissions(F, P, fs::perm_options::add); };
  };
  const TForgedCase Cases[] = {
      {"cut_in_its_last_segment",
       [](TLibraryBytes& L) {
         const Elf64_Phdr& P = L.LastLoad();
         L.Bytes.resize(P.p_offset + P.p_filesz / 2);
       },
       nullptr, "is cut short or damaged: a loadable segment lies past its end"},
      {"cut_before_its_section_table", [](TLibraryBytes& L) { L.Bytes.resize(L.Header().e_shoff); },
       nullptr, "does not end with its section table"},
      {"bytes_after_its_section_table", [](TLibraryBytes& L) { L.Bytes += "trailing"; }, nullptr,
       "does not end with its section table"},
      {"segment_claiming_more_than_the_file",
       [](TLibraryBytes& L) { L.LastLoad().p_filesz += 1 << 20; }, nullptr,
       "a loadable segment lies past its end"},
      {"section_claiming_more_than_the_file",
       [](TLibraryBytes& L) { L.Section(L.Header().e_shnum - 1).sh_size += 1 << 20; }, nullptr,
       "a section lies past its end"},
      {"required_name_with_a_folder",
       [](TLibraryBytes& L) { L.RenameRequired("designide230", "/x/designide"); }, nullptr,
       "required package name \"/x/designide\" is not a plain name"},
      {"required_name_going_up",
       [](TLibraryBytes& L) { L.RenameRequired("designide230", "../designide"); }, nullptr,
       "required package name \"../designide\" is not a plain name"},
      {"required_name_with_a_leading_dot",
       [](TLibraryBytes& L) { L.RenameRequired("designide230", ".designide23"); }, nullptr,
       "required package name \".designide23\" is not a plain name"},
      {"file_others_may_write", nullptr, Chmod(fs::perms::others_write),
       "fixture_marker.so may be written by other users"},
      {"folder_others_may_write", nullptr,
       [](const fs::path& F) {
         fs::permissions(F.parent_path(), fs::perms::others_write, fs::perm_options::add);
       },
       "may be written by other users"},
      {"linked_into_a_folder_others_may_write", nullptr,
       [](const fs::path& F) {
         const fs::path Open = F.parent_path() / "open";
         fs::create_directory(Open);
         fs::permissions(Open, fs::perms::owner_all | fs::perms::others_write);
         fs::rename(F, Open / F.filename());
         fs::create_symlink(Open / F.filename(), F);
       },
       "/open may be written by other users"},
      {"symbolic_link_loop", nullptr,
       [](const fs::path& F) {
         fs::remove(F);
         fs::create_symlink("loop.so", F);
         fs::create_symlink(F.filename(), F.parent_path() / "loop.so");
       },
       "is a symbolic link loop"},
  };
  char Template[] = "/tmp/forged_packages.XXXXXX";
  ASSERT_NE(mkdtemp(Template), nullptr);
  const fs::path Root = Template;
  const fs::path Marker = Root / "marker";
  setenv("PD_PACKAGE_MARKER", Marker.c_str(), 1);
  auto Make = [&](const char* Name, const TForgedCase* C) {
    const fs::path Folder = Root / Name;
    fs::create_directory(Folder);
    fs::permissions(Folder, fs::perms::owner_all);
    TLibraryBytes L{Original};
    if (C && C->Change) C->Change(L);
    const fs::path File = Folder / "fixture_marker.so";
    std::ofstream(File, std::ios::binary) << L.Bytes;
    fs::permissions(File, fs::perms::owner_all);
    if (C && C->Place) C->Place(File);
    return File;
  };
  for (const TForgedCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const fs::path File = Make(C.Name, &C);
    TPackageLoader Loader;
    try {
      Loader.Load(File.string());
      ADD_FAILURE() << "loaded " << File;
    } catch (const EPackageError& E) {
      EXPECT_NE(E.Message.find(C.Fault), String::npos) << E.Message;
    }
    EXPECT_TRUE(Loader.Packages().empty());
    EXPECT_FALSE(fs::exists(Marker)) << "its code ran";
    fs::remove(Marker);
  }
  // Last: once mapped, a library of the same name would be taken for it.
  {
    TPackageLoader Loader;
    Loader.Unload(Loader.Load(Make("as_made", nullptr).string()));
  }
  EXPECT_TRUE(fs::exists(Marker)) << "the copy as made left no mark";
  unsetenv("PD_PACKAGE_MARKER");
  fs::remove_all(Root);
}

}  // namespace
