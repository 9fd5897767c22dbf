/*
 * Lets a designer show and change the properties of one or more objects as text, and decides what
 * editing a component as a whole does. A walk over the first object's properties finds those
 * shared by the whole selection, picks an editor class for each (a registered one, else one by
 * type), creates it through the class factory, fills one entry per object and only then calls
 * Initialize. Setters write the entries in order and then report one change to the designer. The
 * default component editor uses the same walk to find an event to show, and can end it early.
 */
#include "designide/DesignEditors.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <typeinfo>

#include "designide/VCLEditors.h"
#include "vcl/Graphics.h"

namespace {

// The result is dereferenced, so null is refused first. The reference points into the caller's
// arguments and is used only while the editor is constructed.
const TPropertyEditorArgs& PropertyEditorArgs(TObject* ACreateArgs) {
  if (!ACreateArgs) throw EInvalidCast("A property editor needs its creation arguments");
  return *As<TPropertyEditorArgs>(ACreateArgs);
}

const TComponentEditorArgs& ComponentEditorArgs(TObject* ACreateArgs) {
  if (!ACreateArgs) throw EInvalidCast("A component editor needs its creation arguments");
  return *As<TComponentEditorArgs>(ACreateArgs);
}

// Renaming several components to one name cannot succeed for more than one
// of them, so the Name property is offered for a single component only.
class TComponentNameProperty : public TStringProperty {
 public:
  using TStringProperty::TStringProperty;
  // Without paMultiSelect in the attributes, WalkComponentProperties drops this editor as soon as
  // more than one object is selected.
  RTL_CLASS_METADATA()
  TPropertyAttributes GetAttributes() const override { return {paRevertable}; }
  int GetEditLimit() const override { return 63; }
};

// The metadata is built on the first call and stays at one address, so classes can be compared by
// pointer, as the walk does with editor classes.
TClass TComponentNameProperty::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TComponentNameProperty, TStringProperty>("TComponentNameProperty").Build();
  return &Meta;
}

// Chooses by type kind once no registered editor was found. Types that need more than their kind
// suggests are recognized by the address of their type info: a TColor property has kind tkInteger
// but gets TColorProperty.
TClass DefaultEditorClass(const TPropInfo* PropInfo) {
  PTypeInfo Type = PropInfo->PropType;
  switch (Type->Kind) {
    case tkInteger:
      return Type == TypeInfo_TColor() ? TColorProperty::StaticClass()
                                       : TIntegerProperty::StaticClass();
    case tkEnumeration:
      return Type == TypeInfo_Boolean() ? TBoolProperty::StaticClass()
                                        : TEnumProperty::StaticClass();
    case tkString:
      // Compares the property itself, not its name: a property called Name that another class
      // declares gets the plain string editor.
      if (PropInfo == TComponent::StaticClass()->FindProperty("Name"))
        return TComponentNameProperty::StaticClass();
      return TStringProperty::StaticClass();
    case tkSet:
      return TSetProperty::StaticClass();
    case tkClass:
      // A component reference is picked by name, while a collection or another object is edited in
      // place. A type without a ClassType falls through to TClassProperty.
      if (Type->ClassType && Type->ClassType->InheritsFrom(TComponent::StaticClass()))
        return TComponentProperty::StaticClass();
      if (Type->ClassType && Type->ClassType->InheritsFrom(TCollection::StaticClass()))
        return TCollectionProperty::StaticClass();
      return TClassProperty::StaticClass();
    case tkMethod:
      return TMethodProperty::StaticClass();
    default:
      return TPropertyEditor::StaticClass();
  }
}

}  // namespace

void RaiseInvalidPropertyValue() { throw EPropertyError("Invalid property value"); }

void RaiseInvalidPropertyValue(const String& Detail) {
  throw EPropertyError("Invalid property value: " + Detail);
}

// TPropertyEditorArgs

TClass TPropertyEditorArgs::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TPropertyEditorArgs, TObject>("TPropertyEditorArgs").Build();
  return &Meta;
}

// TPropertyEditor

TClass TPropertyEditor::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TPropertyEditor, TObject>("TPropertyEditor").Build();
  return &Meta;
}

// A negative count becomes an empty list; converted to the vector's unsigned size it would ask for
// an enormous one.
TPropertyEditor::TPropertyEditor(IDesigner* ADesigner, int APropCount)
    : FDesigner(ADesigner), FPropList(std::max(APropCount, 0)) {}

// The factory takes a single TObject, so CreatePropertyEditor packs the designer and the count
// into one argument object, which is unpacked here.
TPropertyEditor::TPropertyEditor(TObject* ACreateArgs)
    : TPropertyEditor(PropertyEditorArgs(ACreateArgs).Designer,
                      PropertyEditorArgs(ACreateArgs).PropCount) {}

void TPropertyEditor::Initialize() {}

