// Names for the rows of a TEST_P table, so each row shows in the results and
// runs alone (--gtest_filter=Suite/Table.Test/RowName).
#pragma once

#include <cctype>
#include <string>
#include <string_view>

// "exact type beats ancestor type" -> "ExactTypeBeatsAncestorType",
// "line end after.jpg" -> "LineEndAfterJpg": each word capitalised, every
// character that is no letter or digit dropped.
inline std::string RowName(std::string_view Text) {
  std::string Name;
  bool WordStart = true;
  for (const char C : Text) {
    if (!std::isalnum(static_cast<unsigned char>(C))) {
      WordStart = true;
      continue;
    }
    Name += WordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(C))) : C;
    WordStart = false;
  }
  return Name;
}

// For a row whose text is the case itself ("$ff", "-42", ""): letters and
// digits as they are, every other character spelled ("$ff" -> "Dollarff",
// "-42" -> "Minus42", "1 2" -> "1Space2"), "Empty" for no text, so that two
// different texts keep different names.
inline std::string SpelledRowName(std::string_view Text) {
  static const char Hex[] = "0123456789ABCDEF";
  if (Text.empty()) return "Empty";
  std::string Name;
  for (const char C : Text) {
    const auto U = static_cast<unsigned char>(C);
    if (std::isalnum(U)) {
      Name += C;
      continue;
    }
    switch (C) {
      case '$':
        Name += "Dollar";
        break;
      case '-':
        Name += "Minus";
        break;
      case '+':
        Name += "Plus";
        break;
      case ' ':
        Name += "Space";
        break;
      case '.':
        Name += "Dot";
        break;
      case '#':
        Name += "Hash";
        break;
      case '_':
        Name += "_";
        break;
      default:
        Name += 'x';
        Name += Hex[U >> 4];
        Name += Hex[U & 15];
    }
  }
  return Name;
}

// The name generator for a table whose rows have a `Name`.
struct TRowNames {
  template <class Info>
  std::string operator()(const Info& I) const {
    return RowName(I.param.Name);
  }
};
