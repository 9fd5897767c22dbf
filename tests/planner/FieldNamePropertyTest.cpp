/*
 * Checks the property editor that offers a planner item source the field names of its data set.
 * The fixture builds the chain from item source to data source to data set; EditorFor has the
 * registry pick the editor, and GetValues hands the names to a callback. A scripted data set lets
 * a test set the order, the duplicates and a failure by hand, while the last test reads a real
 * SQLite file. An editor needs its entries set before Initialize, and it has names to offer only
 * once the chain is connected.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>

#include "db/SQLiteDataSet.h"
#include "designide/ObjectInspectorModel.h"
#include "package/IWWebPlannerDEReg.h"
#include "planner/IWWebPlannerDE.h"
#include "plannerrt/IWDBWebPlanner.h"
#include "tests/support/RecordingDesigner.h"

namespace fs = std::filesystem;

namespace {

using TNames = std::vector<String>;

// A type of its own, so that EXPECT_THROW cannot be satisfied by an exception from the listing
// code itself.
class EStopListing : public Exception {
 public:
  using Exception::Exception;
};

const TNames FieldProperties{"StartTimeField", "EndTimeField", "KeyField",
                             "NotesField",     "SubjectField", "ResourceField"};

// An item source of the user's own, derived from the planner's.
class TMyItemSource : public TORXIWDBItemSource {
 public:
  using TORXIWDBItemSource::TORXIWDBItemSource;
  RTL_CLASS_METADATA()
};

// The metadata is built once, on the first call, and names the planner's item source as parent.
// That link is what lets a registration made for the parent class apply here too.
TClass TMyItemSource::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TMyItemSource, TORXIWDBItemSource>("TMyItemSource").Build();
  return &Meta;
}

// Lists what code put into its field definitions, or fails as told; records
// the list it was handed.
class TScriptedDataSet : public TDataSet {
 public:
  using TDataSet::TDataSet;
  // Does not call the inherited method: the definitions a test added stay as they are, and an
  // empty list stays empty.
  void InitFieldDefs() override {
    if (Fail) DatabaseError("cannot reach the source", this);
  }
  void GetFieldNames(TStrings* List) override {
    auto* Strings = dynamic_cast<TStringList*>(List);
    // Has to be read before the inherited call below fills the list, or the count would no longer
    // be zero. A list that is not a TStringList makes the cast null and the flag false.
    HandedAFreshDefaultList = Strings && Strings->Count() == 0 && !Strings->Sorted() &&
                              Strings->Duplicates() == dupAccept;
    TDataSet::GetFieldNames(List);
  }
  bool Fail = false;
  bool HandedAFreshDefaultList = false;
};

// A form with an item source, its data source and a data set; the package's
// registrations in force for the whole suite.
class FieldNamePropertyTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Ties the registrations made during this scope to the address of Module, which is the key
    // TearDownTestSuite uses to take them back. The value of Module is not used.
    TRegisteringModuleScope Scope(&Module);
    IWWebPlannerDEReg_Register();
  }
  static void TearDownTestSuite() { UnregisterModuleEditors(&Module); }

  void SetUp() override {
    // The components get Form as their owner, so the fixture keeps plain pointers and has no
    // TearDown to free them.
    Source = new TORXIWDBItemSource(&Form);
    Source->SetName("ItemSource1");
    DataSource = new TDataSource(&Form);
    DataSet = new TScriptedDataSet(&Form);
    DataSet->SetName("Scripted1");
  }

  // The editor the host would create for Name of the components given.
  std::unique_ptr<TPropertyEditor> EditorFor(const std::vector<TPersistent*>& Components,
                                             const String& Name) {
    // The property is looked up in the class of the first component and used for every entry, so
    // the list must not be empty and the other components must have that property too.
    const TPropInfo* P = Components[0]->ClassType()->FindProperty(Name);
    EXPECT_NE(P, nullptr) << Name;
    auto Editor = CreatePropertyEditor(GetPropertyEditorClass(P, Components[0]->ClassType()),
                                       &Designer, static_cast<int>(Components.size()));
    // The editor was created for exactly this many entries; each one must be filled before
    // Initialize runs.
    for (size_t I = 0; I < Components.size(); ++I)
      Editor->SetPropEntry(static_cast<int>(I), Components[I], P);
    Editor->Initialize();
    return Editor;
  }
  std::unique_ptr<TPropertyEditor> EditorFor(TPersistent* Component, const String& Name) {
    return EditorFor(std::vector<TPersistent*>{Component}, Name);
  }

  static TNames ValuesOf(const TPropertyEditor& Editor) {
    TNames Names;
    Editor.GetValues([&Names](const String& S) { Names.push_back(S); });
    return Names;
  }

  void Connect() {
    Source->SetDataSource(DataSource);
    DataSource->SetDataSet(DataSet);
  }

  static inline int Module = 0;
  // Declared ahead of Designer, which is given its address, and so destroyed after it.
  TComponent Form{nullptr};
  TRecordingDesigner Designer{&Form};
  TORXIWDBItemSource* Source = nullptr;
  TDataSource* DataSource = nullptr;
  TScriptedDataSet* DataSet = nullptr;
};

TEST_F(FieldNamePropertyTest, EditsTheSixFieldNamesOfItemSourcesAndTheirDescendants) {
  TMyItemSource Derived(nullptr);
  for (TClass Class : {TORXIWDBItemSource::StaticClass(), TMyItemSource::StaticClass()}) {
    for (const String& Name : FieldProperties) {
      SCOPED_TRACE(Class->ClassName + "." + Name);
      EXPECT_EQ(GetPropertyEditorClass(Class->FindProperty(Name), Class),
                TPlannerFieldNameProperty::StaticClass());
    }
    // The counterpart to the loop: Name is a property of the same classes but not one of the six,
    // so an editor registered too widely would be caught here.
    EXPECT_NE(GetPropertyEditorClass(Class->FindProperty("Name"), Class),
              TPlannerFieldNameProperty::StaticClass());
  }
  // 33 is 32 + 1, two attributes: the same set that the next test spells out as paValueList and
  // paSortList.
  EXPECT_EQ(EditorFor(&Derived, "KeyField")->GetAttributes().Bits(), 33u);
}

TEST_F(FieldNamePropertyTest, OffersTheFieldNamesInTheDataSetsOrderForEverySixProperties) {
  Connect();
  // The names are out of order and one is repeated on purpose. A sorting editor would give Alpha,
  // Alpha, Zeta and one that drops duplicates Zeta, Alpha; both would fail below.
  DataSet->FieldDefs()->Add("Zeta", ftString);
  DataSet->FieldDefs()->Add("Alpha", ftInteger);
  DataSet->FieldDefs()->Add("Alpha", ftInteger);
  for (const String& Name : FieldProperties) {
    SCOPED_TRACE(Name);
    auto Editor = EditorFor(Source, Name);
    // paSortList leaves the sorting to the host, which is why the editor's own values are still
    // expected in definition order.
    EXPECT_EQ(Editor->GetAttributes(), (TPropertyAttributes{paValueList, paSortList}));
    EXPECT_EQ(ValuesOf(*Editor), (TNames{"Zeta", "Alpha", "Alpha"}));
    EXPECT_TRUE(DataSet->HandedAFreshDefaultList);
  }
}

TEST_F(FieldNamePropertyTest, NothingToOfferWithoutADataSourceOrADataSet) {
  DataSet->FieldDefs()->Add("Subject", ftString);
  EXPECT_EQ(ValuesOf(*EditorFor(Source, "SubjectField")), TNames{}) << "no data source";
  Source->SetDataSource(DataSource);
  EXPECT_EQ(ValuesOf(*EditorFor(Source, "SubjectField")), TNames{}) << "no data set";
  DataSource->SetDataSet(DataSet);
  // Freeing the data set must also clear the data source's reference to it; otherwise the listing
  // below would follow a dangling pointer.
  delete DataSet;
  EXPECT_EQ(ValuesOf(*EditorFor(Source, "SubjectField")), TNames{}) << "data set freed";
}

TEST_F(FieldNamePropertyTest, TypedTextIsStoredAsTyped) {
  Connect();
  DataSet->FieldDefs()->Add("Subject", ftString);
  // One text that is no field, one that differs from the field Subject in case and blanks, and an
  // empty one: none may be rejected, trimmed or matched to the list.
  for (const String& Typed : {String("NoSuchField"), String(" subject "), String()}) {
    SCOPED_TRACE(Typed);
    // The designer's count runs on through the loop, so each turn compares with the count it
    // started from.
    const int Before = Designer.ModifiedCount;
    auto Editor = EditorFor(Source, "SubjectField");
    Editor->SetValue(Typed);
    EXPECT_EQ(Source->GetSubjectField(), Typed);
    EXPECT_EQ(Editor->GetValue(), Typed);
    EXPECT_EQ(Designer.ModifiedCount, Before + 1);
  }
  // Without a data source there is no list, and typing still works.
  Source->SetDataSource(nullptr);
  EditorFor(Source, "KeyField")->SetValue("Key");
  EXPECT_EQ(Source->GetKeyField(), "Key");
}

// What the user sees: the Object Inspector sorts the drop-down, keeps typed
// text, and drops the six rows as soon as a second item source is selected.
TEST_F(FieldNamePropertyTest, InTheObjectInspector) {
  Connect();
  DataSet->FieldDefs()->Add("Zeta", ftString);
  DataSet->FieldDefs()->Add("Alpha", ftInteger);
  auto* Other = new TMyItemSource(&Form);
  TObjectInspector Inspector;
  Inspector.Inspect({Source}, &Designer);
  for (const String& Name : FieldProperties) {
    SCOPED_TRACE(Name);
    const int Row = Inspector.FindRow(Name);
    ASSERT_GE(Row, 0);
    EXPECT_TRUE(Inspector.Row(Row).HasValueList());
    EXPECT_FALSE(Inspector.Row(Row).HasEllipsis());
    EXPECT_FALSE(Inspector.Row(Row).ReadOnly());
    // Defined as Zeta, Alpha and shown as Alpha, Zeta: here the inspector has acted on paSortList.
    EXPECT_EQ(Inspector.Values(Row), (TNames{"Alpha", "Zeta"}));
  }
  EXPECT_TRUE(Inspector.CommitValue(Inspector.FindRow("KeyField"), "NoSuchField").Ok);
  EXPECT_EQ(Source->GetKeyField(), "NoSuchField");
  EXPECT_EQ(Inspector.Row(Inspector.FindRow("KeyField")).Value, "NoSuchField");

  // Both orders are tried, so that the result cannot depend on whether the base class or the
  // derived one comes first.
  for (const std::vector<TPersistent*>& Selection :
       {std::vector<TPersistent*>{Source, Other}, std::vector<TPersistent*>{Other, Source}}) {
    Inspector.Inspect(Selection, &Designer);
    // Without this check an inspector showing no rows at all would pass, since FindRow would give
    // -1 for every name.
    ASSERT_GT(Inspector.RowCount(), 0) << "the shared properties are still shown";
    for (const String& Name : FieldProperties) EXPECT_EQ(Inspector.FindRow(Name), -1) << Name;
  }
  EXPECT_FALSE(EditorFor(Source, "KeyField")->GetAttributes().Contains(paMultiSelect));
}

TEST_F(FieldNamePropertyTest, AFailingDataSetReachesTheHostWithNothingOffered) {
  Connect();
  DataSet->Fail = true;
  int Calls = 0;
  try {
    // Listing the fields makes the data set initialise its definitions, where Fail raises the
    // error before a name can reach the callback.
    EditorFor(Source, "StartTimeField")->GetValues([&Calls](const String&) { ++Calls; });
    FAIL() << "no exception";
  } catch (const EDatabaseError& E) {
    // The prefix is the component name given in SetUp, taken from the data set passed to
    // DatabaseError.
    EXPECT_EQ(E.Message, "Scripted1: cannot reach the source");
  }
  EXPECT_EQ(Calls, 0);
}

TEST_F(FieldNamePropertyTest, AFailingCallbackEndsTheListing) {
  Connect();
  for (const char* Name : {"One", "Two", "Three"}) DataSet->FieldDefs()->Add(Name, ftString);
  TNames Seen;
  // The callback records a name before it throws, so Two is still in Seen, while Three must not be
  // delivered after the exception.
  EXPECT_THROW(EditorFor(Source, "NotesField")->GetValues([&Seen](const String& S) {
    Seen.push_back(S);
    if (S == "Two") throw EStopListing("stop");
  }),
               EStopListing);
  EXPECT_EQ(Seen, (TNames{"One", "Two"}));
}

TEST_F(FieldNamePropertyTest, AnItemSourceOnlyAsksForTheFieldsOfItsOwnDataSet) {
  auto* Invalid = new TComponent(&Form);
  // Built by hand because EditorFor would look for KeyField in the class of the plain TComponent.
  // The property information comes from the item source, so the mismatch shows only when the
  // values are asked for.
  auto Editor = CreatePropertyEditor(TPlannerFieldNameProperty::StaticClass(), &Designer, 1);
  Editor->SetPropEntry(0, Invalid, Source->ClassType()->FindProperty("KeyField"));
  Editor->Initialize();
  EXPECT_THROW(ValuesOf(*Editor), EInvalidCast);
}

// Through a real SQLite file: the fields of the table the data set names.
TEST_F(FieldNamePropertyTest, ListsTheColumnsOfASQLiteTable) {
  String Template = (fs::temp_directory_path() / "fieldprop-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so it needs the writable buffer, and Template
  // holds the real folder name afterwards.
  ASSERT_NE(mkdtemp(Template.data()), nullptr);
  const fs::path Dir = Template;
  sqlite3* Db = nullptr;
  ASSERT_EQ(sqlite3_open((Dir / "plan.db").c_str(), &Db), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(Db, "CREATE TABLE items (Zeta TEXT, Alpha INTEGER)", nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(Db);

  auto* SQLite = new TSQLiteDataSet(&Form);
  SQLite->SetName("Items");
  SQLite->SetDatabaseName("plan.db");
  SQLite->SetTableName("items");
  // The database name is relative, so this folder is what plan.db and missing.db are looked up in.
  SetFormBaseDirectory(&Form, Dir.string());
  Source->SetDataSource(DataSource);
  DataSource->SetDataSet(SQLite);
  EXPECT_EQ(ValuesOf(*EditorFor(Source, "ResourceField")), (TNames{"Zeta", "Alpha"}));
  SQLite->SetDatabaseName("missing.db");
  EXPECT_THROW(ValuesOf(*EditorFor(Source, "ResourceField")), EDatabaseError);
  // SQLite by default creates a database file that does not exist; listing fields at design time
  // must fail without leaving one behind.
  EXPECT_FALSE(fs::exists(Dir / "missing.db"));
  fs::remove_all(Dir);
}

}  // namespace
