/*
 * Turns the text form of a component tree into live objects and back, checking values, object
 * links, event bindings and error messages on the way. ReadRootComponent fills a form the test
 * already has, ReadComponent makes the root itself, and WriteComponent gives the text to compare
 * with. Class names in the text are looked up, so the test classes are registered before the tests
 * of a suite run. FullForm serves the reading test and the round trip; ErrorForm puts a faulty
 * line at a known position, which the ErrorCase table and the binary size test rely on.
 */
#include <gtest/gtest.h>

#include "FormTestClasses.h"
#include "rtl/Streaming.h"
#include "tests/support/Rows.h"
#include "tests/support/ThrowMessage.h"

namespace {

class Streaming : public ::testing::Test {
 protected:
  // GoogleTest calls this once per suite. ReadErrors inherits it, so a full run registers the same
  // classes more than once, and RegisterFormTestClasses has to tolerate that.
  static void SetUpTestSuite() { RegisterFormTestClasses(); }
};

// Every kind of value the format carries, written the way the writer writes
// it, so reading and writing it again must reproduce it byte for byte.
const char* const FullForm = R"(object Form1: TTestForm
  Left = -12
  Shape = shTriangle
  Visible = False
  Caption = 'It''s'#9'caf)"
                             "\xC3\xA9"
                             R"('#13#10'x'
  Color = clRed
  Font.Name = 'Mono'
  Font.Style = [fsBold, fsUnderline]
  Header.Height = 0
  Header.Font.Size = 12
  Header.Font.Color = 123456
  Background.Data = {00FF7F}
  Items = <
    item
      Subject = 'First'
      Priority = -5
      Link = Button1
      OnDone = ButtonClick
    end
    item
      Done = True
    end>
  Buddy = Panel1
  OnClick = ButtonClick
  OnResize = FormResize
  object Timer1: TTestTimer
    Interval = 50
    OnTimer = ButtonClick
  end
  object Panel1: TTestWidget
    Color = -2147483648
    Header.Color = clBlack
    Background.Data = {
      000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F
      2021222324252627}
    object Button1: TTestWidget
      Left = 8
      Buddy = Form1
    end
  end
end
)";

