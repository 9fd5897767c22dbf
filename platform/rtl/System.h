// The run-time library's base: text and number types, TObject, class
// references and the metadata record every class states once.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "rtl/RtlApi.h"

using String = std::string;  // UTF-8 text
using Integer = int32_t;
using Cardinal = uint32_t;
using Int64 = int64_t;
using Extended = long double;  // x87 80-bit, 64-bit significand on x86-64

class TObject;
struct TClassMeta;
struct TTypeInfo;
struct TPropInfo;
struct TMethodInfo;
struct TFieldInfo;

using TClass = const TClassMeta*;
using PTypeInfo = const TTypeInfo*;

enum TTypeKind {
  tkUnknown,
  tkInteger,
  tkChar,
  tkEnumeration,
  tkFloat,
  tkString,
  tkSet,
  tkClass,
  tkMethod,
};

// Type information. Every declared type has exactly one record, so two types
// that share a representation (TColor and Integer, say) are still told apart
// by the address of their record.
struct TTypeInfo {
  TTypeKind Kind = tkUnknown;
  String Name;
  std::vector<String> EnumNames;  // tkEnumeration: the identifiers, by ordinal
  PTypeInfo CompType = nullptr;   // tkSet: the element enumeration
  TClass ClassType = nullptr;     // tkClass
  // tkInteger types with named constants (colors, say): identifier <-> value.
  bool (*IdentToInt)(const String& Ident, Integer& Value) = nullptr;
  bool (*IntToIdent)(Integer Value, String& Ident) = nullptr;
};

PD_RTL_API PTypeInfo TypeInfo_Integer();
PD_RTL_API PTypeInfo TypeInfo_Boolean();
PD_RTL_API PTypeInfo TypeInfo_String();

// Builds the record of an enumeration (names in ordinal order) or of a set
// over one; callers keep the result in a function-local static.
PD_RTL_API TTypeInfo MakeEnumTypeInfo(String Name, std::vector<String> Names);
PD_RTL_API TTypeInfo MakeSetTypeInfo(String Name, PTypeInfo Element);
PD_RTL_API TTypeInfo MakeMethodTypeInfo(String Name);
// An integer type whose values may have names (colors, say).
PD_RTL_API TTypeInfo MakeIntegerTypeInfo(String Name, bool (*IdentToInt)(const String&, Integer&),
                                         bool (*IntToIdent)(Integer, String&));

// The value of an event property as the streaming system sees it: the object
// whose published method is bound and that method's name. Name is empty when
// the closure was bound in code.
struct TMethodRef {
  TObject* Data = nullptr;
  String Name;
};

// A typed event closure. Calling an unassigned closure does nothing.
template <class Sig>
class TClosure;

template <class R, class... A>
class TClosure<R(A...)> {
 public:
  TClosure() = default;
  // Any callable converts implicitly, but never a TClosure itself: a
  // non-const one would otherwise pick this over the copy constructor and
  // wrap itself in a std::function that calls itself.
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, TClosure>) TClosure(F&& Fn)
      : Fn_(std::forward<F>(Fn)) {}  // NOLINT: closures convert implicitly
  TClosure(std::function<R(A...)> Fn, TMethodRef Ref) : Fn_(std::move(Fn)), Ref_(std::move(Ref)) {}

  explicit operator bool() const { return static_cast<bool>(Fn_); }
  R operator()(A... Args) const {
    if (!Fn_) return R();
    return Fn_(std::forward<A>(Args)...);
  }
  const TMethodRef& Ref() const { return Ref_; }

 private:
  std::function<R(A...)> Fn_;
  TMethodRef Ref_;
};

// Maps an event signature to the type information of the event type declared
// for it. Each event type specialises this next to its declaration.
template <class Sig>
struct TEventTypeOf;

