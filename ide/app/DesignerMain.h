// The designer's window mode:
//   designer [--package PATH] [FORM]                    the designer window
//   designer [--package PATH] --screenshot DIR [FORM]   PNGs of the window and the editors
//   designer [--package PATH] --first-paint [FORM]       "painted" once the window is, then ends
#pragma once

#include <vector>

#include "rtl/System.h"

// True when Args ask for one of the package commands (PackageCommands.h)
// rather than the window.
bool IsPackageCommand(const std::vector<String>& Args);

// Runs the designer window until it closes; returns the process's exit code.
int RunDesigner(int argc, char** argv);
