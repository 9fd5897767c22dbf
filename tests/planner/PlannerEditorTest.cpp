/*
 * Checks what a double-click on a planner does in the designer: the component editor walks the
 * published properties and opens the collection named Items. A recording designer notes the
 * collections edited, the methods shown and the modifications, so a test can also prove that
 * nothing else happened. Planners get their editor through the registry; the other tests construct
 * it directly on a component whose property name they choose. The last tests make the collection
 * editor fail and follow the exception out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "package/IWWebPlannerDEReg.h"
#include "planner/IWWebPlannerDE.h"
#include "plannerrt/IWWebPlanner.h"
#include "tests/support/RecordingDesigner.h"

namespace {

// Adds nothing to the planner but a class of its own, to show that the registration also covers
// descendants.
class TMyPlanner : public TORXIWWebPlanner {
 public:
  using TORXIWWebPlanner::TORXIWWebPlanner;
  RTL_CLASS_METADATA()
};

TClass TMyPlanner::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TMyPlanner, TORXIWWebPlanner>("TMyPlanner").Build();
  return &Meta;
}

// A component with an OnClick event, then one collection property named as
// the test says, then a string property. The default component editor would
// settle on OnClick and show it; the planner's editor must never do so.
class TListHolder : public TComponent {
 public:
  // The metadata is built per object rather than once per class, because the name of the
  // collection property differs from test to test. The order of the calls matters too: the event
  // comes before the collection and Notes after it, which lets a test see where the walk stopped.
  explicit TListHolder(TComponent* AOwner, const String& ListName = "Items")
      : TComponent(AOwner),
        FList(TPlannerItem::StaticClass(), this),
        FMeta(TClassBuilder<TListHolder, TComponent>("TListHolder")
                  .Event("OnClick", &TListHolder::OnClick)
                  .Prop(ListName, TCollection::StaticClass()->TypeInfo(), &TListHolder::GetList)
                  .Prop("Notes", TypeInfo_String(), &TListHolder::FNotes, &TListHolder::FNotes)
                  .Build()) {}
  // Points into this object, so the class information is valid only as long as the holder lives.
  TClass ClassType() const override { return &FMeta; }
  TCollection* GetList() const { return const_cast<TCollection*>(&FList); }

  TNotifyEvent OnClick;

 private:
  TCollection FList;
  String FNotes;
  TClassMeta FMeta;
};

// Remembers every property the walk presents.
class TWatchedPlannerEditor : public TIWWebPlannerEditor {
 public:
  using TIWWebPlannerEditor::TIWWebPlannerEditor;
  void EditProperty(const IProperty& Prop, bool& Continue) override {
    // Recorded before the inherited call, so a property whose editing throws is still in the list.
    Presented.push_back(Prop.GetName());
    TIWWebPlannerEditor::EditProperty(Prop, Continue);
  }
  std::vector<String> Presented;
};

class PlannerEditorTest : public ::testing::Test {
 protected:
  // GetComponentEditor depends on this registration; the tests that construct an editor themselves
  // do not.
  static void SetUpTestSuite() { IWWebPlannerDEReg_Register(); }

  TComponent FForm{nullptr};
  TRecordingDesigner FDesigner{&FForm};
};

// A double-click opens the planner's item collection, and does nothing else.
TEST_F(PlannerEditorTest, DoubleClickOnAPlannerOrADerivedPlannerOpensItsItems) {
  TORXIWWebPlanner* Planners[] = {new TORXIWWebPlanner(&FForm), new TMyPlanner(&FForm)};
  for (TORXIWWebPlanner* Planner : Planners) {
    SCOPED_TRACE(Planner->ClassName());
    // Index 0 gives Planner1, so the text expected below is Planner1.Items. Without a name there
    // would be no prefix to check.
    Planner->SetName("Planner" + IntToStr(Planner->ComponentIndex() + 1));
    // Both planners share one designer; without this the second turn would count two collections.
    FDesigner.EditedCollections.clear();
    std::unique_ptr<TComponentEditor> Editor = GetComponentEditor(Planner, &FDesigner);
    ASSERT_EQ(Editor->ClassType(), TIWWebPlannerEditor::StaticClass());
    EXPECT_EQ(Editor->GetVerbCount(), 0);

    Editor->Edit();
    ASSERT_EQ(FDesigner.EditedCollections.size(), 1u);
    EXPECT_EQ(FDesigner.EditedCollections[0].first, Planner->GetItems());
    EXPECT_EQ(FDesigner.EditedCollections[0].second, Planner->GetName() + ".Items");
    EXPECT_TRUE(FDesigner.ShownMethods.empty());
    EXPECT_EQ(FDesigner.ModifiedCount, 0);
  }
}

struct TNameCase {
  const char* Name;
  bool Edited;
};

class PlannerEditorNames : public PlannerEditorTest,
                           public ::testing::WithParamInterface<TNameCase> {};

// Only ASCII letters fold: a dotted capital I, a dotless small i or a long s
// never stand for an ASCII letter.
TEST_P(PlannerEditorNames, EditsOnlyThePropertyNamedItemsInAnyLetterCase) {
  auto* Holder = new TListHolder(&FForm, GetParam().Name);
  Holder->SetName("Holder");
  // Constructed directly, since the package registers its editor for planners and this holder is
  // not one.
  TIWWebPlannerEditor Editor(Holder, &FDesigner);
  Editor.Edit();
  ASSERT_EQ(FDesigner.EditedCollections.size(), GetParam().Edited ? 1u : 0u);
  if (GetParam().Edited) {
    EXPECT_EQ(FDesigner.EditedCollections[0].first, Holder->GetList());
    // The text keeps the property's own spelling: ITEMS gives Holder.ITEMS, not Holder.Items.
    EXPECT_EQ(FDesigner.EditedCollections[0].second, String("Holder.") + GetParam().Name);
  }
  EXPECT_TRUE(FDesigner.ShownMethods.empty());
  EXPECT_EQ(FDesigner.ModifiedCount, 0);
}

// Item, Items2 and XItems rule out a match on a part of the name. The tests are named by index,
// Case0 to Case8, because test names may hold only ASCII letters and digits, which the last three
// names break.
INSTANTIATE_TEST_SUITE_P(Names, PlannerEditorNames,
                         ::testing::Values(TNameCase{"Items", true}, TNameCase{"ITEMS", true},
                                           TNameCase{"iTeMs", true}, TNameCase{"Item", false},
                                           TNameCase{"Items2", false}, TNameCase{"XItems", false},
                                           TNameCase{"\xC4\xB0TEMS", false},   // U+0130
                                           TNameCase{"\xC4\xB1tems", false},   // U+0131
                                           TNameCase{"Item\xC5\xBF", false}),  // U+017F
                         [](const auto& Info) { return "Case" + IntToStr(Info.index); });

TEST_F(PlannerEditorTest, TheWalkEndsAtTheItemsProperty) {
  auto* Holder = new TListHolder(&FForm);
  TWatchedPlannerEditor Editor(Holder, &FDesigner);
  Editor.Edit();
  ASSERT_FALSE(Editor.Presented.empty());
  // Only the end of the walk and single names are checked, not the whole list, since the holder
  // may also inherit properties from TComponent.
  EXPECT_EQ(Editor.Presented.back(), "Items");
  // OnClick was presented and passed over, so the walk went beyond the event without settling on
  // it.
  EXPECT_EQ(std::count(Editor.Presented.begin(), Editor.Presented.end(), "OnClick"), 1);
  EXPECT_EQ(std::count(Editor.Presented.begin(), Editor.Presented.end(), "Notes"), 0);
  EXPECT_EQ(FDesigner.EditedCollections.size(), 1u);
}

// Without an Items property a double-click has no effect at all; in
// particular the event the default editor would pick is not shown.
TEST_F(PlannerEditorTest, AComponentWithoutItemsIsLeftAlone) {
  auto* Holder = new TListHolder(&FForm, "Entries");
  TWatchedPlannerEditor Editor(Holder, &FDesigner);
  Editor.Edit();
  EXPECT_EQ(Editor.Presented.back(), "Notes");  // the whole walk ran
  EXPECT_TRUE(FDesigner.EditedCollections.empty());
  EXPECT_TRUE(FDesigner.ShownMethods.empty());
}

TEST_F(PlannerEditorTest, AFailingCollectionEditorReachesTheHost) {
  auto* Planner = new TORXIWWebPlanner(&FForm);
  FDesigner.FailCollectionEditor = true;
  TWatchedPlannerEditor Editor(Planner, &FDesigner);
  EXPECT_THROW(Editor.Edit(), Exception);
  // The walk had got as far as Items, so the exception comes from opening the collection and not
  // from an earlier step.
  EXPECT_EQ(Editor.Presented.back(), "Items");
}

TEST_F(PlannerEditorTest, AFailingEditLeavesTheContinueFlagAsItWas) {
  auto* Planner = new TORXIWWebPlanner(&FForm);
  FDesigner.FailCollectionEditor = true;
  TIWWebPlannerEditor Editor(Planner, &FDesigner);
  bool Reached = false;
  // Gets the real Items property from the walk so that EditProperty can be called directly, with a
  // flag the test can inspect after the exception.
  GetComponentProperties({Planner}, PropertyTypeKinds(), &FDesigner, [&](const IProperty& Prop) {
    if (Prop.GetName() != "Items") return;
    Reached = true;
    // Both starting values are needed: with true alone, code that sets the flag to true before
    // failing would go unnoticed.
    for (const bool Before : {true, false}) {
      bool Continue = Before;
      EXPECT_THROW(Editor.EditProperty(Prop, Continue), Exception);
      EXPECT_EQ(Continue, Before);
    }
  });
  // The checks sit inside a callback; if Items were never presented they would not run and the
  // test would pass without testing anything.
  EXPECT_TRUE(Reached);
}

}  // namespace
