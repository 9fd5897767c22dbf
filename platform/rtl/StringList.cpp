/*
 * Implements a general string list, whose operations rest on Count, Get, Insert and Clear, and a
 * list that stores its strings in FList and can keep them sorted. While sorted, Add and IndexOf
 * rely on the binary search in Find, so the order of FList must agree with CompareStrings. That is
 * why Put and Insert refuse to work on a sorted list and why a change of case sensitivity sorts
 * again.
 */
#include <algorithm>

#include "rtl/Classes.h"

// TStrings

TClass TStrings::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TStrings, TPersistent>("TStrings").Build();
  return &Meta;
}

int TStrings::Add(const String& S) {
  const int Index = Count();
  Insert(Index, S);
  return Index;
}

int TStrings::IndexOf(const String& S) const {
  for (int I = 0; I < Count(); ++I)
    if (SameText(Get(I), S)) return I;
  return -1;
}

// Ends every line with a line feed, the last one included; SetText does not turn that final break
// into an extra empty line.
String TStrings::Text() const {
  String R;
  for (int I = 0; I < Count(); ++I) R += Get(I) + "\n";
  return R;
}

// Accepts both line feed and CR LF breaks: "a\r\n\nb" gives "a", an empty line and "b".
void TStrings::SetText(const String& Value) {
  Clear();
  size_t Start = 0;
  while (Start < Value.size()) {
    size_t End = Value.find('\n', Start);
    if (End == String::npos) End = Value.size();
    String Line = Value.substr(Start, End - Start);
    if (!Line.empty() && Line.back() == '\r') Line.pop_back();
    Add(Line);
    Start = End + 1;
  }
}

void TStrings::AddStrings(const TStrings& Other) {
  for (int I = 0; I < Other.Count(); ++I) Add(Other.Get(I));
}

void TStrings::Assign(TPersistent* Source) {
  auto* Other = dynamic_cast<TStrings*>(Source);
  if (!Other) return TPersistent::Assign(Source);
  // Clearing first would destroy the very strings to be copied.
  if (Other == this) return;
  Clear();
  AddStrings(*Other);
}

// TStringList

TClass TStringList::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TStringList, TStrings>("TStringList").Build();
  return &Meta;
}

// Limit is inclusive: Count() - 1 for access to an existing line, Count() for insertion, which may
// append. On an empty list the former is -1 and rejects every index.
void TStringList::CheckIndex(int Index, int Limit) const {
  if (Index < 0 || Index > Limit)
    throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
}

String TStringList::Get(int Index) const {
  CheckIndex(Index, Count() - 1);
  return FList[static_cast<size_t>(Index)];
}

void TStringList::Put(int Index, const String& S) {
  if (FSorted) throw EListError("Operation not allowed on sorted list");
  CheckIndex(Index, Count() - 1);
  FList[static_cast<size_t>(Index)] = S;
}

int TStringList::Add(const String& S) {
  if (!FSorted) {
    FList.push_back(S);
    return Count() - 1;
  }
  int Index = 0;
  // Find sets Index even when it fails, to the place where S belongs. With dupAccept a duplicate
  // goes in front of its equals.
  if (Find(S, Index)) {
    if (FDuplicates == dupIgnore) return Index;
    if (FDuplicates == dupError) throw EListError("String list does not allow duplicates");
  }
  FList.insert(FList.begin() + Index, S);
  return Index;
}

void TStringList::Insert(int Index, const String& S) {
  if (FSorted) throw EListError("Operation not allowed on sorted list");
  CheckIndex(Index, Count());
  FList.insert(FList.begin() + Index, S);
}

void TStringList::Delete(int Index) {
  CheckIndex(Index, Count() - 1);
  FList.erase(FList.begin() + Index);
}

void TStringList::Clear() { FList.clear(); }

int TStringList::CompareStrings(const String& A, const String& B) const {
  if (FCaseSensitive) return A.compare(B) < 0 ? -1 : (A == B ? 0 : 1);
  return CompareText(A, B);
}

int TStringList::IndexOf(const String& S) const {
  if (FSorted) {
    int Index = 0;
    return Find(S, Index) ? Index : -1;
  }
  // Unlike the base version, this comparison follows FCaseSensitive.
  for (int I = 0; I < Count(); ++I)
    if (CompareStrings(FList[static_cast<size_t>(I)], S) == 0) return I;
  return -1;
}

// Requires a sorted list. Index receives the match or else the insertion point: searching "b" in
// "a", "c" returns false with Index 1.
bool TStringList::Find(const String& S, int& Index) const {
  int Lo = 0, Hi = Count() - 1;
  bool Found = false;
  while (Lo <= Hi) {
    const int Mid = (Lo + Hi) / 2;
    const int C = CompareStrings(FList[static_cast<size_t>(Mid)], S);
    if (C < 0) {
      Lo = Mid + 1;
    } else {
      Hi = Mid - 1;
      if (C == 0) {
        Found = true;
        // Without accepted duplicates one match is enough, and Lo = Mid exceeds Hi, which ends the
        // loop. With them the search continues left to the first equal: "b" in "a", "b", "b", "c"
        // gives 1.
        if (FDuplicates != dupAccept) Lo = Mid;
      }
    }
  }
  Index = Lo;
  return Found;
}

void TStringList::Sort() {
  // Stable, so strings that differ only in case keep their relative order when case is ignored.
  std::stable_sort(FList.begin(), FList.end(),
                   [this](const String& A, const String& B) { return CompareStrings(A, B) < 0; });
}

void TStringList::SetSorted(bool Value) {
  // Turning sorting off leaves the strings in their current order.
  if (Value && !FSorted) Sort();
  FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  FCaseSensitive = Value;
  // The old order may not suit the new comparison, and Find would then miss entries.
  if (FSorted) Sort();
}