// Buddy and Link name components that come further down in FullForm, so this also covers
// references whose target does not exist yet when their line is read.
TEST_F(Streaming, ReadsEveryKindOfValue) {
  TTestForm F(nullptr);
  ReadRootComponent(FullForm, &F, "Full.dfm");
  EXPECT_EQ(F.GetName(), "Form1");
  EXPECT_EQ(F.Left, -12);
  EXPECT_EQ(F.Shape, shTriangle);
  EXPECT_FALSE(F.Visible);
  EXPECT_EQ(F.Caption, "It's\tcaf\xC3\xA9\r\nx");
  EXPECT_EQ(F.Color, clRed);
  EXPECT_EQ(F.GetFont()->Name, "Mono");
  EXPECT_EQ(F.GetFont()->Style, (TFontStyles{fsBold, fsUnderline}));
  // FullForm gives no Font.Size, so this is the size the form had before the read: setting Name
  // and Style must leave it alone.
  EXPECT_EQ(F.GetFont()->Size, 8);
  EXPECT_EQ(F.GetHeader()->Height, 0);
  EXPECT_EQ(F.GetHeader()->GetFont()->Size, 12);
  EXPECT_EQ(F.GetHeader()->GetFont()->Color, 123456);
  // The length is spelled out because the first byte is zero; without it the literal would end
  // there and the expected string would be empty.
  EXPECT_EQ(F.GetBackground()->Data, std::string("\x00\xFF\x7F", 3));

  // Button1 sits inside Panel1 in the text but counts here too: the form owns all three, while
  // nesting decides only the parent. The assertions stop the test before a null field is
  // dereferenced below.
  ASSERT_EQ(F.ComponentCount(), 3);
  ASSERT_NE(F.Button1, nullptr);
  ASSERT_NE(F.Panel1, nullptr);
  ASSERT_NE(F.Timer1, nullptr);
  EXPECT_EQ(F.Timer1->Interval, 50);
  // The text holds -2147483648, which as 32 bits is the pattern 0x80000000.
  EXPECT_EQ(F.Panel1->Color, static_cast<TTestColor>(0x80000000));
  EXPECT_EQ(F.Panel1->GetHeader()->Color, clBlack);
  // The data spans two lines of the text, 32 bytes and then 8, and has to arrive as one block.
  EXPECT_EQ(F.Panel1->GetBackground()->Data.size(), 40u);
  EXPECT_EQ(F.Panel1->GetParentComponent(), &F);
  EXPECT_EQ(F.Button1->GetParentComponent(), F.Panel1);
  EXPECT_EQ(F.Button1->Owner(), &F);
  EXPECT_EQ(F.Button1->Left, 8);
  EXPECT_EQ(F.Button1->GetBuddy(), &F);
  EXPECT_EQ(F.GetBuddy(), F.Panel1);

  ASSERT_EQ(F.GetItems()->Count(), 2);
  auto* First = static_cast<TTestTask*>(F.GetItems()->Items(0));
  EXPECT_EQ(First->Subject, "First");
  EXPECT_EQ(First->Priority, -5);
  EXPECT_EQ(First->GetLink(), F.Button1);
  EXPECT_TRUE(static_cast<TTestTask*>(F.GetItems()->Items(1))->Done);

  // The form, the first item and the timer are all bound to ButtonClick of the same form, so three
  // calls through three different objects add up to Clicks == 3.
  F.OnClick(&F);
  First->OnDone(First);
  F.Timer1->OnTimer(F.Timer1);
  EXPECT_EQ(F.Clicks, 3);
  F.OnResize(&F, 640);
  EXPECT_EQ(F.LastWidth, 640);

  // Loaded has to run exactly once per component, nested ones included, while csLoading is still
  // set; the flag is gone once the read returns.
  for (TTestWidget* W : {static_cast<TTestWidget*>(&F), F.Panel1, F.Button1}) {
    EXPECT_EQ(W->LoadedCalls, 1) << W->GetName();
    EXPECT_TRUE(W->LoadingSeenInLoaded) << W->GetName();
    EXPECT_FALSE(W->ComponentState().Contains(csLoading)) << W->GetName();
  }

  // References set by the reader are live: freeing the target clears them.
  delete F.Panel1;
  EXPECT_EQ(F.GetBuddy(), nullptr);
}

TEST_F(Streaming, WritingWhatWasReadGivesTheSameBytes) {
  TTestForm F(nullptr);
  ReadRootComponent(FullForm, &F, "Full.dfm");
  EXPECT_EQ(WriteComponent(&F), FullForm);

  TComponent Owner(nullptr);
  // Here the reader makes the root from the class named in the text and gives it to Owner, so the
  // test does not delete it.
  TComponent* Made = ReadComponent(FullForm, &Owner, "Full.dfm");
  EXPECT_EQ(Made->Owner(), &Owner);
  EXPECT_EQ(Made->ClassType(), TTestForm::StaticClass());
  EXPECT_EQ(WriteComponent(Made), FullForm);
}

// W gets one value of each kind that must not reach the text, plus one item. The expected output
// therefore holds the item and no property line for anything else.
TEST_F(Streaming, WriterLeavesOutDefaultsAndForeignEvents) {
  TTestForm F(nullptr);
  F.SetName("Form1");
  auto* W = new TTestWidget(&F);
  W->SetName("W");
  W->SetParentComponent(&F);
  TTestForm Other(nullptr);
  Other.SetName("Other");
  // Bound to a method of another object: not something this form can store.
  F.ClassType()->FindProperty("OnClick")->SetMethod(W, &Other,
                                                    F.ClassType()->FindMethod("ButtonClick"));
  W->OnResize = [](TObject*, Integer) {};  // bound in code
  W->SetBuddy(&Other);                     // not a component of this form
  // An item with nothing but defaults is still written as an empty item block, since dropping it
  // would change the count when the text is read back.
  W->GetItems()->Add();
  // Reading a read-only property is an error, so writing this one would give text that cannot be
  // read again.
  W->ReadOnlyCount = 5;
  EXPECT_EQ(WriteComponent(&F),
            "object Form1: TTestForm\n"
            "  object W: TTestWidget\n"
            "    Items = <\n"
            "      item\n"
            "      end>\n"
            "  end\n"
            "end\n");
}

