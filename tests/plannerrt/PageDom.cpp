/*
 * Places every div of a serialized page in page coordinates and collects its text. The style
 * sheet's id rules are read first into a map, then a single pass over the markup keeps a stack of
 * the open div elements. Text is added to each box on the stack, a new div is placed from the
 * inner corner of the innermost one, and a closing div tag pops it. Other elements leave no more
 * than their tag name.
 */
#include "tests/plannerrt/PageDom.h"

#include <cctype>
#include <map>
#include <regex>

namespace {

std::string Decoded(const std::string& S) {
  static const std::pair<const char*, const char*> References[] = {
      {"&amp;", "&"},   {"&lt;", "<"},  {"&gt;", ">"},
      {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", "\xC2\xA0"}};
  std::string Out;
  // One pass from left to right, so decoded text is not decoded again: "&amp;lt;" gives "&lt;". An
  // ampersand that starts no listed reference is kept.
  for (size_t I = 0; I < S.size();) {
    bool Done = false;
    if (S[I] == '&')
      for (const auto& [From, To] : References)
        if (S.compare(I, std::char_traits<char>::length(From), From) == 0) {
          Out += To;
          I += std::char_traits<char>::length(From);
          Done = true;
          break;
        }
    if (!Done) Out += S[I++];
  }
  return Out;
}

struct TRule {
  Integer Left = 0, Top = 0, Width = 0, Height = 0, Border = 0;
};

Integer Pixels(const std::string& Declarations, const char* Name) {
  // The start or semicolon in front keeps "width" from matching inside "max-width". "border:1px
  // solid" gives 1, and a missing declaration gives 0.
  const std::regex Re(std::string("(^|;)") + Name + ":(-?[0-9]+)px");
  std::smatch M;
  return std::regex_search(Declarations, M, Re) ? std::stoi(M[2]) : 0;
}

std::map<std::string, TRule> ReadRules(const std::string& Style) {
  std::map<std::string, TRule> Rules;
  const std::regex Rule("#([A-Za-z0-9_-]+)\\{([^}]*)\\}");
  for (std::sregex_iterator It(Style.begin(), Style.end(), Rule), End; It != End; ++It) {
    const std::string D = (*It)[2];
    Rules[(*It)[1]] = TRule{Pixels(D, "left"), Pixels(D, "top"), Pixels(D, "width"),
                            Pixels(D, "height"), Pixels(D, "border")};
  }
  return Rules;
}

std::string Attribute(const std::string& Tag, const char* Name) {
  const std::regex Re(std::string("\\s") + Name + "=\"([^\"]*)\"");
  std::smatch M;
  return std::regex_search(Tag, M, Re) ? Decoded(M[1]) : std::string();
}

}  // namespace

TPageDom ReadPageDom(const std::string& Dom) {
  TPageDom Page;
  const size_t StyleAt = Dom.find("<style>");
  const size_t StyleEnd = Dom.find("</style>");
  std::map<std::string, TRule> Rules;
  if (StyleAt != std::string::npos && StyleEnd != std::string::npos)
    Rules = ReadRules(Dom.substr(StyleAt + 7, StyleEnd - StyleAt - 7));

  struct TOpen {
    // An index, not a pointer, because Boxes can reallocate as it grows.
    size_t Box;
    TPoint Inside;
  };
  std::vector<TOpen> Open;
  for (size_t I = 0; I < Dom.size();) {
    if (Dom[I] != '<') {
      const size_t Next = std::min(Dom.find('<', I), Dom.size());
      const std::string Text = Decoded(Dom.substr(I, Next - I));
      for (const TOpen& O : Open) Page.Boxes[O.Box].Text += Text;
      I = Next;
      continue;
    }
    // A tag ends at the first ">" outside its quoted values.
    size_t Close = I;
    for (bool Quoted = false; Close < Dom.size() && (Quoted || Dom[Close] != '>'); ++Close)
      if (Dom[Close] == '"') Quoted = !Quoted;
    if (Close == Dom.size()) break;
    const std::string Tag = Dom.substr(I, Close - I + 1);
    I = Close + 1;
    if (Tag.compare(0, 2, "<!") == 0) continue;
    const bool End = Tag[1] == '/';
    std::string Name;
    for (size_t K = End ? 2 : 1; K < Tag.size() && std::isalnum(static_cast<unsigned char>(Tag[K]));
         ++K)
      Name += static_cast<char>(std::tolower(static_cast<unsigned char>(Tag[K])));
    if (End) {
      if (Name == "div" && !Open.empty()) Open.pop_back();
      continue;
    }
    Page.Tags.insert(Name);
    if (Name == "style") {
      // Jumps to the closing tag, so the style sheet is taken neither for text nor for tags.
      I = std::min(Dom.find("</style>", I), Dom.size());
      continue;
    }
    if (Name != "div") continue;
    TDomBox Box{Attribute(Tag, "id"), Attribute(Tag, "class"), Attribute(Tag, "title"), {}, {}};
    // A div without a rule becomes an empty box at its parent's inner corner.
    const TRule R = Rules.count(Box.Id) ? Rules[Box.Id] : TRule{};
    const TPoint Origin = Open.empty() ? Point(0, 0) : Open.back().Inside;
    Box.Bounds = Rect(Origin.X + R.Left, Origin.Y + R.Top, Origin.X + R.Left + R.Width,
                      Origin.Y + R.Top + R.Height);
    Page.Boxes.push_back(Box);
    // Children are placed from inside the border: with Left 10, border 1 and a child's left of 5,
    // the child starts at 16.
    Open.push_back(
        TOpen{Page.Boxes.size() - 1, Point(Box.Bounds.Left + R.Border, Box.Bounds.Top + R.Border)});
  }
  return Page;
}
