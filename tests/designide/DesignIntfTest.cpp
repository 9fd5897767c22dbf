/*
 * Checks the registry that decides which editor class serves a property or a component. Tests
 * register editor classes under a module key, ask the lookup functions which one wins, and remove
 * the registrations again by that key. The registry is shared by the whole process, so each test
 * must leave it empty for the next. A table of cases covers the ranking of property editors, while
 * separate tests cover refused registrations, component editors and the listing of rows.
 */
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "tests/support/Rows.h"

namespace {

// Editor classes that differ only by name (TEdA, TEdB), so a lookup shows
// which registration won.
template <char Tag>
class TEd : public TStringProperty {
 public:
  using TStringProperty::TStringProperty;
  RTL_CLASS_METADATA()
};

// Each Tag instantiates its own function and so its own Meta: 'A' gives a class named "TEdA", 'B'
// one named "TEdB", with different addresses for the lookup to return.
template <char Tag>
TClass TEd<Tag>::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TEd, TStringProperty>(String("TEd") + Tag).Build();
  return &Meta;
}

using TEdA = TEd<'A'>;
using TEdB = TEd<'B'>;

class TGadgetEditor : public TComponentEditor {
 public:
  using TComponentEditor::TComponentEditor;
  RTL_CLASS_METADATA()
};

TClass TGadgetEditor::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TGadgetEditor, TComponentEditor>("TGadgetEditor").Build();
  return &Meta;
}

// Derives from TGadgetEditor, yet lookups compare exact class pointers, so the two are never
// mistaken for each other.
class TFancyEditor : public TGadgetEditor {
 public:
  using TGadgetEditor::TGadgetEditor;
  RTL_CLASS_METADATA()
};

TClass TFancyEditor::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TFancyEditor, TGadgetEditor>("TFancyEditor").Build();
  return &Meta;
}

// Each member's bit is 1 shifted by its position. paValueList is position 0 and paSortList
// position 5, so together they give 1 + 32 = 33. Inserting a member anywhere but at the end would
// shift the later bits and break these numbers.
TEST(PropertyAttributes, BitsFollowTheMemberOrder) {
  EXPECT_EQ(TPropertyAttributes{paValueList}.Bits(), 1u);
  EXPECT_EQ(TPropertyAttributes{paDialog}.Bits(), 4u);
  EXPECT_EQ((TPropertyAttributes{paValueList, paSortList}.Bits()), 33u);
  EXPECT_EQ(TPropertyAttributes{paReadOnly}.Bits(), 64u);
  EXPECT_EQ(TPropertyAttributes{paRevertable}.Bits(), 128u);
  EXPECT_EQ(TPropertyAttributes{paValueEditable}.Bits(), uint64_t{1} << 14);
}

// Registrations made under a module of the test's own, removed afterwards.
class RegistryTest : public ::testing::Test {
 protected:
  // gtest runs TearDown even after a failed assertion, so a failing test does not leave its
  // registrations to the next one.
  void TearDown() override { UnregisterModuleEditors(&Module); }
  // The scope covers just this one call. If the registration throws, unwinding closes the scope as
  // well.
  void Register(PTypeInfo Type, TClass Component, const String& Name, TClass Editor) {
    TRegisteringModuleScope Scope(&Module);
    RegisterPropertyEditor(Type, Component, Name, Editor);
  }
  // Its value is never read; its address is the key under which registrations are made and
  // removed.
  char Module = 0;
};

// The arguments of one Register call, kept as data. A null Component stands for every class, and
// an empty Name for every property of the type.
struct TReg {
  PTypeInfo Type;
  TClass Component;
  String Name;
  TClass Editor;
};

struct TLookupCase {
  const char* What;
  std::vector<TReg> Regs;  // in registration order
  PTypeInfo Type;
  TClass Component;
  String Name;
  TClass Expected;  // null: no registration covers the property
};

// gtest finds this by argument-dependent lookup and prints the case's description where it would
// otherwise dump the raw bytes.
void PrintTo(const TLookupCase& C, std::ostream* Out) { *Out << C.What; }

