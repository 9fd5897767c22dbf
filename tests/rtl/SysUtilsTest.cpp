/*
 * Pins down how numbers and text convert into each other and how text is compared, changed in
 * case, trimmed and quoted. The integer tests use two tables, one of accepted texts with their
 * values and one of refused texts, and run each row through both the raising and the Try form of
 * the conversion. Comparison has a table of pairs, checked in both directions. Row names are
 * spelled from the texts themselves, so a failing input can be run alone.
 */
#include <gtest/gtest.h>

#include "rtl/SysUtils.h"
#include "tests/support/Rows.h"

namespace {

struct TIntCase {
  const char* Text;
  Integer Value;
};

class StrToIntReads : public ::testing::TestWithParam<TIntCase> {};

TEST_P(StrToIntReads, DecimalAndDollarHexadecimal) {
  const TIntCase& C = GetParam();
  EXPECT_EQ(StrToInt(C.Text), C.Value) << C.Text;
  // A value no row expects, so a conversion that answers true without storing anything is noticed.
  Integer V = 12345;
  EXPECT_TRUE(TryStrToInt(C.Text, V)) << C.Text;
  EXPECT_EQ(V, C.Value) << C.Text;
}

// Decimal texts must fit the signed range, while hexadecimal ones may fill all 32 bits: $80000000
// is accepted as INT32_MIN although 2147483648 is refused. A sign goes before the dollar, and
// leading zeros do not mean octal.
const TIntCase IntCases[] = {
    {"0", 0},
    {"42", 42},
    {"+42", 42},
    {"-42", -42},
    {"007", 7},
    {"2147483647", 2147483647},
    {"-2147483648", INT32_MIN},
    {"$0", 0},
    {"$ff", 255},
    {"$000080FF", 0x80FF},
    {"$7FFFFFFF", 2147483647},
    {"$80000000", INT32_MIN},  // hexadecimal is a bit pattern
    {"$FFFFFFFF", -1},
    {"$00000000FFFFFFFF", -1},  // leading zeros do not count against 32 bits
    {"-$10", -16},
};

INSTANTIATE_TEST_SUITE_P(Rows, StrToIntReads, ::testing::ValuesIn(IntCases),
                         [](const auto& I) { return SpelledRowName(I.param.Text); });

class StrToIntRefuses : public ::testing::TestWithParam<const char*> {};

TEST_P(StrToIntRefuses, EverythingElseQuotingTheText) {
  const char* Text = GetParam();
  try {
    StrToInt(Text);
    ADD_FAILURE() << "accepted '" << Text << "'";
  } catch (const EConvertError& E) {
    // The text is quoted unchanged, blanks included, so " 12" shows why it was refused.
    EXPECT_EQ(E.Message, String("'") + Text + "' is not a valid integer value");
  }
  Integer V = 7;
  EXPECT_FALSE(TryStrToInt(Text, V)) << Text;
  EXPECT_EQ(V, 7) << "a failed conversion changed the value for " << Text;
}

// Blanks are not trimmed, a sign or dollar needs digits after it, and "$-1" has the two in the
// wrong order. The limits are passed by one on both sides, and $100000000 needs a 33rd bit.
const char* const RefusedInts[] = {
    "",           "+",   "-",          "$",           " 12",
    "12 ",        "1 2", "12a",        "a12",         "0x10",
    "$G",         "--1", "2147483648", "-2147483649", "99999999999999999999999",
    "$100000000", "1.5", "$-1",
};

// RowName would turn " 12", "12 " and "1 2" all into "12"; the spelled names keep them apart as
// Space12, 12Space and 1Space2.
INSTANTIATE_TEST_SUITE_P(Rows, StrToIntRefuses, ::testing::ValuesIn(RefusedInts),
                         [](const auto& I) { return SpelledRowName(I.param); });

TEST(StrToInt64, TakesTheWholeRangeAndNotMore) {
  EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
  // The digits alone are 2^63, one more than INT64_MAX, so they are valid only with the minus
  // sign.
  EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
  // The one is an Int64 because shifting a 32-bit int by 32 is undefined.
  EXPECT_EQ(StrToInt64("4294967296"), Int64{1} << 32);
  // Regression: the digit after 2^63 used to wrap the accumulator and pass.
  EXPECT_THROW(StrToInt64("92233720368547758080"), EConvertError);
  EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
  EXPECT_THROW(StrToInt64("$10000000000000000"), EConvertError);
}

TEST(IntToStrAndHex, WriteThePlatformsText) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-2147483648LL), "-2147483648");
  EXPECT_EQ(IntToStr(INT64_MAX), "9223372036854775807");
  EXPECT_EQ(IntToHex(0x00FF80AB, 8), "00FF80AB");  // upper case, zero-padded
  // Since digits are never cut off, eight of them also show that the int is taken as 32 bits wide;
  // as 64 bits it would give sixteen.
  EXPECT_EQ(IntToHex(-1, 8), "FFFFFFFF");          // two's complement
  EXPECT_EQ(IntToHex(0x0000FF, 2), "FF");
  EXPECT_EQ(IntToHex(0x12345, 2), "12345");  // never truncated
  EXPECT_EQ(IntToHex(255, 0), "FF");
  EXPECT_EQ("$" + IntToHex(StrToInt("$00C0FFEE"), 8), "$00C0FFEE");
}

