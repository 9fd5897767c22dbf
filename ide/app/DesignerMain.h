// The designer's window mode:
//   designer [--package PATH] [FORM]                    the designer window
//   designer [--package PATH] --screenshot DIR [FORM]   PNGs of the window and the editors
//   designer [--package PATH] --first-paint [FORM]       "painted" once the window is, then ends
// Without --package it loads every package of its packages folder.
#pragma once

#include <optional>
#include <ostream>
#include <vector>

#include "ide/packages/PackageLoader.h"
#include "rtl/System.h"

// "packages" beside the host's libraries, in the build tree as in an
// installed one.
String DefaultPackagesDir(const TPackageLoader& Loader);

// Answers `designer --version` and `designer --help` on Out, without a
// window or a display; nothing for any other command line.
std::optional<int> RunInfoOption(const std::vector<String>& Args, std::ostream& Out);

// True when Args ask for one of the package commands (PackageCommands.h)
// rather than the window.
bool IsPackageCommand(const std::vector<String>& Args);

// Runs the designer window until it closes; returns the process's exit code.
int RunDesigner(int argc, char** argv);
