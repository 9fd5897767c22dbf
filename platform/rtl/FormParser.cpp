/*
 * Reads the text of a form into a tree of objects, properties and values, and holds the compact
 * string type and the comparison and message helpers that go with the tree. The lexer hands out
 * one token at a time, and the parser descends through the grammar with one token of lookahead,
 * charging the budget as it builds. Names, numbers and plain strings are kept as views, so the
 * source text must outlive the parsed tree. Finished property and child lists move into the store,
 * which must outlive it as well. Errors leave as EReadError with the source name and, where known,
 * line and column.
 */
#include "rtl/FormParser.h"
#include "rtl/FormBudget.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <iterator>

#include "rtl/Streaming.h"
#include "rtl/SysUtils.h"
#include "rtl/TextEncoding.h"

namespace {

enum class TTok { Eof, Ident, Integer, Float, String, Binary, Symbol };

struct TToken {
  TTok Kind = TTok::Eof;
  // Bytes of the source: an identifier, a number as written, a symbol, or a
  // string whose text is the bytes between its quotes.
  std::string_view Text;
  String Decoded;       // a string's text where it differs from its bytes; binary bytes
  bool Viewed = false;  // a string whose text is Text
  Int64 Int = 0;
  bool Hex = false;
  int Line = 1;
  int Column = 1;
  size_t End = 0;  // the offset just after the token
};

// Only ASCII letters and the underscore count, so a byte of a non-ASCII character outside a string
// becomes a symbol token, which the grammar then refuses.
bool IsAlpha(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_'; }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }
int HexValue(char C) {
  if (IsDigit(C)) return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

String Printable(char C) {
  const auto U = static_cast<unsigned char>(C);
  if (U > ' ' && U < 127) return String("'") + C + "'";
  return String("#").append(IntToStr(U));
}

[[noreturn]] void FailStringTooLong(const String& Source, int Line, int Column) {
  RaiseFormError(Source, Line, Column,
                 "string longer than " + IntToStr(static_cast<Int64>(MaxFormString)) + " bytes");
}

class TLexer {
 public:
  TLexer(std::string_view Text, const String& Source)
      : FText(Text), FSource(Source), FUtf8(IsUtf8Text(Text)) {
    // Skips a byte order mark and starts the first line after it, so that the first visible
    // character is in column 1.
    if (FText.substr(0, 3) == "\xEF\xBB\xBF") FPos = FLineStart = 3;
  }

  // Line and column are taken after the blanks and before the token is read, so a message points
  // at the token's first character. At the end of the text the token stays Eof, however often this
  // is called.
  TToken Next() {
    SkipBlanks();
    TToken T;
    T.Line = FLine;
    T.Column = Column();
    if (FPos < FText.size()) {
      const char C = FText[FPos];
      if (IsAlpha(C)) {
        ReadIdent(T);
      } else if (IsDigit(C) || C == '$' ||
                 (C == '-' && FPos + 1 < FText.size() &&
                  (IsDigit(FText[FPos + 1]) || FText[FPos + 1] == '$'))) {
        // A '-' starts a number only with a digit or '$' right after it; otherwise it falls
        // through to the symbol case below.
        ReadNumber(T);
      } else if (C == '\'' || C == '#') {
        ReadString(T);
      } else if (C == '{') {
        ReadBinary(T);
      } else {
        T.Kind = TTok::Symbol;
        T.Text = FText.substr(FPos, 1);
        ++FPos;
      }
    }
    T.End = FPos;
    return T;
  }

  std::string_view Text() const { return FText; }

 private:
  int Column() const { return static_cast<int>(FPos - FLineStart) + 1; }
  [[noreturn]] void Fail(const String& What) const {
    RaiseFormError(FSource, FLine, Column(), What);
  }
  [[noreturn]] void FailAt(const TToken& T, const String& What) const {
    RaiseFormError(FSource, T.Line, T.Column, What);
  }

  // Every byte up to the space is a blank, control characters included. Lines are counted at '\n'
  // alone, so a CR LF pair counts once.
  void SkipBlanks() {
    while (FPos < FText.size() && static_cast<unsigned char>(FText[FPos]) <= ' ') {
      if (FText[FPos] == '\n') {
        ++FLine;
        FLineStart = FPos + 1;
      }
      ++FPos;
    }
  }

  // Identifiers may hold dots: "Font.Name" as a property, "dmCommon.ilViewer"
  // as a value naming a component of another module.
  void ReadIdent(TToken& T) {
    T.Kind = TTok::Ident;
    const size_t Start = FPos;
    for (;;) {
      while (FPos < FText.size() && (IsAlpha(FText[FPos]) || IsDigit(FText[FPos]))) ++FPos;
      // A dot joins the identifier only when a letter or underscore follows. "Font.Name" is one
      // token, while "A.1" stops after "A" and leaves the dot to be read as a symbol.
      if (FPos + 1 < FText.size() && FText[FPos] == '.' && IsAlpha(FText[FPos + 1])) {
        ++FPos;
        continue;
      }
      break;
    }
    T.Text = FText.substr(Start, FPos - Start);
  }

  // The whole run of characters that could belong to a number, for messages.
  String BadNumber(size_t Start) const {
    size_t End = FPos;
    while (End < FText.size() && (IsAlpha(FText[End]) || IsDigit(FText[End]) || FText[End] == '.' ||
                                  FText[End] == '+' || FText[End] == '-'))
      ++End;
    return String(FText.substr(Start, End - Start));
  }

  size_t SkipDigits() {
    const size_t Start = FPos;
    while (FPos < FText.size() && IsDigit(FText[FPos])) ++FPos;
    return FPos - Start;
  }

  // Reads a hexadecimal or decimal number. Next has checked that a digit or '$' follows a leading
  // '-', so the character after the sign can be read without a bounds test.
  void ReadNumber(TToken& T) {
    const size_t Start = FPos;
    const bool Negative = FText[FPos] == '-';
    if (Negative) ++FPos;
    if (FText[FPos] == '$') {
      ++FPos;
      uint64_t V = 0;
      size_t Digits = 0;
      for (; FPos < FText.size() && HexValue(FText[FPos]) >= 0; ++FPos, ++Digits)
        V = V * 16 + static_cast<uint64_t>(HexValue(FText[FPos]));
      // Sixteen digits are what 64 bits hold. Longer runs wrap harmlessly in the unsigned V and
      // are refused here, leading zeros counted.
      if (Digits == 0 || Digits > 16 ||
          (FPos < FText.size() && (IsAlpha(FText[FPos]) || FText[FPos] == '.')))
        FailAt(T, "invalid number " + BadNumber(Start));
      T.Kind = TTok::Integer;
      T.Hex = true;
      // The sign is applied in unsigned arithmetic, where it cannot overflow: -$10 gives -16, and
      // $FFFFFFFFFFFFFFFF gives -1.
      T.Int = static_cast<Int64>(Negative ? 0 - V : V);
    } else {
      SkipDigits();
      bool Float = false;
      if (FPos < FText.size() && FText[FPos] == '.') {
        ++FPos;
        // A dot needs a digit after it, as an exponent does below, so "1." and "1e" are errors
        // rather than a number followed by something else.
        if (SkipDigits() == 0) FailAt(T, "invalid number " + BadNumber(Start));
        Float = true;
      }
      if (FPos < FText.size() && (FText[FPos] == 'e' || FText[FPos] == 'E')) {
        ++FPos;
        if (FPos < FText.size() && (FText[FPos] == '+' || FText[FPos] == '-')) ++FPos;
        if (SkipDigits() == 0) FailAt(T, "invalid number " + BadNumber(Start));
        Float = true;
      }
      // A type letter marks a single, a currency or a date value.
      if (FPos < FText.size() && (FText[FPos] == 's' || FText[FPos] == 'S' || FText[FPos] == 'c' ||
                                  FText[FPos] == 'C' || FText[FPos] == 'd' || FText[FPos] == 'D')) {
        ++FPos;
        Float = true;
      }
      // A number must not run into a letter, digit or dot: "12abc" is reported whole instead of
      // being split into 12 and abc.
      if (FPos < FText.size() &&
          (IsAlpha(FText[FPos]) || IsDigit(FText[FPos]) || FText[FPos] == '.'))
        FailAt(T, "invalid number " + BadNumber(Start));
      T.Kind = Float ? TTok::Float : TTok::Integer;
      if (!Float) {
        uint64_t V = 0;
        for (size_t I = Start + (Negative ? 1 : 0); I < FPos; ++I) {
          const auto D = static_cast<uint64_t>(FText[I] - '0');
          // The limit is 2^63 for a negative number and one less for a positive one. The first
          // test keeps V * 10 + D within 64 unsigned bits: with V at 922337203685477580, a last
          // digit 8 passes only after a minus sign, and 9 never does.
          if (V > (uint64_t{1} << 63) / 10 || V * 10 + D > (uint64_t{1} << 63) - (Negative ? 0 : 1))
            FailAt(T, "integer out of range " + BadNumber(Start));
          V = V * 10 + D;
        }
        T.Int = Negative ? static_cast<Int64>(0 - V) : static_cast<Int64>(V);
      }
    }
    T.Text = FText.substr(Start, FPos - Start);
  }

  void CheckLength(const TToken& T) const {
    if (T.Decoded.size() > MaxFormString) FailStringTooLong(FSource, T.Line, T.Column);
  }

  // A string of one quoted part, no quote doubled, nothing to convert: its
  // text is its bytes, as it is for nearly every string of a form.
  bool ReadPlainString(TToken& T) {
    const size_t Start = FPos + 1;
    size_t P = Start;
    for (; P < FText.size(); ++P) {
      const char C = FText[P];
      if (C == '\'' || C == '\n' || C == '\r') break;
      // In a source that is not UTF-8, a byte from 0x80 up must be converted from Windows-1252, so
      // the text can no longer be a view of the source.
      if (!FUtf8 && static_cast<unsigned char>(C) >= 0x80) return false;
    }
    if (P >= FText.size() || FText[P] != '\'') return false;
    // A second quote here means a doubled quote inside the string, and a '#' means that a
    // character code continues it.
    if (P + 1 < FText.size() && (FText[P + 1] == '\'' || FText[P + 1] == '#')) return false;
    if (P - Start > MaxFormString) FailStringTooLong(FSource, T.Line, T.Column);
    T.Kind = TTok::String;
    T.Text = FText.substr(Start, P - Start);
    T.Viewed = true;
    FPos = P + 1;
    return true;
  }

  // A character code after '#' is a UTF-16 unit, so characters beyond the
  // basic plane come as two codes, a high and a low surrogate.
  uint32_t ReadCharCode() {
    ++FPos;
    uint32_t Code = 0;
    size_t Digits = 0;
    const bool Hex = FPos < FText.size() && FText[FPos] == '$';
    if (Hex) ++FPos;
    while (FPos < FText.size() && (Hex ? HexValue(FText[FPos]) >= 0 : IsDigit(FText[FPos]))) {
      Code = Code * (Hex ? 16 : 10) + static_cast<uint32_t>(HexValue(FText[FPos]));
      // Checked at each digit, which also keeps Code from overflowing: a value of at most 0x10FFFF
      // times 16 plus 15 still fits in 32 bits.
      if (Code > 0x10FFFF) Fail("character code after # is out of range");
      ++FPos;
      ++Digits;
    }
    if (Digits == 0) Fail("character code expected after #");
    return Code;
  }

  // A string is a run of quoted parts and #nn character codes with nothing
  // between them: 'a'#13#10'b'.
  void ReadString(TToken& T) {
    if (FText[FPos] == '\'' && ReadPlainString(T)) return;
    T.Kind = TTok::String;
    // Each turn takes one quoted part or one character code. The string ends at the first
    // character that is neither a quote nor '#', so a blank ends it too.
    for (;;) {
      if (FPos < FText.size() && FText[FPos] == '\'') {
        ++FPos;
        for (;;) {
          if (FPos >= FText.size() || FText[FPos] == '\n' || FText[FPos] == '\r')
            FailAt(T, "unterminated string");
          const char C = FText[FPos];
          if (C == '\'') {
            // A doubled quote stands for one quote in the text, while a single one closes this
            // part.
            if (FPos + 1 < FText.size() && FText[FPos + 1] == '\'') {
              T.Decoded += '\'';
              FPos += 2;
              continue;
            }
            ++FPos;
            break;
          }
          if (!FUtf8 && static_cast<unsigned char>(C) >= 0x80)
            AppendUtf8(T.Decoded, FromWindows1252(static_cast<unsigned char>(C)));
          else
            T.Decoded += C;
          ++FPos;
          CheckLength(T);
        }
      } else if (FPos < FText.size() && FText[FPos] == '#') {
        uint32_t Code = ReadCharCode();
        // Joins a surrogate pair into one character: #55357#56832 is 0xD83D and 0xDE00, so 0x10000
        // + (0x3D << 10) + 0x200 = 0x1F600. When the second code is no low surrogate, the position
        // goes back to its '#'.
        if (Code >= 0xD800 && Code <= 0xDBFF && FPos < FText.size() && FText[FPos] == '#') {
          const size_t Back = FPos;
          const uint32_t Low = ReadCharCode();
          if (Low >= 0xDC00 && Low <= 0xDFFF)
            Code = 0x10000 + ((Code - 0xD800) << 10) + (Low - 0xDC00);
          else
            FPos = Back;
        }
        // A surrogate left without its partner has no UTF-8 form, so it is refused before
        // AppendUtf8.
        if (Code >= 0xD800 && Code <= 0xDFFF)
          Fail("character code #" + IntToStr(Code) + " is not a character");
        AppendUtf8(T.Decoded, Code);
        CheckLength(T);
      } else {
        return;
      }
    }
  }

  [[noreturn]] void FailBinaryTooLong() const {
    FailAt(FBinary,
           "binary data longer than " + IntToStr(static_cast<Int64>(MaxFormBinary)) + " bytes");
  }

  // Decodes the run of digit pairs at FPos into Out; most binary data is one
  // long run per line, so this is the loop that matters for big pictures.
  void ReadHexRun(String& Out) {
    const char* P = FText.data() + FPos;
    const char* Q = P;
    while (Q < FText.data() + FText.size() && HexValue(*Q) >= 0) ++Q;
    const size_t Pairs = static_cast<size_t>(Q - P) / 2;
    const size_t Start = Out.size();
    // Tested before the resize, so that data over the limit is refused without the memory for it
    // being taken.
    if (Start + Pairs > MaxFormBinary) FailBinaryTooLong();
    Out.resize(Start + Pairs);
    char* Dst = Out.data() + Start;
    for (size_t I = 0; I < Pairs; ++I, P += 2)
      Dst[I] = static_cast<char>(HexValue(P[0]) * 16 + HexValue(P[1]));
    FPos += 2 * Pairs;
  }

  void ReadBinary(TToken& T) {
    // ReadHexRun has no token at hand, so the start of the value is noted here for the message
    // about its length.
    FBinary.Line = T.Line;
    FBinary.Column = T.Column;
    T.Kind = TTok::Binary;
    ++FPos;
    int High = -1;
    for (;;) {
      // The fast run is skipped while half a byte is pending, since it would pair the digits out
      // of step. Once the slow path below has completed that byte, the run takes over again.
      if (High < 0) ReadHexRun(T.Decoded);
      SkipBlanks();
      if (FPos >= FText.size()) Fail("unexpected end of file in binary data");
      const char C = FText[FPos++];
      if (C == '}') break;
      const int V = HexValue(C);
      if (V < 0) {
        // Steps back over the character just read, so that the error's column is that of the bad
        // character.
        --FPos;
        Fail("invalid character " + Printable(C) + " in binary data");
      }
      if (High < 0) {
        High = V;
        continue;
      }
      if (T.Decoded.size() >= MaxFormBinary) FailBinaryTooLong();
      T.Decoded += static_cast<char>(High * 16 + V);
      High = -1;
    }
    if (High >= 0) FailAt(T, "binary data has an odd number of hexadecimal digits");
  }

  std::string_view FText;
  const String& FSource;
  const bool FUtf8;
  TToken FBinary;  // where the binary value being read begins
  size_t FPos = 0;
  size_t FLineStart = 0;
  int FLine = 1;
};

class TParser {
 public:
  TParser(std::string_view Text, const String& Source, TFormBudget& Budget, TFormStore& Store)
      : FLexer(Text, Source), FSource(Source), FBudget(Budget), FStore(Store) {
    // Spans store 32-bit offsets into the text, so a longer text could not be described. Column 0
    // leaves the column out of the message.
    if (Text.size() > MaxFormText)
      RaiseFormError(Source, 1, 0, "a text longer than 4 GiB cannot be read");
    // Loads the first token: the parsing methods expect FTok to hold the first token they have not
    // used yet.
    Advance();
  }

  // Reads one object, or with Several as many as there are up to the end of the text. At least one
  // is required, so the list returned is never empty, and ParseForm relies on that.
  std::vector<TFormObject> ParseFile(bool Several) {
    std::vector<TFormObject> Objects;
    do {
      if (!IsObjectKeyword()) Unexpected(Objects.empty() ? "object" : "object or end of file");
      Objects.push_back(ParseObject());
    } while (Several && FTok.Kind != TTok::Eof);
    if (FTok.Kind != TTok::Eof) Unexpected("end of file");
    // Trailing blanks belong to the last line, so that the spans cover the text.
    Objects.back().Tail.End = static_cast<uint32_t>(FLexer.Text().size());
    return Objects;
  }

 private:
  [[noreturn]] void Fail(const String& What) const {
    RaiseFormError(FSource, FTok.Line, FTok.Column, What);
  }

  [[noreturn]] void Unexpected(const String& Expected) const {
    // The end of the text is handled first, as its token has no text to quote. Strings and binary
    // data are named by kind below, since their content could be very long.
    if (FTok.Kind == TTok::Eof) Fail("unexpected end of file, " + Expected + " expected");
    String Found;
    switch (FTok.Kind) {
      case TTok::String:
        Found = "string";
        break;
      case TTok::Binary:
        Found = "binary data";
        break;
      default:
        Found = "'" + String(FTok.Text) + "'";
        break;
    }
    Fail(Expected + " expected but " + Found + " found");
  }

  void Advance() {
    // FTok is the lookahead, so CutLine needs the end of the token before it, the last one really
    // used.
    FPrevEnd = FTok.End;
    FTok = FLexer.Next();
  }

  // Closes the span of the element that ended with the last token: up to
  // and including its line break, unless something else follows on the line.
  TFormSpan CutLine() {
    // Each span begins where the last one ended, so spans leave no gaps. In "  A = 1\n  B = 2\n"
    // the two properties get 0 to 8 and 8 to 16. In "A = 1 B = 2" the first ends at 5, and the
    // blank after it goes to the second.
    const std::string_view Text = FLexer.Text();
    size_t P = FPrevEnd;
    while (P < Text.size() && (Text[P] == ' ' || Text[P] == '\t')) ++P;
    if (P < Text.size() && Text[P] == '\n')
      ++P;
    else if (P + 1 < Text.size() && Text[P] == '\r' && Text[P + 1] == '\n')
      P += 2;
    else
      P = FPrevEnd;
    const TFormSpan S{static_cast<uint32_t>(FCut), static_cast<uint32_t>(P)};
    FCut = P;
    return S;
  }

  bool IsSymbol(char C) const { return FTok.Kind == TTok::Symbol && FTok.Text[0] == C; }
  // Keywords are ordinary identifiers compared without regard to case, so each rule must test for
  // its keywords before it takes an identifier as a property name.
  bool IsKeyword(const char* K) const { return FTok.Kind == TTok::Ident && SameText(FTok.Text, K); }
  bool IsObjectKeyword() const {
    return IsKeyword("object") || IsKeyword("inherited") || IsKeyword("inline");
  }
  void Expect(char C) {
    if (!IsSymbol(C)) Unexpected(String("'") + C + "'");
    Advance();
  }
  TFormString ExpectIdent(const String& What) {
    // Object and class names must be plain, so an identifier with a dot, which the lexer accepts
    // as one token, is refused here.
    if (FTok.Kind != TTok::Ident || FTok.Text.find('.') != String::npos) Unexpected(What);
    TFormString S = TFormString::Viewing(FTok.Text);
    Advance();
    return S;
  }

  std::vector<TFormProperty>& Gathering() { return GatheringAt(FGathered); }

  template <class T>
  std::vector<T>& GatheringAt(std::deque<std::vector<T>>& Levels) const {
    // Enter gives each open object or item a depth of its own, so no two of them share a list.
    // Clearing keeps the capacity, which the next sibling at that depth uses again. Call this only
    // after Enter.
    const size_t Level = static_cast<size_t>(FDepth);
    while (Levels.size() <= Level) Levels.emplace_back();
    Levels[Level].clear();
    return Levels[Level];
  }

  // Adds Item to the list gathered at its level, charging the list's growth:
  // each time it grows, the new storage (the old one goes once it has moved).
  // A level's list serves every object there in turn, so only a longer list
  // than any before it grows it.
  template <class T>
  void Gather(std::vector<T>& List, T Item) {
    // The charge comes before push_back, so the budget can refuse before the storage is allocated.
    // A full list of 4 is charged for 8 records, an empty one for 1.
    if (List.size() == List.capacity())
      FBudget.Charge(std::max<size_t>(1, 2 * List.size()) * sizeof(T));
    List.push_back(std::move(Item));
  }

  void Enter() {
    // Objects, lists and collections share this count, which bounds the parser's recursion. Each
    // of them lowers FDepth again when it is done; after an error the whole parse is given up, so
    // nothing restores it.
    if (++FDepth > MaxFormNesting)
      Fail("nested deeper than " + IntToStr(MaxFormNesting) + " levels");
  }

  // "[n]" after an object's class or after "item".
  int ParseIndex() {
    // Returns -1 when no index is written, which no written index can equal, as negative numbers
    // are refused.
    if (!IsSymbol('[')) return -1;
    Advance();
    if (FTok.Kind != TTok::Integer || FTok.Int < 0 || FTok.Int > INT32_MAX) Unexpected("index");
    const int Index = static_cast<int>(FTok.Int);
    Advance();
    Expect(']');
    return Index;
  }

  TFormObject ParseObject() {
    Enter();
    TFormObject Obj;
    // The kind must be read before Advance replaces the keyword in FTok.
    Obj.Kind = IsKeyword("inherited") ? foInherited : IsKeyword("inline") ? foInline : foObject;
    Advance();
    TFormString First = ExpectIdent("object name or class name");
    // Only a colon tells whether the first identifier was a name: "object Button1: TButton" gives
    // both, while "object TButton" gives a class with an empty name.
    if (IsSymbol(':')) {
      Advance();
      Obj.Name = std::move(First);
      Obj.ClassName = ExpectIdent("class name");
    } else {
      Obj.ClassName = std::move(First);
    }
    Obj.Index = ParseIndex();
    FBudget.Object(sizeof(TFormObject));
    // ParseIndex has already moved the lookahead past the header, so this cuts the header's line,
    // from the end of the previous span.
    Obj.Head = CutLine();
    std::vector<TFormProperty>& Properties = Gathering();
    std::vector<TFormObject>& Children = GatheringAt(FGatheredChildren);
    for (;;) {
      // "end" has to be tested before the identifier cases below, which would take it for a
      // property name.
      if (IsKeyword("end")) {
        Advance();
        break;
      }
      // A block states its properties, then the objects inside it, as a
      // binary form file can only hold them and as they are written back.
      if (IsObjectKeyword())
        Gather(Children, ParseObject());
      else if (FTok.Kind == TTok::Ident && !Children.empty())
        Fail("property " + String(FTok.Text) + " after the objects inside its block");
      else if (FTok.Kind == TTok::Ident)
        Gather(Properties, ParseProperty());
      else
        Unexpected("property, object or end");
    }
    // The lists must be stored before this returns, because the next object at the same depth
    // clears and refills them.
    Obj.Properties = FStore.Properties.Keep(Properties);
    Obj.Children = FStore.Objects.Keep(Children);
    Obj.Tail = CutLine();
    --FDepth;
    return Obj;
  }

  TFormProperty ParseProperty() {
    TFormProperty P;
    // The start is saved because the items of a collection cut spans of their own while the value
    // is read, moving FCut along. Such a property then spans from here to the end of its closing
    // '>' line.
    const size_t Begin = FCut;
    P.Path = TFormString::Viewing(FTok.Text);
    // Charges the property without its value, which ParseValue charges, so the value's record is
    // not counted twice.
    FBudget.Charge(sizeof(TFormProperty) - sizeof(TFormValue));
    Advance();
    Expect('=');
    P.Value = ParseValue();
    if (P.Value.Kind == fvCollection)
      P.Span = {static_cast<uint32_t>(Begin), P.Value.Close().End};
    else
      P.Span = CutLine();
    return P;
  }

  std::string_view StringText() const { return FTok.Viewed ? FTok.Text : FTok.Decoded; }

  // A string of one token is its token's text; one of several ('a' + 'b')
  // is put together.
  void ReadStringValue(TFormValue& V) {
    if (FTok.Viewed)
      V.Text = TFormString::Viewing(FTok.Text);
    else
      V.Text = TFormString(FTok.Decoded);
    Advance();
    // Nearly every string ends here, without the copy that joining needs.
    if (!IsSymbol('+')) return;
    String Joined(V.Text.View());
    while (IsSymbol('+')) {
      Advance();
      if (FTok.Kind != TTok::String) Unexpected("string after '+'");
      // The limit holds for the joined string, not just for each part, and is tested before the
      // part is added.
      if (Joined.size() + StringText().size() > MaxFormString)
        FailStringTooLong(FSource, FTok.Line, FTok.Column);
      Joined += StringText();
      Advance();
    }
    V.Text = TFormString(Joined);
  }

  // A value, charged once it is made (its members as they are made).
  TFormValue ParseValue() {
    TFormValue V = ParseUnbudgeted();
    // Covers the value's record and its own text only. Set elements, list values and items have
    // been charged by then, one by one, so a huge list is refused while it is still being read.
    FBudget.Value(FormOwnValueCost(V));
    return V;
  }
  TFormValue ParseUnbudgeted() {
    TFormValue V;
    switch (FTok.Kind) {
      case TTok::Integer:
        V.Kind = fvInteger;
        V.Int = FTok.Int;
        V.Hex = FTok.Hex;
        // The number is also kept as it was written, which DescribeFormValue shows.
        V.Text = TFormString::Viewing(FTok.Text);
        Advance();
        return V;
      case TTok::Float:
        V.Kind = fvFloat;
        V.Text = TFormString::Viewing(FTok.Text);
        Advance();
        return V;
      case TTok::Ident:
        V.Kind = fvIdent;
        V.Text = TFormString::Viewing(FTok.Text);
        Advance();
        return V;
      case TTok::String:
        V.Kind = fvString;
        ReadStringValue(V);
        return V;
      case TTok::Binary:
        V.Kind = fvBinary;
        V.Text = TFormString(FTok.Decoded);
        Advance();
        return V;
      default:
        break;
    }
    if (IsSymbol('[')) return ParseSet(V);
    if (IsSymbol('(')) return ParseList(V);
    if (IsSymbol('<')) return ParseCollection(V);
    Unexpected("property value");
  }

  TFormValue ParseSet(TFormValue& V) {
    V.Kind = fvSet;
    Advance();
    if (!IsSymbol(']')) {
      for (;;) {
        // Elements are single identifiers or integers, so sets do not nest and need no Enter. An
        // empty "[]" is accepted, but a comma must be followed by another element.
        if (FTok.Kind != TTok::Ident && FTok.Kind != TTok::Integer) Unexpected("set element");
        FBudget.Value(FormSetElementCost);
        V.Parts().Elements.push_back(TFormString::Viewing(FTok.Text));
        Advance();
        if (!IsSymbol(',')) break;
        Advance();
      }
    }
    Expect(']');
    if (!V.Elements().empty()) V.Parts().Elements.shrink_to_fit();
    // V is a reference here, so without std::move the return would copy the value and its parts.
    return std::move(V);
  }

  TFormValue ParseList(TFormValue& V) {
    V.Kind = fvList;
    Enter();
    Advance();
    // The values stand side by side with no commas, as in ('a' 'b'); a comma is refused by
    // ParseValue. Lists may hold lists, which is why the depth is counted.
    while (!IsSymbol(')')) {
      if (FTok.Kind == TTok::Eof) Unexpected("')'");
      FBudget.Charge(FormListGrowthCost);
      V.Parts().List.push_back(ParseValue());
    }
    Advance();
    if (!V.List().empty()) V.Parts().List.shrink_to_fit();
    --FDepth;
    return std::move(V);
  }

  TFormValue ParseCollection(TFormValue& V) {
    V.Kind = fvCollection;
    Enter();
    Advance();
    // Without this cut, the head of the first item would begin at the property's line instead of
    // its own.
    CutLine();  // the property's own line, which its span covers
    while (!IsSymbol('>')) {
      if (!IsKeyword("item")) Unexpected("item or '>'");
      TFormItem Item;
      FBudget.Value(sizeof(TFormItem));
      Advance();
      Item.Index = ParseIndex();
      Item.Head = CutLine();
      // Each item uses the list at the collection's depth in turn. A collection inside an item's
      // property enters a deeper level, so it leaves this list alone.
      std::vector<TFormProperty>& Properties = Gathering();
      while (!IsKeyword("end")) {
        if (FTok.Kind != TTok::Ident) Unexpected("property or end");
        Gather(Properties, ParseProperty());
      }
      Item.Properties = FStore.Properties.Keep(Properties);
      Advance();
      Item.Tail = CutLine();
      V.Parts().Items.push_back(std::move(Item));
    }
    Advance();
    V.Parts().Close = CutLine();
    V.Parts().Items.shrink_to_fit();
    --FDepth;
    return std::move(V);
  }

  TLexer FLexer;
  const String& FSource;
  TFormBudget& FBudget;
  TFormStore& FStore;
  TToken FTok;
  size_t FPrevEnd = 0;
  size_t FCut = 0;
  int FDepth = 0;
  // The properties of the object or item open at each depth, gathered here
  // and then moved into the store as one run. A deque, so that a deeper
  // level added does not move the lists of the levels still open.
  std::deque<std::vector<TFormProperty>> FGathered;
  std::deque<std::vector<TFormObject>> FGatheredChildren;  // so are an object's children
};

// Order and length both count, letter case does not: [akLeft, akTop] equals [AKLEFT, aktop] but
// not [akTop, akLeft].
bool SameList(const TSpareList<TFormString>& A, const TSpareList<TFormString>& B) {
  return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                    [](const TFormString& X, const TFormString& Y) { return SameText(X, Y); });
}

// Properties must come in the same order to be the same; each path is compared without case and
// each value by SameAs.
bool SameProperties(const TFormProperties& A, const TFormProperties& B) {
  return std::equal(A.begin(), A.end(), B.begin(), B.end(), [](const auto& X, const auto& Y) {
    return SameText(X.Path, Y.Path) && X.Value.SameAs(Y.Value);
  });
}

}  // namespace

// Keeps just the pointer and the length, so Text must outlive the result. The view tag stops Free
// from deleting characters it does not own.
TFormString TFormString::Viewing(std::string_view Text) {
  TFormString S;
  S.SetFar(Text.data(), Text.size(), ViewTag);
  return S;
}

TFormString& TFormString::operator=(const TFormString& Other) {
  // The copy is made in full before the old text goes, so a failed allocation leaves this string
  // unchanged.
  if (this != &Other) *this = TFormString(Other);
  return *this;
}

TFormString& TFormString::operator=(TFormString&& Other) noexcept {
  // Without this test, assigning a string to itself would free its text and then take the emptied
  // bytes.
  if (this != &Other) {
    Free();
    Take(Other);
  }
  return *this;
}

const char* TFormString::FarData() const {
  const char* Data;
  // The pointer is stored as plain bytes inside FBytes, so it is read with memcpy rather than
  // through a cast, which alignment and aliasing rules could break.
  std::memcpy(&Data, FBytes, sizeof Data);
  return Data;
}

uint32_t TFormString::FarSize() const {
  uint32_t Size;
  std::memcpy(&Size, FBytes + sizeof(const char*), sizeof Size);
  return Size;
}

void TFormString::SetFar(const char* Data, size_t Size, unsigned char Tag) {
  if (Size > UINT32_MAX) throw std::length_error("form text longer than 4 GiB");
  const auto Size32 = static_cast<uint32_t>(Size);
  std::memcpy(FBytes, &Data, sizeof Data);
  std::memcpy(FBytes + sizeof Data, &Size32, sizeof Size32);
  // The byte at NearMax tells the forms apart: for text held in place it is the length, otherwise
  // a tag. The tags must therefore differ from every length from 0 to NearMax.
  FBytes[NearMax] = static_cast<char>(Tag);
}

// Overwrites FBytes without freeing anything, so it must not be called on a string that still owns
// heap text.
void TFormString::Own(std::string_view Text) {
  if (Text.size() <= NearMax) {
    std::memcpy(FBytes, Text.data(), Text.size());
    FBytes[NearMax] = static_cast<char>(Text.size());
    return;
  }
  char* Data = new char[Text.size()];
  std::memcpy(Data, Text.data(), Text.size());
  SetFar(Data, Text.size(), HeapTag);
}

void TFormString::Take(TFormString& Other) noexcept {
  std::memcpy(FBytes, Other.FBytes, sizeof FBytes);
  // Zeroed bytes are an empty text held in place, so Other no longer owns the heap text and it is
  // deleted only once.
  std::memset(Other.FBytes, 0, sizeof Other.FBytes);
}

void TFormString::Free() noexcept {
  if (Tag() == HeapTag) delete[] FarData();
  std::memset(FBytes, 0, sizeof FBytes);
}

// Integers compare by value, so $10 equals 16, but floats compare as they are written, so 1.0 and
// 1.00 differ. Identifiers ignore case, strings do not. Spans play no part.
bool TFormValue::SameAs(const TFormValue& Other) const {
  if (Kind != Other.Kind) return false;
  switch (Kind) {
    case fvInteger:
      return Int == Other.Int;
    case fvIdent:
      return SameText(Text, Other.Text);
    case fvFloat:
    case fvString:
    case fvBinary:
      return Text == Other.Text;
    case fvSet:
      return SameList(Elements(), Other.Elements());
    case fvList:
      return std::equal(List().begin(), List().end(), Other.List().begin(), Other.List().end(),
                        [](const TFormValue& X, const TFormValue& Y) { return X.SameAs(Y); });
    case fvCollection:
      return std::equal(Items().begin(), Items().end(), Other.Items().begin(), Other.Items().end(),
                        [](const TFormItem& X, const TFormItem& Y) {
                          return X.Index == Y.Index && SameProperties(X.Properties, Y.Properties);
                        });
  }
  return false;
}

// Decides for the whole source: a single malformed sequence makes the lexer read its strings as
// Windows-1252. Empty and pure ASCII texts pass.
bool IsUtf8Text(std::string_view Text) {
  size_t I = 0;
  while (I < Text.size()) {
    const auto B = static_cast<unsigned char>(Text[I]);
    size_t N = 0;
    uint32_t Code = 0;
    if (B < 0x80) {
      ++I;
      continue;
    }
    // Lead bytes 0xC0 and 0xC1 could only begin overlong forms, so the range starts at 0xC2.
    if (B >= 0xC2 && B <= 0xDF) {
      N = 1;
      Code = B & 0x1F;
    } else if (B >= 0xE0 && B <= 0xEF) {
      N = 2;
      Code = B & 0x0F;
    } else if (B >= 0xF0 && B <= 0xF4) {
      N = 3;
      Code = B & 0x07;
    } else {
      return false;
    }
    for (size_t K = 1; K <= N; ++K) {
      if (I + K >= Text.size()) return false;
      const auto C = static_cast<unsigned char>(Text[I + K]);
      if ((C & 0xC0) != 0x80) return false;
      // Each following byte adds six bits: E2 82 AC starts with 0x2, becomes 0x82 and ends as
      // 0x20AC, the euro sign.
      Code = (Code << 6) | (C & 0x3F);
    }
    // Refuses characters written in more bytes than they need, surrogates, and codes above
    // 0x10FFFF, which the lead byte alone does not rule out.
    if ((N == 2 && (Code < 0x800 || (Code >= 0xD800 && Code <= 0xDFFF))) ||
        (N == 3 && (Code < 0x10000 || Code > 0x10FFFF)))
      return false;
    I += N + 1;
  }
  return true;
}

TFormPlace FormPlaceOf(std::string_view Text, size_t Offset) {
  // A byte order mark is no column of the first line.
  const size_t Bom = Text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  size_t At = std::min(std::max(Offset, Bom), Text.size());
  while (At < Text.size() && static_cast<unsigned char>(Text[At]) <= ' ') ++At;
  const std::string_view Before = Text.substr(0, At);
  const size_t Lf = Before.rfind('\n');
  const size_t LineStart = Lf == std::string_view::npos ? Bom : Lf + 1;
  TFormPlace Place;
  Place.Line = 1 + static_cast<int>(std::count(Before.begin(), Before.end(), '\n'));
  Place.Column = static_cast<int>(At - LineStart) + 1;
  return Place;
}

String FormErrorText(const String& SourceName, int Line, int Column, const String& What) {
  // A column of 0 or less means that only the line is known: "(12:5)" becomes "(12)".
  const String Where = Column > 0 ? IntToStr(Line) + ":" + IntToStr(Column) : IntToStr(Line);
  return SourceName + "(" + Where + "): " + What;
}

void RaiseFormError(const String& SourceName, int Line, int Column, const String& What) {
  throw EReadError(FormErrorText(SourceName, Line, Column, What));
}

String DescribeFormValue(const TFormValue& Value) {
  switch (Value.Kind) {
    case fvInteger:
    case fvFloat:
      // A value that was not read from text has only its number, so that is shown instead.
      return Value.Text.empty() ? IntToStr(Value.Int) : Value.Text.str();
    case fvIdent:
      return Value.Text.str();
    case fvString: {
      String S =
          Value.Text.size() > 40 ? String(Value.Text.substr(0, 40)) + "..." : Value.Text.str();
      // Line breaks and other control characters become blanks, which keeps the description on one
      // line.
      for (char& C : S)
        if (static_cast<unsigned char>(C) < ' ') C = ' ';
      return QuotedStr(S);
    }
    case fvSet: {
      String S = "[";
      // The text is longer than the opening bracket once an element has been added, so the comma
      // goes between elements only.
      for (const TFormString& E : Value.Elements()) S += (S.size() > 1 ? ", " : "") + E.str();
      return S + "]";
    }
    case fvList:
      return "a list";
    case fvCollection:
      return "a collection";
    case fvBinary:
      return "binary data";
  }
  return String();
}

TFormObject ParseForm(std::string_view Text, const String& SourceName, TFormBudget& Budget,
                      TFormStore& Store) {
  // The parser and its list are temporaries, so the object is moved out before they go. Its lists
  // still view Store and its names still view Text.
  return std::move(TParser(Text, SourceName, Budget, Store).ParseFile(false).front());
}

std::vector<TFormObject> ParseFormObjects(std::string_view Text, const String& SourceName,
                                          TFormBudget& Budget, TFormStore& Store) {
  return TParser(Text, SourceName, Budget, Store).ParseFile(true);
}

TFormObject ParseForm(std::string_view Text, const String& SourceName) {
  // For callers with no budget or store of their own: the limit follows from the length of the
  // text, and both are gone when this returns.
  TFormBudget Budget(Text.size(), SourceName);
  TFormStore Store;
  const TFormObject Parsed = ParseForm(Text, SourceName, Budget, Store);
  TFormObject Own(Parsed);  // a copy has lists of its own, and Store goes here
  return Own;
}