// A component's state is its own block of the whole form's text, whichever
// kinds of value it holds.
TEST_F(Streaming, ComponentStateIsItsBlockOfTheForm) {
  // Makes the caption a long string, so a value of that length is compared as well as the short
  // ones.
  const String Long(70, 'x');
  const String Text =
      "object Form1: TTestForm\n"
      "  object Timer1: TTestTimer\n"
      "    Interval = 50\n"
      "    OnTimer = ButtonClick\n"
      "  end\n"
      "  object Panel1: TTestWidget\n"
      "    Left = -3\n"
      "    Shape = shTriangle\n"
      "    Visible = False\n"
      "    Caption = 'It''s'#9'" +
      Long +
      "'\n"
      "    Color = clRed\n"
      "    Font.Name = 'Mono'\n"
      "    Font.Style = [fsBold, fsUnderline]\n"
      "    Header.Font.Color = 123456\n"
      "    Background.Data = {000102030405060708090A0B0C0D0E0F101112131415161718"
      "191A1B1C1D1E1F2021}\n"
      "    Items = <\n"
      "      item\n"
      "        Subject = 'First'\n"
      "        Link = Button1\n"
      "        OnDone = ButtonClick\n"
      "      end\n"
      "      item\n"
      "      end>\n"
      "    Buddy = Form1\n"
      "    OnResize = FormResize\n"
      "    object Button1: TTestWidget\n"
      "      Buddy = Panel1\n"
      "    end\n"
      "  end\n"
      "end\n";
  TTestForm F(nullptr);
  ReadRootComponent(Text, &F, "State.dfm");
  // The writer's output is the reference, not Text: Text keeps its 34 data bytes on one line,
  // where the writer starts a new line after the brace.
  const String Whole = WriteComponent(&F);
  // Nesting adds two spaces a level, so Button1, inside Panel1 inside the form, stands at four.
  const std::pair<TComponent*, String> Cases[] = {
      {F.Timer1, "  "}, {F.Panel1, "  "}, {F.Button1, "    "}};  // with their indents
  for (const auto& [C, Indent] : Cases) {
    SCOPED_TRACE(C->GetName());
    const String State = WriteComponentState(C, &F);
    // Guards the subtractions below: size() is unsigned, so a shorter text would wrap round to a
    // huge position.
    ASSERT_GE(State.size(), 4u);
    ASSERT_EQ(State.substr(State.size() - 4), "end\n");
    String Block;
    // Indents each line except the closing "end". For "object A\nend\n", 13 characters long, the
    // line feed at 8 is below 9 and its line is copied; the next one, at 12, ends the loop.
    for (size_t Start = 0, Lf; (Lf = State.find('\n', Start)) < State.size() - 4; Start = Lf + 1)
      Block += Indent + State.substr(Start, Lf + 1 - Start);
    // The state leaves out child components. In the whole form the component's own lines are
    // followed by its "end", or by its first child one level deeper, as with Panel1 and Button1.
    const bool Found = Whole.find(Block + Indent + "end\n") != String::npos ||
                       Whole.find(Block + Indent + "  object ") != String::npos;
    EXPECT_TRUE(Found) << State << "--- in ---\n" << Whole;
  }
  // Confirms that the data really was written over several lines, so the loop above has met a
  // value that spans lines.
  EXPECT_NE(WriteComponentState(F.Panel1, &F).find("Background.Data = {\n"), String::npos);
}

