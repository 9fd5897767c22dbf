// The main of a test program that uses no Qt.
#include <gtest/gtest.h>

#include "tests/support/TestFolders.h"

int main(int argc, char** argv) {
  const TTestFolders Folders;
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
