/*
 * Exercises the property editors and component editors against a live form holding two gadgets and
 * a dock. Property tests ask for the editor of a named property over one or more objects, read and
 * write it as text, then check the objects themselves. The recording designer stands in for the
 * host: it counts modifications and keeps the collections and event methods it was asked to open,
 * so tests can check those requests too. Later tests walk the properties of one component through
 * an editor's Edit and check where the walk stops and which event is shown.
 */
#include <gtest/gtest.h>

#include "Fixtures.h"

namespace {

// Form must stay the first member: the initializers below it take its address, and members are
// built in declaration order and destroyed in reverse. The components are created with Form as
// owner, and nothing here deletes them.
class EditorsTest : public ::testing::Test {
 protected:
  EditorsTest() {
    // The names matter to the tests: component references are picked by them, FindComponent looks
    // them up, and the collection editor's title is built from one.
    Form.SetName("Form1");
    A->SetName("Gadget1");
    B->SetName("Gadget2");
    Dock->SetName("Dock1");
  }
  TTestForm Form{nullptr};
  TGadget* A = new TGadget(&Form);
  TGadget* B = new TGadget(&Form);
  TDock* Dock = new TDock(&Form);
  TRecordingDesigner Designer{&Form};
};

TEST_F(EditorsTest, DefaultEditorPerKind) {
  const std::vector<std::pair<String, String>> Expected = {
      {"Name", "TComponentNameProperty"}, {"Count", "TIntegerProperty"},
      {"Weight", "TIntegerProperty"},     {"Caption", "TStringProperty"},
      {"Shape", "TEnumProperty"},         {"Shapes", "TSetProperty"},
      {"Visible", "TBoolProperty"},       {"Lining", "TClassProperty"},
      {"Silk", "TClassProperty"},         {"Partner", "TComponentProperty"},
      {"Items", "TCollectionProperty"},   {"OnClick", "TMethodProperty"},
      {"OnChange", "TMethodProperty"},
  };
  std::vector<std::pair<String, String>> Got;
  // The order of Expected counts as well as its content, because Got is filled in the order the
  // walk presents properties. The cast to a reference throws std::bad_cast if a property is not
  // backed by a TPropertyEditor.
  GetComponentProperties({A}, AllTypeKinds(), &Designer, [&Got](const IProperty& P) {
    Got.push_back({P.GetName(), dynamic_cast<const TPropertyEditor&>(P).ClassName()});
  });
  EXPECT_EQ(Got, Expected);
  // Events only on request.
  EXPECT_EQ(PropertyNames({A}, &Designer).size(), Expected.size() - 2);
}

TEST_F(EditorsTest, SeveralObjectsShareOnlyMultiSelectProperties) {
  std::vector<String> Names = PropertyNames({A, B}, &Designer);
  EXPECT_EQ(std::count(Names.begin(), Names.end(), "Name"), 0);
  EXPECT_EQ(std::count(Names.begin(), Names.end(), "Caption"), 1);
  // Items has no multi-select attribute.
  EXPECT_EQ(std::count(Names.begin(), Names.end(), "Items"), 0);
  // A dock has none of a gadget's properties but Name, which is single-select.
  EXPECT_TRUE(PropertyNames({A, Dock}, &Designer).empty());

  A->Caption = "one";
  B->Caption = "two";
  // With different values, GetValue answers for the first object while GetVisualValue is blank. A
  // single SetValue then writes to both objects.
  WithEditor({A, B}, &Designer, "Caption", [&](const TPropertyEditor& E) {
    EXPECT_FALSE(E.AllEqual());
    EXPECT_EQ(E.GetValue(), "one");
    EXPECT_EQ(E.GetVisualValue(), "");
    E.SetValue("both");
  });
  EXPECT_EQ(A->Caption, "both");
  EXPECT_EQ(B->Caption, "both");
  // The designer hears of one modification per edit, not one per object written.
  EXPECT_EQ(Designer.ModifiedCount, 1);
  WithEditor({A, B}, &Designer, "Caption",
             [&](const TPropertyEditor& E) { EXPECT_EQ(E.GetVisualValue(), "both"); });
}

TEST_F(EditorsTest, IntegerTakesDecimalAndHexAndRefusesRubbish) {
  // Both gadgets start with Count at 3, which is also its default. "-12" and "$10" are accepted,
  // the latter as hexadecimal, so both objects end at 16. The refused "12x" changes nothing and
  // adds nothing to ModifiedCount, which stays at 2.
  WithEditor({A, B}, &Designer, "Count", [&](const TPropertyEditor& E) {
    EXPECT_EQ(E.GetValue(), "3");
    EXPECT_TRUE(E.GetIsDefault());
    E.SetValue("-12");
    EXPECT_EQ(E.GetValue(), "-12");
    EXPECT_FALSE(E.GetIsDefault());
    E.SetValue("$10");
    // A try block rather than EXPECT_THROW, since the message must be inspected too: it has to
    // start with the fixed text and quote the refused input.
    try {
      E.SetValue("12x");
      ADD_FAILURE() << "rubbish accepted";
    } catch (const EPropertyError& Error) {
      EXPECT_EQ(Error.Message.rfind("Invalid property value", 0), 0u) << Error.Message;
      EXPECT_NE(Error.Message.find("12x"), String::npos) << Error.Message;
    }
  });
  EXPECT_EQ(A->Count, 16);
  EXPECT_EQ(B->Count, 16);
  EXPECT_EQ(Designer.ModifiedCount, 2);
}

TEST_F(EditorsTest, IntegerTypeWithNamedConstantsShowsAndTakesTheNames) {
  // A value with a named constant is shown by its declared spelling, whatever letter case was
  // typed. A value without one, such as 0 or 7, is shown as a number. A name that is not among the
  // constants is refused, and 7 survives it.
  WithEditor({A}, &Designer, "Weight", [&](const TPropertyEditor& E) {
    EXPECT_EQ(E.GetValue(), "0");
    E.SetValue("WTHEAVY");
    EXPECT_EQ(E.GetValue(), "wtHeavy");
    E.SetValue("7");
    EXPECT_EQ(E.GetValue(), "7");
    EXPECT_THROW(E.SetValue("wtLight"), EPropertyError);
  });
  EXPECT_EQ(A->Weight, 7);
}

TEST_F(EditorsTest, EnumerationListsNamesAndEditCyclesThem) {
  WithEditor({A}, &Designer, "Shape", [&](const TPropertyEditor& E) {
    EXPECT_EQ(E.GetAttributes(), (TPropertyAttributes{paValueList, paMultiSelect}));
    std::vector<String> Values;
    // The names arrive in declaration order, which is also the order Edit steps through: from
    // shTriangle, the last, it goes to shCircle.
    E.GetValues([&Values](const String& S) { Values.push_back(S); });
    EXPECT_EQ(Values, (std::vector<String>{"shCircle", "shSquare", "shTriangle"}));
    E.SetValue("SHTRIANGLE");
    EXPECT_EQ(E.GetValue(), "shTriangle");
    E.Edit();  // wraps round to the first
    EXPECT_EQ(E.GetValue(), "shCircle");
    EXPECT_THROW(E.SetValue("shOval"), EPropertyError);
  });
  // The refused shOval leaves the value that Edit had set.
  EXPECT_EQ(A->Shape, shCircle);
  WithEditor({A}, &Designer, "Visible", [&](const TPropertyEditor& E) {
    E.Edit();
    EXPECT_EQ(E.GetValue(), "False");
  });
  EXPECT_FALSE(A->Visible);
}

TEST_F(EditorsTest, SetExpandsIntoElements) {
  // The two sets have no element in common, so every element differs between A and B.
  A->Shapes = {shCircle, shTriangle};
  B->Shapes = {shSquare};
  WithEditor({A}, &Designer, "Shapes",
             [&](const TPropertyEditor& E) { EXPECT_EQ(E.GetValue(), "[shCircle,shTriangle]"); });
  WithEditor({A, B}, &Designer, "Shapes", [&](const TPropertyEditor& E) {
    std::vector<String> Names;
    // An editor is presented for each element of the enumeration, whether or not either set
    // contains it, and each one behaves as a Boolean property.
    E.GetProperties([&](const IProperty& Element) {
      Names.push_back(Element.GetName());
      if (Element.GetName() == "shSquare") {
        // A lacks shSquare and B has it, so the two objects disagree until "true" is written to
        // both.
        EXPECT_FALSE(Element.AllEqual());
        Element.SetValue("true");
      }
    });
    EXPECT_EQ(Names, (std::vector<String>{"shCircle", "shSquare", "shTriangle"}));
  });
  // Each object keeps its other elements.
  EXPECT_EQ(A->Shapes, (TShapes{shCircle, shSquare, shTriangle}));
  // B held shSquare already. It must not pick up A's circle or triangle, which would happen if the
  // first object's whole set were copied to the others.
  EXPECT_EQ(B->Shapes, (TShapes{shSquare}));
}

TEST_F(EditorsTest, ClassPropertyExpandsIntoTheHeldObject) {
  A->Lining()->Thickness = 4;
  WithEditor({A}, &Designer, "Lining", [&](const TPropertyEditor& E) {
    EXPECT_EQ(E.GetValue(), "(TLining)");
    // Derived editors call the base SetValue first; for an object it is a no-op.
    EXPECT_NO_THROW(E.SetValue(""));
    // The empty SetValue above left the reference alone, so the editor still holds the same
    // object.
    EXPECT_EQ(E.GetObjValue(), A->Lining());
    // For a class property the ordinal value is the object's address, hence the cast back to a
    // pointer.
    EXPECT_EQ(reinterpret_cast<TLining*>(E.GetOrdValue()), A->Lining());
    EXPECT_TRUE(E.GetAttributes().Contains(paSubProperties));
    std::vector<String> Names;
    // The sub-properties belong to the held TLining, so writing Thickness changes that object in
    // place and does not replace it.
    E.GetProperties([&](const IProperty& Sub) {
      Names.push_back(Sub.GetName());
      if (Sub.GetName() == "Thickness") {
        EXPECT_EQ(Sub.GetValue(), "4");
        Sub.SetValue("7");
      }
    });
    EXPECT_EQ(Names, (std::vector<String>{"Thickness", "Pattern"}));
  });
  EXPECT_EQ(A->Lining()->Thickness, 7);
  // Only the write of "7" counts. The empty SetValue on the object itself reported no
  // modification.
  EXPECT_EQ(Designer.ModifiedCount, 1);
}

TEST_F(EditorsTest, ComponentReferencePicksDesignedComponentsOfItsClass) {
  // A second dock, so that the list has more than one entry and the choice can be told apart from
  // the fixture's Dock1.
  TDock* Other = new TDock(&Form);
  Other->SetName("Dock2");
  WithEditor({A}, &Designer, "Partner", [&](const TPropertyEditor& E) {
    std::vector<String> Values;
    E.GetValues([&Values](const String& S) { Values.push_back(S); });
    // Gadget1 and Gadget2 are on the same form but are left out, because Partner takes only docks.
    EXPECT_EQ(Values, (std::vector<String>{"Dock1", "Dock2"}));
    E.SetValue("dock2");
    // The lookup ignores letter case, and the value reads back as the component's own name.
    EXPECT_EQ(E.GetValue(), "Dock2");
    EXPECT_THROW(E.SetValue("Gadget2"), EPropertyError);  // not a dock
    EXPECT_THROW(E.SetValue("Nothing"), EPropertyError);
    // Neither refused name disturbed the earlier choice. The empty string that follows is accepted
    // and clears the reference.
    EXPECT_EQ(A->Partner(), Other);
    E.SetValue("");
  });
  EXPECT_EQ(A->Partner(), nullptr);
}

TEST_F(EditorsTest, CollectionOpensTheHostsEditor) {
  WithEditor({A}, &Designer, "Items", [&](const TPropertyEditor& E) {
    EXPECT_EQ(E.GetValue(), "(TCollection)");
    EXPECT_EQ(E.GetAttributes(), (TPropertyAttributes{paDialog, paReadOnly}));
    // paReadOnly stops the reference from being replaced, not the dialog from opening: Edit hands
    // the collection to the designer along with a title made of component and property name.
    E.Edit();
  });
  // ASSERT rather than EXPECT, because the next lines index element 0 and must not run on an empty
  // list.
  ASSERT_EQ(Designer.EditedCollections.size(), 1u);
  EXPECT_EQ(Designer.EditedCollections[0].first, A->Items());
  EXPECT_EQ(Designer.EditedCollections[0].second, "Gadget1.Items");
}

TEST_F(EditorsTest, EventBindsTheRootsMethodsOfItsType) {
  WithEditor({A}, &Designer, "OnClick", [&](const TPropertyEditor& E) {
    std::vector<String> Values;
    E.GetValues([&Values](const String& S) { Values.push_back(S); });
    // GadgetChange is offered for OnClick too: methods are chosen by the event's type, not by
    // their names.
    EXPECT_EQ(Values, (std::vector<String>{"GadgetClick", "GadgetChange"}));
    EXPECT_TRUE(E.GetIsDefault());
    E.SetValue("GadgetClick");
    EXPECT_EQ(E.GetValue(), "GadgetClick");
    // An unknown name throws and keeps the earlier binding, so Edit still has GadgetClick to show
    // and OnClick is still set after the block.
    EXPECT_THROW(E.SetValue("NoSuchMethod"), EPropertyError);
    E.Edit();
  });
  EXPECT_TRUE(static_cast<bool>(A->OnClick));
  // The handler is bound to the form, which is the root that has the method, and not to the gadget
  // that fires the event.
  EXPECT_EQ(A->OnClick.Ref().Data, &Form);
  ASSERT_EQ(Designer.ShownMethods.size(), 1u);
  EXPECT_EQ(Designer.ShownMethods[0].second, "OnClick");
}

// A component editor in the manner of the package's: edits the first
// property whose name begins with "Item" and ends the walk.
class TFirstItemsEditor : public TDefaultEditor {
 public:
  using TDefaultEditor::TDefaultEditor;
  // Declares the StaticClass that is defined below the class; the two must be kept together.
  RTL_CLASS_METADATA()
  void EditProperty(const IProperty& Prop, bool& Continue) override {
    // Recorded before the name test, so Seen also holds the properties that were passed over, and
    // its last entry is where the walk ended.
    Seen.push_back(Prop.GetName());
    // With start position 0, rfind can match only at the front, so this is a prefix test.
    // Returning without touching Continue lets the walk go on.
    if (Prop.GetName().rfind("Item", 0) != 0) return;
    Prop.Edit();
    Continue = false;
  }
  std::vector<String> Seen;
};

TClass TFirstItemsEditor::StaticClass() {
  // A function-local static is built once, on the first call, so each call returns the same
  // address and classes can be compared by pointer.
  static const TClassMeta Meta =
      TClassBuilder<TFirstItemsEditor, TDefaultEditor>("TFirstItemsEditor").Build();
  return &Meta;
}

// Two collections, so that only the first match may be edited.
class TTwinGadget : public TGadget {
 public:
  using TGadget::TGadget;
  RTL_CLASS_METADATA()
  TCollection* Items2() const { return FItems2.get(); }