std::vector<TLookupCase> LookupCases() {
  PTypeInfo Str = TypeInfo_String();
  PTypeInfo Lining = TLining::StaticClass()->TypeInfo();
  PTypeInfo Silk = TSilkLining::StaticClass()->TypeInfo();
  TClass Gadget = TGadget::StaticClass();
  TClass Fancy = TFancyGadget::StaticClass();
  TClass Fancier = TFancierGadget::StaticClass();
  TClass A = TEdA::StaticClass();
  TClass B = TEdB::StaticClass();
  // The rows together fix the ranking: a matching name counts first, then the nearer component
  // class, then the exact property type, and last the later registration. For TSilkLining on
  // TFancierGadget, a TLining editor registered for TFancyGadget beats a TSilkLining editor
  // registered for TGadget, because class distance is weighed before type. Several rows appear in
  // both orders to show that registration order decides only between equals.
  return {
      {"derived component class covered", {{Str, Gadget, "", A}}, Str, Fancier, "Caption", A},
      {"ancestor component class not covered",
       {{Str, Fancier, "", A}},
       Str,
       Gadget,
       "Caption",
       nullptr},
      {"unrelated type not covered",
       {{Str, Gadget, "", A}},
       TypeInfo_Integer(),
       Gadget,
       "Count",
       nullptr},
      {"same representation, other type",
       {{TypeInfo_Integer(), nullptr, "", A}},
       TypeInfo_TWeight(),
       Gadget,
       "Weight",
       nullptr},
      {"named covers only that name", {{Str, Gadget, "Other", A}}, Str, Gadget, "Caption", nullptr},
      {"name ignores letter case", {{Str, Gadget, "CAPTION", A}}, Str, Gadget, "Caption", A},
      {"null class covers every class", {{Str, nullptr, "", A}}, Str, Fancier, "Caption", A},
      {"named beats unnamed nearer class",
       {{Str, Gadget, "Caption", A}, {Str, Fancier, "", B}},
       Str,
       Fancier,
       "Caption",
       A},
      {"named beats unnamed, either order",
       {{Str, Fancier, "", B}, {Str, Gadget, "Caption", A}},
       Str,
       Fancier,
       "Caption",
       A},
      {"nearer class beats farther",
       {{Str, Fancy, "", A}, {Str, Gadget, "", B}},
       Str,
       Fancier,
       "Caption",
       A},
      {"nearer class beats farther, either order",
       {{Str, Gadget, "", B}, {Str, Fancy, "", A}},
       Str,
       Fancier,
       "Caption",
       A},
      {"any class is farthest",
       {{Str, Gadget, "", A}, {Str, nullptr, "", B}},
       Str,
       Fancier,
       "Caption",
       A},
      {"ancestor class type covers derived type",
       {{Lining, Gadget, "", A}},
       Silk,
       Gadget,
       "Silk",
       A},
      {"derived class type does not cover ancestor",
       {{Silk, Gadget, "", A}},
       Lining,
       Gadget,
       "Lining",
       nullptr},
      {"exact type beats ancestor type",
       {{Silk, Gadget, "", A}, {Lining, Gadget, "", B}},
       Silk,
       Gadget,
       "Silk",
       A},
      {"exact type beats ancestor type, either order",
       {{Lining, Gadget, "", B}, {Silk, Gadget, "", A}},
       Silk,
       Gadget,
       "Silk",
       A},
      {"nearer class beats exact type",
       {{Lining, Fancy, "", A}, {Silk, Gadget, "", B}},
       Silk,
       Fancier,
       "Silk",
       A},
      {"later beats earlier among equals",
       {{Str, Gadget, "", A}, {Str, Gadget, "", B}},
       Str,
       Gadget,
       "Caption",
       B},
      {"later beats earlier among equal names",
       {{Str, Gadget, "Caption", B}, {Str, Gadget, "caption", A}},
       Str,
       Gadget,
       "Caption",
       A},
  };
}

class LookupRule : public RegistryTest, public ::testing::WithParamInterface<TLookupCase> {};

TEST_P(LookupRule, FindsTheEditor) {
  const TLookupCase& C = GetParam();
  // Registered strictly in table order, since the "later beats earlier" rows depend on it.
  for (const TReg& R : C.Regs) Register(R.Type, R.Component, R.Name, R.Editor);
  // Class pointers are compared, and a null result means that no registration covers the property.
  EXPECT_EQ(FindPropertyEditorClass(C.Type, C.Component, C.Name), C.Expected);
}

// The descriptions contain spaces and commas, which gtest does not allow in test names, so they go
// through RowName first.
INSTANTIATE_TEST_SUITE_P(Registry, LookupRule, ::testing::ValuesIn(LookupCases()),
                         [](const auto& I) { return RowName(I.param.What); });

TEST_F(RegistryTest, RefusesWhatCannotEdit) {
  TClass Gadget = TGadget::StaticClass();
  // A registration needs both a property type and an editor class; a null for either is refused,
  // unlike a null component class.
  EXPECT_THROW(Register(nullptr, Gadget, "", TEdA::StaticClass()), EPropertyError);
  EXPECT_THROW(Register(TypeInfo_String(), Gadget, "", nullptr), EPropertyError);
  // Not a property editor, and a property editor without a factory.
  EXPECT_THROW(Register(TypeInfo_String(), Gadget, "", TGadget::StaticClass()), EPropertyError);
  EXPECT_THROW(Register(TypeInfo_TShapes(), Gadget, "", TSetElementProperty::StaticClass()),
               EPropertyError);
  // A property editor is refused as a component editor as well: the two kinds do not mix.
  EXPECT_THROW(RegisterComponentEditor(Gadget, TEdA::StaticClass()), EPropertyError);
  // A refused registration must leave no partial row behind.
  EXPECT_TRUE(EditorRegistrations().empty());
}

