// Binary form files: the same tree as the text format, in tagged values
// after the signature "TPF0". They are read by turning them into text.
#include <cmath>
#include <cstring>

#include "rtl/FormBudget.h"
#include "rtl/FormParser.h"
#include "rtl/FormSource.h"
#include "rtl/Streaming.h"
#include "rtl/TextEncoding.h"

namespace {

// The byte that introduces a value is its position in this list, so the order is part of the
// format and new kinds can go only at the end. vaNull is 0, which is also the length byte of an
// empty name; that is how one zero byte ends a list of properties or of children.
enum TValueType : uint8_t {
  vaNull,
  vaList,
  vaInt8,
  vaInt16,
  vaInt32,
  vaExtended,
  vaString,
  vaIdent,
  vaFalse,
  vaTrue,
  vaBinary,
  vaSet,
  vaLString,
  vaNil,
  vaCollection,
  vaSingle,
  vaCurrency,
  vaDate,
  vaWString,
  vaInt64,
  vaUTF8String,
  vaDouble
};

// Flags in the byte before an object's class name, when its high half is set.
constexpr uint8_t ffInherited = 1;
// With this flag, the child's position follows as an integer value, ahead of the class name.
constexpr uint8_t ffChildPos = 2;
constexpr uint8_t ffInline = 4;

// Walks the bytes once from front to back, building the tree by recursion: Object reads properties
// and child objects, Property reads a name and a Value, and a list or collection value leads back
// to Value or Property. FPos is the shared position, and errors report it. After a failure the
// reader is abandoned, so neither FPos nor FDepth is restored for further reading.
class TBinaryReader {
 public:
  TBinaryReader(std::string_view Bytes, const String& Source, TFormBudget& Budget)
      : FBytes(Bytes), FSource(Source), FBudget(Budget) {}

  TFormObject Read() {
    FPos = 4;  // the signature
    TFormObject Root = Object();
    if (FPos != FBytes.size()) Fail("data after the root object");
    return Root;
  }

 private:
  [[noreturn]] void Fail(const String& What) const {
    throw EReadError(FSource + "(byte " + IntToStr(static_cast<Int64>(FPos)) + "): " + What);
  }

  void Need(size_t N) const {
    // FPos stays at or below the size, so the subtraction cannot wrap. Comparing with what is
    // left, instead of adding N to FPos, also avoids overflow for a large N.
    if (N > FBytes.size() - FPos) Fail("unexpected end of file");
  }
  uint8_t Byte() {
    Need(1);
    return static_cast<uint8_t>(FBytes[FPos++]);
  }
  uint8_t Peek() const {
    Need(1);
    return static_cast<uint8_t>(FBytes[FPos]);
  }
  template <class T>
  T Fixed() {
    Need(sizeof(T));
    T V;
    // Copied because a value may start at any offset, where reading it through a typed pointer
    // would not be allowed. The bytes are taken in the machine's own order.
    std::memcpy(&V, FBytes.data() + FPos, sizeof(T));
    FPos += sizeof(T);
    return V;
  }
  std::string_view Take(size_t N) {
    Need(N);
    const std::string_view S = FBytes.substr(FPos, N);
    FPos += N;
    return S;
  }
  size_t Length(size_t Limit, const char* What) {
    const size_t At = FPos;
    const auto N = Fixed<uint32_t>();
    if (N > Limit) {
      // Steps back so that the error names the byte where the length starts, not the one after it.
      FPos = At;
      Fail(String(What) + " longer than " + IntToStr(static_cast<Int64>(Limit)) + " bytes");
    }
    return N;
  }
  String ShortString() { return String(Take(Byte())); }

  void Enter() {
    // Objects, lists and collections share this one depth, which bounds the recursion whatever mix
    // of them the file nests. Each caller lowers it again when its closing null has been read.
    if (++FDepth > MaxFormNesting)
      Fail("nested deeper than " + IntToStr(MaxFormNesting) + " levels");
  }

  TFormObject Object() {
    Enter();
    TFormObject O;
    // The flags byte is optional. A first byte below 0xF0 is already the length of the class name
    // and is left unread; 0xF4, for example, is consumed and makes the object inline.
    if ((Peek() & 0xF0) == 0xF0) {
      const uint8_t Flags = Byte() & 0x0F;
      O.Kind = (Flags & ffInline) ? foInline : (Flags & ffInherited) ? foInherited : foObject;
      if (Flags & ffChildPos) {
        const TFormValue Index = Value();
        // Value accepts an integer of up to 64 bits here, so the range is checked before the cast
        // to int.
        if (Index.Kind != fvInteger || Index.Int < 0 || Index.Int > INT32_MAX)
          Fail("invalid child position");
        O.Index = static_cast<int>(Index.Int);
      }
    }
    O.ClassName = ShortString();
    O.Name = ShortString();
    if (O.ClassName.empty()) Fail("object without a class name");
    FBudget.Object(sizeof(TFormObject) + FormTextCost(O.ClassName) + FormTextCost(O.Name));
    while (Peek() != vaNull) O.Properties.push_back(Property());
    ++FPos;
    while (Peek() != vaNull) O.Children.push_back(Object());
    ++FPos;
    --FDepth;
    return O;
  }

