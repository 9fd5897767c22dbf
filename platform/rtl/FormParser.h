// The text form format as a tree: what the parser makes of a form file and
// the reader turns into components. Internal to rtl230.
#pragma once

#include <string_view>
#include <vector>

#include "rtl/System.h"

enum TFormValueKind { fvInteger, fvIdent, fvString, fvSet, fvCollection, fvBinary };

struct TFormProperty;

struct TFormItem {
  int Line = 0;
  std::vector<TFormProperty> Properties;
};

struct TFormValue {
  TFormValueKind Kind = fvInteger;
  int Line = 0;
  Integer Int = 0;
  String Text;                   // fvIdent, fvString, fvBinary (the bytes)
  std::vector<String> Elements;  // fvSet
  std::vector<TFormItem> Items;  // fvCollection
};

struct TFormProperty {
  std::vector<String> Path;  // "Font.Name" is {"Font", "Name"}
  int Line = 0;
  TFormValue Value;
  String Name() const;  // the dotted name as written
};

struct TFormObject {
  String Name;  // empty for an unnamed object
  String ClassName;
  int Line = 0;
  std::vector<TFormProperty> Properties;
  std::vector<TFormObject> Children;
};

// Parses one "object ... end" block covering the whole text. Raises
// EReadError "SourceName(line): what" for malformed or oversized input.
TFormObject ParseForm(std::string_view Text, const String& SourceName);

// Raises EReadError with the message form every reader error uses.
[[noreturn]] void RaiseFormError(const String& SourceName, int Line, const String& What);
String FormErrorText(const String& SourceName, int Line, const String& What);

// A short, printable rendering of a value for error messages.
String DescribeFormValue(const TFormValue& Value);
