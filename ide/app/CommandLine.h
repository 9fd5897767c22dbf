// The designer's command line, read before any Qt application exists so
// that no option needs a display. Qt's own options (-platform, -style, …)
// are set apart for the application the window runs in.
#pragma once

#include <optional>
#include <vector>

#include "ide/app/BatchCommands.h"
#include "rtl/System.h"

enum class TMode { Window, Screenshot, FirstPaint, Command, Help, Version };

struct TCommandLine {
  TMode Mode = TMode::Window;
  const TBatchCommand* Command = nullptr;  // with TMode::Command
  String Package;                          // empty: every package of the packages folder
  String ScreenshotDir;
  size_t MaxFormMemory = 0;  // bytes; 0: the default limit of a form's model
  size_t MaxUndoMemory = 0;  // bytes; 0: the default memory of a form's undo history
  // The forms the window opens, one tab each, or the command's files.
  std::vector<String> Files;
  // The program's name and Qt's own options, for the application.
  std::vector<String> QtArguments;
};

struct TParsedCommandLine {
  std::optional<TCommandLine> Line;
  String Error;  // why there is no Line: "unknown option '--frobnicate'"
};

// Reads Arguments, the program's name first. Never raises.
TParsedCommandLine ParseCommandLine(const std::vector<String>& Arguments);

// What --help prints; PackagesDir is the folder the designer loads by
// default. The manual page is made from it.
String HelpText(const String& PackagesDir);
// What --version prints: the program's name and version, then its licence.
String VersionText();
