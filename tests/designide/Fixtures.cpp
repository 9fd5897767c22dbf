/*
 * Builds the run-time type descriptions that the design-time tests inspect, and supplies two
 * helpers that reach property editors through them. Each type function and each StaticClass holds
 * its description in a function-local static, so it is built on the first call and later calls
 * return the same address. A description that needs another one calls that function while being
 * built, which settles the order of initialisation. Both helpers run GetComponentProperties with a
 * callback that must finish before the helper returns, since it writes to the helper's locals.
 */
#include "Fixtures.h"

#include <gtest/gtest.h>

#include <QApplication>

PTypeInfo TypeInfo_TShape() {
  static const TTypeInfo T = MakeEnumTypeInfo("TShape", {"shCircle", "shSquare", "shTriangle"});
  return &T;
}

PTypeInfo TypeInfo_TShapes() {
  static const TTypeInfo T = MakeSetTypeInfo("TShapes", TypeInfo_TShape());
  return &T;
}

// An integer type with one named constant, wtHeavy = 100.
PTypeInfo TypeInfo_TWeight() {
  // The two functions are inverses: "wtHeavy" gives 100 and 100 gives "wtHeavy". Any other input,
  // such as 99, returns false and leaves the output argument untouched.
  static const TTypeInfo T = MakeIntegerTypeInfo(
      "TWeight",
      [](const String& Ident, Integer& Value) {
        if (!SameText(Ident, "wtHeavy")) return false;
        Value = 100;
        return true;
      },
      [](Integer Value, String& Ident) {
        if (Value != 100) return false;
        Ident = "wtHeavy";
        return true;
      });
  return &T;
}

TClass TLining::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TLining, TPersistent>("TLining")
          .Prop("Thickness", TypeInfo_Integer(), &TLining::Thickness, &TLining::Thickness, 1)
          .Prop("Pattern", TypeInfo_String(), &TLining::Pattern, &TLining::Pattern)
          .Build();
  return &Meta;
}

TClass TSilkLining::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TSilkLining, TLining>("TSilkLining").Build();
  return &Meta;
}

TClass TDock::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TDock, TComponent>("TDock").Build();
  return &Meta;
}

TClass TGadgetItem::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TGadgetItem, TCollectionItem>("TGadgetItem").Build();
  return &Meta;
}

// The collection takes the gadget itself as its owner, so it is made here rather than in a member
// initialiser like the two linings.
TGadget::TGadget(TComponent* AOwner)
    : TComponent(AOwner), FItems(std::make_unique<TCollection>(TGadgetItem::StaticClass(), this)) {}

TClass TGadget::StaticClass() {
  // The order of these calls is the order of the inspector's rows. The defaults 3 and true repeat
  // the field initialisers in the class and must change with them; Weight, Caption, Shape and
  // Shapes declare none. Lining, Silk and Items have a getter alone, so their contents can change
  // but not the object held.
  static const TClassMeta Meta =
      TClassBuilder<TGadget, TComponent>("TGadget")
          .Prop("Count", TypeInfo_Integer(), &TGadget::Count, &TGadget::Count, 3)
          .Prop("Weight", TypeInfo_TWeight(), &TGadget::Weight, &TGadget::Weight)
          .Prop("Caption", TypeInfo_String(), &TGadget::Caption, &TGadget::Caption)
          .Prop("Shape", TypeInfo_TShape(), &TGadget::Shape, &TGadget::Shape)
          .Prop("Shapes", TypeInfo_TShapes(), &TGadget::Shapes, &TGadget::Shapes)
          .Prop("Visible", TypeInfo_Boolean(), &TGadget::Visible, &TGadget::Visible, true)
          .Prop("Lining", TLining::StaticClass()->TypeInfo(), &TGadget::Lining)
          .Prop("Silk", TSilkLining::StaticClass()->TypeInfo(), &TGadget::Silk)
          .Prop("Partner", TDock::StaticClass()->TypeInfo(), &TGadget::Partner,
                &TGadget::SetPartner)
          .Prop("Items", TCollection::StaticClass()->TypeInfo(), &TGadget::Items)
          .Event("OnClick", &TGadget::OnClick)
          .Event("OnChange", &TGadget::OnChange)
          .Build();
  return &Meta;
}

TClass TFancyGadget::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TFancyGadget, TGadget>("TFancyGadget")
                                     .Event("OnCreate", &TFancyGadget::OnCreate)
                                     .Build();
  return &Meta;
}

TClass TFancierGadget::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TFancierGadget, TFancyGadget>("TFancierGadget").Build();
  return &Meta;
}

TClass TTestForm::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TTestForm, TComponent>("TTestForm")
                                     .Method("GadgetClick", &TTestForm::GadgetClick)
                                     .Method("GadgetChange", &TTestForm::GadgetChange)
                                     .Build();
  return &Meta;
}

std::vector<String> PropertyNames(const std::vector<TPersistent*>& Objects, IDesigner* Designer,
                                  TTypeKinds Kinds) {
  std::vector<String> Names;
  GetComponentProperties(Objects, Kinds, Designer,
                         [&Names](const IProperty& P) { Names.push_back(P.GetName()); });
  return Names;
}

void WithEditor(const std::vector<TPersistent*>& Objects, IDesigner* Designer, const String& Name,
                const std::function<void(const TPropertyEditor&)>& Fn, TTypeKinds Kinds) {
  // Without this flag a missing property would skip Fn with all its checks, and the test would
  // pass having tested nothing.
  bool Found = false;
  GetComponentProperties(Objects, Kinds, Designer, [&](const IProperty& P) {
    if (P.GetName() != Name) return;
    Found = true;
    Fn(dynamic_cast<const TPropertyEditor&>(P));
  });
  EXPECT_TRUE(Found) << "property " << Name << " not offered";
}
