#include "iwcolor/IWHTML.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QCryptographicHash>
#include <QRegularExpression>
#include <QString>

#include "iwcolor/IWColor.h"
#include "iwcolor/IWControl.h"
#include "iwcolor/IWForm.h"
#include "rtl/Streaming.h"

namespace {

const String FFFD = "\xEF\xBF\xBD";

struct TEscapeCase {
  const char* Name;
  String Input;
  String Text;
  String Attribute;
};

class Escaping : public ::testing::TestWithParam<TEscapeCase> {};

TEST_P(Escaping, KeepsTheStringText) {
  EXPECT_EQ(HTMLText(GetParam().Input), GetParam().Text);
  EXPECT_EQ(HTMLAttribute(GetParam().Input), GetParam().Attribute);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Escaping,
    ::testing::Values(
        TEscapeCase{"Script", "<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;",
                    "&lt;script&gt;alert(1)&lt;/script&gt;"},
        TEscapeCase{"AttributeBreakOut", "\"><img src=x onerror=alert(1)>",
                    "\"&gt;&lt;img src=x onerror=alert(1)&gt;",
                    "&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"},
        TEscapeCase{"StyleEnd", "</style><b>", "&lt;/style&gt;&lt;b&gt;",
                    "&lt;/style&gt;&lt;b&gt;"},
        TEscapeCase{"Quotes", "'a' \"b\" &amp;", "'a' \"b\" &amp;amp;",
                    "&#39;a&#39; &quot;b&quot; &amp;amp;"},
        TEscapeCase{"Nul", String("a\0b", 3), "a" + FFFD + "b", "a" + FFFD + "b"},
        TEscapeCase{"Controls", "\x1B[0m\t\n\r\x7F\xC2\x85", FFFD + "[0m\t\n" + FFFD + FFFD + FFFD,
                    FFFD + "[0m\t\n" + FFFD + FFFD + FFFD},
        TEscapeCase{"Utf8Kept", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
                    "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        // Each maximal part of a broken sequence is one replacement.
        TEscapeCase{"CutSequence", "\xE2\x82<", FFFD + "&lt;", FFFD + "&lt;"},
        TEscapeCase{"LoneContinuation", "\x80\xBF", FFFD + FFFD, FFFD + FFFD},
        TEscapeCase{"Overlong", "\xC0\xBC\xE0\x80\xBC", FFFD + FFFD + FFFD + FFFD + FFFD,
                    FFFD + FFFD + FFFD + FFFD + FFFD},
        TEscapeCase{"Surrogate", "\xED\xA0\x80", FFFD + FFFD + FFFD, FFFD + FFFD + FFFD},
        TEscapeCase{"BeyondUnicode", "\xF4\x90\x80\x80\xF5", FFFD + FFFD + FFFD + FFFD + FFFD,
                    FFFD + FFFD + FFFD + FFFD + FFFD},
        TEscapeCase{"CutAtTheEnd", "ok\xF0\x9F\x98", "ok" + FFFD, "ok" + FFFD}),
    [](const auto& Info) { return String(Info.param.Name); });

TEST(CSSIdentifier, EscapesWhatCouldEndOrChangeIt) {
  struct {
    String Input;
    String Expected;
  } Cases[] = {{"Planner1", "Planner1"},
               {"e-12", "e-12"},
               {"_x\xC3\xA9", "_x\xC3\xA9"},
               {"1st", "\\31 st"},
               {"-1", "-\\31 "},
               {"-", "\\2d "},
               {"a b{color:red}", "a\\20 b\\7b color\\3a red\\7d "},
               {"</style><script>", "\\3c \\2f style\\3e \\3c script\\3e "},
               {String("\0\"'\\", 4), FFFD + "\\22 \\27 \\5c "},
               {"\xFF", FFFD}};
  for (const auto& C : Cases) EXPECT_EQ(CSSIdentifier(C.Input), C.Expected) << C.Input;
}

TEST(IWColorToCSS, GivesEveryWebColorItsCSSValue) {
  for (const TIWColorEntry& E : IWColors) {
    // The CSS name is the framework's without its prefix. Qt knows the
    // names of SVG 1.1; CSS added one since.
    const QString Name = QString::fromLatin1(E.Name + 5).toLower();
    const QColor Reference =
        Name == "rebeccapurple" ? QColor(0x66, 0x33, 0x99) : QColor::fromString(Name);
    ASSERT_TRUE(Reference.isValid()) << E.Name;
    EXPECT_EQ(IWColorToCSS(E.Value), Reference.name(QColor::HexRgb).toUpper().toStdString())
        << E.Name;
  }
}

String Between(const String& Page, const String& From, const String& To) {
  const size_t Start = Page.find(From);
  if (Start == String::npos) return {};
  const size_t End = Page.find(To, Start + From.size());
  if (End == String::npos) return {};
  return Page.substr(Start + From.size(), End - Start - From.size());
}

// The rule of the element with Id: "left:...;top:...;...".
String RuleOf(const String& Page, const String& Id) { return Between(Page, "#" + Id + "{", "}"); }

TEST(IWWebFormPage, AllowsNoScriptAndNoOutsideLoad) {
  TIWWebForm Form(nullptr);
  Form.SetTitle("</title><script>alert(1)</script>");
  const String Page = Form.RenderHTML();
  const String Policy = Between(Page, "http-equiv=\"Content-Security-Policy\" content=\"", "\"");
  const String Style = Between(Page, "<style>", "</style>");
  const QByteArray Hash =
      QCryptographicHash::hash(QByteArray::fromStdString(Style), QCryptographicHash::Sha256)
          .toBase64();
  EXPECT_EQ(Policy, "default-src 'none'; style-src 'sha256-" + Hash.toStdString() +
                        "'; img-src data:; base-uri 'none'; form-action 'none'");
  EXPECT_LT(Page.find("Content-Security-Policy"), Page.find("<style>"))
      << "the policy must come before what it governs";
  EXPECT_EQ(Between(Page, "<title>", "</title>"),
            "&lt;/title&gt;&lt;script&gt;alert(1)&lt;/script&gt;");
  EXPECT_EQ(Page.find("<script"), String::npos);
}

TEST(IWWebFormPage, PlacesControlsAndStandInsAtTheirBounds) {
  const String Text =
      "object Page: TIWWebForm\n"
      "  Width = 300\n"
      "  Height = 200\n"
      "  Color = clWebLinen\n"
      "  object Button1: TIWButton\n"
      "    Left = 10\n"
      "    Top = 20\n"
      "    Width = 75\n"
      "    Height = 25\n"
      "    Caption = '<b>OK</b>'\n"
      "  end\n"
      "  object Timer1: TIWTimer\n"
      "    Interval = 100\n"
      "  end\n"
      "end\n";
  TFormFile File = ReadForm(Text, "page.dfm");
  auto* Form = dynamic_cast<TIWWebForm*>(File.Root.get());
  ASSERT_NE(Form, nullptr);
  auto* Control = new TIWControl(Form);
  Control->SetName("Box1");
  Control->SetBounds(100, 50, 120, 40);
  const String Page = Form->RenderHTML();

  EXPECT_EQ(RuleOf(Page, "Page"), "left:0px;top:0px;width:300px;height:200px;background:#FAF0E6");
  EXPECT_EQ(Between(Page, "<title>", "</title>"), "Page") << "no title: the form's name";
  EXPECT_EQ(RuleOf(Page, "Button1").substr(0, 40), "left:10px;top:20px;width:75px;height:25p");
  EXPECT_NE(Page.find(">Button1: TIWButton<"), String::npos) << "a stand-in names its class";
  EXPECT_EQ(RuleOf(Page, "Box1").substr(0, 42), "left:100px;top:50px;width:120px;height:40p");
  EXPECT_NE(Page.find(">TIWControl<"), String::npos);
  EXPECT_EQ(Page.find("Timer1"), String::npos) << "a component with no place is not on the page";
  EXPECT_EQ(Page.find("<b>"), String::npos);
}

}  // namespace
