// What reading one form may cost in memory, charged as the model is built so
// that a file far denser in elements than any form refuses itself before its
// model is made. Internal to rtl230.
#pragma once

#include "rtl/FormParser.h"
#include "rtl/RtlApi.h"

// What each element of a form's model costs, as the reader makes them: the
// parse tree's own records (with the heap text longer than a string holds in
// place), and for each component the object itself, its place in its
// owner's lists and name table and the reader's records of it.
constexpr size_t FormComponentCost = 512;
// A set's element, in a list that grows by doubling as it is read: at each
// doubling the old storage and the new one, twice its size, are both held.
constexpr size_t FormSetElementCost = 3 * sizeof(TFormString);
// What a list's growth holds beside each of its values, in the same way.
constexpr size_t FormListGrowthCost = 2 * sizeof(TFormValue);
size_t FormTextCost(const TFormString& Text);
// A value's own record, its heap text and the record of its parts, without
// what they hold.
size_t FormOwnValueCost(const TFormValue& Value);
// A whole value or property, as a copy of it costs (what a class keeps).
size_t FormValueCost(const TFormValue& Value);
size_t FormPropertyCost(const TFormProperty& Property);

class TFormBudget {
 public:
  // The budget of a read of Size bytes named SourceName (see Streaming.h).
  TFormBudget(size_t Size, const String& SourceName);

  // One object block of the parse, one value (a property, a list's or set's
  // element, a collection item), or memory for something else; each raises
  // EReadError once the budget is passed.
  void Object(size_t Bytes) {
    ++FObjects;
    Charge(Bytes);
  }
  void Value(size_t Bytes) {
    ++FValues;
    Charge(Bytes);
  }
  void Charge(size_t Bytes) {
    FUsed += Bytes;
    if (FUsed > FLimit) Refuse();
  }

  // What has been charged so far, and a return to it: the binary reader's
  // tree is gone once it has become text.
  struct TMark {
    size_t Used, Objects, Values;
  };
  TMark Mark() const { return {FUsed, FObjects, FValues}; }
  void Rewind(const TMark& M) {
    FUsed = M.Used;
    FObjects = M.Objects;
    FValues = M.Values;
  }

 private:
  [[noreturn]] void Refuse() const;

  const String& FSource;
  size_t FSize;
  size_t FLimit;
  size_t FUsed = 0;
  size_t FObjects = 0;
  size_t FValues = 0;
};

// The readers, charging Budget as they go. The parse's lists view Store,
// which must outlive them.
PD_RTL_API TFormObject ParseForm(std::string_view Text, const String& SourceName,
                                 TFormBudget& Budget, TFormStore& Store);
std::vector<TFormObject> ParseFormObjects(std::string_view Text, const String& SourceName,
                                          TFormBudget& Budget, TFormStore& Store);
PD_RTL_API String BinaryFormToText(std::string_view Bytes, const String& SourceName,
                                   TFormBudget& Budget);
