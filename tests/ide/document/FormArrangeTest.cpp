// Renaming components and moving them among their neighbours or into
// another holder: each one step, undone and redone to the byte, saved with
// only the moved block in its new place.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "ide/document/FormDocument.h"
#include "tests/support/Files.h"
#include "tests/support/OrdersForm.h"
#include "tests/support/ThrowMessage.h"

namespace fs = std::filesystem;

namespace {

// Changes the first match only. Text that is not found fails the test, so an expectation cannot
// silently stay equal to its input.
String Replaced(String Text, const String& From, const String& To) {
  const size_t At = Text.find(From);
  EXPECT_NE(At, String::npos) << From;
  if (At != String::npos) Text.replace(At, From.size(), To);
  return Text;
}

// Cuts out a component's block, from the start of its object line through the newline after its
// end line. The end is matched with the block's own indent, so the deeper end lines of nested
// components are passed over. With an indent of two, the newline, the spaces and the end line make
// 2 + 5 = 7 characters. For the root no newline comes before the object line, and npos + 1 wraps
// to 0, the start of the text.
String Block(const String& Text, const String& Name) {
  const size_t Start = Text.rfind('\n', Text.find("object " + Name + ":")) + 1;
  const String Indent = Text.substr(Start, Text.find('o', Start) - Start);
  const size_t End = Text.find("\n" + Indent + "end\n", Start) + Indent.size() + 5;
  return Text.substr(Start, End - Start);
}

class FormArrange : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    File = fs::path(Dir.path().toStdString()) / "orders.dfm";
    // Binary mode keeps the line ends as they are, since the tests compare the file byte for byte.
    std::ofstream(File, std::ios::binary) << OrdersForm;
    Doc = TFormDocument::Open(File.string());
  }
  TComponent* C(const String& Name) { return Doc->GetComponent(Name); }
  // After the step: the text, Undo gives the file back, Redo the text
  // again, and Save writes it.
  void ExpectStep(const String& Expected, const String& Label) {
    EXPECT_EQ(Doc->FormText(), Expected);
    // The label has to be read before Undo, while the step is still on top of the stack.
    EXPECT_EQ(Doc->History().Stack().undoText().toStdString(), Label);
    Doc->Undo();
    EXPECT_EQ(Doc->FormText(), OrdersForm);
    Doc->Redo();
    EXPECT_EQ(Doc->FormText(), Expected);
    Doc->Save();
    EXPECT_EQ(ReadBytes(File), Expected);
    // This undo goes back past a save, and the save after it must restore the original file. The
    // document is left with the step undone.
    Doc->Undo();
    Doc->Save();
    EXPECT_EQ(ReadBytes(File), OrdersForm);
  }
  QTemporaryDir Dir;
  fs::path File;
  std::unique_ptr<TFormDocument> Doc;
};

TEST_F(FormArrange, RenameChecksTheNameAndIsOneStep) {
  EXPECT_THROW_MSG(Doc->RenameComponent(C("Edit1"), "Edit2"), EComponentError,
                   "A component named Edit2 already exists");
  // The form itself is Form1, so this shows both that the root's name counts as taken and that
  // names are compared without regard to case.
  EXPECT_THROW_MSG(Doc->RenameComponent(C("Edit1"), "form1"), EComponentError,
                   "A component named form1 already exists");
  EXPECT_THROW_MSG(Doc->RenameComponent(C("Edit1"), "2nd"), EComponentError,
                   "'2nd' is not a valid component name");
  EXPECT_THROW_MSG(Doc->RenameComponent(C("Edit1"), ""), EComponentError,
                   "'' is not a valid component name");
  // A refused name must leave no step behind and must not mark the form as changed.
  EXPECT_EQ(Doc->History().Stack().count(), 0);
  EXPECT_FALSE(Doc->IsModified());

  Doc->RenameComponent(C("Edit1"), "edtCustomer");
  // The class is part of the searched text, so the match is on the object line and not on some
  // other mention of the name.
  ExpectStep(Replaced(OrdersForm, "Edit1: TEdit", "edtCustomer: TEdit"), "Rename Edit1");
}

struct TMoveRow {
  const char* Name;
  const char* Moved;
  const char* Holder;
  // The place among the holder's components, counted from 0. A number past the end, such as 99,
  // puts the component last.
  int Order;
  // What the saved text becomes, from the original.
  std::function<String()> Expected;
  const char* Label;
};

