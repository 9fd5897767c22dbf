// The libraries the program was started with: the dynamic loader mapped
// them, and everything they need, before any of the program's own code ran,
// ran their start-ups, and keeps them until the program ends.
#pragma once

#include "rtl/System.h"

// Whether File is one of them (the same file, by whatever name it was
// found). A required package among them is loaded already and stays so:
// opening it once more would only make the dynamic loader work out, on that
// first opening, the order of everything beneath it (Qt and all Qt needs),
// as much work as mapping a package of its own.
bool MappedAtStart(const String& File);
