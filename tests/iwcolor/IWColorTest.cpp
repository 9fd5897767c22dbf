/*
 * Pins down how color names and 32-bit color numbers convert into each other. The name table is
 * checked first, then lookup from name to number, then text output and parsing, and finally the
 * type record that offers the same lookups to a streamer. Platform colors are the second source of
 * names: the platform's own list and lookup serve as the reference that the web-aware functions
 * have to agree with. The cases share no state, and the parameterized ones take a single row each.
 */
#include <gtest/gtest.h>

#include <set>

#include "iwcolor/IWColor.h"
#include "tests/support/Rows.h"
#include "vcl/Graphics.h"

namespace {

std::vector<String> PlatformIdents() {
  std::vector<String> Idents;
  GetColorValues([&](const String& S) { Idents.push_back(S); });
  return Idents;
}

TEST(IWColors, TableHoldsDistinctWebNamesWithoutHighByte) {
  ASSERT_GE(IWColors.size(), 143u);
  std::set<String> Seen;
  for (const TIWColorEntry& E : IWColors) {
    SCOPED_TRACE(E.Name);
    EXPECT_EQ(String(E.Name).rfind("clWeb", 0), 0u);
    EXPECT_EQ(E.Value & 0xFF000000, 0);
    // Names are compared in upper case because lookup ignores case, so two entries differing only
    // in case would be ambiguous. Values may repeat, as Aqua and Cyan do.
    EXPECT_TRUE(Seen.insert(UpperCase(E.Name)).second) << "duplicate identifier";
  }
}

struct TWebColorCase {
  const char* Name;
  TIWColor Value;
};

class IWColorValue : public ::testing::TestWithParam<TWebColorCase> {};

// Red sits in the lowest byte and blue in the third, the reverse of web notation: orange, #FFA500
// on the web, is 0x0000A5FF here. Color starts at -1, which no row expects, so a lookup that
// succeeds without writing fails.
TEST_P(IWColorValue, IsInThePlatformLayout) {
  Integer Color = -1;
  ASSERT_TRUE(IdentToIWColor(GetParam().Name, Color)) << GetParam().Name;
  EXPECT_EQ(Color, GetParam().Value) << GetParam().Name;
}

INSTANTIATE_TEST_SUITE_P(Rows, IWColorValue,
                         ::testing::Values(TWebColorCase{"clWebAliceBlue", 0x00FFF8F0},
                                           TWebColorCase{"clWebRed", 0x000000FF},
                                           TWebColorCase{"clWebNavy", 0x00800000},
                                           TWebColorCase{"clWebLime", 0x0000FF00},
                                           TWebColorCase{"clWebOrange", 0x0000A5FF},
                                           TWebColorCase{"clWebRebeccaPurple", 0x00993366}),
                         [](const auto& I) { return String(I.param.Name); });

TEST(IdentToIWColor, IgnoresCase) {
  Integer Color = 0;
  EXPECT_TRUE(IdentToIWColor("CLWEBaliceblue", Color));
  EXPECT_EQ(Color, 0x00FFF8F0);
}

class IdentToIWColorRejects : public ::testing::TestWithParam<const char*> {};

TEST_P(IdentToIWColorRejects, WhatIsNoName) {
  const char* Bad = GetParam();
  Integer Color = 12345;
  EXPECT_FALSE(IdentToIWColor(Bad, Color)) << '"' << Bad << '"';
  EXPECT_EQ(Color, 12345) << "a rejected name must not write the color";
}

// Numeric text is refused here although StringToIWColor accepts it: this lookup takes names only,
// with no trimming of the trailing space. The rows go through SpelledRowName because GoogleTest
// allows only letters, digits and underscores in a test name, and never an empty one.
INSTANTIATE_TEST_SUITE_P(Rows, IdentToIWColorRejects,
                         ::testing::Values("", "clWeb", "clWebAliceBlue ", "$000000FF", "255",
                                           "AliceBlue"),
                         [](const auto& I) { return SpelledRowName(I.param); });

TEST(IdentToIWColor, AcceptsEveryPlatformIdentifier) {
  const std::vector<String> Idents = PlatformIdents();
  // With an empty list the loop below would pass without checking anything.
  ASSERT_FALSE(Idents.empty());
  for (const String& Ident : Idents) {
    Integer Want = 0, Got = 0;
    ASSERT_TRUE(IdentToColor(Ident, Want)) << Ident;
    ASSERT_TRUE(IdentToIWColor(Ident, Got)) << Ident;
    EXPECT_EQ(Got, Want) << Ident;
    ASSERT_TRUE(IdentToIWColor(LowerCase(Ident), Got)) << Ident;
    EXPECT_EQ(Got, Want) << Ident;
  }
}

TEST(IWColorToString, NameThenPlatformNameThenHex) {
  EXPECT_EQ(IWColorToString(0x00FFF8F0), "clWebAliceBlue");
  EXPECT_EQ(IWColorToString(0x00FFFF00), "clWebAqua");  // shared with Cyan: the first name
  EXPECT_EQ(IWColorToString(0x00123456), "$00123456");
  // Negative numbers are written as their unsigned 32-bit pattern: -2 is 2^32 - 2, hence FFFFFFFE.
  EXPECT_EQ(IWColorToString(-2), "$FFFFFFFE");
  // A system color has no web name; it keeps the platform's identifier.
  String Ident;
  ASSERT_TRUE(ColorToIdent(clBtnFace, Ident));
  EXPECT_EQ(IWColorToString(clBtnFace), Ident);
}

// Numbers are compared, not names, since a shared value comes back under its first name: Cyan's
// 0x00FFFF00 is written as clWebAqua and still parses to the same number.
TEST(IWColorToString, EveryTextConvertsBack) {
  std::vector<TIWColor> Values = {0, 0x00123456, 0x00ABCDEF, -1, INT32_MIN};
  for (const TIWColorEntry& E : IWColors) Values.push_back(E.Value);
  for (const String& Ident : PlatformIdents()) Values.push_back(StringToIWColor(Ident));
  for (TIWColor V : Values) EXPECT_EQ(StringToIWColor(IWColorToString(V)), V) << V;
}

TEST(StringToIWColor, NamesNumbersAndErrors) {
  EXPECT_EQ(StringToIWColor("clWebNavy"), 0x00800000);
  EXPECT_EQ(StringToIWColor("255"), 255);
  EXPECT_EQ(StringToIWColor("$000080FF"), 0x000080FF);
  EXPECT_EQ(StringToIWColor("-1"), -1);
}

class StringToIWColorRefuses : public ::testing::TestWithParam<const char*> {};

TEST_P(StringToIWColorRefuses, WhatIsNoColor) {
  EXPECT_THROW(StringToIWColor(GetParam()), EConvertError) << '"' << GetParam() << '"';
}

// Both long numbers fail on range, not spelling: $100000000 is 2^32, one more than eight hex
// digits can hold.
INSTANTIATE_TEST_SUITE_P(Rows, StringToIWColorRefuses,
                         ::testing::Values("", "clWebNope", "$", "12x", "99999999999",
                                           "$100000000"),
                         [](const auto& I) { return SpelledRowName(I.param); });

TEST(GetIWColorValues, ListsTheTableInOrder) {
  std::vector<String> Names;
  GetIWColorValues([&](const String& S) { Names.push_back(S); });
  // Equal sizes must be established first, since the loop indexes both lists with the same I.
  ASSERT_EQ(Names.size(), IWColors.size());
  for (size_t I = 0; I < Names.size(); ++I) EXPECT_EQ(Names[I], IWColors[I].Name);
}

TEST(TIWColorTypeInfo, OwnRecordThatStoresNames) {
  PTypeInfo T = TypeInfo_TIWColor();
  // Repeated calls must return the same pointer, so that the record can be told from the Integer
  // and TColor ones by address.
  EXPECT_EQ(T, TypeInfo_TIWColor());
  EXPECT_NE(T, TypeInfo_Integer());
  EXPECT_NE(T, TypeInfo_TColor());
  EXPECT_EQ(T->Kind, tkInteger);
  EXPECT_EQ(T->Name, "TIWColor");
  Integer V = 0;
  ASSERT_TRUE(T->IdentToInt && T->IntToIdent);
  EXPECT_TRUE(T->IdentToInt("clWebGold", V));
  String Ident;
  // V comes from the lookup above, so this checks that the two hooks are inverses without fixing
  // gold's number.
  EXPECT_TRUE(T->IntToIdent(V, Ident));
  EXPECT_EQ(Ident, "clWebGold");
  // Without a name the writer falls back to the number.
  EXPECT_FALSE(T->IntToIdent(0x00123456, Ident));
}

}  // namespace