// Spellings the writer never produces but the reader accepts.
TEST_F(Streaming, ReadsOtherSpellingsOfValues) {
  // Line is one property as typed in a form and Check looks at the result. For example, #39'a'#$42
  // + 'c'#233 joins a quote, a, B, c and character 233, which is stored as the two UTF-8 bytes C3
  // A9.
  struct Case {
    const char* Line;
    std::function<bool(const TTestForm&)> Check;
  } Cases[] = {
      {"Left = $000080FF", [](const TTestForm& F) { return F.Left == 0x80FF; }},
      {"Left = $FFFFFFFF", [](const TTestForm& F) { return F.Left == -1; }},
      {"Left = -$10", [](const TTestForm& F) { return F.Left == -16; }},
      {"Caption = #39'a'#$42 + 'c'#233",
       [](const TTestForm& F) { return F.Caption == "'aBc\xC3\xA9"; }},
      {"Caption = 'a' +\n    'b'", [](const TTestForm& F) { return F.Caption == "ab"; }},
      {"Caption = ''", [](const TTestForm& F) { return F.Caption.empty(); }},
      {"Shape = SHSQUARE", [](const TTestForm& F) { return F.Shape == shSquare; }},
      {"visible = false", [](const TTestForm& F) { return !F.Visible; }},
      {"Font.Style = []", [](const TTestForm& F) { return F.GetFont()->Style.Empty(); }},
      {"Color = clbtnface", [](const TTestForm& F) { return F.Color == clBtnFace; }},
      {"Color = 255", [](const TTestForm& F) { return F.Color == clRed; }},
      {"Buddy = nil", [](const TTestForm& F) { return F.GetBuddy() == nullptr; }},
      {"Background.Data = {\n  0a 0B\n  0c}",
       [](const TTestForm& F) { return F.GetBackground()->Data == "\x0A\x0B\x0C"; }},
  };
  for (const Case& C : Cases) {
    TTestForm F(nullptr);
    // Gives the empty caption row something to overwrite; a reader that skipped empty strings
    // would leave "old" behind.
    F.Caption = "old";
    // Adds a UTF-8 byte order mark, CR LF line ends and a last line without an end, so each row
    // passes through those too. Rows with a line feed of their own mix both line ends.
    const String Text = String("\xEF\xBB\xBFobject Form1: TTestForm\r\n  ") + C.Line + "\r\nend";
    ReadRootComponent(Text, &F, "Other.dfm");
    EXPECT_TRUE(C.Check(F)) << C.Line;
  }
}

// TTestWidget is an ancestor of the form's class, so its text may fill the form. An unrelated
// class such as TTestTimer is refused; the "wrong root class" row covers that.
TEST_F(Streaming, RootIsReadFromItsOwnClassOrAnAncestor) {
  TTestForm F(nullptr);
  ReadRootComponent("object Form1: TTestWidget\n  Left = 3\nend\n", &F, "Base.dfm");
  EXPECT_EQ(F.Left, 3);
  // A read never renames a root that already has a name.
  ReadRootComponent("object Other: TTestForm\nend\n", &F, "Base.dfm");
  EXPECT_EQ(F.GetName(), "Form1");
}

// The form used by every error case: the failing line goes in as line 6,
// after three components (and the Panel1 field) have been made.
String ErrorForm(const String& Line6) {
  // Line6 is indented by six spaces, so its first character is in column 7. The whole text has
  // nine lines if Line6 is a single one; the expected positions in the tests depend on this
  // layout.
  return "object Form1: TTestForm\n"
         "  object Timer1: TTestTimer\n"
         "  end\n"
         "  object Panel1: TTestWidget\n"
         "    object Button1: TTestWidget\n"
         "      " +
         Line6 +
         "\n"
         "    end\n"
         "  end\n"
         "end\n";
}

// Opens Depth widgets, each inside the one before, and then closes them all. The numbers keep the
// names distinct, so a duplicate name cannot fail first.
String Nested(int Depth) {
  String S;
  for (int I = 0; I < Depth; ++I) S += "object W" + IntToStr(I) + ": TTestWidget\n";
  for (int I = 0; I < Depth; ++I) S += "end\n";
  return S;
}

// Line is where the error must be reported and Mentions holds pieces of the message. The two flags
// come last with defaults, so a row names them only when it differs.
struct ErrorCase {
  const char* What;
  String Text;
  int Line;
  std::vector<String> Mentions;
  bool ClassNotFound = false;
  bool RootOnly = false;  // ReadComponent makes whatever class the root names
};

