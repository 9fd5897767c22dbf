// Form files as the designer opens them: real-shaped forms with classes this
// program does not have, written back byte for byte, and one change making
// a one-line difference.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FormTestClasses.h"
#include "rtl/FormParser.h"
#include "rtl/KeptProperties.h"
#include "rtl/Placeholder.h"
#include "rtl/Streaming.h"

namespace {

// Loads one fixture form whole. PD_SOURCE_DIR must be set in the environment, as the path starts
// from it.
String Fixture(const String& Name) {
  const auto Path = std::filesystem::path(std::getenv("PD_SOURCE_DIR")) / "tests/rtl/forms" / Name;
  // Binary mode hands over CR LF pairs as they stand. Text mode on Windows would turn them into
  // LF, and the cases that expect "\r\n" could not hold.
  std::ifstream In(Path, std::ios::binary);
  std::ostringstream S;
  S << In.rdbuf();
  // A file that cannot be opened leaves the stream empty, so it is reported here with its path.
  // EXPECT is used because ASSERT can only return from a void function.
  EXPECT_FALSE(S.str().empty()) << Path;
  return S.str();
}

// Each piece keeps its own line end: "a\r\nb" gives "a\r\n" and "b". Joined again the pieces are
// the text, so a changed line end counts as a changed line.
std::vector<String> Lines(const String& Text) {
  std::vector<String> R;
  size_t Start = 0;
  for (size_t Lf; (Lf = Text.find('\n', Start)) != String::npos; Start = Lf + 1)
    R.push_back(Text.substr(Start, Lf + 1 - Start));
  // The last line when no LF closes it. Text that ends in LF adds no empty piece.
  if (Start < Text.size()) R.push_back(Text.substr(Start));
  return R;
}

// The lines that differ once the common beginning and end are set aside.
struct TDiff {
  std::vector<String> Removed;
  std::vector<String> Added;
};
// Compares from both ends: {a, b, c} against {a, x, c} gives Head 1 and Tail 1, so b is removed
// and x added. Two separate changes come out as one range with the equal lines between them, which
// is why a stray second change fails a one-line expectation.
TDiff Diff(const String& Before, const String& After) {
  const std::vector<String> A = Lines(Before), B = Lines(After);
  size_t Head = 0;
  while (Head < A.size() && Head < B.size() && A[Head] == B[Head]) ++Head;
  size_t Tail = 0;
  // Counting only what Head left over keeps the two ends from claiming the same line. For {x, x}
  // against {x}, Head is 1 and B has nothing left, so Tail stays 0 and one x is removed; otherwise
  // the range in B would end before it begins.
  while (Tail < A.size() - Head && Tail < B.size() - Head &&
         A[A.size() - 1 - Tail] == B[B.size() - 1 - Tail])
    ++Tail;
  return {{A.begin() + Head, A.end() - Tail}, {B.begin() + Head, B.end() - Tail}};
}

// Turns a case's expected line into the form Diff returns. Null becomes an empty vector, meaning
// that no line is expected on that side.
std::vector<String> List(const char* Line) {
  return Line ? std::vector<String>{Line} : std::vector<String>{};
}

class FormFile : public ::testing::Test {
 protected:
  // Runs once for each suite, and the parameterized suites derived from this fixture inherit it,
  // so registration happens several times in one process and has to allow that.
  static void SetUpTestSuite() { RegisterFormTestClasses(); }
};

TEST_F(FormFile, RealShapedFormsWriteBackByteForByte) {
  for (const char* Name : {"MainForm.dfm", "Inherited.dfm"}) {
    SCOPED_TRACE(Name);
    const String Bytes = Fixture(Name);
    TFormFile File = ReadForm(Bytes, Name);
    EXPECT_FALSE(File.Binary);
    // The parsed source goes in beside the components so that the writer can follow the layout of
    // the original text.
    EXPECT_EQ(WriteForm(File.Root.get(), File.Source.get()), Bytes);
  }
}

// A form file saved unchanged gives its own bytes, and so does the saved
// file when it is saved again: whatever the layout, nothing grows.
TEST_F(FormFile, UnchangedSavesGiveTheFileItsOwnBytesEveryTime) {
  const struct {
    const char* Name;
    const char* Text;
  } Cases[] = {
      {"unknown_property_stored_twice",
       "object Form1: TTestForm\n  Left = 440\n  Foo = 1\n  Foo = 2\nend\n"},
      {"known_property_stored_twice", "object Form1: TTestForm\n  Left = 1\n  Left = 2\nend\n"},
      {"stored_twice_in_an_item",
       "object Form1: TTestForm\n  Items = <\n    item\n      Subject = 'a'\n      Subject = "
       "'b'\n      Bar = 1\n      Bar = 1\n    end>\nend\n"},
      {"end_on_the_property_line_of_an_unnamed_object", "object m\n object B\n  t=k end\nend\n"},
      {"control_inside_a_component_that_cannot_hold_it",
       "object Form1: TTestForm\n  object Timer2: TTestTimer\n    object Button1: TTestWidget\n"
       "      Left = 8\n    end\n  end\n  object Panel1: TTestWidget\n  end\nend\n"},
      {"inherited_block_stated_twice",
       "inherited Form1: TTestForm\n  inherited Panel1: TTestWidget\n    Left = 1\n  end\n"
       "  inherited Panel1: TTestWidget\n    Left = 2\n  end\nend\n"},
      {"unnamed_known_objects",
       "object Form1: TTestForm\n  object TTestWidget\n    Left=3 end\n"
       "  object TTestWidget\n    Left = 4\n  end\nend\n"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TFormFile File = ReadForm(C.Text, "case.dfm");
    const String Saved = WriteForm(File.Root.get(), File.Source.get());
    EXPECT_EQ(Saved, C.Text);
    TFormFile Again = ReadForm(Saved, "case.dfm");
    EXPECT_EQ(WriteForm(Again.Root.get(), Again.Source.get()), Saved);
  }
}

// A property the file stores more than once holds its last value; a change
// is written once, where that last value was, and the earlier ones go.
TEST_F(FormFile, AChangedPropertyStoredTwiceIsWrittenOnce) {
  const String Text = "object Form1: TTestForm\n  Left = 1\n  Caption = 'x'\n  Left = 2\nend\n";
  for (const Integer Left : {7, 0}) {
    SCOPED_TRACE(Left);
    TFormFile File = ReadForm(Text, "twice.dfm");
    auto* Form = dynamic_cast<TTestForm*>(File.Root.get());
    ASSERT_NE(Form, nullptr);
    ASSERT_EQ(Form->Left, 2);
    Form->Left = Left;
    const String Saved = WriteForm(Form, File.Source.get());
    EXPECT_EQ(Saved, Left ? "object Form1: TTestForm\n  Caption = 'x'\n  Left = 7\nend\n"
                          : "object Form1: TTestForm\n  Caption = 'x'\nend\n");
    TFormFile Again = ReadForm(Saved, "twice.dfm");
    EXPECT_EQ(dynamic_cast<TTestForm*>(Again.Root.get())->Left, Left);
  }
}

// The expected lines are compared whole, so they carry the indentation and the line end of their
// file: "\n" for MainForm.dfm, "\r\n" for Inherited.dfm.
struct TChangeCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* Name;
  const char* File;
  std::function<void(TComponent* Root)> Change;
  const char* Removed;  // the line that goes, or null
  const char* Added;    // the line that comes, or null
};

// The cast fails for a placeholder as well as for a missing name, so a result that is not null
// also proves that the component was made as the real class.
TTestWidget* Widget(TComponent* Root, const char* Name) {
  auto* W = dynamic_cast<TTestWidget*>(Root->FindComponent(Name));
  EXPECT_NE(W, nullptr) << Name;
  return W;
}

// A component kept where the file has it while it stays where it was at
// the read, and written at its new place once it is moved.
TEST_F(FormFile, AMovedComponentIsWrittenWhereItIsNow) {
  const String Text =
      "object Form1: TTestForm\n  object Panel1: TTestWidget\n    object Button1: TTestWidget\n"
      "    end\n  end\n  object Panel2: TTestWidget\n  end\nend\n";
  TFormFile File = ReadForm(Text, "moved.dfm");
  Widget(File.Root.get(), "Button1")->SetParentComponent(Widget(File.Root.get(), "Panel2"));
  TFormFile Again = ReadForm(WriteForm(File.Root.get(), File.Source.get()), "moved.dfm");
  EXPECT_EQ(Widget(Again.Root.get(), "Button1")->GetParentComponent(),
            Widget(Again.Root.get(), "Panel2"));
}

// Blocks the writer would spell otherwise (hex, another letter case, a
// default stated, an order of its own) keep their bytes when another
// component changes, and lose only the changed line when they change.
TEST_F(FormFile, AnEditLeavesBlocksSpelledOtherwiseAsTheyWere) {
  const String Text =
      "object Form1: TTestForm\n"
      "  object Panel2: TTestWidget\n    Left = 0\n  end\n"
      "  object Panel1: TTestWidget\n    Left = $10\n    Color = CLRED\n"
      "    object Button1: TTestWidget\n      Left = 8\n    end\n  end\n"
      "end\n";
  const struct {
    const char* Name;
    const char* Component;
    Integer Left;
    const char* Removed;
    const char* Added;
  } Cases[] = {
      {"another_component", "Button1", 9, "      Left = 8\n", "      Left = 9\n"},
      {"hex_value", "Panel1", 17, "    Left = $10\n", "    Left = 17\n"},
      {"stated_default", "Panel2", 3, "    Left = 0\n", "    Left = 3\n"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TFormFile File = ReadForm(Text, "spelled.dfm");
    EXPECT_EQ(WriteForm(File.Root.get(), File.Source.get()), Text);
    Widget(File.Root.get(), C.Component)->Left = C.Left;
    const TDiff D = Diff(Text, WriteForm(File.Root.get(), File.Source.get()));
    EXPECT_EQ(D.Removed, List(C.Removed));
    EXPECT_EQ(D.Added, List(C.Added));
  }
}

// Components brought to the front or sent to the back are written in their
// new order, each block with its own bytes.
TEST_F(FormFile, RestackedComponentsAreWrittenInTheirNewOrder) {
  const String Timer1 = "  object Timer1: TTestTimer\n    Interval = $10\n  end\n";
  const String Timer2 = "  object Timer2: TTestTimer\n  end\n";
  const String Timer3 = "  object Timer3: TTestTimer\n    Interval = 004\n  end\n";
  TFormFile File =
      ReadForm("object Form1: TTestForm\n" + Timer1 + Timer2 + Timer3 + "end\n", "stack.dfm");
  File.Root->FindComponent("Timer3")->SetComponentIndex(0);
  EXPECT_EQ(WriteForm(File.Root.get(), File.Source.get()),
            "object Form1: TTestForm\n" + Timer3 + Timer1 + Timer2 + "end\n");
  File.Root->FindComponent("Timer3")->SetComponentIndex(2);
  EXPECT_EQ(WriteForm(File.Root.get(), File.Source.get()),
            "object Form1: TTestForm\n" + Timer1 + Timer2 + Timer3 + "end\n");
}

class OneChange : public FormFile, public ::testing::WithParamInterface<TChangeCase> {};

// Reads the form, changes one live component and writes it back against its own source. Whatever
// else the writer touches widens the range Diff finds, so comparing both sides also proves that
// the rest stayed as it was.
TEST_P(OneChange, RewritesOnlyItsOwnLine) {
  const TChangeCase& C = GetParam();
  const String Bytes = Fixture(C.File);
  TFormFile File = ReadForm(Bytes, C.File);
  C.Change(File.Root.get());
  const TDiff D = Diff(Bytes, WriteForm(File.Root.get(), File.Source.get()));
  EXPECT_EQ(D.Removed, List(C.Removed));
  EXPECT_EQ(D.Added, List(C.Added));
}

// A null side marks a line that only comes or only goes. Widget2 gains a Shape line when the value
// leaves its default, and Widget1 loses its Color line because clBtnFace is the declared default
// and defaults are not written.
INSTANTIATE_TEST_SUITE_P(
    Forms, OneChange,
    ::testing::Values(
        TChangeCase{"integer", "MainForm.dfm",
                    [](TComponent* R) { Widget(R, "Widget1")->Left = 16; }, "      Left = 8\n",
                    "      Left = 16\n"},
        TChangeCase{"collection_item", "MainForm.dfm",
                    [](TComponent* R) {
                      // The cast needs no check: the widget creates its collection with TTestTask
                      // as the item class. Items count from 0, so this is the second one.
                      static_cast<TTestTask*>(Widget(R, "Widget1")->GetItems()->Items(1))->Subject =
                          "Final review";
                    },
                    "          Subject = 'Review'\n", "          Subject = 'Final review'\n"},
        TChangeCase{"new_value_after_its_predecessor", "MainForm.dfm",
                    [](TComponent* R) { Widget(R, "Widget2")->Shape = shTriangle; }, nullptr,
                    "        Shape = shTriangle\n"},
        TChangeCase{"back_to_default", "MainForm.dfm",
                    [](TComponent* R) { Widget(R, "Widget1")->Color = clBtnFace; },
                    "      Color = clRed\n", nullptr},
        TChangeCase{"crlf", "Inherited.dfm", [](TComponent* R) { Widget(R, "Widget3")->Left = 5; },
                    "    Left = 4\r\n", "    Left = 5\r\n"},
        TChangeCase{"eight_bit_text", "Inherited.dfm",
                    [](TComponent* R) {
                      // Strings hold UTF-8, and the rewritten line spells other characters as
                      // decimal codes: C3 B6 is #246, C3 9F is #223 and E2 82 AC is #8364. The
                      // literal is split before the e, which would otherwise be read as a further
                      // digit of the hex escape.
                      Widget(R, "Widget3")->Caption =
                          "Gr\xC3\xB6\xC3\x9F"
                          "e \xE2\x82\xAC";
                    },
                    "    Caption = #$20AC' price'\r\n", "    Caption = 'Gr'#246#223'e '#8364\r\n"}),
    [](const auto& Info) { return String(Info.param.Name); });

TEST_F(FormFile, UnknownClassesArePlaceholdersHoldingWhatTheFileSaid) {
  const String Bytes = Fixture("MainForm.dfm");
  TFormFile File = ReadForm(Bytes, "MainForm.dfm");
  auto* Root = dynamic_cast<TPlaceholder*>(File.Root.get());
  ASSERT_NE(Root, nullptr);
  EXPECT_EQ(Root->FormClassName(), "TMainForm");
  EXPECT_EQ(Root->GetName(), "MainForm");
  ASSERT_NE(Root->KeptFormProperties(), nullptr);
  EXPECT_EQ(Root->KeptFormProperties()->Properties.front().Name(), "Left");

  // Known classes inside unknown ones are read for real.
  TTestWidget* W1 = Widget(Root, "Widget1");
  TTestWidget* W2 = Widget(Root, "Widget2");
  EXPECT_EQ(W1->Left, 8);
  EXPECT_EQ(W1->Caption, "Editable 'text'");
  EXPECT_EQ(W1->GetBuddy(), W2);
  EXPECT_EQ(static_cast<TTestTask*>(W1->GetItems()->Items(0))->GetLink(), W2);
  EXPECT_EQ(W2->GetParentComponent(), W1);
  auto* Panel = dynamic_cast<TPlaceholder*>(Root->FindComponent("pnlClient"));
  ASSERT_NE(Panel, nullptr);
  EXPECT_NE(std::find(Panel->StoredChildren().begin(), Panel->StoredChildren().end(), W1),
            Panel->StoredChildren().end());

  // What a known class cannot take stays with it: an unknown property, an
  // event for a method the form lacks, a reference outside the form.
  std::vector<String> Kept;
  for (const TFormProperty& P : W1->KeptFormProperties()->Properties)
    Kept.push_back(P.Name().str());
  EXPECT_EQ(Kept, (std::vector<String>{"OnClick", "Wobble"}));
  ASSERT_NE(W2->KeptFormProperties(), nullptr);
  EXPECT_EQ(W2->KeptFormProperties()->Properties.front().Value.Text, "dmCommon.Widget");

  // A placeholder inside a known component is written inside it.
  auto* Inside = dynamic_cast<TPlaceholder*>(Root->FindComponent("lblInside"));
  ASSERT_NE(Inside, nullptr);
  EXPECT_EQ(Inside->GetParentComponent(), W2);

  // Deleting a component takes exactly its block out.
  delete Inside;
  const TDiff D = Diff(Bytes, WriteForm(Root, File.Source.get()));
  EXPECT_EQ(D.Removed, (std::vector<String>{"        object lblInside: TLabel\n",
                                            "          Caption = 'Inside a known one'\n",
                                            "          Transparent = True\n", "        end\n"}));
  EXPECT_TRUE(D.Added.empty());
}

// A placeholder's kept values change on their own: the text the form was
// read from, and the one it was saved as since, keep their bytes, and a
// save after a change rewrites only its line.
TEST_F(FormFile, KeptValuesChangeApartFromTheTextTheyCameFrom) {
  const String Text =
      "object Form1: TTestForm\n  object Old1: TOldPanel\n    Left = 8\n    Top = 4\n  end\n"
      "  object Old2: TOldPanel\n    Left = 8\n  end\nend\n";
  TFormFile File = ReadForm(Text, "old.dfm");
  TComponent* Old1 = File.Root->FindComponent("Old1");
  ASSERT_NE(Old1, nullptr);
  SetKeptInteger(Old1, "Left", 9);
  const TDiff First = Diff(Text, WriteForm(File.Root.get(), File.Source.get()));
  EXPECT_EQ(First.Removed, List("    Left = 8\n"));
  EXPECT_EQ(First.Added, List("    Left = 9\n"));
  // Saved, the form compares against what it was saved as.
  const String Saved = WriteForm(File.Root.get(), File.Source.get());
  const auto Source = MakeFormSource(Saved, File.Root.get(), "old.dfm");
  SetKeptInteger(File.Root->FindComponent("Old2"), "Left", 3);
  SetKeptInteger(Old1, "Top", 5);
  const TDiff Second = Diff(Saved, WriteForm(File.Root.get(), Source.get()));
  EXPECT_EQ(Second.Removed, (std::vector<String>{"    Top = 4\n", "  end\n",
                                                 "  object Old2: TOldPanel\n", "    Left = 8\n"}));
  EXPECT_EQ(Second.Added, (std::vector<String>{"    Top = 5\n", "  end\n",
                                               "  object Old2: TOldPanel\n", "    Left = 3\n"}));
  // The text read from still tells what was read.
  EXPECT_EQ(WriteForm(File.Root.get(), File.Source.get()),
            "object Form1: TTestForm\n  object Old1: TOldPanel\n    Left = 9\n    Top = 5\n  end\n"
            "  object Old2: TOldPanel\n    Left = 3\n  end\nend\n");
}

// A path the class cannot follow is kept from the segment where it stops,
// on the object reached so far, and written back under its full name.
TEST_F(FormFile, KeptSubPropertiesKeepTheirRestAndWriteBackInFull) {
  const String Text =
      "object Form1: TTestForm\n"
      "  Header.Font.Wobble = 3\n"
      "  Header.Nope.Deep = 'x'\n"
      "  Nope.Deep = 1\n"
      "  Left = 8\n"
      "end\n";
  TFormFile File = ReadForm(Text, "Kept.dfm");
  auto* Form = dynamic_cast<TTestForm*>(File.Root.get());
  ASSERT_NE(Form, nullptr);
  auto Names = [](const TPersistent* Obj) {
    std::vector<String> R;
    if (const TKeptFormProperties* K = Obj->KeptFormProperties())
      for (const TFormProperty& P : K->Properties) R.push_back(P.Name().str());
    return R;
  };
  EXPECT_EQ(Names(Form), (std::vector<String>{"Nope.Deep"}));
  EXPECT_EQ(Names(Form->GetHeader()), (std::vector<String>{"Nope.Deep"}));
  EXPECT_EQ(Names(Form->GetHeader()->GetFont()), (std::vector<String>{"Wobble"}));

  const std::vector<String> Written = Lines(WriteForm(Form, nullptr));
  for (const char* Line : {"  Header.Font.Wobble = 3\n", "  Header.Nope.Deep = 'x'\n",
                           "  Nope.Deep = 1\n", "  Left = 8\n"})
    EXPECT_NE(std::find(Written.begin(), Written.end(), Line), Written.end()) << Line;
}

// The designer's undo snapshots a component on its own: what it kept from
// the file travels with it, and a placeholder's stored children stay out.
TEST_F(FormFile, ComponentStateCarriesWhatWasKept) {
  TFormFile File = ReadForm(Fixture("MainForm.dfm"), "MainForm.dfm");
  for (const char* Name : {"Widget1", "pnlTop", "tmrRefresh"}) {
    SCOPED_TRACE(Name);
    TComponent* C = File.Root->FindComponent(Name);
    ASSERT_NE(C, nullptr);
    // The root is passed so that references to other components can be named, and found again when
    // the state is read.
    const String State = WriteComponentState(C, File.Root.get());
    EXPECT_EQ(State.find("lblTitle"), String::npos) << State;
    // The class's own factory makes the copy, so a placeholder is copied as a placeholder. It gets
    // no owner: the form's component list stays as it was, and the unique_ptr alone frees the
    // copy.
    std::unique_ptr<TComponent> Copy(static_cast<TComponent*>(C->ClassType()->Factory(nullptr)));
    Copy->SetName(Name);  // a state read never renames
    ReadComponentState(State, Copy.get(), File.Root.get(), Name);
    // Writing the copy again is the check for loss: a value dropped while reading would be absent
    // from the second text.
    EXPECT_EQ(WriteComponentState(Copy.get(), File.Root.get()), State);
  }
}

TEST_F(FormFile, InheritedAndInlineBlocksKeepTheirKindAndPosition) {
  TFormFile File = ReadForm(Fixture("Inherited.dfm"), "Inherited.dfm");
  auto* Top = dynamic_cast<TPlaceholder*>(File.Root->FindComponent("pnlTop"));
  auto* Frame = dynamic_cast<TPlaceholder*>(File.Root->FindComponent("fraSearch"));
  ASSERT_TRUE(Top && Frame);
  EXPECT_EQ(Top->FormKind(), foInherited);
  EXPECT_EQ(Top->FormIndex(), 0);
  EXPECT_EQ(Frame->FormKind(), foInline);
  EXPECT_EQ(Frame->FormIndex(), 1);
  // 8-bit text is read as Windows-1252.
  EXPECT_EQ(Top->KeptFormProperties()->Properties[1].Value.Text, "Kopf");
  // In UTF-8, U+00FC is C3 BC and U+00DF is C3 9F.
  EXPECT_EQ(
      static_cast<TTestTask*>(Widget(File.Root.get(), "Widget3")->GetItems()->Items(0))->Subject,
      "Gr\xC3\xBC\xC3\x9F"
      "e");
  // Written afresh (no source to follow) the blocks still say what they are.
  const String Fresh = WriteComponent(File.Root.get());
  // The kind comes back as the leading keyword and the index as the number in brackets.
  EXPECT_NE(Fresh.find("  inherited pnlTop: TPanel [0]\n"), String::npos) << Fresh;
  EXPECT_NE(Fresh.find("  inline fraSearch: TfraSearch [1]\n"), String::npos) << Fresh;
  // Text written afresh carries these characters as plain UTF-8, unlike a changed line in the CR
  // LF file, where they become # codes.
  EXPECT_NE(Fresh.find("Caption = 'Bestell\xC3\xBC"
                       "bersicht \xE2\x80\x93 Kunden'"),
            String::npos);
}

// A value a known class cannot take (a newer version's, or of another kind)
// is kept as the file has it and written back as it was; giving the
// property a value of its own replaces it.
TEST_F(FormFile, ValuesAKnownPropertyCannotTakeAreKeptAndReplacedByANewOne) {
  struct TCase {
    const char* Line;
    const char* Kept;  // the path kept, on the widget or its font
  };
  for (const TCase& C : {TCase{"Shape = shHexagon", "Shape"},
                         {"Font.Style = [fsBold, fsWide]", "Style"},
                         {"Caption = 12", "Caption"},
                         {"Left = 'abc'", "Left"},
                         {"Left = 4294967296", "Left"},
                         {"Left = <>", "Left"},
                         {"ReadOnlyCount = 3", "ReadOnlyCount"},
                         {"OnClick = FormResize", "OnClick"},
                         {"Buddy = Timer1", "Buddy"},
                         {"Background.Data = 'x'", "Data"},
                         {"Color = clPlaid", "Color"}}) {
    SCOPED_TRACE(C.Line);
    const String Text =
        String("object Form1: TTestForm\r\n  object Button1: TTestWidget\r\n    ") + C.Line +
        "\r\n    Visible = False\r\n  end\r\n  object Timer1: TTestTimer\r\n  end\r\nend\r\n";
    TFormFile File = ReadForm(Text, "Kept.dfm");
    TTestWidget* W = Widget(File.Root.get(), "Button1");
    ASSERT_NE(W, nullptr);
    const TPersistent* Holder = String(C.Line).rfind("Font.", 0) == 0
                                    ? static_cast<TPersistent*>(W->GetFont())
                                : String(C.Line).rfind("Background.", 0) == 0
                                    ? static_cast<TPersistent*>(W->GetBackground())
                                    : W;
    ASSERT_NE(Holder->KeptFormProperties(), nullptr);
    ASSERT_EQ(Holder->KeptFormProperties()->Properties.size(), 1u);
    EXPECT_EQ(Holder->KeptFormProperties()->Properties[0].Path, C.Kept);
    EXPECT_EQ(WriteForm(File.Root.get(), File.Source.get()), Text);
    W->Visible = true;
    const TDiff D = Diff(Text, WriteForm(File.Root.get(), File.Source.get()));
    EXPECT_EQ(D.Removed, std::vector<String>{"    Visible = False\r\n"});
    EXPECT_TRUE(D.Added.empty());
  }
  // The class's own value under that name is written in place of the kept one.
  const String Text =
      "object Form1: TTestForm\n  object Button1: TTestWidget\n    Shape = shHexagon\n  end\nend\n";
  TFormFile File = ReadForm(Text, "Kept.dfm");
  Widget(File.Root.get(), "Button1")->Shape = shTriangle;
  const TDiff D = Diff(Text, WriteForm(File.Root.get(), File.Source.get()));
  EXPECT_EQ(D.Removed, std::vector<String>{"    Shape = shHexagon\n"});
  EXPECT_EQ(D.Added, std::vector<String>{"    Shape = shTriangle\n"});
  // A state holding the kept value, read into the widget that now holds a
  // value of its own (an undo), gives that state back; and the other way.
  TFormFile Again = ReadForm(Text, "Kept.dfm");
  TTestWidget* W = Widget(Again.Root.get(), "Button1");
  const String Kept = WriteComponentState(W, Again.Root.get());
  W->KeepFormProperties().Properties.clear();
  W->Shape = shTriangle;
  const String Own = WriteComponentState(W, Again.Root.get());
  ReadComponentState(Kept, W, Again.Root.get(), "undo");
  EXPECT_EQ(WriteComponentState(W, Again.Root.get()), Kept);
  EXPECT_EQ(W->Shape, shCircle);
  ReadComponentState(Own, W, Again.Root.get(), "redo");
  EXPECT_EQ(WriteComponentState(W, Again.Root.get()), Own);
  EXPECT_TRUE(W->KeptFormProperties()->Properties.empty());
  // A strict read still refuses it.
  EXPECT_THROW(std::unique_ptr<TComponent>(ReadComponent(Text, nullptr, "Strict.dfm")), EReadError);
}

// Components stored without a name pair up with the file's in order: a
// change touches only its line, and nothing else is spelled out afresh.
TEST_F(FormFile, UnnamedComponentsWriteBackAsTheyWere) {
  const String Text =
      "object Form1: TTestForm\n"
      "  object TTestTimer\n"
      "    Interval = $0100\n"
      "  end\n"
      "  object TTestWidget\n"
      "    Caption = 'Page'#13'one' +\n"
      "      ' more'\n"
      "    Left = 1000\n"
      "  end\n"
      "  object TTestTimer\n"
      "    Interval = 5\n"
      "  end\n"
      "end\n";
  TFormFile File = ReadForm(Text, "Pages.dfm");
  EXPECT_EQ(WriteForm(File.Root.get(), File.Source.get()), Text);
  static_cast<TTestTimer*>(File.Root->Components(2))->Interval = 7;
  const TDiff D = Diff(Text, WriteForm(File.Root.get(), File.Source.get()));
  EXPECT_EQ(D.Removed, std::vector<String>{"    Interval = 5\n"});
  EXPECT_EQ(D.Added, std::vector<String>{"    Interval = 7\n"});
}

// Names are unique per scope: a frame's components ("inline", or an
// ancestor's frame shown as "inherited") are named within the frame, refer
// to each other there, and are written back as they were.
TEST_F(FormFile, FramesNameTheirComponentsWithinThemselves) {
  const String Text =
      "inherited Form2: TForm2\n"
      "  inline fraSearch: TfraSearch\n"
      "    object Widget1: TTestWidget\n"
      "      Buddy = Widget2\n"
      "    end\n"
      "    object Widget2: TTestWidget\n"
      "    end\n"
      "  end\n"
      "  inherited fraTotals: TfraTotals\n"
      "    inherited Widget2: TTestWidget\n"
      "      Left = 3\n"
      "    end\n"
      "  end\n"
      "  inherited pnlTop: TPanel\n"
      "    inherited Widget3: TTestWidget\n"
      "    end\n"
      "  end\n"
      "  object Widget1: TTestWidget\n"
      "    Buddy = Widget2\n"
      "  end\n"
      "  object Widget2: TTestWidget\n"
      "  end\n"
      "end\n";
  TFormFile File = ReadForm(Text, "Frames.dfm");
  TComponent* Root = File.Root.get();
  TComponent* Search = Root->FindComponent("fraSearch");
  TComponent* Totals = Root->FindComponent("fraTotals");
  ASSERT_TRUE(Search && Totals);
  auto* Own1 = Widget(Root, "Widget1");
  auto* Own2 = Widget(Root, "Widget2");
  auto* Framed1 = dynamic_cast<TTestWidget*>(Search->FindComponent("Widget1"));
  auto* Framed2 = dynamic_cast<TTestWidget*>(Search->FindComponent("Widget2"));
  ASSERT_TRUE(Own1 && Own2 && Framed1 && Framed2);
  EXPECT_NE(Own1, Framed1);
  EXPECT_EQ(Own1->GetBuddy(), Own2);
  EXPECT_EQ(Framed1->GetBuddy(), Framed2);
  EXPECT_EQ(Framed1->Owner(), Root);
  EXPECT_EQ(Framed1->NameScope(), Search);
  ASSERT_NE(Totals->FindComponent("Widget2"), nullptr);
  EXPECT_NE(Totals->FindComponent("Widget2"), Own2);
  // An inherited panel whose names are used nowhere else is the form's.
  EXPECT_NE(Root->FindComponent("Widget3"), nullptr);
  EXPECT_EQ(WriteForm(Root, File.Source.get()), Text);

  // A frame going first leaves its components named, without a scope.
  delete Search;
  EXPECT_EQ(Widget(Root, "Widget1"), Own1);
  // Within one scope a name is still taken once.
  EXPECT_THROW(ReadForm("object Form1: TForm1\n  object A: TTestTimer\n  end\n"
                        "  inline F: TFrame1\n    object A: TTestTimer\n    end\n"
                        "    object A: TTestTimer\n    end\n  end\nend\n",
                        "Twice.dfm"),
               EReadError);
}

// Grammar that only a keeping read reaches: the values are kept, so the
// case checks what the parser made of each.
TEST_F(FormFile, ParsesEveryValueKind) {
  const TFormObject O = ParseForm(
      "inline Frame1: TFrame1 [3]\n"
      "  A = ( 159 64 )\n"
      "  B = ('Root' + 'x' 12 ident 1.5 [a, 2])\n"
      "  C = dm.il\n"
      "  D = -0.5E-3\n"
      "  E = 2.5s\n"
      "  F = -$10\n"
      "  G = <\n"
      "    item [2]\n"
      "    end>\n"
      "  H = #55357#56832\n"
      "end",
      "f.dfm");
  EXPECT_EQ(O.Kind, foInline);
  EXPECT_EQ(O.Index, 3);
  const auto& P = O.Properties;
  ASSERT_EQ(P.size(), 8u);
  ASSERT_EQ(P[0].Value.List().size(), 2u);
  EXPECT_EQ(P[0].Value.List()[1].Int, 64);
  ASSERT_EQ(P[1].Value.List().size(), 5u);
  EXPECT_EQ(P[1].Value.List()[0].Text, "Rootx");
  EXPECT_EQ(P[1].Value.List()[2].Kind, fvIdent);
  EXPECT_EQ(P[1].Value.List()[3].Text, "1.5");
  EXPECT_EQ(P[1].Value.List()[4].Elements(), (std::vector<String>{"a", "2"}));
  EXPECT_EQ(P[2].Value.Text, "dm.il");
  EXPECT_EQ(P[3].Value.Kind, fvFloat);
  EXPECT_EQ(P[3].Value.Text, "-0.5E-3");
  EXPECT_EQ(P[4].Value.Text, "2.5s");
  EXPECT_EQ(P[5].Value.Int, -16);
  EXPECT_EQ(P[6].Value.Items().at(0).Index, 2);
  EXPECT_EQ(P[7].Value.Text, "\xF0\x9F\x98\x80");  // a pair of UTF-16 units is one character
}

struct TSyntaxError {
  const char* Name;
  const char* Line;  // line 2 of a form
  const char* Message;
};

class SyntaxError : public FormFile, public ::testing::WithParamInterface<TSyntaxError> {};

TEST_P(SyntaxError, NamesLineColumnAndConstruct) {
  const String Text = String("object F: TAnything\n") + GetParam().Line + "\nend\n";
  try {
    ReadForm(Text, "f.dfm");
    ADD_FAILURE() << "no error";
  } catch (const EReadError& E) {
    // Columns count from 1. In "  T = 0." the number starts at column 7. The half character is
    // reported at column 13, where its second half should have begun.
    EXPECT_EQ(E.Message, GetParam().Message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, SyntaxError,
    ::testing::Values(
        TSyntaxError{"float_without_digits", "  T = 0.", "f.dfm(2:7): invalid number 0."},
        TSyntaxError{"number_with_letters", "  T = 12px", "f.dfm(2:7): invalid number 12px"},
        TSyntaxError{"integer_beyond_64_bits", "  T = 99999999999999999999",
                     "f.dfm(2:7): integer out of range 99999999999999999999"},
        TSyntaxError{"unclosed_list", "  T = ( 1 2\nend",
                     "f.dfm(5:1): unexpected end of file, ')' expected"},
        TSyntaxError{"bad_index", "  object X: TX [a]\n  end",
                     "f.dfm(2:17): index expected but 'a' found"},
        TSyntaxError{"half_a_character", "  T = #55357'x'",
                     "f.dfm(2:13): character code #55357 is not a character"},
        TSyntaxError{"missing_equals", "  inline X: TX\n    T 1\n  end",
                     "f.dfm(3:7): '=' expected but '1' found"},
        TSyntaxError{"property_after_an_object", "  object X: TX\n  end\n  T = 1",
                     "f.dfm(4:3): property T after the objects inside its block"}),
    [](const auto& Info) { return String(Info.param.Name); });

// The clipboard's text goes through the same reader as a file.
TEST_F(FormFile, PastedTextIsReadIntoTheFormWithFreeNames) {
  TTestForm Form(nullptr);
  Form.SetName("Form1");
  auto* Existing = new TTestWidget(&Form);
  Existing->SetName("Button1");
  const std::vector<TComponent*> Made = ReadFormText(
      "object Button1: TTestWidget\n  Buddy = Panel1\nend\n"
      "object Panel1: TMysteryPanel\n  Caption = 'kept'\n"
      "  object Inner: TTestWidget\n    OnClick = ButtonClick\n  end\nend\n",
      &Form, nullptr, "clipboard");
  // Only the outermost objects are returned. Inner was made too, but it belongs to Panel1's block.
  ASSERT_EQ(Made.size(), 2u);
  // Button1 is taken in this form, so the pasted one gets the next free number.
  EXPECT_EQ(Made[0]->GetName(), "Button2");
  EXPECT_EQ(Made[0]->Owner(), &Form);
  auto* Panel = dynamic_cast<TPlaceholder*>(Made[1]);
  ASSERT_NE(Panel, nullptr);
  EXPECT_EQ(static_cast<TTestWidget*>(Made[0])->GetBuddy(),
            nullptr);  // a placeholder is no control
  auto* Inner = Widget(&Form, "Inner");
  // The event was bound by name to the form's ButtonClick, so calling it raises Clicks from 0 to
  // 1.
  Inner->OnClick(Inner);
  EXPECT_EQ(Form.Clicks, 1);
  // Button1, Button2, Panel1 and Inner: components inside a placeholder are owned by the form as
  // well.
  EXPECT_EQ(Form.ComponentCount(), 4);
}

// The form's components hear of a paste once, of everything it made
// together (the components stored inside pasted ones too), not of each
// component as it is made.
TEST_F(FormFile, APasteIsToldToTheFormOnce) {
  TTestForm Form(nullptr);
  auto* Listener = new TTestListener(&Form);
  const std::vector<TComponent*> Made = ReadFormText(
      "object Button1: TTestWidget\n  Buddy = Panel1\nend\n"
      "object Panel1: TTestWidget\n  object Inner: TTestWidget\n  end\nend\n",
      &Form, nullptr, "clipboard");
  EXPECT_EQ(Listener->Inserted, std::vector<TComponent*>{});
  EXPECT_EQ(Listener->Batches,
            (std::vector<std::vector<TComponent*>>{{Made[0], Made[1], Widget(&Form, "Inner")}}));
  EXPECT_EQ(static_cast<TTestWidget*>(Made[0])->GetBuddy(), Made[1]);
}

// A parse views the text it was read from; what a read keeps (a
// placeholder's properties, a value a known class cannot take) has bytes of
// its own, so it outlives the text: the bytes are spoilt and then freed
// before anything kept is looked at again.
TEST_F(FormFile, WhatAReadKeepsOutlivesTheTextItWasReadFrom) {
  const String Caption = "  Caption = 'a caption longer than fits in place'\n";
  TTestForm Form(nullptr);
  Form.SetName("Form1");
  auto Text =
      std::make_unique<String>("object Panel1: TMysteryPanel\n" + Caption +
                               "end\nobject Button1: TTestWidget\n  Wobble = Sideways\nend\n");
  const std::vector<TComponent*> Made = ReadFormText(*Text, &Form, nullptr, "clipboard");
  ASSERT_EQ(Made.size(), 2u);
  auto* Copy = new TPlaceholder(&Form);
  ReadComponentState(String(*Text).substr(0, Text->find("end\n") + 4), Copy, &Form, "state");
  std::fill(Text->begin(), Text->end(), 'x');
  Text.reset();

  EXPECT_EQ(KeptString(Made[0], "Caption"), "a caption longer than fits in place");
  EXPECT_EQ(KeptIdent(Made[1], "Wobble"), "Sideways");
  EXPECT_EQ(KeptString(Copy, "Caption"), "a caption longer than fits in place");
  const String State = WriteComponentState(Made[0], &Form);
  EXPECT_NE(State.find(Caption), String::npos) << State;
}

// A copy of text viewed from a source has its own bytes, whether they fit
// in place or not; a move keeps the view.
TEST(FormString, CopiesOwnTheirBytesAndMovesKeepTheView) {
  for (const char* Source : {"Left", "a value too long to be held in place"}) {
    SCOPED_TRACE(Source);
    String Bytes = Source;
    TFormString View = TFormString::Viewing(Bytes);
    const TFormString Copy = View;
    TFormString Assigned;
    Assigned = View;
    const TFormString Moved = std::move(View);
    EXPECT_TRUE(Moved.Viewed());
    EXPECT_FALSE(Copy.Viewed());
    std::fill(Bytes.begin(), Bytes.end(), 'x');
    EXPECT_EQ(Copy, Source);
    EXPECT_EQ(Assigned, Source);
    EXPECT_EQ(Moved, Bytes);
  }
}

// A list viewing a parse's store: a copy has elements of its own, a move
// keeps the view. A tree parsed without a store outlives the one it was
// parsed into, and a value with parts (in place of a number) copies, moves
// and is assigned over a number and back whole.
TEST(FormList, CopiesOwnTheirElementsAndMovesKeepTheView) {
  std::vector<TFormProperty> Run(2);
  Run[0].Path = "Left";
  auto View = TFormList<TFormProperty>::Viewing(Run.data(), Run.size());
  const TFormList<TFormProperty> Copy = View;
  const TFormList<TFormProperty> Moved = std::move(View);
  EXPECT_FALSE(Copy.Viewed());
  EXPECT_TRUE(Moved.Viewed());
  EXPECT_EQ(Moved.data(), Run.data());
  Run[0].Path = "Top";
  EXPECT_EQ(Copy[0].Path, "Left");
  EXPECT_EQ(Copy.size(), 2u);

  const TFormObject Tree = ParseForm(
      "object Form1: TForm1\n  Left = 7\n  object A: TB\n    S = [x, y]\n"
      "    L = (1 'two')\n    C = <\n      item\n        N = 3\n      end>\n"
      "  end\n  object B: TB\n    Top = $10\n  end\nend\n",
      "t.dfm");
  const auto& A = Tree.Children[0].Properties;
  ASSERT_EQ(A.size(), 3u);
  EXPECT_EQ(A[0].Value.Elements(), (std::vector<String>{"x", "y"}));
  EXPECT_EQ(A[1].Value.List()[1].Text, "two");
  EXPECT_EQ(A[2].Value.Items()[0].Properties[0].Value.Int, 3);
  EXPECT_EQ(Tree.Children[1].Properties[0].Value.Int, 16);

  TFormValue Number = Tree.Properties[0].Value;
  TFormValue Set = A[0].Value;
  Number = Set;
  Set = Tree.Properties[0].Value;
  TFormValue List = A[1].Value;
  const TFormValue Taken = std::move(List);
  EXPECT_EQ(Number.Elements(), (std::vector<String>{"x", "y"}));
  EXPECT_EQ(Set.Int, 7);
  EXPECT_TRUE(Set.Elements().empty());
  EXPECT_EQ(Taken.List().size(), 2u);
  EXPECT_TRUE(List.List().empty());
  EXPECT_EQ(List.Int, 0);
}

// Each renamed block takes the smallest number of its stem that no
// component has, counting those pasted before it, whatever their letter case.
TEST_F(FormFile, PastedBlocksTakeTheSmallestFreeNumbers) {
  TTestForm Form(nullptr);
  Form.SetName("Form1");
  for (const char* Name : {"Button1", "Button3"}) (new TTestWidget(&Form))->SetName(Name);
  String Text;
  for (const char* Name : {"Button1", "Button1", "Button2", "BUTTON3", "Button6", "Form1"})
    Text += "object " + String(Name) + ": TTestWidget\nend\n";
  std::vector<String> Names;
  for (TComponent* C : ReadFormText(Text, &Form, nullptr, "clipboard"))
    Names.push_back(C->GetName());
  EXPECT_EQ(Names,
            (std::vector<String>{"Button2", "Button4", "Button5", "BUTTON6", "Button7", "Form2"}));
}

TEST_F(FormFile, PastedTextBeyondTheLimitsLeavesNothing) {
  TTestForm Form(nullptr);
  String Deep;
  // Running up to and including the limit opens one object more than is allowed.
  for (int I = 0; I <= MaxFormNesting; ++I) Deep += "object W" + IntToStr(I) + ": TTestWidget\n";
  for (int I = 0; I <= MaxFormNesting; ++I) Deep += "end\n";
  // Each literal is within the limit, but the joined string is one byte over it. Object A is
  // complete before the error in B, so it has to be taken back again.
  const String Long = "object A: TTestWidget\nend\nobject B: TTestWidget\n  Caption = '" +
                      String(MaxFormString, 'x') + "' + 'y'\nend\n";
  for (const String& Text : {Deep, Long}) {
    EXPECT_THROW(ReadFormText(Text, &Form, nullptr, "clipboard"), EReadError);
    // The same form serves both texts, so leftovers of the first would also show up in the second.
    EXPECT_EQ(Form.ComponentCount(), 0);
  }
}

TEST_F(FormFile, WriterRefusesWhatTheReaderWouldRefuse) {
  TTestForm Form(nullptr);
  Form.SetName("Form1");
  auto* W = new TTestWidget(&Form);
  W->SetName("Label1");
  // The writer reaches a control through its parent's children, so without this the label would
  // not be written and nothing would be refused.
  W->SetParentComponent(&Form);
  W->Caption = String(MaxFormString + 1, 'x');
  try {
    WriteComponent(&Form);
    ADD_FAILURE() << "wrote a string the reader refuses";
  } catch (const EWriteError& E) {
    EXPECT_EQ(E.Message, "Cannot write Label1.Caption: string longer than 1048576 bytes");
  }
  // Exactly the limit is allowed on both sides, so the same widget can now be written and read.
  W->Caption = String(MaxFormString, 'x');
  const String Text = WriteComponent(&Form);
  TTestForm Again(nullptr);
  ReadRootComponent(Text, &Again, "again.dfm");
  // The text has no component named Button1, so that published field stays null. Label1 has no
  // field and is found by name.
  EXPECT_EQ(Again.Button1, nullptr);
  EXPECT_EQ(Widget(&Again, "Label1")->Caption.size(), MaxFormString);
}

}  // namespace
