#include "tests/support/TestFolders.h"

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

TTestFolders::TTestFolders() {
  const char* Tmp = std::getenv("TMPDIR");
  std::string Pattern = std::string(Tmp && *Tmp ? Tmp : "/tmp") + "/pd-test-XXXXXX";
  // mkdtemp makes the folder private (0700), as a runtime folder must be; the
  // folders below it are made the same.
  if (!mkdtemp(Pattern.data())) {
    std::perror("test folders");
    std::abort();
  }
  Root = Pattern;
  for (const auto& [Variable, Name] :
       {std::pair{"XDG_CONFIG_HOME", "config"}, std::pair{"XDG_STATE_HOME", "state"},
        std::pair{"XDG_CACHE_HOME", "cache"}, std::pair{"XDG_RUNTIME_DIR", "runtime"}}) {
    const fs::path Folder = Root / Name;
    fs::create_directory(Folder);
    fs::permissions(Folder, fs::perms::owner_all, fs::perm_options::replace);
    setenv(Variable, Folder.c_str(), 1);
  }
}

TTestFolders::~TTestFolders() {
  std::error_code Ignored;
  fs::remove_all(Root, Ignored);
}