class FormMove : public FormArrange, public ::testing::WithParamInterface<TMoveRow> {};

TEST_P(FormMove, MovesOnlyTheBlockAndUndoesToTheByte) {
  const TMoveRow& Row = GetParam();
  Doc->MoveComponent(C(Row.Moved), C(Row.Holder), Row.Order);
  // The expected text is built here, inside the running test, so a failed search in Replaced
  // counts against this row.
  ExpectStep(Row.Expected(), Row.Label);
  // ExpectStep ends with an Undo, so the moved component must be selected even after it has gone
  // back.
  EXPECT_EQ(Doc->Selection(), std::vector<TPersistent*>{C(Row.Moved)});
}

// Each block includes its last newline, so replacing it with nothing leaves no blank line behind.
const String Edit1 = Block(OrdersForm, "Edit1"), Edit2 = Block(OrdersForm, "Edit2"),
             Panel2 = Block(OrdersForm, "Panel2"), Button1 = Block(OrdersForm, "Button1");

// Button1 within its panel at 16, 24; the panel at 8, 8, the other at 8, 120.
String ButtonIn(const String& Indent, int Left, int Top) {
  String B = Button1;
  B = Replaced(B, "Left = 16", "Left = " + IntToStr(Left));
  B = Replaced(B, "Top = 24", "Top = " + IntToStr(Top));
  String Out;
  size_t Start = 0;
  // Every line of Button1 starts with at least four spaces, its depth inside a panel. Those are
  // exchanged for Indent, and the properties keep their two further spaces. The loop relies on the
  // block ending in a newline: without one, find would give npos, End would wrap to 0 and the loop
  // would not finish.
  while (Start < B.size()) {
    const size_t End = B.find('\n', Start) + 1;
    Out += Indent + B.substr(Start + 4, End - Start - 4);
    Start = End;
  }
  return Out;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FormMove,
    ::testing::Values(
        TMoveRow{"BeforeASibling", "Edit2", "Form1", 1,
                 [] { return Replaced(Replaced(OrdersForm, Edit2, ""), Panel2, Edit2 + Panel2); },
                 "Reorder Edit2"},
        TMoveRow{"ToTheEnd", "Panel2", "Form1", 99,
                 [] { return Replaced(Replaced(OrdersForm, Panel2, ""), Edit2, Edit2 + Panel2); },
                 "Reorder Panel2"},
        // At 24, 32 on the form it would stand above the other panel: it
        // comes to its top.
        TMoveRow{"IntoAnotherPanel", "Button1", "Panel2", 0,
                 [] {
                   // The last six characters of Panel2 are its end line, two spaces, the word and
                   // the newline, so the button goes in just before them. On the form the button
                   // stands at 24, 32; less the panel's 8, 120 that is 16, -88, and the top is
                   // raised to 0.
                   return Replaced(Replaced(OrdersForm, Button1, ""),
                                   Panel2.substr(0, Panel2.size() - 6),
                                   Panel2.substr(0, Panel2.size() - 6) + ButtonIn("    ", 16, 0));
                 },
                 "Move Button1 into Panel2"},
        TMoveRow{"OutToTheForm", "Button1", "Form1", 1,
                 [] {
                   // The button keeps its place on the form: 8 + 16 = 24 and 8 + 24 = 32. Order 1
                   // puts it after Panel1 and before Panel2.
                   return Replaced(Replaced(OrdersForm, Button1, ""), Panel2,
                                   ButtonIn("  ", 24, 32) + Panel2);
                 },
                 "Move Button1 into Form1"},
        TMoveRow{"AnEditIntoAPanel", "Edit1", "Panel1", 0,
                 [] {
                   // At 220 it would stand past the panel's right edge.
                   String B =
                       Replaced(Replaced(Edit1, "Left = 220", "Left = 79"), "Top = 8", "Top = 0");
                   // The top is 8 less the panel's own 8, so 0. Each line then gains two spaces,
                   // as the block now lies one level deeper.
                   String Indented;
                   for (size_t S = 0; S < B.size();) {
                     const size_t E = B.find('\n', S) + 1;
                     Indented += "  " + B.substr(S, E - S);
                     S = E;
                   }
                   // Order 0 puts the edit ahead of Button1, which is the panel's first component.
                   const String P1 = Block(OrdersForm, "Panel1");
                   return Replaced(
                       Replaced(OrdersForm, Edit1, ""), P1,
                       Replaced(P1, "    object Button1", Indented + "    object Button1"));
                 },
                 "Move Edit1 into Panel1"}),
    [](const ::testing::TestParamInfo<TMoveRow>& Info) { return String(Info.param.Name); });