void TPropertyEditor::SetPropEntry(int Index, TPersistent* AInstance, const TPropInfo* APropInfo) {
  if (Index < 0 || Index >= PropCount())
    throw EPropertyError("Property entry " + IntToStr(Index) + " out of range");
  // Only the pointers are kept, so the object and its property info must outlive the editor and
  // its clones.
  FPropList[Index] = {AInstance, APropInfo};
}

void TPropertyEditor::Activate() const {}

// Values cannot be compared without knowing their type, so several objects count as different
// until a derived class overrides this.
bool TPropertyEditor::AllEqual() const { return PropCount() == 1; }

bool TPropertyEditor::AutoFill() const { return true; }

// Moves on to the next value of the editor's own list, and does nothing for an editor without
// paValueList or with an empty list.
void TPropertyEditor::Edit() const {
  if (!GetAttributes().Contains(paValueList)) return;
  std::vector<String> Values;
  GetValues([&Values](const String& S) { Values.push_back(S); });
  if (Values.empty()) return;
  const String Current = GetValue();
  auto It = std::find_if(Values.begin(), Values.end(),
                         [&Current](const String& S) { return SameText(S, Current); });
  // The last value wraps round to the first: with False and True listed and True current, (1 + 1)
  // % 2 gives 0, so False is set. A current value that is not in the list also starts at 0.
  const size_t Next = It == Values.end() ? 0 : (It - Values.begin() + 1) % Values.size();
  SetValue(Values[Next]);
}

TPropertyAttributes TPropertyEditor::GetAttributes() const { return {paRevertable}; }

int TPropertyEditor::GetEditLimit() const { return 255; }

// Judges the first object only; HoldsDefaultValue is the check over the whole selection. The
// accessors present decide what counts as default: the declared ordinal, an empty text, no object
// or no method.
bool TPropertyEditor::GetIsDefault() const {
  const TPropInfo& P = PropInfoAt(0);
  if (P.GetOrd) {
    // An object property may have ordinal access too; its default is still null, not a declared
    // number.
    if (P.PropType->Kind == tkClass) return GetObjValue() == nullptr;
    return P.IsDefaultOrd(GetOrdValue());
  }
  if (P.GetStr) return GetStrValue().empty();
  if (P.GetObj) return GetObjValue() == nullptr;
  if (P.GetMethod) return GetMethodValue().Name.empty() && !GetMethodValue().Data;
  return false;
}

// Requires a declared default and both ordinal accessors in each entry, so ResetToDefault can call
// SetOrd without checking it again. An editor without entries has no default.
bool TPropertyEditor::HasDefaultValue() const {
  for (int I = 0; I < PropCount(); ++I) {
    const TPropInfo& P = PropInfoAt(I);
    if (!P.HasDefault || !P.GetOrd || !P.SetOrd) return false;
  }
  return PropCount() > 0;
}

// Ask HasDefaultValue first: this raises for a property without an ordinal value, and answers true
// when there are no entries.
bool TPropertyEditor::HoldsDefaultValue() const {
  for (int I = 0; I < PropCount(); ++I)
    if (!PropInfoAt(I).IsDefaultOrd(GetOrdValueAt(I))) return false;
  return true;
}

void TPropertyEditor::ResetToDefault() const {
  if (!HasDefaultValue()) throw EPropertyError("Property " + GetName() + " has no default value");
  // Objects of different classes may declare different defaults.
  for (int I = 0; I < PropCount(); ++I) {
    const TPropInfo& P = PropInfoAt(I);
    // Objects already at their default are not written, which spares them the effects of their
    // setter.
    if (!P.IsDefaultOrd(GetOrdValueAt(I))) P.SetOrd(GetComponent(I), P.Default);
  }
  Modified();
}

String TPropertyEditor::GetName() const { return PropInfoAt(0).Name; }

void TPropertyEditor::GetProperties(const TGetPropProc&) const {}

const TPropInfo* TPropertyEditor::GetPropInfo() const { return &PropInfoAt(0); }

PTypeInfo TPropertyEditor::GetPropType() const { return PropInfoAt(0).PropType; }

String TPropertyEditor::GetValue() const { return "(unknown)"; }

void TPropertyEditor::GetValues(const TGetStrProc&) const {}

// Objects with differing values show as an empty text instead of passing off the first object's
// value as common to them.
String TPropertyEditor::GetVisualValue() const { return AllEqual() ? GetValue() : String(); }

void TPropertyEditor::SetValue(const String&) const {}

// Makes an editor that can be kept after the walk that lent the original has destroyed it. The
// result is null when the class cannot be created through its factory, so callers must check it.
std::unique_ptr<TPropertyEditor> TPropertyEditor::Clone() const {
  TClass Class = ClassType();
  if (!Class->Factory) return nullptr;
  std::unique_ptr<TPropertyEditor> Copy = CreatePropertyEditor(Class, FDesigner, PropCount());
  // A class that does not state its own metadata would come back as its
  // parent, without its own behaviour.
  const TPropertyEditor& Made = *Copy;
  if (typeid(Made) != typeid(*this)) return nullptr;
  for (int I = 0; I < PropCount(); ++I)
    Copy->SetPropEntry(I, FPropList[I].Instance, FPropList[I].PropInfo);
  // Initialize comes after the entries are set, as in the walk, so an override can already read
  // the properties.
  Copy->Initialize();
  return Copy;
}

