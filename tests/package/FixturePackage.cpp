// A small package for the loader's failure paths. The build makes several
// from this one source; the definitions pick the fault:
//   FIXTURE_NAME            the package's name (also its file name)
//   FIXTURE_REQUIRES        its required packages, as string literals
//   FIXTURE_START_THROWS    its unit's start-up fails after registering a class
//   FIXTURE_REGISTER_THROWS its Register fails after one registration
//   FIXTURE_WRITES_MARKER   its static constructor appends a line to the file
//                           named by $PD_PACKAGE_MARKER, which outlives the process
// The counters let a test that keeps the library mapped see what the loader did.
// A static constructor leaves a mark in the environment, PD_MAPPED_<name>,
// which says whether the library's code ran and whether its required
// packages were in the process by then.
#include <dlfcn.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "designide/DesignEditors.h"
#include "rtl/PackageNote.h"

class TFixtureThing : public TComponent {
 public:
  using TComponent::TComponent;
  RTL_CLASS_METADATA()

 private:
  String FCaption;
};

TClass TFixtureThing::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TFixtureThing, TComponent>("TFixtureThing")
          .Prop("Caption", TypeInfo_String(), &TFixtureThing::FCaption, &TFixtureThing::FCaption)
          .Build();
  return &Meta;
}

namespace {

int Starts = 0;
int Stops = 0;

}  // namespace

extern "C" {

int FixtureStarts() { return Starts; }
int FixtureStops() { return Stops; }

void FixtureUnit_Initialization() {
  ++Starts;
  RegisterClass(TFixtureThing::StaticClass());
#ifdef FIXTURE_START_THROWS
  throw Exception("the unit's start-up failed");
#endif
}

void FixtureUnit_Finalization() { ++Stops; }

void FixtureUnit_Register() {
  RegisterPropertyEditor(TypeInfo_String(), TFixtureThing::StaticClass(), "Caption",
                         TStringProperty::StaticClass());
#ifdef FIXTURE_REGISTER_THROWS
  throw EPropertyError("the registration table is damaged");
#endif
}

}  // extern "C"

namespace {

constexpr const char* Requires[] = {FIXTURE_REQUIRES};

// Runs when the library is mapped, before any of its entry points. Nothing
// may escape it (the dynamic loader would end the process), not even a
// failure for want of memory.
const bool Marked = []() noexcept {
  try {
    bool AllThere = true;
    for (const char* Req : Requires) {
      void* H = dlopen((String(Req) + ".so").c_str(), RTLD_NOW | RTLD_NOLOAD);
      AllThere = AllThere && H;
      if (H) dlclose(H);
    }
    setenv("PD_MAPPED_" FIXTURE_NAME, AllThere ? "after its required packages" : "too early", 1);
#ifdef FIXTURE_WRITES_MARKER
    if (const char* Marker = std::getenv("PD_PACKAGE_MARKER"))
      std::ofstream(Marker, std::ios::app) << FIXTURE_NAME " ran\n";
#endif
  } catch (...) {
    // The mark is missing; the test that looks for it says so.
  }
  return true;
}();

constexpr TPackageContainedUnit Contains[] = {{FIXTURE_NAME, ufMainUnit | ufPackageUnit},
                                              {"FixtureUnit", 0}};
constexpr TPackageUnitEntry Units[] = {
    {"FixtureUnit", FixtureUnit_Initialization, FixtureUnit_Finalization}};
constexpr TPackageInfoTable Info = {PackageInfoMagic,
                                    FIXTURE_NAME,
                                    "Loader test fixture",
                                    pfDesignOnly,
                                    {1, 0, 0, 0},
                                    {1, 0, 0, 0},
                                    Requires,
                                    std::size(Requires),
                                    Contains,
                                    std::size(Contains),
                                    Units,
                                    std::size(Units)};
PD_PACKAGE_NOTE(Info);

}  // namespace

extern "C" {

const TPackageInfoTable* GetPackageInfoTable() { return &Info; }
void Initialize() { InitializePackage(Info); }
void Finalize() { FinalizePackage(Info); }

}  // extern "C"
