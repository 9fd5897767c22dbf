#include "ide/packages/StartLibraries.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

#include "ide/packages/PackageLoader.h"

namespace {

namespace fs = std::filesystem;

// A library counts as mapped at start only when it is the very file the
// program was started with: same name and same file, by whatever folder it
// is named; a copy of the same name elsewhere, or a library opened later, is
// not (it would then be taken as loaded and never opened).
TEST(StartLibrariesTest, OnlyTheFilesTheProgramStartedWithCount) {
  char Template[] = "/tmp/start_libraries.XXXXXX";
  ASSERT_NE(mkdtemp(Template), nullptr);
  const fs::path Root = Template;
  const char* LibDir = std::getenv("PD_LIB_DIR");
  ASSERT_NE(LibDir, nullptr);
  const fs::path Host = fs::path(LibDir) / "rtl230.so";
  fs::create_directory(Root / "linked");
  fs::create_symlink(Host, Root / "linked" / "rtl230.so");
  fs::create_directory(Root / "copied");
  fs::copy_file(Host, Root / "copied" / "rtl230.so");
  // Mapped by the loader now, long after the start.
  const fs::path Later = fs::path(PD_FIXTURE_DIR) / "fixture_required.so";
  TPackageLoader Loader;
  TPackage& Package = Loader.Load(String(PD_FIXTURE_DIR) + "/fixture_good.so");

  const struct {
    fs::path File;
    bool Mapped;
  } Cases[] = {
      {Host, true},   {Root / "linked" / "rtl230.so", true}, {Root / "copied" / "rtl230.so", false},
      {Later, false}, {Root / "rtl230.so", false},  // no such file
  };
  for (const auto& C : Cases) EXPECT_EQ(MappedAtStart(C.File.string()), C.Mapped) << C.File;
  Loader.Unload(Package);
  fs::remove_all(Root);
}

}  // namespace
