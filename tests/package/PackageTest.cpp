#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "designide/DesignIntf.h"
#include "ide/packages/PackageLoader.h"
#include "tests/support/ThrowMessage.h"

namespace {

// Keeps the package mapped for the whole test, so that its state can still
// be read after the loader has unloaded it. The loader's handle is the same.
class PackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FPin = dlopen(PD_PACKAGE_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(FPin, nullptr) << dlerror();
    // dlsym gives the address of the exported variable, not its value, hence the double pointer.
    // Each later *FShared therefore reads what the package holds at that moment.
    FShared = static_cast<TStringList**>(dlsym(FPin, "SharedCustomColors"));
    ASSERT_NE(FShared, nullptr);
  }
  void TearDown() override {
    // GoogleTest runs TearDown even after a fatal failure in SetUp, so FPin can still be null
    // here.
    if (FPin) dlclose(FPin);
  }

  // Filters a copy, so the registry itself is untouched, and erase_if keeps the remaining entries
  // in registration order, which the row-by-row comparison relies on.
  std::vector<TEditorRegistration> RegistrationsOf(const void* Module) const {
    std::vector<TEditorRegistration> Result = EditorRegistrations();
    std::erase_if(Result, [&](const auto& R) { return R.Module != Module; });
    return Result;
  }
  // F must match the real signature of the export, as the cast checks nothing. A missing name
  // yields null, so the callers that invoke the result at once depend on the export being there.
  template <class F>
  F Export(const char* Name) const {
    return reinterpret_cast<F>(dlsym(FPin, Name));
  }

  void* FPin = nullptr;
  TStringList** FShared = nullptr;
};

TEST_F(PackageTest, IdentityIsReadWithoutStartingThePackage) {
  const TPackageIdentity Id = ReadPackageIdentity(PD_PACKAGE_FILE);
  EXPECT_EQ(Id.Name, "iw14orxplandedXE9upd");
  EXPECT_EQ(Id.Description, "Quorvel design time support");
  EXPECT_TRUE(Id.DesignOnly());
  EXPECT_EQ(Id.Flags & pfRunOnly, 0u);
  for (const TPackageVersion& V : {Id.FileVersion, Id.ProductVersion}) {
    EXPECT_EQ(V.Major, 1);
    EXPECT_EQ(V.Minor, 0);
    EXPECT_EQ(V.Release, 0);
    EXPECT_EQ(V.Build, 0);
  }
  EXPECT_EQ(Id.Requires,
            (std::vector<String>{"iw14orxplandXE9upd", "Intraweb_14_D10", "designide230", "inet230",
                                 "vcldb230", "vclimg230", "vclx230", "vcl230"}));
  // This order differs from the start-up order: here the main unit comes first and SysInit third.
  // Names and flags are compared by position, so reordering either side fails the test.
  const std::vector<std::pair<String, uint8_t>> Units{
      {"iw14orxplandedXE9upd", ufMainUnit | ufPackageUnit},
      {"REZODURUDDsnColorDialog", 0},
      {"SysInit", 0},
      {"REZODURUDDsnColor", 0},
      {"IWWebPlannerDEReg", 0},
      {"IWWebPlannerDE", 0}};
  // Has to be fatal, since the loop indexes both lists with the length of Units.
  ASSERT_EQ(Id.Contains.size(), Units.size());
  for (size_t I = 0; I < Units.size(); ++I) {
    EXPECT_EQ(Id.Contains[I].Name, Units[I].first) << I;
    EXPECT_EQ(Id.Contains[I].Flags, Units[I].second) << I;
  }
  // Reading the identity must not have run the start-up code, which would have created the list.
  EXPECT_EQ(*FShared, nullptr);
}

