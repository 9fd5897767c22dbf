// Helpers for tests that make SQLite files and check what is left of them.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "rtl/SysUtils.h"

// Runs Sql on File through SQLite's own API, creating the file if needed.
inline void ExecSql(const std::filesystem::path& File, const String& Sql) {
  sqlite3* Db = nullptr;
  ASSERT_EQ(sqlite3_open(File.c_str(), &Db), SQLITE_OK);
  char* Error = nullptr;
  const int Rc = sqlite3_exec(Db, Sql.c_str(), nullptr, nullptr, &Error);
  const String Message = Error ? Error : "";
  sqlite3_free(Error);
  sqlite3_close(Db);
  ASSERT_EQ(Rc, SQLITE_OK) << Message;
}

// The names and bytes of every file in a folder; what is not a regular file
// (a named pipe) is named with its type only, so that looking cannot block.
inline std::map<String, String> FolderContents(const std::filesystem::path& Dir) {
  std::map<String, String> Result;
  for (const auto& Entry : std::filesystem::directory_iterator(Dir)) {
    const String Name = Entry.path().filename().string();
    if (!Entry.is_regular_file()) {
      Result[Name] = "(not a regular file)";
      continue;
    }
    std::ifstream In(Entry.path(), std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    Result[Name] = S.str();
  }
  return Result;
}
