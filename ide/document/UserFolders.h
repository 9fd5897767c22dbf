// The folders the designer keeps the user's own files in, named after the
// program: settings under $XDG_CONFIG_HOME, recovery copies under
// $XDG_STATE_HOME (UserFolder in FileAccess.h for the defaults).
#pragma once

#include "rtl/SysUtils.h"

// The program's name, which names its folders.
inline constexpr const char* ProgramFolderName = "planner-designer";
// The name the program had before, whose folders a start takes over.
inline constexpr const char* LegacyFolderName = "designer";

// $XDG_CONFIG_HOME/Name, else ~/.config/Name. EInOutError without a home.
String ConfigFolder(const char* Name = ProgramFolderName);
// $XDG_STATE_HOME/Name, else ~/.local/state/Name. EInOutError without a home.
String StateFolder(const char* Name = ProgramFolderName);
