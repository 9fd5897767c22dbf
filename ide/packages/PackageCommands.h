// The designer's package commands:
//   designer --package PATH --info           the package's identity
//   designer --package PATH --registrations  load it and list the registrations it made
#pragma once

#include <ostream>
#include <vector>

#include "designide/DesignIntf.h"
#include "ide/packages/PackageLoader.h"

// Text from a package file as it may reach a terminal: control characters
// (C1 ones included), bytes that are no UTF-8 and backslashes written as
// escapes (\x1b, \\), everything else as it is.
String Printable(std::string_view Text);

// The identity as --info prints it, every text through Printable.
void WriteIdentity(const TPackageIdentity& Identity, std::ostream& Out);
// One row per registration, in the order made.
void WriteRegistrations(const std::vector<TEditorRegistration>& Registrations, std::ostream& Out);

// Runs a package command; returns the process's exit code. Failures are one
// line on Err naming the package and the fault.
int RunPackageCommand(const std::vector<String>& Args, std::ostream& Out, std::ostream& Err);