TEST_F(RegistryTest, ComponentEditorLookup) {
  {
    TRegisteringModuleScope Scope(&Module);
    RegisterComponentEditor(TGadget::StaticClass(), TGadgetEditor::StaticClass());
    RegisterComponentEditor(TFancyGadget::StaticClass(), TFancyEditor::StaticClass());
  }
  EXPECT_EQ(FindComponentEditorClass(TGadget::StaticClass()), TGadgetEditor::StaticClass());
  // TFancierGadget has no registration of its own. Both ancestors cover it, and the nearer one,
  // TFancyGadget, wins.
  EXPECT_EQ(FindComponentEditorClass(TFancierGadget::StaticClass()), TFancyEditor::StaticClass());
  EXPECT_EQ(FindComponentEditorClass(TDock::StaticClass()), nullptr);
  {
    TRegisteringModuleScope Scope(&Module);
    // A second registration for the same class. The later one wins, even though its editor is the
    // base class of the earlier one.
    RegisterComponentEditor(TFancyGadget::StaticClass(), TGadgetEditor::StaticClass());
  }
  EXPECT_EQ(FindComponentEditorClass(TFancierGadget::StaticClass()), TGadgetEditor::StaticClass());

  // Form comes first so that the gadget and the dock, which live on the stack, are destroyed
  // before their owner.
  TTestForm Form(nullptr);
  TFancierGadget Gadget(&Form);
  TDock Dock(&Form);
  TRecordingDesigner Designer(&Form);
  std::unique_ptr<TComponentEditor> Editor = GetComponentEditor(&Gadget, &Designer);
  EXPECT_EQ(Editor->ClassType(), TGadgetEditor::StaticClass());
  EXPECT_EQ(Editor->Component(), &Gadget);
  EXPECT_EQ(Editor->Designer(), &Designer);
  // No registration covers TDock, so the lookup above gives null, while GetComponentEditor still
  // returns an editor, the default one.
  EXPECT_EQ(GetComponentEditor(&Dock, &Designer)->ClassType(), TDefaultEditor::StaticClass());
}

TEST_F(RegistryTest, ListsRowsInOrderAndDropsAModulesRegistrations) {
  // A second module key, so that removing one module's rows can be seen to spare the other's.
  char Other = 0;
  {
    TRegisteringModuleScope Scope(&Other);
    RegisterPropertyEditor(TypeInfo_String(), nullptr, "Caption", TEdB::StaticClass());
  }
  // Overlaps the row above on type and name but is registered for TGadget, so it wins there for as
  // long as it exists.
  Register(TypeInfo_String(), TGadget::StaticClass(), "Caption", TEdA::StaticClass());
  {
    TRegisteringModuleScope Scope(&Module);
    RegisterComponentEditor(TFancyGadget::StaticClass(), TFancyEditor::StaticClass());
  }
  // The rows come back in registration order across both modules and both kinds of editor.
  std::vector<TEditorRegistration> Rows = EditorRegistrations();
  ASSERT_EQ(Rows.size(), 3u);
  EXPECT_EQ(Rows[0].Kind, rkProperty);
  EXPECT_EQ(Rows[0].PropertyType, "string");
  // A null component class is listed as an empty string.
  EXPECT_EQ(Rows[0].ComponentClass, "");
  EXPECT_EQ(Rows[0].PropertyName, "Caption");
  EXPECT_EQ(Rows[0].EditorClass, "TEdB");
  EXPECT_EQ(Rows[0].Module, &Other);
  EXPECT_EQ(Rows[1].ComponentClass, "TGadget");
  EXPECT_EQ(Rows[1].EditorClass, "TEdA");
  EXPECT_EQ(Rows[2].Kind, rkComponent);
  // Component editors have no property type, so that column is empty.
  EXPECT_EQ(Rows[2].PropertyType, "");
  EXPECT_EQ(Rows[2].ComponentClass, "TFancyGadget");
  EXPECT_EQ(Rows[2].EditorClass, "TFancyEditor");

  UnregisterModuleEditors(&Module);
  // Rows is a copy taken earlier and does not follow the registry, so it has to be fetched again.
  Rows = EditorRegistrations();
  ASSERT_EQ(Rows.size(), 1u);
  EXPECT_EQ(Rows[0].EditorClass, "TEdB");
  // With the TGadget row gone, the lookup falls back to the other module's registration for any
  // class.
  EXPECT_EQ(FindPropertyEditorClass(TypeInfo_String(), TGadget::StaticClass(), "Caption"),
            TEdB::StaticClass());
  EXPECT_EQ(FindComponentEditorClass(TFancyGadget::StaticClass()), nullptr);
  // TearDown removes only the rows of Module, so the test must remove those of Other itself.
  UnregisterModuleEditors(&Other);
  EXPECT_TRUE(EditorRegistrations().empty());
}

}  // namespace
