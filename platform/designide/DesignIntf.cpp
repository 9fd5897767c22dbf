#include "designide/DesignIntf.h"

#include <climits>
#include <optional>
#include <tuple>

#include "designide/DesignEditors.h"

namespace {

struct TRegistration {
  TEditorRegistrationKind Kind;
  PTypeInfo PropertyType;  // null for a component editor
  TClass ComponentClass;   // null: any class
  String PropertyName;     // empty: any name
  TClass EditorClass;
  const void* Module;
};

std::vector<TRegistration>& Registrations() {
  static std::vector<TRegistration> List;
  return List;
}

// Steps from Derived up to Base; nullopt when Derived does not derive from it.
std::optional<int> ClassDistance(TClass Derived, TClass Base) {
  int Steps = 0;
  for (TClass C = Derived; C; C = C->Parent, ++Steps)
    if (C == Base) return Steps;
  return std::nullopt;
}

// How far a registration's component class is from the inspected class; a
// registration for any class is farther than every real ancestor.
std::optional<int> ComponentDistance(const TRegistration& R, TClass ComponentClass) {
  if (!R.ComponentClass) return INT_MAX;
  return ClassDistance(ComponentClass, R.ComponentClass);
}

// 0 for the registered type itself. A registration for a class type also
// covers properties whose type is a class derived from it, at the number of
// steps between the two.
std::optional<int> TypeDistance(PTypeInfo Registered, PTypeInfo PropertyType) {
  if (Registered == PropertyType) return 0;
  if (Registered->Kind == tkClass && PropertyType->Kind == tkClass && PropertyType->ClassType &&
      Registered->ClassType)
    return ClassDistance(PropertyType->ClassType, Registered->ClassType);
  return std::nullopt;
}

void CheckEditorClass(TClass EditorClass, TClass Base, const char* What) {
  if (!EditorClass) throw EPropertyError(String("No ") + What + " class given");
  if (!EditorClass->InheritsFrom(Base))
    throw EPropertyError(EditorClass->ClassName + " is not a " + Base->ClassName);
  if (!EditorClass->Factory)
    throw EPropertyError(EditorClass->ClassName +
                         " cannot be created: it must inherit its base's constructors");
}

}  // namespace

TTypeKinds PropertyTypeKinds() {
  return {tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass};
}

TTypeKinds AllTypeKinds() { return PropertyTypeKinds() + TTypeKinds{tkMethod}; }

void RegisterPropertyEditor(PTypeInfo PropertyType, TClass ComponentClass,
                            const String& PropertyName, TClass EditorClass) {
  if (!PropertyType) throw EPropertyError("No property type given for a property editor");
  CheckEditorClass(EditorClass, TPropertyEditor::StaticClass(), "property editor");
  Registrations().push_back(
      {rkProperty, PropertyType, ComponentClass, PropertyName, EditorClass, RegisteringModule()});
}

void RegisterComponentEditor(TClass ComponentClass, TClass EditorClass) {
  CheckEditorClass(EditorClass, TComponentEditor::StaticClass(), "component editor");
  Registrations().push_back(
      {rkComponent, nullptr, ComponentClass, String(), EditorClass, RegisteringModule()});
}

void UnregisterModuleEditors(const void* Module) {
  std::erase_if(Registrations(), [Module](const TRegistration& R) { return R.Module == Module; });
}

// The property editor lookup. A registration covers a property when its type
// is the property's type (or, for class types, an ancestor class of it), its
// component class is the object's class or an ancestor (or any class), and
// its name is the property's name (letter case ignored) or empty. Among the
// registrations that cover it, decided in this order, each step only when
// all before it tie:
//   1. one naming the property beats one for any name;
//   2. the nearer component class beats the farther; any class is farthest;
//   3. the exact property type beats an ancestor class type, and a nearer
//      ancestor beats a farther one;
//   4. the later registration beats the earlier.
TClass FindPropertyEditorClass(PTypeInfo PropertyType, TClass ComponentClass,
                               const String& PropertyName) {
  if (!PropertyType) return nullptr;
  using TScore = std::tuple<bool, int, int>;  // named, -component distance, -type distance
  std::optional<TScore> Best;
  TClass Result = nullptr;
  for (const TRegistration& R : Registrations()) {
    if (R.Kind != rkProperty) continue;
    const bool Named = !R.PropertyName.empty();
    if (Named && !SameText(R.PropertyName, PropertyName)) continue;
    const std::optional<int> Component = ComponentDistance(R, ComponentClass);
    if (!Component) continue;
    const std::optional<int> Type = TypeDistance(R.PropertyType, PropertyType);
    if (!Type) continue;
    const TScore Score{Named, -*Component, -*Type};
    if (!Best || Score >= *Best) {
      Best = Score;
      Result = R.EditorClass;
    }
  }
  return Result;
}

// The component editor lookup: the nearest registered class wins, any class
// is farthest, and among equals the later registration.
TClass FindComponentEditorClass(TClass ComponentClass) {
  std::optional<int> Best;
  TClass Result = nullptr;
  for (const TRegistration& R : Registrations()) {
    if (R.Kind != rkComponent) continue;
    const std::optional<int> Distance = ComponentDistance(R, ComponentClass);
    if (!Distance) continue;
    if (!Best || *Distance <= *Best) {
      Best = Distance;
      Result = R.EditorClass;
    }
  }
  return Result;
}

std::vector<TEditorRegistration> EditorRegistrations() {
  std::vector<TEditorRegistration> Result;
  for (const TRegistration& R : Registrations())
    Result.push_back({R.Kind, R.PropertyType ? R.PropertyType->Name : String(),
                      R.ComponentClass ? R.ComponentClass->ClassName : String(), R.PropertyName,
                      R.EditorClass->ClassName, R.Module});
  return Result;
}
