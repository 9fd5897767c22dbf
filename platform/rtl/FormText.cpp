// The writer's layout of form text, for whatever has no bytes of its own
// in the file being written.
#include "rtl/FormSource.h"

namespace {

constexpr size_t BytesPerLine = 32;   // binary data
constexpr size_t StringPerLine = 64;  // bytes of a string before it continues with '+'

String Hex(std::string_view Bytes) {
  static const char Digits[] = "0123456789ABCDEF";
  String R;
  R.reserve(Bytes.size() * 2);
  for (char C : Bytes) {
    // A plain char may be negative and would then index outside Digits. 0xE9 gives 14 and 9, hence
    // "E9".
    const auto U = static_cast<unsigned char>(C);
    R += Digits[U >> 4];
    R += Digits[U & 15];
  }
  return R;
}

// The code point of the UTF-8 sequence at S[I], advancing I; a stray byte
// stands for itself.
uint32_t NextCodePoint(std::string_view S, size_t& I) {
  const auto B = static_cast<unsigned char>(S[I]);
  // N is the number of bytes that follow the lead byte; a continuation byte in lead position gives
  // 0.
  const size_t N = B >= 0xF0 ? 3 : B >= 0xE0 ? 2 : B >= 0xC0 ? 1 : 0;
  // A sequence cut short by the end of S yields its lead byte alone, so S[I + K] below stays
  // within bounds.
  if (N == 0 || I + N >= S.size()) {
    ++I;
    return B;
  }
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for N of 1, 2 or 3. The bytes C3 A9
  // give 3, then 3 * 64 + 41 = 233.
  uint32_t Code = B & (0x3F >> N);
  for (size_t K = 1; K <= N; ++K)
    Code = (Code << 6) | (static_cast<unsigned char>(S[I + K]) & 0x3F);
  I += N + 1;
  return Code;
}

// Printable bytes go inside quotes; control characters as #nn outside them,
// and with Ascii every character above 127 too (as UTF-16 units).
String QuoteFormString(std::string_view S, bool Ascii) {
  String R;
  bool Quoted = false;
  // Closes an open quote first, so a tab between two letters comes out as 'a'#9'b'.
  auto Code = [&](uint32_t C) {
    if (Quoted) R += '\'';
    Quoted = false;
    R += '#' + IntToStr(static_cast<Int64>(C));
  };
  for (size_t I = 0; I < S.size();) {
    const auto U = static_cast<unsigned char>(S[I]);
    if (U < ' ' || U == 127) {
      Code(U);
      ++I;
      continue;
    }
    if (Ascii && U >= 0x80) {
      const uint32_t C = NextCodePoint(S, I);
      // Past 0xFFFF a character takes two codes, a surrogate pair: U+1F600 leaves 0xF600 after the
      // subtraction and becomes #55357#56832.
      if (C >= 0x10000) {
        Code(0xD800 + ((C - 0x10000) >> 10));
        Code(0xDC00 + ((C - 0x10000) & 0x3FF));
      } else {
        Code(C);
      }
      continue;
    }
    if (!Quoted) R += '\'';
    Quoted = true;
    R += S[I];
    // A quote inside the string is doubled: it's becomes 'it''s'.
    if (S[I] == '\'') R += '\'';
    ++I;
  }
  if (Quoted) R += '\'';
  return R.empty() ? String("''") : R;
}

// Object, Property and Line start at the beginning of a line and end with Eol. Value starts in
// mid-line and leaves the line open, so whoever calls it must end the line: Property does, and so
// does the state writer after AppendFormValue.
class TTextWriter {
 public:
  explicit TTextWriter(const TFormLayout& Layout, String Out = String())
      : FLayout(Layout), FOut(std::move(Out)) {}

  void Object(const TFormObject& O, int Indent) {
    static const char* const Keywords[] = {"object ", "inherited ", "inline "};
    // O.Kind is the index here, so the keywords must stay in the order of the TFormObjectKind
    // values.
    String Head = Keywords[O.Kind];
    Head += O.Name.empty() ? O.ClassName : O.Name + ": " + O.ClassName;
    // A negative index means that none is stated.
    if (O.Index >= 0) Head += " [" + IntToStr(O.Index) + "]";
    Line(Indent, Head);
    Properties(O.Properties, Indent + 2);
    for (const TFormObject& C : O.Children) Object(C, Indent + 2);
    Line(Indent, "end");
  }

  void Properties(const TFormProperties& Ps, int Indent) {
    for (const TFormProperty& P : Ps) Property(P, Indent);
  }

  void Property(const TFormProperty& P, int Indent) {
    Indented(Indent);
    FOut += P.Name() + " = ";
    Value(P.Value, Indent);
    FOut += FLayout.Eol;
  }

  String Take() { return std::move(FOut); }