 private:
  std::unique_ptr<TCollection> FItems2 =
      std::make_unique<TCollection>(TGadgetItem::StaticClass(), this);
};

TClass TTwinGadget::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TTwinGadget, TGadget>("TTwinGadget")
          .Prop("Items2", TCollection::StaticClass()->TypeInfo(), &TTwinGadget::Items2)
          .Build();
  return &Meta;
}

TEST_F(EditorsTest, EditPropertyWalkStopsAtTheFirstMatch) {
  TTwinGadget* Twin = new TTwinGadget(&Form);
  Twin->SetName("Twin1");
  TFirstItemsEditor Editor(Twin, &Designer);
  Editor.Edit();
  ASSERT_EQ(Designer.EditedCollections.size(), 1u);
  // Items2 also begins with "Item", so a walk that failed to stop would have opened a second
  // collection.
  EXPECT_EQ(Designer.EditedCollections[0].first, Twin->Items());
  EXPECT_EQ(Editor.Seen.back(), "Items");
  // The override never calls the default EditProperty, so no event is ever chosen.
  EXPECT_TRUE(Designer.ShownMethods.empty());

  // Nothing matches: nothing is edited, every property was presented.
  TFirstItemsEditor DockEditor(Dock, &Designer);
  DockEditor.Edit();
  EXPECT_EQ(DockEditor.Seen, (std::vector<String>{"Name"}));
  EXPECT_EQ(Designer.EditedCollections.size(), 1u);
  // Opening a collection is not in itself a modification.
  EXPECT_EQ(Designer.ModifiedCount, 0);
}