TPersistent* TPropertyEditor::GetComponent(int Index) const {
  if (Index < 0 || Index >= PropCount())
    throw EPropertyError("Property entry " + IntToStr(Index) + " out of range");
  return FPropList[Index].Instance;
}

// The value accessors below go through this check, so an entry that was never set raises an error
// instead of being dereferenced as null.
const TPropInfo& TPropertyEditor::PropInfoAt(int Index) const {
  if (Index < 0 || Index >= PropCount() || !FPropList[Index].PropInfo)
    throw EPropertyError("Property entry " + IntToStr(Index) + " is not set");
  return *FPropList[Index].PropInfo;
}

void TPropertyEditor::RaiseReadOnly() const {
  throw EPropertyError("Property " + GetName() + " is read-only");
}

// A property with object access but no ordinal access yields the object's address as its number,
// so two entries compare equal when they hold the same object.
Int64 TPropertyEditor::GetOrdValueAt(int Index) const {
  const TPropInfo& P = PropInfoAt(Index);
  if (P.GetOrd) return P.GetOrd(GetComponent(Index));
  if (P.GetObj)
    return static_cast<Int64>(reinterpret_cast<intptr_t>(P.GetObj(GetComponent(Index))));
  throw EPropertyError("Property " + P.Name + " has no ordinal value");
}

// Gives all objects the same value. Modified follows the loop, so the designer hears of one change
// however many objects are selected.
void TPropertyEditor::SetOrdValue(Int64 Value) const {
  for (int I = 0; I < PropCount(); ++I) {
    const TPropInfo& P = PropInfoAt(I);
    if (!P.SetOrd) RaiseReadOnly();
    P.SetOrd(GetComponent(I), Value);
  }
  Modified();
}

String TPropertyEditor::GetStrValueAt(int Index) const {
  const TPropInfo& P = PropInfoAt(Index);
  if (!P.GetStr) throw EPropertyError("Property " + P.Name + " has no text value");
  return P.GetStr(GetComponent(Index));
}

void TPropertyEditor::SetStrValue(const String& Value) const {
  for (int I = 0; I < PropCount(); ++I) {
    const TPropInfo& P = PropInfoAt(I);
    if (!P.SetStr) RaiseReadOnly();
    P.SetStr(GetComponent(I), Value);
  }
  Modified();
}

TObject* TPropertyEditor::GetObjValueAt(int Index) const {
  const TPropInfo& P = PropInfoAt(Index);
  if (!P.GetObj) throw EPropertyError("Property " + P.Name + " holds no object");
  return P.GetObj(GetComponent(Index));
}

// Null is passed on to the setter like any object; TComponentProperty uses it to clear a
// reference.
void TPropertyEditor::SetObjValue(TObject* Value) const {
  for (int I = 0; I < PropCount(); ++I) {
    const TPropInfo& P = PropInfoAt(I);
    if (!P.SetObj) RaiseReadOnly();
    P.SetObj(GetComponent(I), Value);
  }
  Modified();
}

TMethodRef TPropertyEditor::GetMethodValueAt(int Index) const {
  const TPropInfo& P = PropInfoAt(Index);
  if (!P.GetMethod) throw EPropertyError("Property " + P.Name + " is not an event");
  return P.GetMethod(GetComponent(Index));
}

// Data is the object the method is called on and Method its description; both are null when the
// event is cleared.
void TPropertyEditor::SetMethodValue(TObject* Data, const TMethodInfo* Method) const {
  for (int I = 0; I < PropCount(); ++I) {
    const TPropInfo& P = PropInfoAt(I);
    if (!P.SetMethod) RaiseReadOnly();
    P.SetMethod(GetComponent(I), Data, Method);
  }
  Modified();
}

// The designer is optional: without one the value is still written, but nobody is notified.
void TPropertyEditor::Modified() const {
  if (FDesigner) FDesigner->Modified();
}

// TOrdinalProperty

TClass TOrdinalProperty::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TOrdinalProperty, TPropertyEditor>("TOrdinalProperty").Build();
  return &Meta;
}

// Compares whole ordinals, so two sets are equal only when all their elements match. One object
// always equals itself; an editor without entries raises at the first read.
bool TOrdinalProperty::AllEqual() const {
  const Int64 First = GetOrdValueAt(0);
  for (int I = 1; I < PropCount(); ++I)
    if (GetOrdValueAt(I) != First) return false;
  return true;
}

TPropertyAttributes TOrdinalProperty::GetAttributes() const {
  return {paMultiSelect, paRevertable};
}

