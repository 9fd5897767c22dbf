// What the designer's widget tests start from: the package loaded from the
// library folder for the whole suite, and the example form copied into a
// folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>

#include "ide/packages/PackageLoader.h"

class TPackageFixture : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    Loader = new TPackageLoader;
    Loader->Load(String(std::getenv("PD_LIB_DIR")) + "/iw14orxplandedXE9upd.so");
  }
  static void TearDownTestSuite() {
    delete Loader;
    Loader = nullptr;
  }

 protected:
  // examples/schedule.dfm copied into Dir; its database is not copied.
  static std::filesystem::path CopyExampleForm(const QTemporaryDir& Dir) {
    const std::filesystem::path File =
        std::filesystem::path(Dir.path().toStdString()) / "schedule.dfm";
    std::filesystem::copy_file(
        std::filesystem::path(std::getenv("PD_SOURCE_DIR")) / "examples" / "schedule.dfm", File);
    return File;
  }

  static inline TPackageLoader* Loader = nullptr;
};
