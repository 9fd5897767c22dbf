// The design-time interface between a host and the editors of a package:
// property attributes, the IProperty and IDesigner interfaces and the two
// editor registries.
//
// How the registries create editors. Registrations take class references
// (TClass), so an editor is created through the factory that its class
// metadata already holds: TClassBuilder gives every class that can be
// constructed from a TObject* a factory calling that constructor. The editor
// base classes (DesignEditors) have such a constructor, taking a small
// argument record (TPropertyEditorArgs, TComponentEditorArgs) that carries the
// real constructor's arguments. A derived editor inherits it with
// `using Base::Base;` and states its metadata with the ordinary
// TClassBuilder; a class without it has no factory and its registration is
// refused.
#pragma once

#include <vector>

#include "designide/DesignIdeApi.h"
#include "rtl/Classes.h"

enum TPropertyAttribute {
  paValueList,              // the inspector offers a drop-down filled by GetValues
  paSubProperties,          // the inspector can expand the row into GetProperties
  paDialog,                 // the inspector shows an ellipsis button that calls Edit
  paMultiSelect,            // the property is offered while several objects are selected
  paAutoUpdate,             // SetValue after every keystroke
  paSortList,               // the inspector sorts the value list before showing it
  paReadOnly,               // the value text cannot be typed
  paRevertable,             // the value can be reverted to its inherited state
  paFullWidthName,          // the name takes the whole row
  paVolatileSubProperties,  // sub-properties change with the value
  paVCL,
  paNotNestable,  // not shown as a sub-property of a component reference
  paDisplayReadOnly,
  paCustomDropDown,
  paValueEditable,
};
using TPropertyAttributes = TSet<TPropertyAttribute>;

using TTypeKinds = TSet<TTypeKind>;
// Every kind but tkUnknown and tkMethod: the inspector's property page.
PD_DESIGNIDE_API TTypeKinds PropertyTypeKinds();
PD_DESIGNIDE_API TTypeKinds AllTypeKinds();

class IProperty;
// Receives one property editor after another. The editor lives for the
// duration of the call only.
using TGetPropProc = std::function<void(const IProperty& Prop)>;

// The editor of one property of the selected objects, as the host sees it.
// The operations are const: an editor keeps no state between calls, and every
// change goes to the objects it edits.
class IProperty {
 public:
  virtual ~IProperty() = default;
  // Called when the inspector makes this property the current row.
  virtual void Activate() const = 0;
  // True when every selected object holds the same value.
  virtual bool AllEqual() const = 0;
  // True when the inspector may complete typed text from the value list.
  virtual bool AutoFill() const = 0;
  // The ellipsis button or a double-click on the value.
  virtual void Edit() const = 0;
  // How the inspector presents the property.
  virtual TPropertyAttributes GetAttributes() const = 0;
  // The longest text the value cell accepts.
  virtual int GetEditLimit() const = 0;
  // True when the property holds its default value.
  virtual bool GetIsDefault() const = 0;
  // The text of the name cell.
  virtual String GetName() const = 0;
  // The sub-properties of an expandable property (paSubProperties).
  virtual void GetProperties(const TGetPropProc& Proc) const = 0;
  virtual const TPropInfo* GetPropInfo() const = 0;
  virtual PTypeInfo GetPropType() const = 0;
  // The value as text, for the first selected object.
  virtual String GetValue() const = 0;
  // The entries of the drop-down list (paValueList), one call per entry.
  virtual void GetValues(const TGetStrProc& Proc) const = 0;
  // The value cell: GetValue when every object agrees, else empty.
  virtual String GetVisualValue() const = 0;
  // Text typed or picked by the user; raises EPropertyError for text the
  // property cannot take, leaving the objects unchanged.
  virtual void SetValue(const String& Value) const = 0;
};

// The host's form designer, as the editors see it.
class IDesigner {
 public:
  virtual ~IDesigner() = default;
  // Editors call this after every change they make to a designed object; the
  // host marks the design modified.
  virtual void Modified() = 0;
  // The component being designed (the form); it owns the designed components.
  virtual TComponent* GetRoot() const = 0;
  // Makes Instance the designer's selection.
  virtual void SelectComponent(TPersistent* Instance) = 0;
  // Opens the collection editor on Collection. PropertyPath names it for the
  // user ("Planner1.Items").
  virtual void EditCollection(TCollection* Collection, const String& PropertyPath) = 0;
  // Brings the handler of event EventName of Instance in front of the user.
  virtual void ShowMethod(TPersistent* Instance, const String& EventName) = 0;
  // The name under which component references show a designed component.
  virtual String GetComponentName(TComponent* Component) const = 0;
  // The designed component (the root or one it owns) of that name, or null.
  virtual TComponent* GetComponent(const String& Name) const = 0;
};

// Property editor registration: from now on a property of type PropertyType
// of an object of ComponentClass (or a class derived from it; null for any
// class) named PropertyName (empty for any name) is edited by EditorClass,
// which must derive from TPropertyEditor. Tagged with RegisteringModule().
// Raises EPropertyError for a null type or an unusable editor class.
PD_DESIGNIDE_API void RegisterPropertyEditor(PTypeInfo PropertyType, TClass ComponentClass,
                                             const String& PropertyName, TClass EditorClass);
// Component editor registration: components of ComponentClass or derived
// classes are edited by EditorClass, which must derive from TComponentEditor.
PD_DESIGNIDE_API void RegisterComponentEditor(TClass ComponentClass, TClass EditorClass);
// Removes every registration made on behalf of Module.
PD_DESIGNIDE_API void UnregisterModuleEditors(const void* Module);

// The registered property editor class for a property, or null when no
// registration covers it (the caller then takes the default for its kind).
PD_DESIGNIDE_API TClass FindPropertyEditorClass(PTypeInfo PropertyType, TClass ComponentClass,
                                                const String& PropertyName);
// The registered component editor class for a component class, or null.
PD_DESIGNIDE_API TClass FindComponentEditorClass(TClass ComponentClass);

enum TEditorRegistrationKind { rkProperty, rkComponent };
// One registration as the host lists it.
struct TEditorRegistration {
  TEditorRegistrationKind Kind;
  String PropertyType;    // type name; empty for a component editor
  String ComponentClass;  // class name; empty for any class
  String PropertyName;
  String EditorClass;
  const void* Module;
};
// Every registration in force, in the order made.
PD_DESIGNIDE_API std::vector<TEditorRegistration> EditorRegistrations();