 private:
  void Indented(int Indent) { FOut.append(static_cast<size_t>(Indent), ' '); }
  void Line(int Indent, const String& S) {
    Indented(Indent);
    FOut += S;
    FOut += FLayout.Eol;
  }
  void Break(int Indent) {
    FOut += FLayout.Eol;
    Indented(Indent);
  }

 public:
  // Writes V where the cursor is; a value of several lines continues at
  // Indent + 2 and leaves the cursor after its last character.
  void Value(const TFormValue& V, int Indent) {
    switch (V.Kind) {
      case fvInteger:
        // Text, when present, holds the number's own spelling, which takes precedence over Int.
        if (V.Text.empty())
          FOut += IntToStr(V.Int);
        else
          FOut += V.Text;
        return;
      case fvFloat:
      case fvIdent:
        FOut += V.Text;
        return;
      case fvString:
        return StringValue(V.Text, Indent);
      case fvSet: {
        String S;
        for (const TFormString& E : V.Elements()) S += (S.empty() ? "" : ", ") + E;
        FOut += "[" + S + "]";
        return;
      }
      // Elements stand on lines of their own, with ")" right behind the last; an empty list is
      // "()".
      case fvList:
        FOut += '(';
        for (const TFormValue& E : V.List()) {
          Break(Indent + 2);
          Value(E, Indent + 2);
        }
        FOut += ')';
        return;
      case fvBinary:
        return Binary(V.Text, Indent);
      // Must match what TStateWriter::Block and its caller produce, since both make the same kind
      // of state text. An item's "end" gets no line break of its own: the next item or ">" follows
      // it.
      case fvCollection:
        FOut += '<';
        for (size_t I = 0; I < V.Items().size(); ++I) {
          const TFormItem& Item = V.Items()[I];
          FOut += FLayout.Eol;
          Line(Indent + 2, Item.Index >= 0 ? "item [" + IntToStr(Item.Index) + "]" : "item");
          Properties(Item.Properties, Indent + 4);
          Indented(Indent + 2);
          FOut += "end";
        }
        FOut += '>';
        return;
    }
  }

 private:
  void StringValue(std::string_view S, int Indent) {
    // Length is counted in bytes before quoting, so codes and doubled quotes can make the line
    // longer than 64.
    if (S.size() <= StringPerLine) {
      FOut += QuoteFormString(S, FLayout.Ascii);
      return;
    }
    for (size_t I = 0; I < S.size();) {
      // If a three-byte character starts at byte 63, End moves from 64 to 66 and the character
      // stays whole.
      size_t End = std::min(S.size(), I + StringPerLine);
      // Never inside a UTF-8 sequence.
      while (End < S.size() && (static_cast<unsigned char>(S[End]) & 0xC0) == 0x80) ++End;
      // The first piece stays on the property's line. A string of 100 plain letters gives 64
      // there, then " +" and 36 on the next line.
      if (I > 0) {
        FOut += " +";
        Break(Indent + 2);
      }
      FOut += QuoteFormString(S.substr(I, End - I), FLayout.Ascii);
      I = End;
    }
  }

  void Binary(std::string_view Bytes, int Indent) {
    if (Bytes.size() <= BytesPerLine) {
      FOut += "{" + Hex(Bytes) + "}";
      return;
    }
    // Longer data leaves "{" at the end of the property's line: 70 bytes follow as lines of 32, 32
    // and 6 bytes, with "}" behind the last digit.
    FOut += '{';
    for (size_t I = 0; I < Bytes.size(); I += BytesPerLine) {
      Break(Indent + 2);
      FOut += Hex(Bytes.substr(I, BytesPerLine));
    }
    FOut += '}';
  }

  // Held by reference, so the layout must outlive the writer.
  const TFormLayout& FLayout;
  String FOut;
};

}  // namespace

String RenderFormObject(const TFormObject& Object, int Indent, const TFormLayout& Layout) {
  TTextWriter W(Layout);
  W.Object(Object, Indent);
  return W.Take();
}

String RenderFormProperty(const TFormProperty& Property, int Indent, const TFormLayout& Layout) {
  TTextWriter W(Layout);
  W.Property(Property, Indent);
  return W.Take();
}

// Out's text is moved into the writer and back, so appending many values does not copy what is
// already there.
void AppendFormValue(String& Out, const TFormValue& Value, int Indent, const TFormLayout& Layout) {
  TTextWriter W(Layout, std::move(Out));
  W.Value(Value, Indent);
  Out = W.Take();
}

String RenderFormTree(const TFormObject& Tree, const String& Eol, bool Ascii) {
  // The temporary layout lives until the call returns, which covers the writer's reference to it.
  return RenderFormObject(Tree, 0, TFormLayout{Eol, Ascii});
}
