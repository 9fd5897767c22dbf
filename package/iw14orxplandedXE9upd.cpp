#include "package/iw14orxplandedXE9upd.h"

#include <iterator>

#include "color/REZODURUDDsnColor.h"
#include "rtl/PackageNote.h"

namespace {

constexpr const char* Requires[] = {
    "iw14orxplandXE9upd", "Intraweb_14_D10", "designide230", "inet230",
    "vcldb230",           "vclimg230",       "vclx230",      "vcl230",
};

constexpr TPackageContainedUnit Contains[] = {
    {"iw14orxplandedXE9upd", ufMainUnit | ufPackageUnit},
    {"REZODURUDDsnColorDialog", 0},
    {"SysInit", 0},
    {"REZODURUDDsnColor", 0},
    {"IWWebPlannerDEReg", 0},
    {"IWWebPlannerDE", 0},
};

// Start-up order follows the units' uses: SysInit first, each unit before its
// users, the package's main unit last. Units without start-up work have
// empty entries, even where the unit exports counting entries of its own.
constexpr TPackageUnitEntry Units[] = {
    {"SysInit", nullptr, nullptr},
    {"REZODURUDDsnColorDialog", nullptr, nullptr},
    {"REZODURUDDsnColor", REZODURUDDsnColor_Initialization, REZODURUDDsnColor_Finalization},
    {"IWWebPlannerDE", nullptr, nullptr},
    {"IWWebPlannerDEReg", nullptr, nullptr},
    {"iw14orxplandedXE9upd", nullptr, nullptr},
};

constexpr TPackageInfoTable Info = {
    PackageInfoMagic,
    "iw14orxplandedXE9upd",
    "Quorvel design time support",
    pfDesignOnly,
    {1, 0, 0, 0},
    {1, 0, 0, 0},
    Requires,
    std::size(Requires),
    Contains,
    std::size(Contains),
    Units,
    std::size(Units),
};
PD_PACKAGE_NOTE(Info);

}  // namespace

extern "C" {

const TPackageInfoTable* GetPackageInfoTable() { return &Info; }
const TPackageInfoTable* _GetPackageInfoTable() { return &Info; }

void Initialize() { InitializePackage(Info); }
void Finalize() { FinalizePackage(Info); }
void PackageLoad() { InitializePackage(Info); }
void PackageUnload() { FinalizePackage(Info); }

}  // extern "C"
