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

// The name generator for a table whose rows have a `Name`.
struct TRowNames {
  template <class Info>
  std::string operator()(const Info& I) const {
    return RowName(I.param.Name);
  }
};