// An editor of the last property that cannot even be set up: reached only
// when the walk goes on past the point where it was ended.
class TBrokenEditor : public TClassProperty {
 public:
  using TClassProperty::TClassProperty;
  RTL_CLASS_METADATA()
  void Initialize() override { throw EPropertyError("set up after the walk ended"); }
};

TClass TBrokenEditor::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TBrokenEditor, TClassProperty>("TBrokenEditor").Build();
  return &Meta;
}

// Keeps the default's choice of event, and ends the walk at StopAt.
class TStopAtEditor : public TDefaultEditor {
 public:
  TStopAtEditor(TComponent* AComponent, IDesigner* ADesigner, const String& AStopAt)
      : TDefaultEditor(AComponent, ADesigner), FStopAt(AStopAt) {}
  void EditProperty(const IProperty& Prop, bool& Continue) override {
    // The default goes first so that it can remember the property at StopAt as well. The test then
    // proves that ending the walk discards even that event.
    TDefaultEditor::EditProperty(Prop, Continue);
    if (Prop.GetName() == FStopAt) Continue = false;
  }

 private:
  String FStopAt;
};

// Ending the walk ends it: no later property is set up, and the event the
// default remembered before is not shown.
TEST_F(EditorsTest, AnEndedWalkSetsUpNothingMoreAndShowsNoEvent) {
  static int Module;
  TTwinGadget* Twin = new TTwinGadget(&Form);
  {
    // Ties the registration to Module while the scope is alive; only the address of Module
    // matters.
    TRegisteringModuleScope Scope(&Module);
    RegisterPropertyEditor(TCollection::StaticClass()->TypeInfo(), TTwinGadget::StaticClass(),
                           "Items2", TBrokenEditor::StaticClass());
  }
  TStopAtEditor Editor(Twin, &Designer, "OnChange");
  // OnChange comes before Items2 in the walk. Going one property too far would set up
  // TBrokenEditor, whose Initialize throws.
  EXPECT_NO_THROW(Editor.Edit());
  EXPECT_TRUE(Designer.ShownMethods.empty());
  // Registrations outlive the editors, so this must run or later tests would meet TBrokenEditor.
  // The checks above are EXPECTs, which do not leave the test early.
  UnregisterModuleEditors(&Module);

  // Run to its end, the same walk shows the event.
  TStopAtEditor Whole(A, &Designer, "");
  Whole.Edit();
  ASSERT_EQ(Designer.ShownMethods.size(), 1u);
  EXPECT_EQ(Designer.ShownMethods[0].second, "OnChange");
}

