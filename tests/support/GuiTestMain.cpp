// The main of every test program that uses Qt: the one QApplication, made
// after the program's own folders are in the environment (Qt reads them when
// it starts) and ended before the process's static destructors run. It is
// made before GoogleTest registers the TEST_P rows, so a table may hold
// images and whatever else needs Qt running.
#include <gtest/gtest.h>

#include <QApplication>

#include "tests/support/TestFolders.h"

int main(int argc, char** argv) {
  const TTestFolders Folders;
  QApplication App(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
