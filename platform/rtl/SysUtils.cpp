/*
 * Converts text to integers and back, and compares, folds, trims and quotes strings. The integer
 * readers share one parser that reports failure by its result; TryStrToInt passes that on, while
 * StrToInt and StrToInt64 turn it into EConvertError. Case folding touches ASCII letters only, so
 * the bytes of multi-byte UTF-8 characters pass through unchanged. No state is kept between calls.
 */
#include "rtl/SysUtils.h"

#include <cstdio>

namespace {

[[noreturn]] void RaiseNotInteger(const String& S) {
  throw EConvertError("'" + S + "' is not a valid integer value");
}

int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

char AsciiUpper(char C) { return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C; }
char AsciiLower(char C) { return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C; }

// Reads S into Value; false for anything that is not a 32-bit integer.
bool ParseInt(const String& S, Int64& Value, bool Wide) {
  size_t I = 0;
  bool Negative = false;
  // The sign comes before the "$", so "-$10" reads as -16 and "$-10" fails.
  if (I < S.size() && (S[I] == '+' || S[I] == '-')) Negative = S[I++] == '-';
  if (I < S.size() && S[I] == '$') {
    ++I;
    if (I == S.size()) return false;
    const uint64_t Max = Wide ? ~uint64_t{0} : uint64_t{0xFFFFFFFF};
    uint64_t Acc = 0;
    for (; I < S.size(); ++I) {
      int D = HexDigit(S[I]);
      if (D < 0) return false;
      // Checked before shifting, so that all 16 digits of a 64-bit pattern fit.
      if (Acc > (Max >> 4)) return false;
      Acc = Acc * 16 + static_cast<uint64_t>(D);
    }
    // Hexadecimal is a bit pattern: "$FFFFFFFF" reads as -1.
    Int64 Pattern = Wide ? static_cast<Int64>(Acc)
                         : static_cast<Int64>(static_cast<int32_t>(static_cast<uint32_t>(Acc)));
    Value = Negative ? -Pattern : Pattern;
    // Negating a 32-bit pattern can leave the range: "-$80000000" becomes 2147483648 and is
    // refused.
    return Wide || (Value >= INT32_MIN && Value <= INT32_MAX);
  }
  if (I == S.size()) return false;
  uint64_t Acc = 0;
  // The limit is the magnitude of the lowest value, one more than the highest. With 32 bits,
  // 214748364 followed by 8 reaches 2147483648 and passes the loop, but a 9 is refused.
  const uint64_t Limit = Wide ? uint64_t{1} << 63 : uint64_t{1} << 31;
  for (; I < S.size(); ++I) {
    if (S[I] < '0' || S[I] > '9') return false;
    const auto D = static_cast<uint64_t>(S[I] - '0');
    // Checked before multiplying: 2^63 * 10 would wrap around 64 bits.
    if (Acc > (Limit - D) / 10) return false;
    Acc = Acc * 10 + D;
  }
  // Only a negative number may use the full limit: "-2147483648" is read, "2147483648" is not.
  if (!Negative && Acc == Limit) return false;
  // Subtracting in unsigned arithmetic yields the lowest value without a signed overflow.
  Value = Negative ? static_cast<Int64>(0 - Acc) : static_cast<Int64>(Acc);
  return true;
}

}  // namespace

// Parses into a local, so Value keeps its old content on failure.
bool TryStrToInt(const String& S, Integer& Value) {
  Int64 V = 0;
  if (!ParseInt(S, V, false)) return false;
  Value = static_cast<Integer>(V);
  return true;
}

Integer StrToInt(const String& S) {
  Integer V = 0;
  if (!TryStrToInt(S, V)) RaiseNotInteger(S);
  return V;
}

Int64 StrToInt64(const String& S) {
  Int64 V = 0;
  if (!ParseInt(S, V, true)) RaiseNotInteger(S);
  return V;
}

String IntToStr(Int64 Value) { return std::to_string(Value); }

String IntToHex(Integer Value, int Digits) {
  char Buf[16];
  std::snprintf(Buf, sizeof Buf, "%X", static_cast<uint32_t>(Value));
  String S(Buf);
  // Pads but never cuts: 255 with 4 digits gives "00FF", -1 with 4 gives "FFFFFFFF".
  if (Digits > static_cast<int>(S.size())) S.insert(0, static_cast<size_t>(Digits) - S.size(), '0');
  return S;
}

int CompareText(std::string_view S1, std::string_view S2) {
  const size_t N = std::min(S1.size(), S2.size());
  for (size_t I = 0; I < N; ++I) {
    // Compared as unsigned, so bytes above 127 sort after ASCII.
    const auto A = static_cast<unsigned char>(AsciiUpper(S1[I]));
    const auto B = static_cast<unsigned char>(AsciiUpper(S2[I]));
    if (A != B) return A < B ? -1 : 1;
  }
  // With the common part equal, the shorter text sorts first.
  if (S1.size() == S2.size()) return 0;
  return S1.size() < S2.size() ? -1 : 1;
}

bool SameText(std::string_view S1, std::string_view S2) { return CompareText(S1, S2) == 0; }

String UpperCase(std::string_view S) {
  String R(S);
  for (char& C : R) C = AsciiUpper(C);
  return R;
}

String LowerCase(const String& S) {
  String R = S;
  for (char& C : R) C = AsciiLower(C);
  return R;
}

String Trim(const String& S) {
  size_t B = 0, E = S.size();
  while (B < E && static_cast<unsigned char>(S[B]) <= ' ') ++B;
  while (E > B && static_cast<unsigned char>(S[E - 1]) <= ' ') --E;
  // For a text of blanks only, B has reached E and the result is empty.
  return S.substr(B, E - B);
}

String QuotedStr(const String& S) {
  String R = "'";
  for (char C : S) {
    R += C;
    if (C == '\'') R += '\'';
  }
  return R + "'";
}