int TOrdinalProperty::GetEditLimit() const { return 63; }

// TIntegerProperty

TClass TIntegerProperty::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TIntegerProperty, TOrdinalProperty>("TIntegerProperty").Build();
  return &Meta;
}

// An integer type with named constants (a color type, a character set) shows
// and takes its names, as its form files do; other values stay numbers.
String TIntegerProperty::GetValue() const {
  const Integer V = static_cast<Integer>(GetOrdValue());
  String Ident;
  if (const PTypeInfo Type = GetPropType(); Type->IntToIdent && Type->IntToIdent(V, Ident))
    return Ident;
  return IntToStr(V);
}

// Names are tried before numbers, so that text shown by GetValue through IntToIdent can be entered
// again.
void TIntegerProperty::SetValue(const String& Value) const {
  Integer V = 0;
  if (const PTypeInfo Type = GetPropType(); Type->IdentToInt && Type->IdentToInt(Value, V)) {
    SetOrdValue(V);
    return;
  }
  try {
    V = StrToInt(Value);
  } catch (const EConvertError& E) {
    // The conversion error is raised again as a property error, keeping its message, so callers
    // deal with one kind of failure for refused input.
    RaiseInvalidPropertyValue(E.Message);
  }
  SetOrdValue(V);
}

// TEnumProperty

TClass TEnumProperty::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TEnumProperty, TOrdinalProperty>("TEnumProperty").Build();
  return &Meta;
}

// With paValueList the inherited Edit steps through the names, so this class needs no Edit of its
// own.
TPropertyAttributes TEnumProperty::GetAttributes() const { return {paValueList, paMultiSelect}; }

String TEnumProperty::GetValue() const {
  const Int64 Ord = GetOrdValue();
  const std::vector<String>& Names = GetPropType()->EnumNames;
  // An ordinal outside the named range is shown as a number, which also keeps it from indexing
  // past the names.
  if (Ord < 0 || Ord >= static_cast<Int64>(Names.size())) return IntToStr(Ord);
  return Names[Ord];
}

void TEnumProperty::GetValues(const TGetStrProc& Proc) const {
  for (const String& Name : GetPropType()->EnumNames) Proc(Name);
}

// The position in EnumNames is the ordinal that gets written: the third name stores 2. Case is
// ignored, and text matching no name is refused before anything is written.
void TEnumProperty::SetValue(const String& Value) const {
  const std::vector<String>& Names = GetPropType()->EnumNames;
  for (size_t I = 0; I < Names.size(); ++I)
    if (SameText(Names[I], Value)) return SetOrdValue(static_cast<Int64>(I));
  RaiseInvalidPropertyValue(QuotedStr(Value) + " is not a " + GetPropType()->Name + " value");
}

// TBoolProperty

TClass TBoolProperty::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TBoolProperty, TEnumProperty>("TBoolProperty").Build();
  return &Meta;
}

// TSetProperty

TClass TSetProperty::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TSetProperty, TOrdinalProperty>("TSetProperty").Build();
  return &Meta;
}

// The bracketed text is for display only, hence paReadOnly; the set is changed through the True or
// False sub-property of each element.
TPropertyAttributes TSetProperty::GetAttributes() const {
  return {paMultiSelect, paSubProperties, paReadOnly, paRevertable};
}

// Offers one editor per named element. Each lives only for the duration of Proc, so a receiver
// that wants to keep one has to Clone it.
void TSetProperty::GetProperties(const TGetPropProc& Proc) const {
  PTypeInfo Element = GetPropType()->CompType;
  if (!Element) return;
  for (int E = 0; E < static_cast<int>(Element->EnumNames.size()); ++E) {
    TSetElementProperty Editor(Designer(), PropCount(), E);
    // The entries name the set property itself, not the element; the editor's element number
    // selects the bit.
    for (int I = 0; I < PropCount(); ++I) Editor.SetPropEntry(I, GetComponent(I), &PropInfoAt(I));
    Editor.Initialize();
    Proc(Editor);
  }
}

// Writes the elements in bit order: a value of 5 has bits 0 and 2 set, so with the names A, B and
// C the result is [A,C]. An empty set gives [].
String TSetProperty::GetValue() const {
  const uint64_t Bits = static_cast<uint64_t>(GetOrdValue());
  PTypeInfo Element = GetPropType()->CompType;
  String Result = "[";
  for (unsigned E = 0; E < 64; ++E) {
    if (!(Bits & (uint64_t{1} << E))) continue;
    // A length above 1 means that something already follows the opening bracket, so a comma is
    // due.
    if (Result.size() > 1) Result += ",";
    // A set bit with no name is shown by its number, so no stored element is hidden.
    Result += Element && E < Element->EnumNames.size() ? Element->EnumNames[E] : IntToStr(E);
  }
  return Result + "]";
}

// TSetElementProperty

