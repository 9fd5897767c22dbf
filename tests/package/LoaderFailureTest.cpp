#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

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

}  // namespace
