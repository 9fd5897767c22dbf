#include "rtl/FormParser.h"

#include <algorithm>

#include "rtl/Streaming.h"
#include "rtl/SysUtils.h"

namespace {

enum class TTok { Eof, Ident, Integer, String, Binary, Symbol };

struct TToken {
  TTok Kind = TTok::Eof;
  String Text;  // identifier, integer as written, decoded string, binary bytes, symbol
  int Line = 1;
};

bool IsAlpha(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_'; }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }
int HexValue(char C) {
  if (IsDigit(C)) return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

void AppendUtf8(String& S, uint32_t Code) {
  if (Code < 0x80) {
    S += static_cast<char>(Code);
  } else if (Code < 0x800) {
    S += static_cast<char>(0xC0 | (Code >> 6));
    S += static_cast<char>(0x80 | (Code & 0x3F));
  } else if (Code < 0x10000) {
    S += static_cast<char>(0xE0 | (Code >> 12));
    S += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    S += static_cast<char>(0x80 | (Code & 0x3F));
  } else {
    S += static_cast<char>(0xF0 | (Code >> 18));
    S += static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
    S += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    S += static_cast<char>(0x80 | (Code & 0x3F));
  }
}

String Printable(char C) {
  const auto U = static_cast<unsigned char>(C);
  if (U > ' ' && U < 127) return String("'") + C + "'";
  return String("#").append(IntToStr(U));
}

class TLexer {
 public:
  TLexer(std::string_view Text, const String& Source) : FText(Text), FSource(Source) {
    if (FText.substr(0, 3) == "\xEF\xBB\xBF") FPos = 3;
  }

  TToken Next() {
    SkipBlanks();
    TToken T;
    T.Line = FLine;
    if (FPos >= FText.size()) return T;
    const char C = FText[FPos];
    if (IsAlpha(C)) {
      T.Kind = TTok::Ident;
      const size_t Start = FPos;
      while (FPos < FText.size() && (IsAlpha(FText[FPos]) || IsDigit(FText[FPos]))) ++FPos;
      T.Text = String(FText.substr(Start, FPos - Start));
    } else if (IsDigit(C) || C == '$' ||
               (C == '-' && FPos + 1 < FText.size() &&
                (IsDigit(FText[FPos + 1]) || FText[FPos + 1] == '$'))) {
      ReadNumber(T);
    } else if (C == '\'' || C == '#') {
      ReadString(T);
    } else if (C == '{') {
      ReadBinary(T);
    } else {
      T.Kind = TTok::Symbol;
      T.Text = String(1, C);
      ++FPos;
    }
    return T;
  }

 private:
  [[noreturn]] void Fail(const String& What) const { RaiseFormError(FSource, FLine, What); }

  void SkipBlanks() {
    while (FPos < FText.size() && static_cast<unsigned char>(FText[FPos]) <= ' ') {
      if (FText[FPos] == '\n') ++FLine;
      ++FPos;
    }
  }

  void ReadNumber(TToken& T) {
    const size_t Start = FPos;
    if (FText[FPos] == '-') ++FPos;
    if (FText[FPos] == '$') {
      ++FPos;
      while (FPos < FText.size() && HexValue(FText[FPos]) >= 0) ++FPos;
    } else {
      while (FPos < FText.size() && IsDigit(FText[FPos])) ++FPos;
    }
    T.Kind = TTok::Integer;
    T.Text = String(FText.substr(Start, FPos - Start));
    if (FPos < FText.size() && (FText[FPos] == '.' || IsAlpha(FText[FPos])))
      Fail("invalid number " + T.Text + FText[FPos] + "; only integers can be read");
    Integer Value = 0;
    if (!TryStrToInt(T.Text, Value)) Fail("invalid or out-of-range integer " + T.Text);
  }

  // A string is a run of quoted parts and #nn character codes with nothing
  // between them: 'a'#13#10'b'.
  void ReadString(TToken& T) {
    T.Kind = TTok::String;
    for (;;) {
      if (FPos < FText.size() && FText[FPos] == '\'') {
        ++FPos;
        for (;;) {
          if (FPos >= FText.size() || FText[FPos] == '\n' || FText[FPos] == '\r')
            Fail("unterminated string");
          if (FText[FPos] == '\'') {
            if (FPos + 1 < FText.size() && FText[FPos + 1] == '\'') {
              T.Text += '\'';
              FPos += 2;
              continue;
            }
            ++FPos;
            break;
          }
          T.Text += FText[FPos++];
          CheckLength(T.Text);
        }
      } else if (FPos < FText.size() && FText[FPos] == '#') {
        ++FPos;
        uint32_t Code = 0;
        size_t Digits = 0;
        const bool Hex = FPos < FText.size() && FText[FPos] == '$';
        if (Hex) ++FPos;
        while (FPos < FText.size() && (Hex ? HexValue(FText[FPos]) >= 0 : IsDigit(FText[FPos]))) {
          Code = Code * (Hex ? 16 : 10) + static_cast<uint32_t>(HexValue(FText[FPos]));
          if (Code > 0x10FFFF) Fail("character code after # is out of range");
          ++FPos;
          ++Digits;
        }
        if (Digits == 0) Fail("character code expected after #");
        if (Code >= 0xD800 && Code <= 0xDFFF)
          Fail("character code #" + IntToStr(Code) + " is not a character");
        AppendUtf8(T.Text, Code);
        CheckLength(T.Text);
      } else {
        return;
      }
    }
  }

  void CheckLength(const String& S) const {
    if (S.size() > MaxFormString)
      Fail("string longer than " + IntToStr(static_cast<Int64>(MaxFormString)) + " bytes");
  }

  [[noreturn]] void FailBinaryTooLong() const {
    Fail("binary data longer than " + IntToStr(static_cast<Int64>(MaxFormBinary)) + " bytes");
  }

  // Decodes the run of digit pairs at FPos into Out; most binary data is one
  // long run per line, so this is the loop that matters for big pictures.
  void ReadHexRun(String& Out) {
    const char* P = FText.data() + FPos;
    const char* Q = P;
    while (Q < FText.data() + FText.size() && HexValue(*Q) >= 0) ++Q;
    const size_t Pairs = static_cast<size_t>(Q - P) / 2;
    const size_t Start = Out.size();
    if (Start + Pairs > MaxFormBinary) FailBinaryTooLong();
    Out.resize(Start + Pairs);
    char* Dst = Out.data() + Start;
    for (size_t I = 0; I < Pairs; ++I, P += 2)
      Dst[I] = static_cast<char>(HexValue(P[0]) * 16 + HexValue(P[1]));
    FPos += 2 * Pairs;
  }

  void ReadBinary(TToken& T) {
    T.Kind = TTok::Binary;
    ++FPos;
    int High = -1;
    for (;;) {
      if (High < 0) ReadHexRun(T.Text);
      SkipBlanks();
      if (FPos >= FText.size()) Fail("unexpected end of file in binary data");
      const char C = FText[FPos++];
      if (C == '}') break;
      const int V = HexValue(C);
      if (V < 0) Fail("invalid character " + Printable(C) + " in binary data");
      if (High < 0) {
        High = V;
        continue;
      }
      if (T.Text.size() >= MaxFormBinary) FailBinaryTooLong();
      T.Text += static_cast<char>(High * 16 + V);
      High = -1;
    }
    if (High >= 0) Fail("binary data has an odd number of hexadecimal digits");
  }

  std::string_view FText;
  const String& FSource;
  size_t FPos = 0;
  int FLine = 1;
};

class TParser {
 public:
  TParser(std::string_view Text, const String& Source) : FLexer(Text, Source), FSource(Source) {
    Advance();
  }

  TFormObject ParseFile() {
    if (!IsKeyword("object")) Unexpected("object");
    TFormObject Root = ParseObject();
    if (FTok.Kind != TTok::Eof) Unexpected("end of file");
    return Root;
  }

 private:
  [[noreturn]] void Fail(const String& What) const { RaiseFormError(FSource, FTok.Line, What); }

  [[noreturn]] void Unexpected(const String& Expected) const {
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
        Found = "'" + FTok.Text + "'";
        break;
    }
    Fail(Expected + " expected but " + Found + " found");
  }

  void Advance() { FTok = FLexer.Next(); }
  bool IsSymbol(char C) const { return FTok.Kind == TTok::Symbol && FTok.Text[0] == C; }
  bool IsKeyword(const char* K) const { return FTok.Kind == TTok::Ident && SameText(FTok.Text, K); }
  void Expect(char C) {
    if (!IsSymbol(C)) Unexpected(String("'") + C + "'");
    Advance();
  }
  String ExpectIdent(const String& What) {
    if (FTok.Kind != TTok::Ident) Unexpected(What);
    String S = FTok.Text;
    Advance();
    return S;
  }

  void Enter() {
    if (++FDepth > MaxFormNesting)
      Fail("nested deeper than " + IntToStr(MaxFormNesting) + " levels");
  }

  TFormObject ParseObject() {
    Enter();
    TFormObject Obj;
    Obj.Line = FTok.Line;
    Advance();  // "object"
    String First = ExpectIdent("object name or class name");
    if (IsSymbol(':')) {
      Advance();
      Obj.Name = std::move(First);
      Obj.ClassName = ExpectIdent("class name");
    } else {
      Obj.ClassName = std::move(First);
    }
    for (;;) {
      if (IsKeyword("end")) {
        Advance();
        break;
      }
      if (IsKeyword("object"))
        Obj.Children.push_back(ParseObject());
      else if (FTok.Kind == TTok::Ident)
        Obj.Properties.push_back(ParseProperty());
      else
        Unexpected("property, object or end");
    }
    --FDepth;
    return Obj;
  }

  TFormProperty ParseProperty() {
    TFormProperty P;
    P.Line = FTok.Line;
    P.Path.push_back(ExpectIdent("property name"));
    while (IsSymbol('.')) {
      Advance();
      P.Path.push_back(ExpectIdent("property name after '.'"));
    }
    Expect('=');
    P.Value = ParseValue();
    return P;
  }

  TFormValue ParseValue() {
    TFormValue V;
    V.Line = FTok.Line;
    switch (FTok.Kind) {
      case TTok::Integer:
        V.Kind = fvInteger;
        TryStrToInt(FTok.Text, V.Int);  // the lexer has checked the range
        Advance();
        return V;
      case TTok::Ident:
        V.Kind = fvIdent;
        V.Text = FTok.Text;
        Advance();
        return V;
      case TTok::String:
        V.Kind = fvString;
        V.Text = std::move(FTok.Text);
        Advance();
        while (IsSymbol('+')) {
          Advance();
          if (FTok.Kind != TTok::String) Unexpected("string after '+'");
          if (V.Text.size() + FTok.Text.size() > MaxFormString)
            Fail("string longer than " + IntToStr(static_cast<Int64>(MaxFormString)) + " bytes");
          V.Text += FTok.Text;
          Advance();
        }
        return V;
      case TTok::Binary:
        V.Kind = fvBinary;
        V.Text = std::move(FTok.Text);
        Advance();
        return V;
      default:
        break;
    }
    if (IsSymbol('[')) {
      V.Kind = fvSet;
      Advance();
      if (!IsSymbol(']')) {
        V.Elements.push_back(ExpectIdent("set element"));
        while (IsSymbol(',')) {
          Advance();
          V.Elements.push_back(ExpectIdent("set element"));
        }
      }
      Expect(']');
      return V;
    }
    if (IsSymbol('<')) {
      V.Kind = fvCollection;
      Enter();
      Advance();
      while (!IsSymbol('>')) {
        if (!IsKeyword("item")) Unexpected("item or '>'");
        TFormItem Item;
        Item.Line = FTok.Line;
        Advance();
        while (!IsKeyword("end")) {
          if (FTok.Kind != TTok::Ident) Unexpected("property or end");
          Item.Properties.push_back(ParseProperty());
        }
        Advance();
        V.Items.push_back(std::move(Item));
      }
      Advance();
      --FDepth;
      return V;
    }
    Unexpected("property value");
  }

  TLexer FLexer;
  const String& FSource;
  TToken FTok;
  int FDepth = 0;
};

}  // namespace

String TFormProperty::Name() const {
  String S;
  for (const String& Part : Path) S += (S.empty() ? "" : ".") + Part;
  return S;
}

String FormErrorText(const String& SourceName, int Line, const String& What) {
  return SourceName + "(" + IntToStr(Line) + "): " + What;
}

void RaiseFormError(const String& SourceName, int Line, const String& What) {
  throw EReadError(FormErrorText(SourceName, Line, What));
}

String DescribeFormValue(const TFormValue& Value) {
  switch (Value.Kind) {
    case fvInteger:
      return IntToStr(Value.Int);
    case fvIdent:
      return Value.Text;
    case fvString: {
      String S = Value.Text.size() > 40 ? Value.Text.substr(0, 40) + "..." : Value.Text;
      for (char& C : S)
        if (static_cast<unsigned char>(C) < ' ') C = ' ';
      return QuotedStr(S);
    }
    case fvSet: {
      String S = "[";
      for (const String& E : Value.Elements) S += (S.size() > 1 ? ", " : "") + E;
      return S + "]";
    }
    case fvCollection:
      return "a collection";
    case fvBinary:
      return "binary data";
  }
  return String();
}

TFormObject ParseForm(std::string_view Text, const String& SourceName) {
  TParser Parser(Text, SourceName);
  return Parser.ParseFile();
}