  TFormProperty Property() {
    TFormProperty P;
    P.Path = ShortString();
    if (P.Path.empty()) Fail("property without a name");
    // The value's own size is left out because Value charges for it; counting the whole property
    // would charge it twice.
    FBudget.Charge(sizeof(TFormProperty) - sizeof(TFormValue) + FormTextCost(P.Path));
    P.Value = Value();
    return P;
  }

  static TFormValue Ident(const String& S) {
    TFormValue V;
    V.Kind = fvIdent;
    V.Text = S;
    return V;
  }
  static TFormValue Integer(Int64 I) {
    TFormValue V;
    V.Kind = fvInteger;
    V.Int = I;
    return V;
  }
  TFormValue Float(long double X, const char* Suffix) const {
    if (!std::isfinite(X)) Fail("a number that is not finite has no text form");
    char Buf[64];
    std::snprintf(Buf, sizeof Buf, "%.19Lg", X);
    String S = Buf;
    // Keeps a whole number a float in the text: 3 prints as "3" and becomes "3.0", while "1e+20"
    // already shows what it is.
    if (S.find_first_of(".eE") == String::npos) S += ".0";
    TFormValue V;
    V.Kind = fvFloat;
    V.Text = S + Suffix;
    return V;
  }
  TFormValue Text(String S) const {
    // Checked again after conversion, since a Windows-1252 byte above 127 takes two or three bytes
    // in UTF-8 and the text can outgrow the length read from the file.
    if (S.size() > MaxFormString)
      Fail("string longer than " + IntToStr(static_cast<Int64>(MaxFormString)) + " bytes");
    TFormValue V;
    V.Kind = fvString;
    V.Text = std::move(S);
    return V;
  }
  String Ansi(std::string_view Bytes) const {
    String S;
    for (char C : Bytes) AppendUtf8(S, FromWindows1252(static_cast<unsigned char>(C)));
    return S;
  }
  String Wide(size_t Units) {
    String S;
    const size_t Start = FPos;
    const std::string_view B = Take(Units * 2);
    for (size_t I = 0; I < Units; ++I) {
      uint32_t U = static_cast<uint8_t>(B[2 * I]) | (static_cast<uint8_t>(B[2 * I + 1]) << 8);
      if (U >= 0xD800 && U <= 0xDBFF && I + 1 < Units) {
        const uint32_t L =
            static_cast<uint8_t>(B[2 * I + 2]) | (static_cast<uint8_t>(B[2 * I + 3]) << 8);
        if (L >= 0xDC00 && L <= 0xDFFF) {
          // Joins a surrogate pair into one character: D83D and DE00 give 10000 + (3D << 10) + 200
          // = 1F600, all in hexadecimal. The second unit is then skipped.
          U = 0x10000 + ((U - 0xD800) << 10) + (L - 0xDC00);
          ++I;
        }
      }
      if (U >= 0xD800 && U <= 0xDFFF) {
        // Whatever is still in the surrogate range has no partner and no UTF-8 form. Take has
        // already moved past the whole string, so the position is set back to the unit at fault.
        FPos = Start + 2 * I;
        Fail("wide string holds half a character");
      }
      AppendUtf8(S, U);
      if (S.size() > MaxFormString)
        Fail("string longer than " + IntToStr(static_cast<Int64>(MaxFormString)) + " bytes");
    }
    return S;
  }

