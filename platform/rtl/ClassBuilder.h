// TClassBuilder: states a class's metadata in one place, in its source file.
// The class declares it with RTL_CLASS_METADATA() (rtl/System.h):
//
//   TClass TButton::StaticClass() {
//     static const TClassMeta Meta = TClassBuilder<TButton, TControl>("TButton")
//         .Prop("Caption", TypeInfo_String(), &TButton::GetCaption, &TButton::SetCaption)
//         .Prop("Default", TypeInfo_Boolean(), &TButton::GetDefault, &TButton::SetDefault, false)
//         .Event("OnClick", &TButton::OnClick)
//         .Build();
//     return &Meta;
//   }
//
// Getters are const member functions or data members; setters are member
// functions or the same data member. Ordinal values (integers, enumerations,
// booleans, sets) travel as Int64, strings as String, objects as TObject*.
#pragma once

#include <concepts>
#include <type_traits>

#include "rtl/Sets.h"
#include "rtl/System.h"

namespace rtl_detail {

template <class T>
struct IsSet : std::false_type {};
template <class E>
struct IsSet<TSet<E>> : std::true_type {};

template <class T>
using Bare = std::remove_cvref_t<T>;

template <class T>
constexpr bool IsOrdinal =
    std::is_integral_v<Bare<T>> || std::is_enum_v<Bare<T>> || IsSet<Bare<T>>::value;

template <class T>
Int64 ToOrd(const T& V) {
  if constexpr (IsSet<Bare<T>>::value)
    return static_cast<Int64>(V.Bits());
  else
    return static_cast<Int64>(V);
}

template <class T>
T FromOrd(Int64 V) {
  if constexpr (IsSet<Bare<T>>::value)
    return T::FromBits(static_cast<uint64_t>(V));
  else if constexpr (std::is_same_v<Bare<T>, bool>)
    return V != 0;
  else
    return static_cast<T>(V);
}

template <class M>
struct MemberFn;
template <class D, class R, class... A>
struct MemberFn<R (D::*)(A...)> {
  using Class = D;
  using Sig = R(A...);
};

}  // namespace rtl_detail

// Hidden: each library keeps its own copy of the builder and of the
// functions it makes, whose types are then found inside that library when it
// is loaded instead of being looked up among every library loaded before it.
template <class C, class Base>
class __attribute__((visibility("hidden"))) TClassBuilder {
 public:
  explicit TClassBuilder(String Name) {
    static_assert(std::is_same_v<decltype(&C::ClassType), TClass (C::*)() const>,
                  "the class must declare RTL_CLASS_METADATA(), or its instances would answer "
                  "ClassType() with their parent's metadata");
    Meta_.ClassName = std::move(Name);
    if constexpr (!std::is_same_v<C, Base>) Meta_.Parent = Base::StaticClass();
    Meta_.Info.Kind = tkClass;
    Meta_.Info.Name = Meta_.ClassName;
    if constexpr (std::is_abstract_v<C>) {
    } else if constexpr (std::is_constructible_v<C, TObject*>) {
      Meta_.Factory = [](TObject* Arg) -> TObject* { return new C(Arg); };
    } else if constexpr (requires {
                           typename C::OwnerType;
                           requires std::is_constructible_v<C, typename C::OwnerType*>;
                         }) {
      // Only when the class itself takes that owner: a derived class with
      // other constructor arguments simply has no factory.
      Meta_.Factory = [](TObject* Arg) -> TObject* {
        return new C(As<typename C::OwnerType>(Arg));
      };
    } else if constexpr (std::is_default_constructible_v<C>) {
      Meta_.Factory = [](TObject*) -> TObject* { return new C(); };
    }
  }

  // A published property with a getter and an optional setter.
  template <class G, class S = std::nullptr_t>
  TClassBuilder& Prop(String Name, PTypeInfo Type, G Getter, S Setter = nullptr) {
    TPropInfo P;
    P.Name = std::move(Name);
    P.PropType = Type;
    Bind(P, Getter, Setter);
    Meta_.Properties.push_back(std::move(P));
    return *this;
  }

  // The same with a default value: the writer leaves a property at its
  // default out of the stream.
  template <class G, class S, class D>
  requires(!std::is_null_pointer_v<S>) TClassBuilder& Prop(String Name, PTypeInfo Type, G Getter,
                                                           S Setter, D Default) {
    Prop(std::move(Name), Type, Getter, Setter);
    Meta_.Properties.back().HasDefault = true;
    Meta_.Properties.back().Default = rtl_detail::ToOrd(Default);
    return *this;
  }

  // A read-only sub-object property whose Getter makes the sub-object when
  // first asked; Made says whether it has been made yet.
  template <class G, class D>
  TClassBuilder& MadeOnDemand(String Name, PTypeInfo Type, G Getter, bool (D::*Made)() const) {
    static_assert(std::is_base_of_v<D, C>);
    Prop(std::move(Name), Type, Getter);
    Meta_.Properties.back().IsMade = [Made](const TObject* Self) {
      return (static_cast<const C*>(Self)->*Made)();
    };
    return *this;
  }