TClass TSetElementProperty::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TSetElementProperty, TPropertyEditor>("TSetElementProperty").Build();
  return &Meta;
}

TSetElementProperty::TSetElementProperty(IDesigner* ADesigner, int APropCount, int AElement)
    : TPropertyEditor(ADesigner, APropCount), FElement(AElement) {}

// The inherited Clone goes through the factory, whose arguments have no place for the element
// number, so the copy is constructed directly.
std::unique_ptr<TPropertyEditor> TSetElementProperty::Clone() const {
  auto Copy = std::make_unique<TSetElementProperty>(Designer(), PropCount(), FElement);
  for (int I = 0; I < PropCount(); ++I) Copy->SetPropEntry(I, GetComponent(I), &PropInfoAt(I));
  Copy->Initialize();
  return Copy;
}

// Shifts the element's bit down to position 0: for the value 6 and element 2, 6 >> 2 is 1, so the
// element is in. The unsigned cast keeps the sign bit from being copied down. FElement must lie
// between 0 and 63.
bool TSetElementProperty::HasElement(int Index) const {
  return (static_cast<uint64_t>(GetOrdValueAt(Index)) >> FElement) & 1;
}

// Only this element's bit counts: the sets 5 and 4 differ, yet both contain element 2, so its
// editor reports them equal.
bool TSetElementProperty::AllEqual() const {
  for (int I = 1; I < PropCount(); ++I)
    if (HasElement(I) != HasElement(0)) return false;
  return true;
}

TPropertyAttributes TSetElementProperty::GetAttributes() const {
  return {paMultiSelect, paValueList, paSortList};
}

// A property without a declared default is treated as if its default were the empty set.
bool TSetElementProperty::DefaultHasElement(int Index) const {
  const TPropInfo& P = PropInfoAt(Index);
  return P.HasDefault && ((static_cast<uint64_t>(P.Default) >> FElement) & 1);
}

bool TSetElementProperty::GetIsDefault() const { return HasElement(0) == DefaultHasElement(0); }

// Looks at this element alone, so it can hold its default while other elements of the same set do
// not.
bool TSetElementProperty::HoldsDefaultValue() const {
  for (int I = 0; I < PropCount(); ++I)
    if (HasElement(I) != DefaultHasElement(I)) return false;
  return true;
}

void TSetElementProperty::ResetToDefault() const {
  if (!HasDefaultValue()) throw EPropertyError("Property " + GetName() + " has no default value");
  const uint64_t Bit = uint64_t{1} << FElement;
  for (int I = 0; I < PropCount(); ++I) {
    if (HasElement(I) == DefaultHasElement(I)) continue;
    const uint64_t Bits = static_cast<uint64_t>(GetOrdValueAt(I));
    // The bit is known to differ from its default, so flipping it restores the default and leaves
    // the rest alone: with value 6, default 2 and element 2, 6 ^ 4 gives 2.
    PropInfoAt(I).SetOrd(GetComponent(I), static_cast<Int64>(Bits ^ Bit));
  }
  Modified();
}

// Relies on an element type that names FElement; TSetProperty::GetProperties creates these editors
// only for names that exist.
String TSetElementProperty::GetName() const { return GetPropType()->CompType->EnumNames[FElement]; }

String TSetElementProperty::GetValue() const { return HasElement(0) ? "True" : "False"; }

// The inherited Edit cycles through these two values, so it acts as a toggle.
void TSetElementProperty::GetValues(const TGetStrProc& Proc) const {
  Proc("False");
  Proc("True");
}

void TSetElementProperty::SetValue(const String& Value) const {
  bool Include = false;
  if (SameText(Value, "True"))
    Include = true;
  else if (SameText(Value, "False"))
    Include = false;
  else
    RaiseInvalidPropertyValue(QuotedStr(Value) + " is neither True nor False");
  // Each object keeps its other elements, so the objects are written one by one.
  const uint64_t Bit = uint64_t{1} << FElement;
  for (int I = 0; I < PropCount(); ++I) {
    const TPropInfo& P = PropInfoAt(I);
    if (!P.SetOrd) RaiseReadOnly();
    const uint64_t Bits = static_cast<uint64_t>(GetOrdValueAt(I));
    // For element 1, True turns 5 into 5 | 2 = 7 and False turns 7 into 7 & ~2 = 5.
    P.SetOrd(GetComponent(I), static_cast<Int64>(Include ? Bits | Bit : Bits & ~Bit));
  }
  Modified();
}

// TStringProperty

TClass TStringProperty::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TStringProperty, TPropertyEditor>("TStringProperty").Build();
  return &Meta;
}

bool TStringProperty::AllEqual() const {
  const String First = GetStrValueAt(0);
  for (int I = 1; I < PropCount(); ++I)
    if (GetStrValueAt(I) != First) return false;
  return true;
}

TPropertyAttributes TStringProperty::GetAttributes() const { return {paMultiSelect, paRevertable}; }

