#include <gtest/gtest.h>

#include "rtl/Classes.h"

namespace {

enum TFruit { frApple, frPear };
PTypeInfo TypeInfo_TFruit() {
  static const TTypeInfo T = MakeEnumTypeInfo("TFruit", {"frApple", "frPear"});
  return &T;
}

class TBasket : public TComponent {
 public:
  using TComponent::TComponent;
  static TClass StaticClass();
  TClass ClassType() const override { return StaticClass(); }
  Integer Count = 3;
  TFruit Fruit = frApple;
  String Label() const { return FLabel; }
  void SetLabel(const String& V) { FLabel = V; }
  TNotifyEvent OnEmpty;
  void BasketEmpty(TObject*) { ++Emptied; }
  int Emptied = 0;

 private:
  String FLabel;
};

TClass TBasket::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TBasket, TComponent>("TBasket")
          .Prop("Count", TypeInfo_Integer(), &TBasket::Count, &TBasket::Count, 3)
          .Prop("Fruit", TypeInfo_TFruit(), &TBasket::Fruit, &TBasket::Fruit)
          .Prop("Label", TypeInfo_String(), &TBasket::Label, &TBasket::SetLabel)
          .Event("OnEmpty", &TBasket::OnEmpty)
          .Method("BasketEmpty", &TBasket::BasketEmpty)
          .Build();
  return &Meta;
}

TEST(ClassMeta, PublishedMembersReachTheObject) {
  TBasket B(nullptr);
  TClass C = B.ClassType();
  EXPECT_EQ(C->ClassName, "TBasket");
  EXPECT_TRUE(C->InheritsFrom(TComponent::StaticClass()));
  const TPropInfo* Count = C->FindProperty("count");
  ASSERT_NE(Count, nullptr);
  Count->SetOrd(&B, 7);
  EXPECT_EQ(B.Count, 7);
  EXPECT_TRUE(Count->HasDefault);
  C->FindProperty("Label")->SetStr(&B, "x");
  EXPECT_EQ(B.Label(), "x");
  EXPECT_EQ(C->FindProperty("Name")->PropType, TypeInfo_String());
  const TMethodInfo* M = C->FindMethod("BasketEmpty");
  ASSERT_NE(M, nullptr);
  C->FindProperty("OnEmpty")->SetMethod(&B, &B, M);
  B.OnEmpty(&B);
  EXPECT_EQ(B.Emptied, 1);
  EXPECT_EQ(C->FindProperty("OnEmpty")->GetMethod(&B).Name, "BasketEmpty");
  std::unique_ptr<TObject> Made(C->Factory(nullptr));
  EXPECT_TRUE(Made->Is<TBasket>());
}

}  // namespace
