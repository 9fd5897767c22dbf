// The package's own unit: its identity and its entry points. The host reads
// the identity from the package information note in the library file, loads
// the required packages, maps the library, checks that GetPackageInfoTable
// tells the same, then calls Initialize, each unit's Register, and at unload
// Finalize.
#pragma once

#include "rtl/SysInit.h"

extern "C" {
const TPackageInfoTable* GetPackageInfoTable();
const TPackageInfoTable* _GetPackageInfoTable();
void Initialize();
void Finalize();
void PackageLoad();
void PackageUnload();
}