int TStringProperty::GetEditLimit() const { return INT_MAX; }

String TStringProperty::GetValue() const { return GetStrValue(); }

void TStringProperty::SetValue(const String& Value) const { SetStrValue(Value); }

// TClassProperty

TClass TClassProperty::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TClassProperty, TPropertyEditor>("TClassProperty").Build();
  return &Meta;
}

TPropertyAttributes TClassProperty::GetAttributes() const {
  return {paMultiSelect, paSubProperties, paReadOnly};
}

// Walks the objects held by the property, not the objects that have it. If one of them is null or
// not a TPersistent, nothing is offered, because there would be no common set of sub-properties to
// edit.
void TClassProperty::GetProperties(const TGetPropProc& Proc) const {
  std::vector<TPersistent*> Objects;
  for (int I = 0; I < PropCount(); ++I) {
    auto* Object = dynamic_cast<TPersistent*>(GetObjValueAt(I));
    if (!Object) return;
    Objects.push_back(Object);
  }
  GetComponentProperties(Objects, PropertyTypeKinds(), Designer(), Proc);
}

String TClassProperty::GetValue() const { return "(" + GetPropType()->Name + ")"; }

// TComponentProperty

TClass TComponentProperty::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TComponentProperty, TPropertyEditor>("TComponentProperty").Build();
  return &Meta;
}

// Compares references: two different components are unequal even if their own properties match.
bool TComponentProperty::AllEqual() const {
  TObject* First = GetObjValueAt(0);
  for (int I = 1; I < PropCount(); ++I)
    if (GetObjValueAt(I) != First) return false;
  return true;
}

TPropertyAttributes TComponentProperty::GetAttributes() const {
  return {paMultiSelect, paValueList, paSortList, paRevertable};
}

// The designer's name for the component is preferred because SetValue looks the text up through
// the designer as well. No component gives an empty text, which SetValue takes as null.
String TComponentProperty::GetValue() const {
  auto* Component = dynamic_cast<TComponent*>(GetObjValue());
  if (!Component) return String();
  return Designer() ? Designer()->GetComponentName(Component) : Component->GetName();
}

// Offers the root and the components it lists directly, without going into the lists of those
// components. Without a designer or a root there is nothing to choose from.
void TComponentProperty::GetValues(const TGetStrProc& Proc) const {
  if (!Designer()) return;
  TComponent* Root = Designer()->GetRoot();
  if (!Root) return;
  TClass Wanted = GetPropType()->ClassType;
  auto Offer = [&](TComponent* C) {
    if (!C->InheritsFrom(Wanted)) return;
    const String Name = Designer()->GetComponentName(C);
    // A component without a name is left out, as an empty text would clear the reference instead
    // of choosing it.
    if (!Name.empty()) Proc(Name);
  };
  Offer(Root);
  for (int I = 0; I < Root->ComponentCount(); ++I) Offer(Root->Components(I));
}

void TComponentProperty::SetValue(const String& Value) const {
  if (Value.empty()) return SetObjValue(nullptr);
  TComponent* Component = Designer() ? Designer()->GetComponent(Value) : nullptr;
  TClass Wanted = GetPropType()->ClassType;
  // The text may be typed rather than picked from the list, so the class is checked here again.
  // Without a designer, any name is refused and only clearing works.
  if (!Component || !Component->InheritsFrom(Wanted))
    RaiseInvalidPropertyValue("no component " + QuotedStr(Value) + " of class " +
                              Wanted->ClassName);
  SetObjValue(Component);
}

// TCollectionProperty

TClass TCollectionProperty::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TCollectionProperty, TClassProperty>("TCollectionProperty").Build();
  return &Meta;
}

// Hands the collection of the first object to the designer; the attributes leave out
// paMultiSelect, so the walk offers this editor for one object only.
void TCollectionProperty::Edit() const {
  auto* Collection = As<TCollection>(GetObjValue());
  if (!Collection || !Designer()) return;
  TPersistent* Instance = GetComponent(0);
  auto* Component = dynamic_cast<TComponent*>(Instance);
  // The caption joins owner and property: a component Grid1 with a property Columns gives
  // Grid1.Columns. An owner that is not a component is shown by its class name.
  const String Owner = Component ? Designer()->GetComponentName(Component) : Instance->ClassName();
  Designer()->EditCollection(Collection, Owner + "." + GetName());
}

TPropertyAttributes TCollectionProperty::GetAttributes() const { return {paDialog, paReadOnly}; }

// TMethodProperty

TClass TMethodProperty::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TMethodProperty, TPropertyEditor>("TMethodProperty").Build();
  return &Meta;
}

// Equal events need the same object and the same method name, since one method name can be bound
// to different objects.
bool TMethodProperty::AllEqual() const {
  const TMethodRef First = GetMethodValueAt(0);
  for (int I = 1; I < PropCount(); ++I) {
    const TMethodRef Other = GetMethodValueAt(I);
    if (Other.Data != First.Data || Other.Name != First.Name) return false;
  }
  return true;
}