struct TCompareCase {
  const char* A;
  const char* B;
  bool Equal;
};

class CompareTextFolds : public ::testing::TestWithParam<TCompareCase> {};

TEST_P(CompareTextFolds, OnlyAsciiLetters) {
  const TCompareCase& C = GetParam();
  EXPECT_EQ(CompareText(C.A, C.B) == 0, C.Equal) << C.A << " / " << C.B;
  EXPECT_EQ(SameText(C.A, C.B), C.Equal) << C.A << " / " << C.B;
  // Swapping the arguments has to give the exact negative, which also makes equal pairs return
  // zero both ways.
  EXPECT_EQ(CompareText(C.A, C.B), -CompareText(C.B, C.A)) << C.A << " / " << C.B;
}

// The punctuation pairs differ by 0x20, just as the two cases of a letter do: "[" is 0x5B and "{"
// is 0x7B. Folding by flipping that bit without checking for a letter would make them equal.
const TCompareCase CompareCases[] = {
    {"items", "ITEMS", true},
    {"ItEmS", "ITEMS", true},
    {"iTEMS", "Items", true},
    {"", "", true},
    {"Item", "ITEMS", false},
    {"Items2", "ITEMS", false},
    {"ITEMS", "ITEMS ", false},
    {"\xC3\xA9", "\xC3\x89", false},  // é and É: not ASCII letters, compared exactly
    {"\xC3\xA9", "E", false},
    {"\xC3\xA9", "e", false},
    {"[", "{", false},  // neighbours of the letters in the two cases
    {"@", "`", false},
    {"_", "\x7F", false},
};

INSTANTIATE_TEST_SUITE_P(Rows, CompareTextFolds, ::testing::ValuesIn(CompareCases),
                         [](const auto& I) {
                           return SpelledRowName(I.param.A) + "_" + SpelledRowName(I.param.B);
                         });

TEST(CompareText, OrdersByTheFoldedLetters) {
  // Folded, "item" is the beginning of "items", and the shorter text sorts first.
  EXPECT_LT(CompareText("Item", "items"), 0);
  EXPECT_GT(CompareText("b", "A"), 0);
}

TEST(StringHelpers, ChangeOnlyAsciiAndQuote) {
  EXPECT_EQ(UpperCase("caf\xC3\xA9 ok"), "CAF\xC3\xA9 OK");
  EXPECT_EQ(LowerCase("CAF\xC3\x89 OK"), "caf\xC3\x89 ok");
  // Tabs and line ends are stripped like blanks, but only at the two ends; the blank between the
  // letters stays.
  EXPECT_EQ(Trim("\t a b \r\n"), "a b");
  EXPECT_EQ(QuotedStr("it's"), "'it''s'");
}

}  // namespace
