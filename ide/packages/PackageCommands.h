// The designer's package commands:
//   planner-designer --package PATH --info           the package's identity
//   planner-designer --package PATH --registrations  load it and list its registrations
#pragma once

#include <ostream>
#include <vector>

#include "designide/DesignIntf.h"
#include "ide/packages/PackageLoader.h"

// The identity as --info prints it, every text through Printable.
void WriteIdentity(const TPackageIdentity& Identity, std::ostream& Out);
// One row per registration, in the order made.
void WriteRegistrations(const std::vector<TEditorRegistration>& Registrations, std::ostream& Out);

enum class TPackageCommand { Info, Registrations };

// Runs a package command on the package at Path, writing its answer on Out.
// Raises Exception naming the package and the fault; a failed load leaves
// nothing loaded.
void RunPackageCommand(TPackageCommand Command, const String& Path, std::ostream& Out);