std::vector<ErrorCase> ErrorCases() {
  const String Form = ErrorForm("Left = 1");
  return {
      {"unknown class", ErrorForm("object X: TNoSuchThing end"), 6, {"class TNoSuchThing"}, true},
      {"unknown property",
       ErrorForm("Wobble = 1"),
       6,
       {"property Wobble does not exist in TTestWidget"}},
      {"unknown sub-property",
       ErrorForm("Header.Font.Bogus = 1"),
       6,
       {"property Bogus does not exist in TTestFont"}},
      {"not an object", ErrorForm("Left.Bogus = 1"), 6, {"Left"}},
      {"string for integer",
       ErrorForm("Left = 'abc'"),
       6,
       {"Invalid property value 'abc'", "Left"}},
      {"integer for string",
       ErrorForm("Caption = 12"),
       6,
       {"Invalid property value 12", "Caption"}},
      {"unknown enumeration identifier",
       ErrorForm("Shape = shHexagon"),
       6,
       {"shHexagon", "Shape", "TShape"}},
      {"unknown set element", ErrorForm("Font.Style = [fsBold, fsWide]"), 6, {"fsWide", "Style"}},
      {"unknown color name", ErrorForm("Color = clPlaid"), 6, {"clPlaid", "Color"}},
      {"integer beyond 32 bits", ErrorForm("Left = 4294967296"), 6, {"4294967296"}},
      {"hexadecimal beyond 32 bits", ErrorForm("Left = $100000000"), 6, {"$100000000"}},
      {"read-only property", ErrorForm("ReadOnlyCount = 3"), 6, {"ReadOnlyCount", "read-only"}},
      {"event bound to a method of the wrong kind",
       ErrorForm("OnClick = FormResize"),
       6,
       {"OnClick", "FormResize", "Form1", "TResizeEvent"}},
      {"unknown method",
       ErrorForm("OnClick = Button1Clik"),
       6,
       {"OnClick", "Button1Clik", "Form1"}},
      {"unknown component reference", ErrorForm("Buddy = Ghost"), 6, {"Ghost", "Buddy"}},
      {"reference to a component of the wrong class",
       ErrorForm("Buddy = Timer1"),
       6,
       {"Timer1", "Buddy"}},
      {"binary data for a property that takes none",
       ErrorForm("Background.Data = 'x'"),
       6,
       {"Data"}},
      {"odd binary data", ErrorForm("Background.Data = {ABC}"), 6, {"odd"}},
      {"duplicate component name", ErrorForm("object Timer1: TTestTimer end"), 6, {"Timer1"}},
      {"collection for a plain property", ErrorForm("Left = <>"), 6, {"Left"}},
      {"unterminated string", ErrorForm("Caption = 'abc"), 6, {"unterminated string"}},
      {"unexpected token", ErrorForm("Left 1"), 6, {"'='", "'1'"}},
      {"item outside a collection", ErrorForm("Items = < end >"), 6, {"item"}},
      {"truncated file", Form.substr(0, Form.size() - 4), 9, {"end of file"}},
      {"text after the root", Form + "object", 10, {"'object'"}},
      {"too deep nesting",
       "object Form1: TTestForm\n" + Nested(MaxFormNesting) + "end\n",
       MaxFormNesting + 1,
       {"nested deeper than 64"}},
      {"string too long",
       ErrorForm("Caption = '" + String(MaxFormString, 'a') + "' + 'b'"),
       6,
       {"longer than 1048576"}},
      {"wrong root class",
       "object Form1: TTestTimer\nend\n",
       1,
       {"TTestTimer", "TTestForm"},
       false,
       true},
  };
}

// GoogleTest finds this by argument type when it prints a parameter; without it, failures would
// show the raw bytes of the row.
void PrintTo(const ErrorCase& C, std::ostream* Out) { *Out << C.What; }

