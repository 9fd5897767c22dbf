// The designer's commands that show no window: each is one option of the
// command line with the files it takes, run to completion and ended with an
// exit status. The command line, its usage text and the start-up all read
// this one table, so a new command is a new row and its function.
#pragma once

#include <cstddef>
#include <ostream>
#include <vector>

#include "rtl/System.h"

struct TCommandLine;

struct TBatchCommand {
  const char* Name;       // the option without its dashes: "check"
  const char* Arguments;  // what follows the option in the usage: "FILE..."
  const char* Summary;    // what it does, for the usage
  size_t MinFiles;
  size_t MaxFiles;
  // --package PATH must be given (the command is about that package).
  bool NeedsPackage;
  // The designer's packages are loaded, under an application on the
  // offscreen platform, before Run and unloaded after it; otherwise Run
  // gets no application at all.
  bool LoadsPackages;
  // Does the work and returns the exit status: 0 when all went well, 1 when
  // some of it failed, which it has reported on Err. A failure that ends the
  // command is raised instead; the designer reports it on standard error,
  // after the program's name, and exits with 1.
  int (*Run)(const TCommandLine& Line, std::ostream& Out, std::ostream& Err);
};

// Every command, in the order the usage lists them.
const std::vector<TBatchCommand>& BatchCommands();
