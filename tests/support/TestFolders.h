// Each test program's own XDG folders (config, state, cache, runtime), made
// before anything reads them and removed when the program ends, so a test
// never reads or writes the user's settings, recovery copies or caches. They
// are set in the environment, so every process a test starts inherits them.
#pragma once

#include <filesystem>

class TTestFolders {
 public:
  TTestFolders();
  ~TTestFolders();
  TTestFolders(const TTestFolders&) = delete;
  TTestFolders& operator=(const TTestFolders&) = delete;

 private:
  std::filesystem::path Root;
};