  // A published event held in a data member of closure type.
  template <class Sig, class D>
  TClassBuilder& Event(String Name, TClosure<Sig> D::*Member) {
    static_assert(std::is_base_of_v<D, C>);
    TPropInfo P;
    P.Name = std::move(Name);
    P.PropType = TEventTypeOf<Sig>::Info();
    P.GetMethod = [Member](const TObject* Self) {
      return (static_cast<const C*>(Self)->*Member).Ref();
    };
    P.SetMethod = [Member](TObject* Self, TObject* Data, const TMethodInfo* Method) {
      if (!Method)
        static_cast<C*>(Self)->*Member = TClosure<Sig>();
      else
        static_cast<C*>(Self)->*Member = std::any_cast<TClosure<Sig>>(Method->Bind(Data));
    };
    Meta_.Properties.push_back(std::move(P));
    return *this;
  }

  // A published method that a stream may bind to events of its signature.
  template <class M>
  TClassBuilder& Method(String Name, M Fn) {
    using Sig = typename rtl_detail::MemberFn<M>::Sig;
    TMethodInfo I;
    I.Name = Name;
    I.MethodType = TEventTypeOf<Sig>::Info();
    I.Bind = [Fn, Name](TObject* Self) -> std::any {
      C* Obj = static_cast<C*>(Self);
      return TClosure<Sig>(BindMember(Obj, Fn), TMethodRef{Self, Name});
    };
    Meta_.Methods.push_back(std::move(I));
    return *this;
  }

  // A published field: a reference that the reader sets to the component of
  // the same name.
  template <class T, class D>
  TClassBuilder& Field(String Name, T* D::*Member) {
    static_assert(std::is_base_of_v<D, C>);
    TFieldInfo F;
    F.Name = std::move(Name);
    F.FieldClass = T::StaticClass();
    F.Set = [Member](TObject* Self, TObject* Value) {
      static_cast<C*>(Self)->*Member = As<T>(Value);
    };
    F.Get = [Member](const TObject* Self) -> TObject* {
      return static_cast<const C*>(Self)->*Member;
    };
    Meta_.Fields.push_back(std::move(F));
    return *this;
  }

  TClassMeta Build() {
    TClassMeta M = std::move(Meta_);
    return M;
  }

 private:
  template <class D, class R, class... A>
  static std::function<R(A...)> BindMember(C* Obj, R (D::*Fn)(A...)) {
    return [Obj, Fn](A... Args) -> R { return (Obj->*Fn)(std::forward<A>(Args)...); };
  }

  template <class V>
  static void BindValue(TPropInfo& P, std::function<V(const TObject*)> Get) {
    using T = rtl_detail::Bare<V>;
    if constexpr (std::is_same_v<T, String>) {
      P.GetStr = std::move(Get);
    } else if constexpr (std::is_pointer_v<T>) {
      P.GetObj = [Get](const TObject* Self) -> TObject* { return Get(Self); };
    } else {
      static_assert(rtl_detail::IsOrdinal<T>, "unsupported property type");
      P.GetOrd = [Get](const TObject* Self) { return rtl_detail::ToOrd(Get(Self)); };
    }
  }

  template <class V>
  static void BindSetter(TPropInfo& P, std::function<void(TObject*, V)> Set) {
    using T = rtl_detail::Bare<V>;
    if constexpr (std::is_same_v<T, String>) {
      P.SetStr = [Set](TObject* Self, const String& S) { Set(Self, S); };
    } else if constexpr (std::is_pointer_v<T>) {
      P.SetObj = [Set](TObject* Self, TObject* O) { Set(Self, As<std::remove_pointer_t<T>>(O)); };
    } else {
      P.SetOrd = [Set](TObject* Self, Int64 Ord) { Set(Self, rtl_detail::FromOrd<T>(Ord)); };
    }
  }

  // Getter: const member function.
  template <class D, class R, class S>
  static void Bind(TPropInfo& P, R (D::*Getter)() const, S Setter) {
    static_assert(std::is_base_of_v<D, C>);
    BindValue<R>(
        P, [Getter](const TObject* Self) -> R { return (static_cast<const C*>(Self)->*Getter)(); });
    BindSet(P, Setter);
  }
  // Getter: data member.
  template <class D, class T, class S>
  requires(!std::is_function_v<T>) static void Bind(TPropInfo& P, T D::*Member, S Setter) {
    static_assert(std::is_base_of_v<D, C>);
    BindValue<const T&>(P, [Member](const TObject* Self) -> const T& {
      return static_cast<const C*>(Self)->*Member;
    });
    BindSet(P, Setter);
  }

  static void BindSet(TPropInfo&, std::nullptr_t) {}
  template <class D, class V>
  static void BindSet(TPropInfo& P, void (D::*Setter)(V)) {
    static_assert(std::is_base_of_v<D, C>);
    BindSetter<V>(P, [Setter](TObject* Self, V Value) { (static_cast<C*>(Self)->*Setter)(Value); });
  }
  template <class D, class T>
  requires(!std::is_function_v<T>) static void BindSet(TPropInfo& P, T D::*Member) {
    static_assert(std::is_base_of_v<D, C>);
    BindSetter<const T&>(
        P, [Member](TObject* Self, const T& Value) { static_cast<C*>(Self)->*Member = Value; });
  }

  TClassMeta Meta_;
};