// The package's start-up order: SysInit first, each unit before its users,
// the main unit last.
TEST_F(PackageTest, StartUpTableRunsUnitsInDependencyOrder) {
  const TPackageInfoTable* Info = Export<TGetPackageInfoTable>("GetPackageInfoTable")();
  ASSERT_NE(Info, nullptr);
  // Both exported names must return the same table, compared by address rather than by content.
  EXPECT_EQ(Export<TGetPackageInfoTable>("_GetPackageInfoTable")(), Info);
  std::vector<String> Order;
  for (size_t I = 0; I < Info->UnitCount; ++I) Order.emplace_back(Info->Units[I].Name);
  EXPECT_EQ(Order,
            (std::vector<String>{"SysInit", "REZODURUDDsnColorDialog", "REZODURUDDsnColor",
                                 "IWWebPlannerDE", "IWWebPlannerDEReg", "iw14orxplandedXE9upd"}));
  // Only the color editor's unit has work at start-up and shut-down; the
  // other units keep their exported entries out of the table.
  for (size_t I = 0; I < Info->UnitCount; ++I) {
    const TPackageUnitEntry& U = Info->Units[I];
    const bool Works = String(U.Name) == "REZODURUDDsnColor";
    // Compares two truth values, so it works in both directions: REZODURUDDsnColor must have the
    // entry, and each other unit must have null.
    EXPECT_EQ(U.Initialization != nullptr, Works) << U.Name;
    EXPECT_EQ(U.Finalization != nullptr, Works) << U.Name;
  }
  // Joins unit and suffix to names such as IWWebPlannerDE_Finalization. The entries are only
  // looked up, not called, so package state does not change.
  for (const char* Unit :
       {"REZODURUDDsnColorDialog", "REZODURUDDsnColor", "IWWebPlannerDEReg", "IWWebPlannerDE"})
    for (const char* Entry : {"_Initialization", "_Finalization"})
      EXPECT_NE(Export<TPackageProc>((String(Unit) + Entry).c_str()), nullptr) << Unit << Entry;
}

// The registration table: exactly these fifteen calls, in table order, all
// tagged with the package's module.
TEST_F(PackageTest, RegisterMakesTheRowsInTableOrder) {
  TPackageLoader Loader;
  TPackage& Package = Loader.Load(PD_PACKAGE_FILE);
  struct TRow {
    TEditorRegistrationKind Kind;
    const char* PropertyType;
    const char* ComponentClass;
    const char* PropertyName;
    const char* EditorClass;
  };
  // Six field names, one picture, one component editor and seven colors make up the fifteen rows.
  // An empty PropertyName is compared like any other text, so the registration must hold an empty
  // one too.
  const TRow Table[] = {
      {rkProperty, "string", "TORXIWDBItemSource", "StartTimeField", "TPlannerFieldNameProperty"},
      {rkProperty, "string", "TORXIWDBItemSource", "EndTimeField", "TPlannerFieldNameProperty"},
      {rkProperty, "string", "TORXIWDBItemSource", "KeyField", "TPlannerFieldNameProperty"},
      {rkProperty, "string", "TORXIWDBItemSource", "NotesField", "TPlannerFieldNameProperty"},
      {rkProperty, "string", "TORXIWDBItemSource", "SubjectField", "TPlannerFieldNameProperty"},
      {rkProperty, "string", "TORXIWDBItemSource", "ResourceField", "TPlannerFieldNameProperty"},
      {rkProperty, "TIPicture", "TORXIWCustomWebPlanner", "Background", "TORXIWPlanImageProperty"},
      {rkComponent, "", "TORXIWWebPlanner", "", "TIWWebPlannerEditor"},
      {rkProperty, "TIWColor", "TPopupEdit", "", "TREZODURUDColorEditor"},
      {rkProperty, "TIWColor", "TBands", "", "TREZODURUDColorEditor"},
      {rkProperty, "TIWColor", "TPositionProp", "", "TREZODURUDColorEditor"},
      {rkProperty, "TIWColor", "TPlannerSideBar", "", "TREZODURUDColorEditor"},
      {rkProperty, "TIWColor", "TPlannerDisplay", "", "TREZODURUDColorEditor"},
      {rkProperty, "TIWColor", "TPlannerHeader", "", "TREZODURUDColorEditor"},
      {rkProperty, "TIWColor", "TPlannerItem", "", "TREZODURUDColorEditor"},
  };
  const auto Made = RegistrationsOf(Package.Module());
  ASSERT_EQ(Made.size(), std::size(Table));
  for (size_t I = 0; I < Made.size(); ++I) {
    // Rows are reported from 1, so a failure at index 7, the component editor, reads "row 8".
    SCOPED_TRACE("row " + IntToStr(static_cast<Int64>(I + 1)));
    EXPECT_EQ(Made[I].Kind, Table[I].Kind);
    EXPECT_EQ(Made[I].PropertyType, Table[I].PropertyType);
    EXPECT_EQ(Made[I].ComponentClass, Table[I].ComponentClass);
    EXPECT_EQ(Made[I].PropertyName, Table[I].PropertyName);
    EXPECT_EQ(Made[I].EditorClass, Table[I].EditorClass);
  }
}

