/*
 * Checks the database item source through its published property table: six string field names, a
 * data source reference, and lookup of the class by name.
 */
#include "plannerrt/IWDBWebPlanner.h"

#include <gtest/gtest.h>

namespace {

TEST(DBItemSourceTest, PublishesTheSixFieldNamesAsStrings) {
  TORXIWDBItemSource Source(nullptr);
  for (const char* Name : {"StartTimeField", "EndTimeField", "KeyField", "NotesField",
                           "SubjectField", "ResourceField"}) {
    const TPropInfo* P = Source.ClassType()->FindProperty(Name);
    ASSERT_NE(P, nullptr) << Name;
    EXPECT_EQ(P->PropType, TypeInfo_String()) << Name;
    // Each property gets a different value, so two names sharing one field would show up.
    P->SetStr(&Source, String("F_") + Name);
    EXPECT_EQ(P->GetStr(&Source), String("F_") + Name);
  }
  EXPECT_EQ(Source.GetSubjectField(), "F_SubjectField");
}

TEST(DBItemSourceTest, DataSourceIsAReferenceThatClearsWhenFreed) {
  TComponent Form(nullptr);
  auto* Source = new TORXIWDBItemSource(&Form);
  auto* DataSource = new TDataSource(&Form);
  EXPECT_EQ(Source->GetDataSource(), nullptr);

  const TPropInfo* P = Source->ClassType()->FindProperty("DataSource");
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(P->PropType, TDataSource::StaticClass()->TypeInfo());
  // Sets the reference by property info rather than a setter, then reads it through the getter.
  P->SetObj(Source, DataSource);
  EXPECT_EQ(Source->GetDataSource(), DataSource);

  // The item source outlives the data source here, so it must drop its pointer when the other is
  // destroyed.
  delete DataSource;
  EXPECT_EQ(Source->GetDataSource(), nullptr);
}

TEST(DBItemSourceTest, FormFilesCreateItemSourcesByClassName) {
  EXPECT_EQ(GetClass("TORXIWDBItemSource"), TORXIWDBItemSource::StaticClass());
}

}  // namespace