TEST_F(FormArrange, NothingGoesIntoAControlItselfOrWhatItStores) {
  struct {
    const char* Moved;
    const char* Holder;
  } Refused[] = {
      {"Edit1", "Edit2"}, {"Panel1", "Panel1"}, {"Panel1", "Button1"}, {"Edit1", "Button1"}};
  // The pairs are a control that holds no others, a panel into itself, a panel into the button it
  // stores, and an edit into a button.
  for (const auto& R : Refused)
    EXPECT_THROW_MSG(Doc->MoveComponent(C(R.Moved), C(R.Holder), 0), EInvalidOperation,
                     String(R.Moved) + " cannot be stored in " + R.Holder);
  EXPECT_THROW(Doc->MoveComponent(Doc->GetRoot(), C("Panel1"), 0), EInvalidOperation);
  // A move to the present place is accepted without an exception but adds no step, so the stack is
  // still empty below.
  Doc->MoveComponent(C("Edit1"), Doc->GetRoot(), 2);  // where it is already
  EXPECT_EQ(Doc->History().Stack().count(), 0);
  EXPECT_EQ(Doc->FormText(), OrdersForm);
}

}  // namespace

namespace {

// A web form with a region of a class the designer lacks: the web
// controls it has code for go into the region and out of it again.
TEST(FormArrangeWeb, AWebControlGoesIntoARegionAndOut) {
  const String Form =
      "object WebForm1: TIWWebForm\n"
      "  Width = 640\n"
      "  Height = 480\n"
      "  object Region1: TIWRegion\n"
      "    Left = 200\n"
      "    Top = 100\n"
      "    Width = 400\n"
      "    Height = 300\n"
      "  end\n"
      "  object Planner1: TORXIWWebPlanner\n"
      "    Left = 240\n"
      "    Top = 150\n"
      "    Width = 200\n"
      "    Height = 120\n"
      "  end\n"
      "end\n";
  QTemporaryDir Dir;
  const fs::path File = fs::path(Dir.path().toStdString()) / "web.dfm";
  std::ofstream(File, std::ios::binary) << Form;
  auto Doc = TFormDocument::Open(File.string());
  TComponent* Planner = Doc->GetComponent("Planner1");
  // The planner stays where it was on the form: 240 - 200 = 40 and 150 - 100 = 50. At 200 by 120
  // it fits within the region's 400 by 300, so neither number is adjusted.
  Doc->MoveComponent(Planner, Doc->GetComponent("Region1"), 0);
  const String Inside =
      "object WebForm1: TIWWebForm\n"
      "  Width = 640\n"
      "  Height = 480\n"
      "  object Region1: TIWRegion\n"
      "    Left = 200\n"
      "    Top = 100\n"
      "    Width = 400\n"
      "    Height = 300\n"
      "    object Planner1: TORXIWWebPlanner\n"
      "      Left = 40\n"
      "      Top = 50\n"
      "      Width = 200\n"
      "      Height = 120\n"
      "    end\n"
      "  end\n"
      "end\n";
  EXPECT_EQ(Doc->FormText(), Inside);
  Doc->Undo();
  EXPECT_EQ(Doc->FormText(), Form);
  Doc->Redo();
  EXPECT_EQ(Doc->FormText(), Inside);
  Doc->Save();
  // Opening the saved file again replaces the document, so Planner belongs to the old one and the
  // component is looked up anew. The way back thus starts from what was saved, with no undo
  // history to lean on.
  Doc = TFormDocument::Open(File.string());
  // Order 1 is the place after Region1, and adding the region's 200, 100 to 40, 50 gives 240, 150
  // again, so the text must equal the original.
  Doc->MoveComponent(Doc->GetComponent("Planner1"), Doc->GetRoot(), 1);
  EXPECT_EQ(Doc->FormText(), Form) << "back out where it stood";
}

}  // namespace