struct TPropInfo {
  String Name;
  PTypeInfo PropType = nullptr;
  // Exactly the accessors of the property's kind are set. A class property
  // without SetObj is read-only: streaming writes into the object it returns.
  std::function<Int64(const TObject*)> GetOrd;
  std::function<void(TObject*, Int64)> SetOrd;
  std::function<String(const TObject*)> GetStr;
  std::function<void(TObject*, const String&)> SetStr;
  std::function<TObject*(const TObject*)> GetObj;
  std::function<void(TObject*, TObject*)> SetObj;
  // Set for a sub-object that its owner makes when it is first asked for:
  // whether it has been made. One not yet made holds its defaults, so the
  // writers leave it out rather than have it made.
  std::function<bool(const TObject*)> IsMade;
  std::function<TMethodRef(const TObject*)> GetMethod;
  // Binds Method of Data to the event, or clears it when Method is null.
  std::function<void(TObject*, TObject* Data, const TMethodInfo* Method)> SetMethod;
  // The default an ordinal property's class declares. It is the one rule of
  // what a form leaves out: the writers skip a value that IsDefaultOrd, the
  // reader gives a property its default where a form no longer states it,
  // and the designer's "reset to default" writes it.
  bool HasDefault = false;
  Int64 Default = 0;
  bool IsDefaultOrd(Int64 Value) const { return HasDefault && Value == Default; }
  bool IsWritable() const { return SetOrd || SetStr || SetObj || SetMethod; }
};

struct TMethodInfo {
  String Name;
  PTypeInfo MethodType = nullptr;               // the event type it can be bound to
  std::function<std::any(TObject* Self)> Bind;  // yields a TClosure of that type
};

struct TFieldInfo {
  String Name;
  TClass FieldClass = nullptr;
  std::function<void(TObject* Self, TObject* Value)> Set;
  std::function<TObject*(const TObject* Self)> Get;
};

// One record per class: name, parent, factory and published members.
struct PD_RTL_API TClassMeta {
  String ClassName;
  TClass Parent = nullptr;
  // Creates an instance; Arg is the owner of a component or the collection of
  // a collection item. Null for abstract classes.
  std::function<TObject*(TObject* Arg)> Factory;
  std::vector<TPropInfo> Properties;  // declared by this class, in order
  std::vector<TMethodInfo> Methods;
  std::vector<TFieldInfo> Fields;
  // The class as a property type. Its ClassType is filled in by TypeInfo(),
  // because the record's final address is not known while it is built.
  mutable TTypeInfo Info;

  bool InheritsFrom(TClass Other) const;
  PTypeInfo TypeInfo() const {
    Info.ClassType = this;
    return &Info;
  }
  // Lookups search this class first, then its ancestors; names ignore case.
  const TPropInfo* FindProperty(const String& Name) const;
  const TMethodInfo* FindMethod(const String& Name) const;
  const TFieldInfo* FindField(const String& Name) const;
  // Every published property, ancestors' first, as the Object Inspector lists them.
  std::vector<const TPropInfo*> AllProperties() const;
};

// Declares, inside a class, the class's metadata record (StaticClass, defined
// in the class's source file with TClassBuilder) and the ClassType an
// instance answers with it. TClassBuilder refuses a class that does not
// declare its own ClassType, so an instance can never answer with its
// parent's record.
#define RTL_CLASS_METADATA()   \
  static TClass StaticClass(); \
  TClass ClassType() const override { return StaticClass(); }

class PD_RTL_API TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  static TClass StaticClass();
  virtual TClass ClassType() const { return StaticClass(); }
  String ClassName() const { return ClassType()->ClassName; }
  bool InheritsFrom(TClass AClass) const { return ClassType()->InheritsFrom(AClass); }
  template <class T>
  bool Is() const {
    return InheritsFrom(T::StaticClass());
  }
};

// The platform's tested conversion ("as"): null stays null, an object of
// another class raises EInvalidCast.
[[noreturn]] PD_RTL_API void RaiseInvalidCast(const TObject* Obj, TClass Target);
template <class T>
T* As(TObject* Obj) {
  if (Obj && !Obj->Is<T>()) RaiseInvalidCast(Obj, T::StaticClass());
  return static_cast<T*>(Obj);
}