class ReadErrors : public Streaming, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ReadErrors, SayWhereAndWhatAndLeaveNothingBehind) {
  const ErrorCase& C = GetParam();
  TTestForm F(nullptr);
  std::vector<String> Parts = C.Mentions;
  Parts.push_back("Form1.dfm(" + IntToStr(C.Line) + ":");
  auto Read = [&] { ReadRootComponent(C.Text, &F, "Form1.dfm"); };
  if (C.ClassNotFound)
    EXPECT_TRUE(RaisesWithMessage<EClassNotFound>(Read, Parts));
  else
    EXPECT_TRUE(RaisesWithMessage<EReadError>(Read, Parts));
  // For most rows three components exist when the error strikes, and the Panel1 field is already
  // set. A failed read has to free them, clear the fields and end the loading state, leaving the
  // caller's form usable.
  EXPECT_EQ(F.ComponentCount(), 0);
  EXPECT_EQ(F.Panel1, nullptr);
  EXPECT_EQ(F.Button1, nullptr);
  EXPECT_FALSE(F.ComponentState().Contains(csLoading));

  // ReadComponent has no form to match the root class against, so it would accept that row's text.
  if (C.RootOnly) return;
  TComponent Owner(nullptr);
  // EStreamError covers both exception classes told apart above. The root made by the failed read
  // has to be gone from Owner as well.
  EXPECT_THROW(ReadComponent(C.Text, &Owner, "Form1.dfm"), EStreamError);
  EXPECT_EQ(Owner.ComponentCount(), 0);
}

// Row names come from What with spaces and punctuation dropped ("unknown sub-property" becomes
// "UnknownSubProperty"). They must stay distinct after that, since GoogleTest rejects duplicate
// names.
INSTANTIATE_TEST_SUITE_P(Streaming, ReadErrors, ::testing::ValuesIn(ErrorCases()),
                         [](const auto& I) { return RowName(I.param.What); });

// Kept apart from the table: the text is 128 MiB, read once.
TEST_F(Streaming, BinaryDataIsBounded) {
  TTestForm F(nullptr);
  // Two digits make a byte, so this is exactly one byte more than the limit.
  const String Text = ErrorForm("Background.Data = {" + String(2 * (MaxFormBinary + 1), 'A') + "}");
  try {
    ReadRootComponent(Text, &F, "Form1.dfm");
    ADD_FAILURE() << "no error";
  } catch (const EReadError& E) {
    // Column 25 is the opening brace: six spaces of indent and the 18 characters of
    // "Background.Data = " come before it.
    EXPECT_EQ(E.Message, "Form1.dfm(6:25): binary data longer than 67108864 bytes");
  }
  EXPECT_EQ(F.ComponentCount(), 0);
}

TEST_F(Streaming, FormLoadsItsLinkedResource) {
  // The constructor does the loading, so name, caption and child are in place as soon as it
  // returns.
  TResourceForm F(nullptr);
  EXPECT_EQ(F.GetName(), "ResourceForm1");
  EXPECT_EQ(F.Caption, "From the resource");
  ASSERT_NE(F.Button1, nullptr);
  EXPECT_EQ(F.Button1->Caption, "OK");
  // The click reaches the form's own counter, which shows that the resource's event was bound to
  // this instance.
  F.Button1->OnClick(F.Button1);
  EXPECT_EQ(F.Clicks, 1);

  TTestForm Plain(nullptr);
  // Having nothing to load is answered with false and is not an error.
  EXPECT_FALSE(InitComponentFromResource(&Plain, TTestForm::StaticClass()));
}

// The last argument is just a label for messages, so a resource name works as well as a file name.
// "Nope" follows two spaces on the second line, hence 2:3.
TEST_F(Streaming, ResourceErrorsNameTheResource) {
  TTestForm F(nullptr);
  try {
    ReadRootComponent("object F: TTestForm\n  Nope = 1\nend\n", &F, "TRESOURCEFORM");
    FAIL();
  } catch (const EReadError& E) {
    EXPECT_EQ(E.Message, "TRESOURCEFORM(2:3): property Nope does not exist in TTestForm");
  }
}

}  // namespace
