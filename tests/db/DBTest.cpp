/*
 * Checks how data sets, their fields and the data sources that refer to them are linked, listed
 * and freed. Components are created with a form as owner and then deleted in varying orders, to
 * show that a reference is cleared and a field goes with its data set. Field names come from the
 * persistent fields when there are some, and otherwise from the field definitions. The last tests
 * cover lookup errors and the class names that forms use.
 */
#include "db/DB.h"

#include <gtest/gtest.h>

namespace {

std::vector<String> NamesOf(TDataSet& DataSet) {
  TStringList List;
  DataSet.GetFieldNames(&List);
  std::vector<String> Names;
  for (int I = 0; I < List.Count(); ++I) Names.push_back(List[I]);
  return Names;
}

TEST(DataSourceTest, ReferenceClearsWhenTheDataSetIsFreed) {
  TComponent Form(nullptr);
  auto* Source = new TDataSource(&Form);
  auto* First = new TDataSet(&Form);
  auto* Second = new TDataSet(&Form);
  Source->SetDataSet(First);
  // Replacing the reference must also drop the link to First; otherwise deleting First could clear
  // a reference that now points to Second.
  Source->SetDataSet(Second);
  // The replaced data set no longer reports to the source...
  delete First;
  EXPECT_EQ(Source->GetDataSet(), Second);
  // ...while the current one does.
  delete Second;
  EXPECT_EQ(Source->GetDataSet(), nullptr);
}

TEST(DataSourceTest, FreeingTheSourceFirstLeavesTheDataSetUsable) {
  TComponent Form(nullptr);
  auto* Source = new TDataSource(&Form);
  auto* DataSet = new TDataSet(&Form);
  Source->SetDataSet(DataSet);
  delete Source;
  delete DataSet;  // would touch the freed source if it still held its notification
}

TEST(DataSourceTest, DataSetIsAPublishedComponentReference) {
  const TPropInfo* P = TDataSource::StaticClass()->FindProperty("DataSet");
  ASSERT_NE(P, nullptr);
  // The property carries the type of TDataSet itself, which is what lets SetObj reject a plain
  // TComponent below.
  EXPECT_EQ(P->PropType, TDataSet::StaticClass()->TypeInfo());
  EXPECT_EQ(P->PropType->ClassType, TDataSet::StaticClass());
  TComponent Form(nullptr);
  // Being declared after Form, Source is destroyed before its owner, so the form never comes to
  // free an object on the stack.
  TDataSource Source(&Form);
  auto* DataSet = new TDataSet(&Form);
  P->SetObj(&Source, DataSet);
  EXPECT_EQ(P->GetObj(&Source), DataSet);
  TComponent NotADataSet(nullptr);
  EXPECT_THROW(P->SetObj(&Source, &NotADataSet), EInvalidCast);
}

TEST(DataSetTest, ListsFieldDefinitionsInTheirOrder) {
  TDataSet DataSet(nullptr);
  // The names are added against alphabetical order, so a sorted listing would fail.
  DataSet.FieldDefs()->Add("Zeta", ftString);
  DataSet.FieldDefs()->Add("Alpha", ftInteger);
  EXPECT_EQ(NamesOf(DataSet), (std::vector<String>{"Zeta", "Alpha"}));
}

TEST(DataSetTest, PersistentFieldsTakePrecedenceOverDefinitions) {
  TComponent Form(nullptr);
  auto* DataSet = new TDataSet(&Form);
  DataSet->FieldDefs()->Add("FromDefinition", ftString);
  auto* Second = new TField(&Form);
  Second->SetFieldName("Second");
  auto* First = new TField(&Form);
  First->SetFieldName("First");
  // Fields are listed in the order they join the data set, not the order of creation: Second was
  // created first but is attached last.
  First->SetDataSet(DataSet);
  Second->SetDataSet(DataSet);
  EXPECT_EQ(NamesOf(*DataSet), (std::vector<String>{"First", "Second"}));
  delete First;
  EXPECT_EQ(NamesOf(*DataSet), (std::vector<String>{"Second"}));
  delete Second;
  // With the last field gone the definition shows again, so it was hidden and not discarded.
  EXPECT_EQ(NamesOf(*DataSet), (std::vector<String>{"FromDefinition"}));
}

TEST(DataSetTest, ReplacesTheListContent) {
  TDataSet DataSet(nullptr);
  DataSet.FieldDefs()->Add("A", ftString);
  TStringList List;
  List.Add("stale");
  DataSet.GetFieldNames(&List);
  ASSERT_EQ(List.Count(), 1);
  EXPECT_EQ(List[0], "A");
}

TEST(DataSetTest, FreesItsFieldsAndTheFormFreesTheRest) {
  TComponent Form(nullptr);
  auto* DataSet = new TDataSet(&Form);
  auto* Field = new TField(&Form);
  Field->SetDataSet(DataSet);
  auto* Other = new TField(&Form);
  // The form owns both fields, so its count drops from three to one only if the freed data set and
  // field also leave the owner's list.
  delete DataSet;
  // The data set took its field with it; the unattached one is the form's.
  ASSERT_EQ(Form.ComponentCount(), 1);
  EXPECT_EQ(Form.Components(0), Other);
}

TEST(DataSetTest, FieldsAreStoredInsideTheirDataSet) {
  TComponent Form(nullptr);
  auto* DataSet = new TDataSet(&Form);
  auto* Field = new TField(&Form);
  Field->SetParentComponent(DataSet);
  EXPECT_EQ(Field->GetParentComponent(), DataSet);
  std::vector<TComponent*> FormChildren, DataSetChildren;
  Form.GetChildren([&](TComponent* C) { FormChildren.push_back(C); }, &Form);
  DataSet->GetChildren([&](TComponent* C) { DataSetChildren.push_back(C); }, &Form);
  // The form owns the field too but does not report it as a child, since a field is stored under
  // its data set and would otherwise be written twice.
  EXPECT_EQ(FormChildren, (std::vector<TComponent*>{DataSet}));
  EXPECT_EQ(DataSetChildren, (std::vector<TComponent*>{Field}));
  EXPECT_THROW(Field->SetParentComponent(&Form), EDatabaseError);
}

TEST(DataSetTest, LookupsIgnoreCaseAndNameTheDataSetWhenMissing) {
  TDataSet DataSet(nullptr);
  DataSet.SetName("Orders");
  DataSet.FieldDefs()->Add("Amount", ftFloat);
  EXPECT_EQ(DataSet.FieldDefs()->Find("AMOUNT")->GetDataType(), ftFloat);
  try {
    DataSet.FieldDefs()->Find("Total");
    FAIL() << "no exception";
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message, "Orders: Field 'Total' not found");
  }
  // Definitions and fields are separate collections: "Amount" exists as a definition but no field
  // was created for it. FindField answers null where FieldByName throws.
  EXPECT_EQ(DataSet.Fields()->FindField("Amount"), nullptr);
  EXPECT_THROW(DataSet.Fields()->FieldByName("Amount"), EDatabaseError);
}

TEST(DataSetTest, FormsFindTheClassesByName) {
  EXPECT_EQ(GetClass("TDataSource"), TDataSource::StaticClass());
  EXPECT_EQ(GetClass("TField"), TField::StaticClass());
}

}  // namespace
