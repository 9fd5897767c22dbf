// A folder of its own in the temporary directory for a benchmark's input
// files, made once per run and removed with everything in it at the end; and
// one for the settings and state the designer keeps, so that a benchmark
// never touches the user's.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

class TScratchFolder {
 public:
  explicit TScratchFolder(const std::string& Prefix) {
    std::string Template = (std::filesystem::temp_directory_path() / (Prefix + "-XXXXXX")).string();
    if (!mkdtemp(Template.data())) throw std::runtime_error("cannot make a temporary folder");
    Dir = Template;
  }
  ~TScratchFolder() {
    std::error_code Ignored;
    std::filesystem::remove_all(Dir, Ignored);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  std::filesystem::path Dir;
};

// Points this process and its children at settings, state, data and cache
// folders inside a scratch folder of their own while it lives.
class TScratchHome {
 public:
  TScratchHome() : Folder("home") {
    for (const char* Name :
         {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
      setenv(Name, (Folder.Dir / Name).c_str(), 1);
  }
  const std::filesystem::path& Dir() const { return Folder.Dir; }

 private:
  TScratchFolder Folder;
};
