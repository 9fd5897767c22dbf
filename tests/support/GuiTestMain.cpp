// The main of every test program that uses Qt: the one QApplication, made
// after the program's own folders are in the environment (Qt reads them when
// it starts) and ended before the process's static destructors run.
#include <gtest/gtest.h>

#include <QApplication>

#include "tests/support/TestFolders.h"

int main(int argc, char** argv) {
  const TTestFolders Folders;
  testing::InitGoogleTest(&argc, argv);
  QApplication App(argc, argv);
  return RUN_ALL_TESTS();
}
