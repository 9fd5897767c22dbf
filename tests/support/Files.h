// Small questions tests ask of files: their bytes, their permissions.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The whole file, byte for byte (saved forms are compared so).
inline std::string ReadBytes(const std::filesystem::path& File) {
  std::ifstream In(File, std::ios::binary);
  std::ostringstream S;
  S << In.rdbuf();
  return S.str();
}

// The permission bits of P itself (a link is not followed).
inline mode_t ModeOf(const std::filesystem::path& P) {
  struct stat S;
  EXPECT_EQ(lstat(P.c_str(), &S), 0) << P;
  return S.st_mode & 07777;
}