// Asks the designer to show the handler, replacing the inherited stepping through values, which
// would rebind the event to another method.
void TMethodProperty::Edit() const {
  if (Designer()) Designer()->ShowMethod(GetComponent(0), GetName());
}

TPropertyAttributes TMethodProperty::GetAttributes() const {
  return {paMultiSelect, paValueList, paSortList, paRevertable};
}

String TMethodProperty::GetValue() const { return GetMethodValue().Name; }

void TMethodProperty::GetValues(const TGetStrProc& Proc) const {
  TComponent* Root = Designer() ? Designer()->GetRoot() : nullptr;
  if (!Root) return;
  // Goes from the root's class up through its ancestors. FindMethod must return this very entry,
  // so a method hidden by a derived class's redeclaration is not offered a second time.
  for (TClass C = Root->ClassType(); C; C = C->Parent)
    for (const TMethodInfo& M : C->Methods)
      if (M.MethodType == GetPropType() && Root->ClassType()->FindMethod(M.Name) == &M)
        Proc(M.Name);
}

// An empty text unbinds the event. Otherwise the method must exist in the root's class with
// exactly the event's type, and it is bound to the root as its object.
void TMethodProperty::SetValue(const String& Value) const {
  if (Value.empty()) return SetMethodValue(nullptr, nullptr);
  TComponent* Root = Designer() ? Designer()->GetRoot() : nullptr;
  const TMethodInfo* Method = Root ? Root->ClassType()->FindMethod(Value) : nullptr;
  if (!Method || Method->MethodType != GetPropType())
    RaiseInvalidPropertyValue("no method " + QuotedStr(Value) + " of type " + GetPropType()->Name +
                              " in the designed form");
  SetMethodValue(Root, Method);
}

// Editor lookup, creation and the property walk

TClass GetPropertyEditorClass(const TPropInfo* PropInfo, TClass ObjectClass) {
  // A registration for the type, class and property name takes precedence over the built-in
  // choice.
  if (TClass Registered = FindPropertyEditorClass(PropInfo->PropType, ObjectClass, PropInfo->Name))
    return Registered;
  return DefaultEditorClass(PropInfo);
}

std::unique_ptr<TPropertyEditor> CreatePropertyEditor(TClass EditorClass, IDesigner* Designer,
                                                      int PropCount) {
  // The ancestry check is what makes the static_cast below valid, and a class without a factory
  // cannot be created from metadata.
  if (!EditorClass || !EditorClass->InheritsFrom(TPropertyEditor::StaticClass()) ||
      !EditorClass->Factory)
    throw EPropertyError("Cannot create a property editor of class " +
                         (EditorClass ? EditorClass->ClassName : String("nil")));
  // The arguments live only for this call, so an editor must copy what it needs from them in its
  // constructor.
  TPropertyEditorArgs Args(Designer, PropCount);
  return std::unique_ptr<TPropertyEditor>(
      static_cast<TPropertyEditor*>(EditorClass->Factory(&Args)));
}

namespace {

// The walk behind GetComponentProperties. Proc answers whether the walk goes
// on; once it says no, no further editor is even created. True when the walk
// ran to its end.
bool WalkComponentProperties(const std::vector<TPersistent*>& Components, TTypeKinds Filter,
                             IDesigner* Designer,
                             const std::function<bool(const IProperty&)>& Proc) {
  // An empty selection or one with a null object offers nothing, and still counts as a walk that
  // ran to its end.
  if (Components.empty() ||
      std::find(Components.begin(), Components.end(), nullptr) != Components.end())
    return true;
  const int Count = static_cast<int>(Components.size());
  TClass FirstClass = Components[0]->ClassType();
  // The first object's properties drive the walk; the other objects can only narrow the list.
  for (const TPropInfo* P : FirstClass->AllProperties()) {
    // A property redeclared by a derived class is listed once, as redeclared.
    if (FirstClass->FindProperty(P->Name) != P) continue;
    if (!P->PropType || !Filter.Contains(P->PropType->Kind)) continue;
    // A read-only property is of no use here unless it holds an object, whose own properties may
    // still be writable.
    if (!P->IsWritable() && P->PropType->Kind != tkClass) continue;
    const TClass EditorClass = GetPropertyEditorClass(P, FirstClass);
    std::vector<const TPropInfo*> Infos{P};
    // Each further object needs a property of the same name, type and editor class. The first
    // mismatch leaves Infos short, and the count check below then drops the property.
    for (int I = 1; I < Count; ++I) {
      TClass Class = Components[I]->ClassType();
      const TPropInfo* Q = Class->FindProperty(P->Name);
      if (!Q || Q->PropType != P->PropType || GetPropertyEditorClass(Q, Class) != EditorClass)
        break;
      Infos.push_back(Q);
    }
    if (static_cast<int>(Infos.size()) != Count) continue;
    std::unique_ptr<TPropertyEditor> Editor = CreatePropertyEditor(EditorClass, Designer, Count);
    // Each object keeps its own property info, because its class may declare other accessors or
    // another default.
    for (int I = 0; I < Count; ++I) Editor->SetPropEntry(I, Components[I], Infos[I]);
    Editor->Initialize();
    // Asked only after the entries are set and Initialize has run, as an editor's attributes may
    // depend on them.
    if (Count > 1 && !Editor->GetAttributes().Contains(paMultiSelect)) continue;
    // The editor is destroyed at the end of this pass, so Proc must not keep the reference; Clone
    // gives a copy that lasts.
    if (!Proc(*Editor)) return false;
  }
  return true;
}

}  // namespace