struct TBestEventCase {
  const char* Name;
  const char* Component;  // of the fixture's form, or a new TFancyGadget
  const char* Expected;   // null: nothing is shown
};

// Every row runs as a test of its own with a new form and designer, so ShownMethods starts empty.
class DefaultEditorEvent : public EditorsTest,
                           public ::testing::WithParamInterface<TBestEventCase> {};

TEST_P(DefaultEditorEvent, IsTheBestOne) {
  const TBestEventCase& C = GetParam();
  TComponent* Component = Form.FindComponent(C.Component);
  // Any name the fixture's form does not have ends up here and becomes a TFancyGadget, as "Fancy1"
  // does.
  if (!Component) {
    Component = new TFancyGadget(&Form);
    Component->SetName(C.Component);
  }
  // The returned editor is a temporary that lives until the end of this statement, long enough for
  // Edit.
  GetComponentEditor(Component, &Designer)->Edit();
  if (!C.Expected) {
    EXPECT_TRUE(Designer.ShownMethods.empty());
    return;
  }
  ASSERT_EQ(Designer.ShownMethods.size(), 1u) << C.Expected;
  EXPECT_EQ(Designer.ShownMethods[0].first, Component);
  EXPECT_EQ(Designer.ShownMethods[0].second, C.Expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, DefaultEditorEvent,
                         ::testing::Values(
                             // OnChange beats OnClick.
                             TBestEventCase{"ChangeBeatsClick", "Gadget1", "OnChange"},
                             // OnCreate beats both.
                             TBestEventCase{"CreateBeatsBoth", "Fancy1", "OnCreate"},
                             // No event at all.
                             TBestEventCase{"NoEvent", "Dock1", nullptr}),
                         [](const auto& I) { return String(I.param.Name); });

TEST_F(EditorsTest, ReadOnlyPropertyRefusesWrites) {
  WithEditor({A}, &Designer, "Items", [&](const TPropertyEditor& E) {
    // The setter must throw before anything is written; the check after the block confirms that
    // the gadget still has its collection.
    EXPECT_THROW(E.SetObjValue(nullptr), EPropertyError);
  });
  EXPECT_NE(A->Items(), nullptr);
}

}  // namespace
