/*
 * Tests the planner control as property editors and form files see it: through property lists,
 * class lookup and the two writers, as well as through its setters. A parameterized suite walks
 * seven classes reached from one planner, and the single tests after it cover copying into
 * sub-objects, making them late, streaming and creation by name. The tests share no state, and
 * planners made with new get a form as their owner. Several tests take a pointer before acting and
 * compare it afterwards, since identity matters as much as content.
 */
#include "plannerrt/IWWebPlanner.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "rtl/Streaming.h"

namespace {

// Every object whose class a color property editor is registered for, as
// a planner holds it.
struct TLookObject {
  const char* Path;
  TClass Class;
  // Reaches the object from a planner built by the test, so each run inspects a fresh one; the
  // "Items[0]" row needs an item to exist already.
  std::function<TObject*(TORXIWWebPlanner&)> Get;
};

class PlannerLook : public ::testing::TestWithParam<TLookObject> {};

// The color editors are registered per class with an empty property name, so
// each class must publish at least one TIWColor property of its own; and the
// writer leaves out values at their default, so a stated default that differs
// from the constructed value would make a file lose that value.
TEST_P(PlannerLook, PublishesItsOwnColorsWithTruthfulDefaults) {
  TORXIWWebPlanner Planner(nullptr);
  Planner.GetItems()->Add();
  TObject* Obj = GetParam().Get(Planner);
  // Has to stop here on a mismatch, because the loop below applies this class's accessors to Obj.
  ASSERT_EQ(Obj->ClassType(), GetParam().Class);

  int Colors = 0;
  for (const TPropInfo& P : GetParam().Class->Properties) {
    if (P.PropType == TypeInfo_TIWColor()) ++Colors;
    if (P.HasDefault) {
      EXPECT_EQ(P.GetOrd(Obj), P.Default) << GetParam().Path << "." << P.Name;
    }
  }
  EXPECT_GE(Colors, 1) << GetParam().Path;
}

INSTANTIATE_TEST_SUITE_P(
    SevenClasses, PlannerLook,
    ::testing::Values(TLookObject{"Items[0]", TPlannerItem::StaticClass(),
                                  [](TORXIWWebPlanner& P) { return P.GetItems()->Items(0); }},
                      TLookObject{"Header", TPlannerHeader::StaticClass(),
                                  [](TORXIWWebPlanner& P) { return P.GetHeader(); }},
                      TLookObject{"Display", TPlannerDisplay::StaticClass(),
                                  [](TORXIWWebPlanner& P) { return P.GetDisplay(); }},
                      TLookObject{"Display.Bands", TBands::StaticClass(),
                                  [](TORXIWWebPlanner& P) { return P.GetDisplay()->GetBands(); }},
                      TLookObject{"SideBar", TPlannerSideBar::StaticClass(),
                                  [](TORXIWWebPlanner& P) { return P.GetSideBar(); }},
                      TLookObject{"PositionProp", TPositionProp::StaticClass(),
                                  [](TORXIWWebPlanner& P) { return P.GetPositionProp(); }},
                      TLookObject{"PopupEdit", TPopupEdit::StaticClass(),
                                  [](TORXIWWebPlanner& P) { return P.GetPopupEdit(); }}),
    [](const auto& Info) {
      String Name = Info.param.Path;
      // GoogleTest takes only letters, digits and underscores in these names, so "Display.Bands"
      // becomes "DisplayBands" and "Items[0]" becomes "Items0".
      std::erase_if(Name, [](char C) { return C == '.' || C == '[' || C == ']'; });
      return Name;
    });

TEST(PlannerTest, PlannerColorIsATIWColorOutsideTheSevenClasses) {
  const TPropInfo* P = TORXIWWebPlanner::StaticClass()->FindProperty("Color");
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(P->PropType, TypeInfo_TIWColor());
  EXPECT_EQ(TORXIWCustomWebPlanner::StaticClass()->FindProperty("Background")->PropType,
            TIPicture::StaticClass()->TypeInfo());
}

// The reader streams into sub-objects and collections in place; a property
// that could be set would be read as a component reference instead.
TEST(PlannerTest, SubObjectsAreReadOnlyAndSettingThemCopies) {
  TORXIWWebPlanner Planner(nullptr);
  TORXIWWebPlanner Other(nullptr);
  for (const char* Name :
       {"Background", "Items", "Header", "Display", "SideBar", "PositionProp", "PopupEdit"}) {
    const TPropInfo* P = Planner.ClassType()->FindProperty(Name);
    ASSERT_NE(P, nullptr) << Name;
    EXPECT_FALSE(P->IsWritable()) << Name;
    EXPECT_NE(P->GetObj(&Planner), nullptr) << Name;
  }

  const TPropInfo* HeaderHeight = TPlannerHeader::StaticClass()->FindProperty("Height");
  const TPropInfo* BandsColor = TBands::StaticClass()->FindProperty("PrimaryColor");
  HeaderHeight->SetOrd(Other.GetHeader(), 40);
  BandsColor->SetOrd(Other.GetDisplay()->GetBands(), 0x123456);
  Other.GetItems()->Add()->SetSubject("Review");

  // Remembered before the setters run: afterwards the same addresses must hold the values given to
  // Other, down to the nested Bands, which no call sets directly.
  TPlannerHeader* Header = Planner.GetHeader();
  TBands* Bands = Planner.GetDisplay()->GetBands();
  Planner.SetHeader(Other.GetHeader());
  Planner.SetDisplay(Other.GetDisplay());
  Planner.SetItems(Other.GetItems());
  EXPECT_EQ(Planner.GetHeader(), Header);
  EXPECT_EQ(Planner.GetDisplay()->GetBands(), Bands);
  EXPECT_EQ(HeaderHeight->GetOrd(Header), 40);
  EXPECT_EQ(BandsColor->GetOrd(Bands), 0x123456);
  // Planner's own collection was empty, so one item is exactly what Other had; the assert also
  // guards the access to Items(0).
  ASSERT_EQ(Planner.GetItems()->Count(), 1);
  EXPECT_EQ(Planner.GetItems()->Items(0)->GetDisplayName(), "Review");
}

TEST(PlannerTest, BackgroundAlwaysHoldsThePlannersOwnPicture) {
  TORXIWWebPlanner Planner(nullptr);
  TIPicture* Picture = Planner.GetBackground();
  ASSERT_NE(Picture, nullptr);
  TIPicture Other;
  // Other is declared after Planner and so destroyed first; a planner that kept this pointer would
  // be left with a dead one. Neither an empty picture nor null may replace the planner's own.
  Planner.SetBackground(&Other);
  Planner.SetBackground(nullptr);
  EXPECT_EQ(Planner.GetBackground(), Picture);
  EXPECT_TRUE(Picture->IsEmpty());
}

// The sub-objects are made when first asked for. Until then they hold their
// defaults: both writers give an untouched planner back as one whose parts
// were made and left alone, and writing makes nothing.
TEST(PlannerTest, SubObjectsNeverAskedForAreWrittenAsDefaultsWithoutBeingMade) {
  const std::vector<const char*> Parts{"Background", "Items",        "Header",   "Display",
                                       "SideBar",    "PositionProp", "PopupEdit"};
  TComponent Form(nullptr);
  Form.SetName("Form");
  auto Place = [&Form](const char* Name) {
    auto* P = new TORXIWWebPlanner(&Form);
    P->SetName(Name);
    // A value the writers do put out, so the blocks compared below are not empty.
    P->SetPositions(2);
    return P;
  };
  TORXIWWebPlanner* Untouched = Place("A");
  TORXIWWebPlanner* Asked = Place("A2");
  TORXIWWebPlanner* Changed = Place("A3");
  for (const char* Name : Parts) Asked->ClassType()->FindProperty(Name)->GetObj(Asked);
  TPlannerHeader::StaticClass()->FindProperty("Height")->SetOrd(Changed->GetHeader(), 40);

  const String Whole = WriteComponent(&Form);
  // A planner's block from its class name on.
  auto Block = [&Whole](const String& Name) {
    // Skips "object " (7 characters), the name and the colon, so for "A" the block starts 9
    // characters after the match. With the colon in the search text, "A" cannot match "A2". The
    // block ends at the first "end" after that.
    const size_t From = Whole.find("object " + Name + ":") + Name.size() + 8;
    return Whole.substr(From, Whole.find("end", From) - From);
  };
  EXPECT_EQ(Block("A"), Block("A2"));
  EXPECT_NE(Block("A").find("Positions = 2"), String::npos) << Block("A");
  // Properties of parts are written with a dotted path such as Header.Height, so a block without a
  // dot holds none of them.
  EXPECT_EQ(Block("A").find('.'), String::npos) << Block("A");
  EXPECT_NE(Block("A3").find("Header.Height = 40"), String::npos) << Block("A3");
  String State = WriteComponentState(Untouched, &Form);
  // Apart from the name both states must be equal: the two characters of "A2" are replaced by "A"
  // at the offset where State has its name.
  EXPECT_EQ(State, WriteComponentState(Asked, &Form).replace(State.find("A"), 2, "A"));
  // Checked after both writers have run, as either could have made a part while reading it.
  for (const char* Name : Parts)
    EXPECT_FALSE(Untouched->ClassType()->FindProperty(Name)->IsMade(Untouched)) << Name;
  EXPECT_TRUE(Changed->ClassType()->FindProperty("Header")->IsMade(Changed));
}

TEST(PlannerTest, FormFilesCreatePlannersByClassName) {
  TComponent Form(nullptr);
  TClass C = GetClass("torxiwwebplanner");
  ASSERT_EQ(C, TORXIWWebPlanner::StaticClass());
  TObject* Obj = C->Factory(&Form);
  EXPECT_EQ(Form.ComponentCount(), 1);
  EXPECT_EQ(Form.Components(0), Obj);
  // The base class is not to be found by name, so a form file cannot create one.
  EXPECT_EQ(GetClass("TORXIWCustomWebPlanner"), nullptr);
}

TEST(PlannerTest, ItemSourceReferenceClearsWhenTheSourceIsFreed) {
  TComponent Form(nullptr);
  auto* Planner = new TORXIWWebPlanner(&Form);
  auto* Source = new TPlannerItemSource(&Form);
  Planner->SetItemSource(Source);
  // The planner and the form both outlive the source here, so the planner must drop its pointer
  // when the source goes.
  delete Source;
  EXPECT_EQ(Planner->GetItemSource(), nullptr);
}

TEST(PlannerTest, PositionsBelowOneAreRefused) {
  TORXIWWebPlanner Planner(nullptr);
  EXPECT_THROW(Planner.SetPositions(0), EInvalidOperation);
  EXPECT_EQ(Planner.GetPositions(), 1);
  Planner.SetPositions(3);
  EXPECT_EQ(Planner.GetPositions(), 3);
}

}  // namespace
