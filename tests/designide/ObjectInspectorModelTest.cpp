/*
 * Tests TObjectInspector through the calls a view would make: a test gives Inspect a selection,
 * finds a row by its path, then reads, edits or paints that row by index. Results are checked on
 * both sides, in the row's text and in the inspected object, and the recording designer's
 * ModifiedCount tells whether a change was reported. Several tests attach kept form properties,
 * values from a form file that the class could not take, and follow how they show and when they
 * go. Row indices shift when rows open, close or are filtered, so paths are looked up again after
 * such steps. The reset and drawing fixtures build on the same form and gadgets.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Fixtures.h"
#include "designide/ObjectInspectorModel.h"
#include "rtl/FormParser.h"
#include "rtl/Placeholder.h"
#include "rtl/Streaming.h"
#include "tests/support/Rows.h"

namespace {

class TPaintedGadget : public TGadget {
 public:
  using TGadget::TGadget;
  RTL_CLASS_METADATA()
  TColor Color = clRed;
};

TClass TPaintedGadget::StaticClass() {
  // Color is added after the inherited properties, so its row comes last among the declared ones.
  // It has no declared default; the initial clRed is what the drawing and rejection tests expect
  // to find.
  static const TClassMeta Meta =
      TClassBuilder<TPaintedGadget, TGadget>("TPaintedGadget")
          .Prop("Color", TypeInfo_TColor(), &TPaintedGadget::Color, &TPaintedGadget::Color)
          .Build();
  return &Meta;
}

// Form is declared first because the gadgets and the designer take its address in their
// initialisers, and it is destroyed last, after the model that inspects its components. The
// gadgets are handed to Form as their owner and are not deleted here. No selection is made in the
// constructor, so each test must call Inspect before it asks for rows.
class InspectorTest : public ::testing::Test {
 protected:
  InspectorTest() {
    Form.SetName("Form1");
    A->SetName("Gadget1");
    B->SetName("Gadget2");
  }
  // Lists the rows as a view would show them, top to bottom; children of a closed row are not
  // among them.
  std::vector<String> RowPaths() const {
    std::vector<String> Paths;
    for (int I = 0; I < Model.RowCount(); ++I) Paths.push_back(Model.Row(I).Path);
    return Paths;
  }
  // For rows that must be there: a missing path is recorded as a failure, but the test runs on
  // with -1. Where absence is the expected result, the tests call FindRow directly.
  int RowOf(const String& Path) const {
    const int Row = Model.FindRow(Path);
    EXPECT_GE(Row, 0) << Path;
    return Row;
  }
  TTestForm Form{nullptr};
  TPaintedGadget* A = new TPaintedGadget(&Form);
  TPaintedGadget* B = new TPaintedGadget(&Form);
  TRecordingDesigner Designer{&Form};
  TObjectInspector Model;
};

TEST_F(InspectorTest, RowsExpandIntoSubPropertiesBelowTheirParent) {
  Model.Inspect({A}, &Designer);
  // Inherited properties come first, in the order they were declared. OnClick and OnChange are
  // missing because Inspect leaves events out unless it is given AllTypeKinds().
  const std::vector<String> Top = {"Name",    "Count",  "Weight", "Caption", "Shape", "Shapes",
                                   "Visible", "Lining", "Silk",   "Partner", "Items", "Color"};
  EXPECT_EQ(RowPaths(), Top);
  const TInspectorRow& Lining = Model.Row(RowOf("Lining"));
  EXPECT_TRUE(Lining.Expandable());
  EXPECT_FALSE(Lining.Expanded);
  EXPECT_EQ(Lining.Value, "(TLining)");
  EXPECT_FALSE(Model.Row(RowOf("Count")).Expandable());

  // Shapes lies above Lining, so opening it pushes Lining and its children down by three. That is
  // why the index of Lining.Thickness is taken only after both are open.
  Model.SetExpanded(RowOf("Lining"), true);
  Model.SetExpanded(RowOf("Shapes"), true);
  const int Thickness = RowOf("Lining.Thickness");
  EXPECT_EQ(Thickness, RowOf("Lining") + 1);
  EXPECT_EQ(Model.Row(Thickness).Depth, 1);
  EXPECT_EQ(Model.Row(Thickness).Name, "Thickness");
  EXPECT_EQ(Model.Row(RowOf("Lining.Pattern")).Depth, 1);
  EXPECT_EQ(RowOf("Shapes.shSquare"), RowOf("Shapes") + 2);
  // 12 top rows, 2 properties of the lining and 3 elements of the set make 17.
  EXPECT_EQ(Model.RowCount(), static_cast<int>(Top.size()) + 2 + 3);

  // A sub-property commits into the held object; what is expanded stays so.
  EXPECT_TRUE(Model.CommitValue(Thickness, "9").Ok);
  EXPECT_EQ(A->Lining()->Thickness, 9);
  EXPECT_EQ(Model.Row(RowOf("Lining.Thickness")).Value, "9");
  // Setting one element to True rewrites the whole set, so the parent row has to show the new
  // value as well.
  EXPECT_TRUE(Model.CommitValue(RowOf("Shapes.shSquare"), "True").Ok);
  EXPECT_EQ(Model.Row(RowOf("Shapes")).Value, "[shSquare]");

  // Closing one row must leave the other open.
  Model.SetExpanded(RowOf("Lining"), false);
  EXPECT_EQ(Model.FindRow("Lining.Thickness"), -1);
  EXPECT_EQ(Model.Row(RowOf("Shapes.shSquare")).Value, "True");
}

// Every row answers every call of a view, whatever stands behind it: a
// placeholder's kept values, a known class's unknown property, a value kept
// over a known property, a selection mixing known and unknown classes.
TEST_F(InspectorTest, EveryRowOfAnySelectionPaintsAndAnswers) {
  // The reader can make Gadget9 only while its class is registered; TNoSuchButton is not
  // registered and becomes a placeholder. The registration is global, so it is taken back as soon
  // as the text has been read.
  RegisterClass(TPaintedGadget::StaticClass());
  const std::vector<TComponent*> Made = ReadFormText(
      "object Button1: TNoSuchButton\n  Caption = 'Go'\n  Left = 8\n"
      "  Lines.Strings = (\n    'a'\n    'b')\n  Data = {0102}\nend\n"
      "object Gadget9: TPaintedGadget\n  Colour = clRed\n  Count = 4\nend\n",
      &Form, nullptr, "clip");
  UnRegisterClass(TPaintedGadget::StaticClass());
  ASSERT_EQ(Made.size(), 2u);
  // shHexagon is not a name of TShape. Kept on A it lies over a property the class has; kept on
  // the collection item it is a property the class lacks.
  TFormProperty Shape;
  Shape.Path = "Shape";
  Shape.Value.Kind = fvIdent;
  Shape.Value.Text = "shHexagon";
  A->KeepFormProperties().Properties.push_back(Shape);
  A->Items()->Add()->KeepFormProperties().Properties.push_back(Shape);
  // In order: a placeholder, a known class with the unknown property Colour, a kept value over a
  // known property, a collection item, and two selections that mix a known class with a
  // placeholder.
  const std::vector<std::vector<TPersistent*>> Selections = {
      {Made[0]}, {Made[1]}, {A}, {A->Items()->Items(0)}, {A, Made[0]}, {Made[0], Made[1]}};
  TBitmapCanvas Canvas(60, 16);
  for (const std::vector<TPersistent*>& Selection : Selections) {
    Model.Inspect(Selection, &Designer, AllTypeKinds());
    // Names the first object's class and the number of further objects, so a failure tells which
    // selection it came from.
    SCOPED_TRACE(Selection.front()->ClassName() + " and " + IntToStr(Selection.size() - 1));
    // The row count is read again on every round, because Activate runs inside the loop and the
    // rows need not stay as they were.
    for (int I = 0; I < Model.RowCount(); ++I) {
      const TInspectorRow& R = Model.Row(I);
      for (bool Value : {false, true}) {
        // Brush, background and font are set anew for every cell, since the ink test below counts
        // any pixel that is not white, including one left by the previous drawing.
        Canvas.Brush()->SetColor(clWhite);
        Canvas.FillRect(Rect(0, 0, 60, 16));
        Canvas.Font()->SetColor(clBlack);
        if (Value)
          Model.DrawValue(I, &Canvas, Rect(0, 0, 60, 16), false);
        else
          Model.DrawName(I, &Canvas, Rect(0, 0, 60, 16), false);
        // Both loops stop at the first pixel that is not white. A name must leave ink in every
        // case; a value may stay blank only if its text is empty or ''.
        bool Ink = false;
        for (int Y = 0; Y < 16 && !Ink; ++Y)
          for (int X = 0; X < 60 && !Ink; ++X) Ink = Canvas.GetPixel(X, Y) != clWhite;
        // An empty value (objects that differ, an empty string) draws nothing.
        EXPECT_TRUE(Ink || (Value && (R.Value.empty() || R.Value == "''"))) << R.Path << Value;
      }
      for (const String& V : Model.Values(I)) {
        Integer Width = 10, Height = 10;
        Model.MeasureListEntry(I, V, &Canvas, Width, Height);
        Model.DrawListEntry(I, V, &Canvas, Rect(0, 0, 60, 16), false);
      }
      Model.Activate(I);
    }
  }
}

// A component of a class the designer does not have shows what its file
// says, whole, and nothing of it can be changed from the inspector.
TEST_F(InspectorTest, PlaceholderRowsShowTheirFileValuesWholeAndReadOnly) {
  const String Long(70, 'x');
  const std::vector<TComponent*> Made =
      ReadFormText("object Button1: TNoSuchButton\n  Caption = '" + Long +
                       "'\n  Left = 8\n  Lines.Strings = (\n    'a'\n    'b')\nend\n",
                   &Form, nullptr, "clip");
  ASSERT_EQ(Made.size(), 1u);
  Model.Inspect({Made[0]}, &Designer);
  // The dotted path from the file stays one row of its own; no Lines parent is made for it.
  EXPECT_EQ(RowPaths(), (std::vector<String>{"Name", "Caption", "Left", "Lines.Strings"}));
  for (int I = 0; I < Model.RowCount(); ++I) EXPECT_TRUE(Model.Row(I).ReadOnly()) << I;
  const TInspectorRow& Caption = Model.Row(RowOf("Caption"));
  EXPECT_TRUE(Caption.KeptValue);
  EXPECT_FALSE(Caption.HasEditor);
  // A long string is shown in the form text's notation, broken after 64 characters: the 70 here
  // become pieces of 64 and 6 joined by a plus sign.
  EXPECT_EQ(Caption.Value, "'" + String(64, 'x') + "' + '" + String(6, 'x') + "'");
  EXPECT_NE(Caption.Hint.find("TNoSuchButton is not loaded"), String::npos) << Caption.Hint;
  // The row's value puts the list on one line, while the hint keeps its line breaks. The part of
  // the hint compared is 14 characters long: 2 for the bracket and break, 6 for the first item
  // with its break, 5 for the second and 1 for the closing bracket.
  const TInspectorRow& Lines = Model.Row(RowOf("Lines.Strings"));
  EXPECT_EQ(Lines.Value, "( 'a' 'b')");
  EXPECT_EQ(Lines.Hint.substr(0, 14), "(\n  'a'\n  'b')");
  for (const char* Path : {"Name", "Caption", "Lines.Strings"}) {
    EXPECT_FALSE(Model.CommitValue(RowOf(Path), "Other").Ok) << Path;
    EXPECT_FALSE(Model.Edit(RowOf(Path)).Ok) << Path;
    EXPECT_TRUE(Model.Values(RowOf(Path)).empty()) << Path;
  }
  // After all the refused calls the name, the three kept properties and the modified count must be
  // as they were.
  EXPECT_EQ(Made[0]->GetName(), "Button1");
  EXPECT_EQ(Made[0]->KeptFormProperties()->Properties.size(), 3u);
  EXPECT_EQ(Designer.ModifiedCount, 0);
}

// What a known class cannot take is shown as the file has it: a property it
// lacks as a row that cannot change, a value over its property's row until
// the user gives the property a value.
TEST_F(InspectorTest, KeptValuesOfAKnownClassShowUntilReplaced) {
  TFormProperty Shape;
  Shape.Path = "Shape";
  Shape.Value.Kind = fvIdent;
  Shape.Value.Text = "shHexagon";
  // Copies kind and text as well, so both entries say shHexagon and differ only in their path.
  TFormProperty Colour = Shape;
  Colour.Path = "Colour";
  A->KeepFormProperties().Properties = {Colour, Shape};
  Model.Inspect({A}, &Designer);
  const TInspectorRow& Kept = Model.Row(RowOf("Colour"));
  EXPECT_TRUE(Kept.ReadOnly());
  EXPECT_FALSE(Kept.HasEditor);
  EXPECT_NE(Kept.Hint.find("TPaintedGadget has no property Colour"), String::npos) << Kept.Hint;
  // The value would be a valid colour, but there is no property to put it in, so the row refuses
  // whatever is typed.
  EXPECT_FALSE(Model.CommitValue(RowOf("Colour"), "clRed").Ok);

  // A.Shape itself still holds shCircle; the row shows the file's text in its place. It stays
  // editable and offers the three real names, and it does not count as default while the kept
  // value stands.
  const TInspectorRow& Over = Model.Row(RowOf("Shape"));
  EXPECT_EQ(Over.Value, "shHexagon");
  EXPECT_TRUE(Over.KeptValue);
  EXPECT_FALSE(Over.ReadOnly());
  EXPECT_FALSE(Over.IsDefault);
  EXPECT_NE(Over.Hint.find("A new value replaces it"), String::npos) << Over.Hint;
  EXPECT_EQ(Model.Values(RowOf("Shape")).size(), 3u);

  // A refused value, or an action that leaves the property as it was,
  // keeps the file's value.
  EXPECT_FALSE(Model.CommitValue(RowOf("Shape"), "shOval").Ok);
  EXPECT_EQ(Model.Row(RowOf("Shape")).Value, "shHexagon");
  EXPECT_EQ(A->KeptFormProperties()->Properties.size(), 2u);
  // The value the class already holds replaces it too, when the user gives it.
  EXPECT_TRUE(Model.CommitValue(RowOf("Shape"), "shCircle").Ok);
  EXPECT_EQ(Model.Row(RowOf("Shape")).Value, "shCircle");
  EXPECT_FALSE(Model.Row(RowOf("Shape")).KeptValue);
  // Only the entry for Shape goes. Colour has no property that could replace it and stays kept.
  ASSERT_EQ(A->KeptFormProperties()->Properties.size(), 1u);
  EXPECT_EQ(A->KeptFormProperties()->Properties[0].Path, "Colour");
}

TEST_F(InspectorTest, SeveralObjectsHideSingleSelectProperties) {
  A->Caption = "one";
  B->Caption = "two";
  Model.Inspect({A, B}, &Designer);
  // Name and Items are offered for a single object only, so with two selected their rows are gone.
  EXPECT_EQ(Model.FindRow("Name"), -1);
  EXPECT_EQ(Model.FindRow("Items"), -1);
  const int Caption = RowOf("Caption");
  // The captions differ, which shows as an empty value; a commit then writes the same text to both
  // objects.
  EXPECT_EQ(Model.Row(Caption).Value, "");
  EXPECT_TRUE(Model.CommitValue(Caption, "same").Ok);
  EXPECT_EQ(Model.Row(Caption).Value, "same");
  EXPECT_EQ(B->Caption, "same");
}

TEST_F(InspectorTest, ValueListsSortOnlyWhenAsked) {
  (new TDock(&Form))->SetName("Zulu");
  (new TDock(&Form))->SetName("Alpha");
  // Event rows appear only with AllTypeKinds(), and OnClick is needed below.
  Model.Inspect({A}, &Designer, AllTypeKinds());
  // Zulu was created before Alpha and GadgetClick is declared before GadgetChange, so both lists
  // show that they were sorted. The colour list must keep the order in which GetColorValues gives
  // it.
  EXPECT_EQ(Model.Values(RowOf("Partner")), (std::vector<String>{"Alpha", "Zulu"}));
  EXPECT_EQ(Model.Values(RowOf("OnClick")), (std::vector<String>{"GadgetChange", "GadgetClick"}));
  std::vector<String> Colors;
  GetColorValues([&Colors](const String& S) { Colors.push_back(S); });
  EXPECT_EQ(Model.Values(RowOf("Color")), Colors);  // the platform's order
  EXPECT_TRUE(Model.Values(RowOf("Caption")).empty());
}

TEST_F(InspectorTest, RejectedValueKeepsTheOldOne) {
  Model.Inspect({A}, &Designer);
  const int Count = RowOf("Count");
  TInspectorResult Result = Model.CommitValue(Count, "12x");
  EXPECT_FALSE(Result.Ok);
  // rfind with position 0 asks whether the message starts with this text; what follows it is left
  // open.
  EXPECT_EQ(Result.Message.rfind("Invalid property value", 0), 0u) << Result.Message;
  EXPECT_EQ(Model.Row(Count).Value, "3");
  EXPECT_EQ(A->Count, 3);
  Result = Model.CommitValue(RowOf("Color"), "rubbish");
  EXPECT_EQ(Result.Message, "Invalid property value");
  EXPECT_EQ(Model.Row(RowOf("Color")).Value, "clRed");
  // Neither refusal may be reported to the designer as a change, so the accepted value below
  // brings the count to exactly 1.
  EXPECT_EQ(Designer.ModifiedCount, 0);

  // The dollar sign marks a hexadecimal number in Pascal notation: 2 * 16 + 0 = 32. The row shows
  // the stored number, not the text that was typed.
  Result = Model.CommitValue(Count, "$20");
  EXPECT_TRUE(Result.Ok);
  EXPECT_EQ(Model.Row(Count).Value, "32");
  EXPECT_EQ(Designer.ModifiedCount, 1);
}

TEST_F(InspectorTest, EllipsisRunsTheEditorsEdit) {
  Model.Inspect({A}, &Designer);
  const int Items = RowOf("Items");
  EXPECT_TRUE(Model.Row(Items).HasEllipsis());
  // Read-only concerns typing a value; the row can still be edited through its ellipsis.
  EXPECT_TRUE(Model.Row(Items).ReadOnly());
  EXPECT_FALSE(Model.Row(RowOf("Caption")).HasEllipsis());
  EXPECT_TRUE(Model.Edit(Items).Ok);
  ASSERT_EQ(Designer.EditedCollections.size(), 1u);
  // The designer is given the component's name together with the property's, which is why the
  // fixture names its gadgets.
  EXPECT_EQ(Designer.EditedCollections[0].second, "Gadget1.Items");
}

// A host that moves the inspector to another selection from inside an
// editor's action.
class TReselectingDesigner : public TRecordingDesigner {
 public:
  using TRecordingDesigner::TRecordingDesigner;
  // The call is recorded first, then the selection is replaced while the model's Edit is still
  // running further up the stack. Edit must therefore not depend on the old rows or editors once
  // the host returns. Model and Next have to be set before an event is edited.
  void ShowMethod(TPersistent* Instance, const String& EventName) override {
    TRecordingDesigner::ShowMethod(Instance, EventName);
    Model->Inspect({Next}, this);
  }
  TObjectInspector* Model = nullptr;
  TPersistent* Next = nullptr;
};

TEST_F(InspectorTest, HostMayInspectAnotherSelectionWhileAnEditorRuns) {
  TReselectingDesigner Host(&Form);
  TDock* Dock = new TDock(&Form);
  Dock->SetName("Dock1");
  Host.Model = &Model;
  Host.Next = Dock;
  // Starts with two gadgets, so the single dock found afterwards can only come from the host's
  // nested Inspect.
  Model.Inspect({A, B}, &Host, AllTypeKinds());
  EXPECT_TRUE(Model.Edit(RowOf("OnClick")).Ok);
  EXPECT_EQ(Host.ShownMethods.size(), 1u);
  ASSERT_EQ(Model.Objects().size(), 1u);
  EXPECT_EQ(Model.Objects()[0], Dock);
  EXPECT_EQ(Model.Row(RowOf("Name")).Value, "Dock1");
}

// A string editor that counts the editors made of it.
class TCountedProperty : public TStringProperty {
 public:
  // The count is shared by all instances and never goes back, so a test compares it with an
  // earlier reading instead of a fixed number.
  explicit TCountedProperty(TObject* Args) : TStringProperty(Args) { ++Made; }
  RTL_CLASS_METADATA()
  static inline int Made = 0;
};

TClass TCountedProperty::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TCountedProperty, TStringProperty>("TCountedProperty").Build();
  return &Meta;
}

TEST_F(InspectorTest, EachRowsEditorIsMadeOncePerReadingOfTheRows) {
  // Only the address matters: it is the key under which the registration is made and later
  // removed.
  static int Module;
  {
    // The registration belongs to this module because it happens while the scope object is alive.
    // It must come before Inspect, which is when the rows get their editors.
    TRegisteringModuleScope Scope(&Module);
    RegisterPropertyEditor(TypeInfo_String(), TPaintedGadget::StaticClass(), "Caption",
                           TCountedProperty::StaticClass());
  }
  Model.Inspect({A}, &Designer);
  const int Caption = RowOf("Caption");
  // Taken after Inspect has built the rows, so any editor made from here until the comparison
  // would be one too many.
  const int Made = TCountedProperty::Made;
  TBitmapCanvas Canvas(40, 16);
  // Painting every cell many times, and listing values, makes no editor.
  for (int Pass = 0; Pass < 5; ++Pass)
    for (int I = 0; I < Model.RowCount(); ++I) {
      Model.DrawName(I, &Canvas, Rect(0, 0, 40, 16), false);
      Model.DrawValue(I, &Canvas, Rect(0, 0, 40, 16), false);
      Model.Values(I);
    }
  EXPECT_EQ(TCountedProperty::Made, Made);
  EXPECT_TRUE(Model.CommitValue(Caption, "Typed").Ok);
  EXPECT_EQ(A->Caption, "Typed");
  EXPECT_EQ(Model.Row(RowOf("Caption")).Value, "Typed");
  // Removes the counting editor again; otherwise Caption of TPaintedGadget would keep it in later
  // tests of the same process.
  UnregisterModuleEditors(&Module);
}

// The filter keeps the rows whose name holds its text, with the rows above
// them; a property the object keeps from its file goes by its name too.
TEST_F(InspectorTest, TheFilterKeepsMatchingRowsWithTheirParents) {
  TFormProperty Colour;
  Colour.Path = "Colour";
  Colour.Value.Kind = fvIdent;
  Colour.Value.Text = "clBlue";
  A->KeepFormProperties().Properties = {Colour};
  Model.Inspect({A}, &Designer);
  // Joins the visible paths with single spaces, so that a whole list of rows can be compared as
  // one string.
  const auto Paths = [this] {
    String Joined;
    for (const String& P : RowPaths()) Joined += (Joined.empty() ? "" : " ") + P;
    return Joined;
  };
  // Case is ignored and the text may stand anywhere in the name. A match in a sub-property opens
  // its parent but leaves out siblings that do not match: SQUARE shows Shapes and shSquare without
  // shCircle. An empty filter gives back the full list, with the parents the filter had opened
  // closed again.
  const std::pair<const char*, const char*> Cases[] = {
      {"sha", "Shape Shapes"},
      {"SQUARE", "Shapes Shapes.shSquare"},
      {"thick", "Lining Lining.Thickness Silk Silk.Thickness"},
      {"col", "Color Colour"},
      {"cap", "Caption"},
      {"", "Name Count Weight Caption Shape Shapes Visible Lining Silk Partner Items Color Colour"},
  };
  for (const auto& [Typed, Rows] : Cases) {
    Model.SetFilter(Typed);
    EXPECT_EQ(Paths(), Rows) << Typed;
  }
  // Expanded by the user, a matching row shows all below it; a row opened
  // by the filter can be closed while the filter stands.
  Model.SetFilter("lining");
  // The row's own name is matched, not its path; otherwise Lining.Thickness would appear here too.
  EXPECT_EQ(Paths(), "Lining");
  Model.SetExpanded(RowOf("Lining"), true);
  EXPECT_EQ(Paths(), "Lining Lining.Thickness Lining.Pattern");
  Model.SetFilter("thick");
  // Lining was opened by the user and Silk by the filter. Under this filter Lining itself does not
  // match, so Pattern is hidden although its parent is open.
  Model.SetExpanded(RowOf("Silk"), false);
  EXPECT_EQ(Paths(), "Lining Lining.Thickness Silk");
  // The filter is stored in upper case, whatever was typed.
  EXPECT_EQ(Model.Filter(), "THICK");
  // The filter, the row opened by the user and the one closed by hand all carry over to the other
  // gadget. Changing the filter text then discards the closing, and Silk opens again.
  Model.Inspect({B}, &Designer);
  EXPECT_EQ(Paths(), "Lining Lining.Thickness Silk") << "kept across selections";
  Model.SetFilter("thi");
  EXPECT_EQ(Paths(), "Lining Lining.Thickness Silk Silk.Thickness") << "a new filter opens it";
}

// A class of its own beside the gadget, declaring another default for Count
// and one for a set.
class TCounter : public TComponent {
 public:
  using TComponent::TComponent;
  RTL_CLASS_METADATA()
  Integer Count = 5;
  TShapes Sides{shCircle};
};

TClass TCounter::StaticClass() {
  // The last argument of each Prop is the declared default and repeats the field's initialiser;
  // the two must change together. Count has the same name and type as the gadget's, so both
  // classes can be selected together and share one row.
  static const TClassMeta Meta =
      TClassBuilder<TCounter, TComponent>("TCounter")
          .Prop("Count", TypeInfo_Integer(), &TCounter::Count, &TCounter::Count, 5)
          .Prop("Sides", TypeInfo_TShapes(), &TCounter::Sides, &TCounter::Sides, TShapes{shCircle})
          .Build();
  return &Meta;
}

// Reset to default gives what the class declares, on every object, and the
// form text then no longer states what it stated.
struct TResetCase {
  const char* Name;
  // Runs before Inspect, puts the objects into a state that differs from the default, and returns
  // the selection.
  std::function<std::vector<TPersistent*>(TPaintedGadget& A, TCounter& C)> Setup;
  const char* Path;  // expanded into
  const char* Gone;  // the start of the form text's line that goes
  std::function<void(TPaintedGadget& A, TCounter& C)> Check;
};

class InspectorReset : public InspectorTest, public ::testing::WithParamInterface<TResetCase> {
 protected:
  // Owned by the form like the gadgets, so its properties are part of the form text that the test
  // searches.
  TCounter* Counter = new TCounter(&Form);
};

TEST_P(InspectorReset, GivesTheDeclaredDefault) {
  Counter->SetName("Counter1");
  Model.Inspect(GetParam().Setup(*A, *Counter), &Designer);
  const String Path = GetParam().Path;
  // Opens the parent if the path has one: for Lining.Thickness that is Lining. Only the part
  // before the first dot is opened, so a case may go one level deep.
  if (const size_t Dot = Path.find('.'); Dot != String::npos)
    Model.SetExpanded(RowOf(Path.substr(0, Dot)), true);
  ASSERT_TRUE(Model.CanResetToDefault(RowOf(Path)));
  ASSERT_TRUE(Model.ResetToDefault(RowOf(Path)).Ok);
  GetParam().Check(*A, *Counter);
  // One reset is one modification, even when it changes two objects.
  EXPECT_EQ(Designer.ModifiedCount, 1);
  EXPECT_TRUE(Model.Row(RowOf(Path)).IsDefault);
  EXPECT_FALSE(Model.CanResetToDefault(RowOf(Path))) << "nothing left to reset";
  // The whole form is written, so the line must be missing from every component, including the
  // untouched second gadget, which holds its defaults. The line break and four spaces tie the
  // match to the start of a property line of a component directly on the form.
  const String Text = WriteComponent(&Form);
  EXPECT_EQ(Text.find(String("\n    ") + GetParam().Gone), String::npos) << Text;
}

const TResetCase ResetCases[] = {
    {"an integer",
     [](TPaintedGadget& A, TCounter&) {
       A.Count = 7;
       return std::vector<TPersistent*>{&A};
     },
     "Count", "Count = ", [](TPaintedGadget& A, TCounter&) { EXPECT_EQ(A.Count, 3); }},
    {"a sub-object's property",
     [](TPaintedGadget& A, TCounter&) {
       A.Lining()->Thickness = 4;
       return std::vector<TPersistent*>{&A};
     },
     "Lining.Thickness", "Lining.Thickness = ",
     [](TPaintedGadget& A, TCounter&) { EXPECT_EQ(A.Lining()->Thickness, 1); }},
    {"each class its own default",
     [](TPaintedGadget& A, TCounter& C) {
       // Both objects hold 9 and share one row, yet each must go back to its own class's default,
       // 3 and 5.
       A.Count = C.Count = 9;
       return std::vector<TPersistent*>{&A, &C};
     },
     "Count", "Count = ",
     [](TPaintedGadget& A, TCounter& C) {
       EXPECT_EQ(A.Count, 3);
       EXPECT_EQ(C.Count, 5);
     }},
    {"a set's element",
     [](TPaintedGadget&, TCounter& C) {
       // The default set holds shCircle, so resetting that element puts it back in. The set then
       // equals its default and its whole line leaves the form text.
       C.Sides = TShapes{};
       return std::vector<TPersistent*>{&C};
     },
     "Sides.shCircle",
     "Sides = ", [](TPaintedGadget&, TCounter& C) { EXPECT_EQ(C.Sides, (TShapes{shCircle})); }},
    {"a set's element, leaving the others",
     [](TPaintedGadget&, TCounter& C) {
       // Resetting one element leaves shSquare in the set. The result still differs from the
       // default, so a Sides line remains; only the old text with shSquare alone has to go.
       C.Sides = TShapes{shSquare};
       return std::vector<TPersistent*>{&C};
     },
     "Sides.shCircle", "Sides = [shSquare]",
     [](TPaintedGadget&, TCounter& C) {
       EXPECT_EQ(C.Sides, (TShapes{shCircle, shSquare}));
     }},
    {"a value kept from the file over the default",
     [](TPaintedGadget& A, TCounter&) {
       // Count already holds 3, so the kept text alone makes a reset possible. The reset has to
       // drop that entry, or the form text would go on stating it.
       TFormProperty Kept;
       Kept.Path = "Count";
       Kept.Value.Kind = fvString;
       Kept.Value.Text = "many";
       A.KeepFormProperties().Properties = {Kept};
       return std::vector<TPersistent*>{&A};
     },
     "Count", "Count = ",
     [](TPaintedGadget& A, TCounter&) {
       EXPECT_EQ(A.Count, 3);
       EXPECT_TRUE(A.KeptFormProperties()->Properties.empty());
     }},
};

// The case names contain spaces and apostrophes, which gtest does not accept in test names, so
// RowName converts them.
INSTANTIATE_TEST_SUITE_P(Rows, InspectorReset, ::testing::ValuesIn(ResetCases),
                         [](const auto& Info) { return RowName(Info.param.Name); });

// No declared default, or the default held already: nothing to reset, and
// a reset asked for anyway changes nothing.
TEST_F(InspectorTest, ResetIsRefusedWhereThereIsNothingToResetTo) {
  // Caption and Weight now differ from their initial values but declare no default to return to,
  // while Count declares one and already holds it.
  A->Caption = "x";
  A->Weight = 2;
  Model.Inspect({A}, &Designer);
  for (const char* Path : {"Name", "Caption", "Weight", "Count", "Lining", "Partner", "Items"}) {
    EXPECT_FALSE(Model.CanResetToDefault(RowOf(Path))) << Path;
    EXPECT_FALSE(Model.ResetToDefault(RowOf(Path)).Ok) << Path;
  }
  EXPECT_EQ(A->Caption, "x");
  EXPECT_EQ(A->Weight, 2);
  EXPECT_EQ(Designer.ModifiedCount, 0);
}

// Value cells 40 x 16 at the origin of a white canvas.
class InspectorDrawingTest : public InspectorTest {
 protected:
  // The base fixture has already built the form and gadgets when this runs, so A can be inspected
  // at once. The white background lets the tests tell drawn pixels from untouched ones.
  InspectorDrawingTest() {
    Canvas.Brush()->SetColor(clWhite);
    Canvas.FillRect(Cell);
    Canvas.Font()->SetColor(clBlack);
    Model.Inspect({A}, &Designer);
  }
  // Searches the columns from X1 up to but not including X2, over the full height of 16.
  bool AnyPixel(int X1, int X2, TColor Color) {
    for (int Y = 0; Y < 16; ++Y)
      for (int X = X1; X < X2; ++X)
        if (Canvas.GetPixel(X, Y) == Color) return true;
    return false;
  }
  TBitmapCanvas Canvas{40, 16};
  const TRect Cell = Rect(0, 0, 40, 16);
};

TEST_F(InspectorDrawingTest, ColorCellsGetASwatch) {
  const int Color = RowOf("Color");
  EXPECT_TRUE(Model.Row(Color).CustomValueDrawing);
  EXPECT_TRUE(Model.Row(Color).CustomListDrawing);
  Model.DrawValue(Color, &Canvas, Cell, false);
  // The point (7, 7) lies inside the swatch and (1, 1) on its black frame.
  EXPECT_EQ(Canvas.GetPixel(7, 7), clRed);
  EXPECT_EQ(Canvas.GetPixel(1, 1), clBlack);

  // Wipes out the red swatch, so the next check sees only what the list entry draws. The entry
  // must show its own colour, clLime, and not the property's current clRed.
  Canvas.FillRect(Cell);
  Model.DrawListEntry(Color, "clLime", &Canvas, Cell, false);
  EXPECT_EQ(Canvas.GetPixel(7, 7), clLime);

  Integer Width = 30, Height = 14;
  Model.MeasureListEntry(Color, "clLime", &Canvas, Width, Height);
  // An entry with a swatch needs extra width equal to the height of a line of text; the height
  // passed in stays as it is.
  EXPECT_EQ(Width, 30 + Canvas.TextHeight("M"));
  EXPECT_EQ(Height, 14);
}

TEST_F(InspectorDrawingTest, OtherCellsGetText) {
  const int Caption = RowOf("Caption");
  // The field is set behind the model's back, so Refresh is needed for the row to read the new
  // text. The set of rows does not change, and the index found before stays valid.
  A->Caption = "WWWW";
  Model.Refresh();
  EXPECT_FALSE(Model.Row(Caption).CustomValueDrawing);
  Model.DrawValue(Caption, &Canvas, Cell, false);
  EXPECT_TRUE(AnyPixel(1, 40, clBlack));
  // A has the colour clRed, so a red pixel here would mean a swatch had been drawn in a text cell.
  EXPECT_FALSE(AnyPixel(0, 40, clRed));

  Canvas.FillRect(Cell);
  Model.DrawListEntry(RowOf("Shape"), "shSquare", &Canvas, Cell, false);
  EXPECT_TRUE(AnyPixel(1, 40, clBlack));
  Integer Width = 30, Height = 14;
  Model.MeasureListEntry(RowOf("Shape"), "shSquare", &Canvas, Width, Height);
  // Without a swatch the measured width stays what the caller passed in.
  EXPECT_EQ(Width, 30);
}

}  // namespace
