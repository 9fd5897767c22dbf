/*
 * Builds type records and answers questions about classes by walking the Parent chain from a class
 * to its root. The TypeInfo_ functions and TObject::StaticClass keep their records in
 * function-local statics, built on first use, so the returned address stays the same and can serve
 * as the type's identity. The Make functions return records by value, for the caller to store.
 */
#include "rtl/System.h"

#include "rtl/ClassBuilder.h"
#include "rtl/SysUtils.h"

namespace {

bool SameName(const String& A, const String& B) { return CompareText(A, B) == 0; }

TTypeInfo MakeSimple(TTypeKind Kind, String Name) {
  TTypeInfo T;
  T.Kind = Kind;
  T.Name = std::move(Name);
  return T;
}

}  // namespace

PTypeInfo TypeInfo_Integer() {
  static const TTypeInfo T = MakeSimple(tkInteger, "Integer");
  return &T;
}

PTypeInfo TypeInfo_Boolean() {
  static const TTypeInfo T = MakeEnumTypeInfo("Boolean", {"False", "True"});
  return &T;
}

PTypeInfo TypeInfo_String() {
  static const TTypeInfo T = MakeSimple(tkString, "string");
  return &T;
}

TTypeInfo MakeEnumTypeInfo(String Name, std::vector<String> Names) {
  TTypeInfo T = MakeSimple(tkEnumeration, std::move(Name));
  T.EnumNames = std::move(Names);
  return T;
}

TTypeInfo MakeSetTypeInfo(String Name, PTypeInfo Element) {
  TTypeInfo T = MakeSimple(tkSet, std::move(Name));
  T.CompType = Element;
  return T;
}

TTypeInfo MakeMethodTypeInfo(String Name) { return MakeSimple(tkMethod, std::move(Name)); }

TTypeInfo MakeIntegerTypeInfo(String Name, bool (*IdentToInt)(const String&, Integer&),
                              bool (*IntToIdent)(Integer, String&)) {
  TTypeInfo T = MakeSimple(tkInteger, std::move(Name));
  T.IdentToInt = IdentToInt;
  T.IntToIdent = IntToIdent;
  return T;
}

bool TClassMeta::InheritsFrom(TClass Other) const {
  // Starts with the class itself, so a class inherits from itself. Record addresses are compared,
  // not names.
  for (TClass C = this; C; C = C->Parent)
    if (C == Other) return true;
  return false;
}

const TPropInfo* TClassMeta::FindProperty(const String& Name) const {
  // The first match wins, so a property declared again in a descendant hides the ancestor's. The
  // result points into the record's own vector and is good only while that vector stays unchanged.
  for (TClass C = this; C; C = C->Parent)
    for (const TPropInfo& P : C->Properties)
      if (SameName(P.Name, Name)) return &P;
  return nullptr;
}

const TMethodInfo* TClassMeta::FindMethod(const String& Name) const {
  for (TClass C = this; C; C = C->Parent)
    for (const TMethodInfo& M : C->Methods)
      if (SameName(M.Name, Name)) return &M;
  return nullptr;
}

const TFieldInfo* TClassMeta::FindField(const String& Name) const {
  for (TClass C = this; C; C = C->Parent)
    for (const TFieldInfo& F : C->Fields)
      if (SameName(F.Name, Name)) return &F;
  return nullptr;
}

std::vector<const TPropInfo*> TClassMeta::AllProperties() const {
  // The chain is gathered upwards and read backwards to put ancestors first. A property declared
  // again in a descendant is listed twice.
  std::vector<TClass> Chain;
  for (TClass C = this; C; C = C->Parent) Chain.push_back(C);
  std::vector<const TPropInfo*> Result;
  for (auto It = Chain.rbegin(); It != Chain.rend(); ++It)
    for (const TPropInfo& P : (*It)->Properties) Result.push_back(&P);
  return Result;
}

TClass TObject::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TObject, TObject>("TObject").Build();
  return &Meta;
}

// Obj must not be null; As tests that before calling.
void RaiseInvalidCast(const TObject* Obj, TClass Target) {
  throw EInvalidCast("Invalid class typecast: " + Obj->ClassName() + " is not a " +
                     Target->ClassName);
}