void GetComponentProperties(std::vector<TPersistent*> Components, TTypeKinds Filter,
                            IDesigner* Designer, const TGetPropProc& Proc) {
  // This caller's Proc has no way to stop, so the wrapper always answers that the walk goes on.
  WalkComponentProperties(Components, Filter, Designer, [&Proc](const IProperty& Prop) {
    Proc(Prop);
    return true;
  });
}

// TComponentEditorArgs

TClass TComponentEditorArgs::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TComponentEditorArgs, TObject>("TComponentEditorArgs").Build();
  return &Meta;
}

// TComponentEditor

TClass TComponentEditor::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TComponentEditor, TObject>("TComponentEditor").Build();
  return &Meta;
}

TComponentEditor::TComponentEditor(TComponent* AComponent, IDesigner* ADesigner)
    : FComponent(AComponent), FDesigner(ADesigner) {}

TComponentEditor::TComponentEditor(TObject* ACreateArgs)
    : TComponentEditor(ComponentEditorArgs(ACreateArgs).Component,
                       ComponentEditorArgs(ACreateArgs).Designer) {}

// The first verb is the default action. The base class has no verbs, so here nothing happens until
// a derived class supplies some.
void TComponentEditor::Edit() {
  if (GetVerbCount() > 0) ExecuteVerb(0);
}

void TComponentEditor::ExecuteVerb(int) {}

String TComponentEditor::GetVerb(int) const { return String(); }

int TComponentEditor::GetVerbCount() const { return 0; }

void TComponentEditor::Copy() {}

// TDefaultEditor

TClass TDefaultEditor::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TDefaultEditor, TComponentEditor>("TDefaultEditor").Build();
  return &Meta;
}

void TDefaultEditor::Edit() {
  // Cleared on each call, so an event remembered from an earlier Edit cannot be shown again.
  FBestEvent.clear();
  // A walk ended by EditProperty has done what the double-click asked for;
  // the remembered event is shown only when no property took the action.
  const bool RanToTheEnd = WalkComponentProperties({Component()}, AllTypeKinds(), Designer(),
                                                   [&](const IProperty& Prop) {
                                                     bool Continue = true;
                                                     // Continue starts as true, so an override has to set
                                                     // it to false to end the walk.
                                                     EditProperty(Prop, Continue);
                                                     return Continue;
                                                   });
  if (RanToTheEnd && !FBestEvent.empty() && Designer())
    Designer()->ShowMethod(Component(), FBestEvent);
}

// Only remembers the best event and leaves the flag alone, so with this version the walk visits
// all properties before an event is chosen.
void TDefaultEditor::EditProperty(const IProperty& Prop, bool&) {
  if (Prop.GetPropType()->Kind != tkMethod) return;
  // Earlier in this list is better.
  static const String Preferred[] = {"OnCreate", "OnChange", "OnClick"};
  // The rank is the position in the list, and a name not in it gets 3, one past the last. The
  // empty FBestEvent of a fresh search therefore ranks 3 too.
  auto Rank = [](const String& Name) {
    const auto It = std::find_if(std::begin(Preferred), std::end(Preferred),
                                 [&Name](const String& P) { return SameText(P, Name); });
    return It - std::begin(Preferred);
  };
  const String Name = Prop.GetName();
  // The strict comparison means that only a listed event can replace the empty start: OnClick (2)
  // beats it, and OnCreate (0) then beats OnClick. A component with none of the three leaves
  // FBestEvent empty, and Edit shows nothing.
  if (Rank(Name) < Rank(FBestEvent)) FBestEvent = Name;
}

// AComponent must not be null, as its class is read at once. A class without a registered editor
// gets TDefaultEditor, and the caller owns the result.
std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* AComponent, IDesigner* ADesigner) {
  TClass EditorClass = FindComponentEditorClass(AComponent->ClassType());
  if (!EditorClass) EditorClass = TDefaultEditor::StaticClass();
  TComponentEditorArgs Args(AComponent, ADesigner);
  return std::unique_ptr<TComponentEditor>(
      static_cast<TComponentEditor*>(EditorClass->Factory(&Args)));
}
