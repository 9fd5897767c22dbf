// The designer's start: the command line (CommandLine.h) decides between
// the window, its screenshot and first-paint runs, and the commands that
// show no window (BatchCommands.h).
#pragma once

// Runs the designer as the command line asks; returns the process's exit
// code.
int RunDesigner(int argc, char** argv);