  // A value, charged once it is made (its members as they are made).
  TFormValue Value() {
    TFormValue V = Unbudgeted();
    FBudget.Value(sizeof(TFormValue) + FormTextCost(V.Text));
    return V;
  }
  TFormValue Unbudgeted() {
    const size_t At = FPos;
    switch (Byte()) {
      case vaInt8:
        return Integer(Fixed<int8_t>());
      case vaInt16:
        return Integer(Fixed<int16_t>());
      case vaInt32:
        return Integer(Fixed<int32_t>());
      case vaInt64:
        return Integer(Fixed<int64_t>());
      case vaExtended: {
        static_assert(std::numeric_limits<long double>::digits == 64, "x87 extended expected");
        long double X = 0;
        Need(10);
        // The file holds the 10 bytes of an x87 extended, while a long double may be padded to
        // more, so sizeof would read too far. X starts at zero, and the assertion above ensures
        // that the type has the matching 64-bit mantissa.
        std::memcpy(&X, FBytes.data() + FPos, 10);
        FPos += 10;
        return Float(X, "");
      }
      case vaDouble:
        return Float(Fixed<double>(), "");
      case vaSingle:
        return Float(Fixed<float>(), "s");
      case vaDate:
        return Float(Fixed<double>(), "d");
      case vaCurrency: {
        const auto Scaled = Fixed<int64_t>();
        // Negated as unsigned, because the lowest 64-bit value has no positive counterpart in the
        // signed type.
        const uint64_t Abs =
            Scaled < 0 ? 0 - static_cast<uint64_t>(Scaled) : static_cast<uint64_t>(Scaled);
        // The value is stored times 10000. Adding 10000 and dropping the first digit keeps leading
        // zeros: -500 gives 10500, then "0500", trimmed to "05", and the text is "-0.05c". One
        // digit is always left, so 20000 becomes "2.0c".
        String Frac = IntToStr(static_cast<Int64>(Abs % 10000 + 10000)).substr(1);
        while (Frac.size() > 1 && Frac.back() == '0') Frac.pop_back();
        TFormValue V;
        V.Kind = fvFloat;
        V.Text = String(Scaled < 0 ? "-" : "") + IntToStr(static_cast<Int64>(Abs / 10000)) + "." +
                 Frac + "c";
        return V;
      }
      case vaString:
        return Text(Ansi(Take(Byte())));
      case vaLString:
        return Text(Ansi(Take(Length(MaxFormString, "string"))));
      case vaUTF8String:
        return Text(String(Take(Length(MaxFormString, "string"))));
      case vaWString:
        return Text(Wide(Length(MaxFormString, "string")));
      case vaIdent: {
        const String S = ShortString();
        if (S.empty()) Fail("empty identifier");
        return Ident(S);
      }
      case vaFalse:
        return Ident("False");
      case vaTrue:
        return Ident("True");
      case vaNil:
        return Ident("nil");
      case vaBinary: {
        TFormValue V;
        V.Kind = fvBinary;
        V.Text = String(Take(Length(MaxFormBinary, "binary data")));
        return V;
      }
      case vaSet: {
        TFormValue V;
        V.Kind = fvSet;
        // The names follow one another until an empty one, which the loop reads as well, so no
        // closing null is left to skip.
        for (String E; !(E = ShortString()).empty();) {
          FBudget.Value(FormSetElementCost + FormTextCost(E));
          V.Parts().Elements.push_back(E);
        }
        return V;
      }
      case vaList: {
        Enter();
        TFormValue V;
        V.Kind = fvList;
        while (Peek() != vaNull) {
          FBudget.Charge(FormListGrowthCost);
          V.Parts().List.push_back(Value());
        }
        ++FPos;
        --FDepth;
        return V;
      }
      case vaCollection: {
        Enter();
        TFormValue V;
        V.Kind = fvCollection;
        while (Peek() != vaNull) {
          TFormItem Item;
          FBudget.Value(sizeof(TFormItem));
          // An item may begin with its position. The widest kind let in is 32 bits, so the cast to
          // int loses nothing; other bytes fall through to the vaList check.
          if (Peek() == vaInt8 || Peek() == vaInt16 || Peek() == vaInt32) {
            const TFormValue Index = Value();
            if (Index.Int < 0) Fail("invalid item position");
            Item.Index = static_cast<int>(Index.Int);
          }
          if (Byte() != vaList) Fail("collection item expected");
          while (Peek() != vaNull) Item.Properties.push_back(Property());
          ++FPos;
          V.Parts().Items.push_back(std::move(Item));
        }
        ++FPos;
        --FDepth;
        return V;
      }
      default:
        // Points the error at the tag itself. A vaNull where a value is due ends here too.
        FPos = At;
        Fail("unknown value type " + IntToStr(static_cast<uint8_t>(FBytes[At])));
    }
  }

  std::string_view FBytes;
  const String& FSource;
  TFormBudget& FBudget;
  size_t FPos = 0;
  int FDepth = 0;
};

}  // namespace

bool IsBinaryForm(std::string_view Bytes) { return Bytes.substr(0, 4) == "TPF0"; }

String BinaryFormToText(std::string_view Bytes, const String& SourceName, TFormBudget& Budget) {
  if (!IsBinaryForm(Bytes)) throw EReadError(SourceName + ": not a binary form file");
  // The tree is gone once it is text, and the text's parse is charged anew.
  const TFormBudget::TMark Before = Budget.Mark();
  // The reader and its tree are temporaries that end with this statement, so the budget can be
  // rewound right after it and charged for the text alone. Read skips four bytes unchecked, which
  // the signature test above makes valid.
  String Text = RenderFormTree(TBinaryReader(Bytes, SourceName, Budget).Read());
  Budget.Rewind(Before);
  Budget.Charge(FormTextCost(Text));
  return Text;
}

String BinaryFormToText(std::string_view Bytes, const String& SourceName) {
  // The budget is sized by the binary input, for callers that have none to share with a later
  // parse.
  TFormBudget Budget(Bytes.size(), SourceName);
  return BinaryFormToText(Bytes, SourceName, Budget);
}