TEST_F(PackageTest, LoadUnloadAndLoadAgainLeavesNothingBehind) {
  TPackageLoader Loader;
  // Taken before the first load and compared after each unload, so a registration left under any
  // module shows up, not just one under this package's.
  const size_t Before = EditorRegistrations().size();
  // The second round shows that a load after an unload gets a fresh, empty list and registers
  // everything again.
  for (int Round = 0; Round < 2; ++Round) {
    SCOPED_TRACE(Round);
    TPackage& Package = Loader.Load(PD_PACKAGE_FILE);
    TStringList* Colors = *FShared;
    ASSERT_NE(Colors, nullptr);
    EXPECT_EQ(Colors->Count(), 0);
    const TClass Planner = GetClass("TORXIWWebPlanner");
    ASSERT_NE(Planner, nullptr);
    EXPECT_NE(FindComponentEditorClass(Planner), nullptr);
    EXPECT_FALSE(RegistrationsOf(Package.Module()).empty());

    // A second start-up and its shut-down leave the first one's work alone.
    Export<TPackageProc>("PackageLoad")();
    EXPECT_EQ(*FShared, Colors);
    Export<TPackageProc>("PackageUnload")();
    EXPECT_EQ(*FShared, Colors);

    // Copied before unloading, because Package refers to an object the loader gives up in Unload.
    const void* Module = Package.Module();
    Loader.Unload(Package);
    EXPECT_EQ(*FShared, nullptr);
    EXPECT_TRUE(RegistrationsOf(Module).empty());
    EXPECT_EQ(EditorRegistrations().size(), Before);
    // Planner is still a usable key after the unload because the fixture's pin keeps the libraries
    // mapped.
    EXPECT_EQ(FindComponentEditorClass(Planner), nullptr);
    EXPECT_TRUE(Loader.Packages().empty());
  }
}

TEST_F(PackageTest, ShutDownWithoutStartUpDoesNothing) {
  // An unmatched Finalize must leave no trace: the Initialize after it still has to create the
  // list, and a single Finalize then has to remove it.
  Export<TPackageProc>("Finalize")();
  Export<TPackageProc>("Initialize")();
  EXPECT_NE(*FShared, nullptr);
  Export<TPackageProc>("Finalize")();
  EXPECT_EQ(*FShared, nullptr);
}

TEST_F(PackageTest, LoadingTheSamePackageTwiceIsRefused) {
  TPackageLoader Loader;
  TPackage& Package = Loader.Load(PD_PACKAGE_FILE);
  const size_t Made = RegistrationsOf(Package.Module()).size();
  ASSERT_THROW_MSG(Loader.Load(PD_PACKAGE_FILE), EPackageError, "\"iw14orxplandedXE9upd\"",
                   "already loaded");
  EXPECT_EQ(RegistrationsOf(Package.Module()).size(), Made);
  EXPECT_NE(*FShared, nullptr);
  EXPECT_EQ(Loader.Packages().size(), 1u);
}

// Without anything else holding it, unloading really unmaps the package and
// the run-time library it brought; loading again must start from scratch, and
// the class registry must not keep classes of an unmapped library.
TEST(PackageReloadTest, ReloadAfterTheLibrariesWereUnmapped) {
  TPackageLoader Loader;
  for (int Round = 0; Round < 2; ++Round) {
    SCOPED_TRACE(Round);
    TPackage& Package = Loader.Load(PD_PACKAGE_FILE);
    const TClass Planner = GetClass("TORXIWWebPlanner");
    ASSERT_NE(Planner, nullptr);
    EXPECT_NE(FindComponentEditorClass(Planner), nullptr);
    Loader.Unload(Package);
    // Looks at the whole registry, so this test needs a process in which nothing else is
    // registered at this point.
    EXPECT_TRUE(EditorRegistrations().empty());
    // A class may remain if something still keeps its library mapped. dladdr returns 0 for an
    // address in no loaded object, which tells that case from a stale pointer.
    if (const TClass Left = GetClass("TORXIWWebPlanner")) {
      Dl_info Info;
      EXPECT_NE(dladdr(Left, &Info), 0) << "the registry holds a class of an unmapped library";
    }
  }
}

}  // namespace
