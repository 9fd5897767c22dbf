// The editor base classes: the property editor family with a default editor
// per type kind, the component editors, and the walk over an object's
// properties that the host and the default component editor share.
#pragma once

#include <memory>

#include "designide/DesignIdeApi.h"
#include "designide/DesignIntf.h"

// What the class factory hands a property editor's TObject* constructor
// (see DesignIntf.h).
class TPropertyEditorArgs : public TObject {
 public:
  TPropertyEditorArgs(IDesigner* ADesigner, int APropCount)
      : Designer(ADesigner), PropCount(APropCount) {}
  RTL_CLASS_METADATA()
  IDesigner* Designer;
  int PropCount;
};

// The editor of one property across PropCount selected objects. It is made
// (through the registry) while the properties are listed, given SetPropEntry
// for every object and Initialize, and handed to the lister, which reads the
// row's name, value text and attributes from it. The Object Inspector keeps a
// Clone of it for the row while the selection and the rows stand, and asks
// that copy for the row's value list and drawing; an action that may list
// the rows again (SetValue, Edit, Activate) runs on a Clone of its own. So an
// editor may live across many calls, but keeps no state of its own between
// them beyond its entries: every answer is read from the objects.
class PD_DESIGNIDE_API TPropertyEditor : public TObject, public IProperty {
 public:
  TPropertyEditor(IDesigner* ADesigner, int APropCount);
  // The class factory's entry; code creates editors with the one above.
  explicit TPropertyEditor(TObject* ACreateArgs);
  RTL_CLASS_METADATA()

  // Called by the host once every entry is set, before any other operation.
  // The default does nothing.
  virtual void Initialize();
  // Called by the host for each selected object, Index from 0 to
  // PropCount() - 1: AInstance holds the property APropInfo.
  virtual void SetPropEntry(int Index, TPersistent* AInstance, const TPropInfo* APropInfo);

  // Does nothing.
  void Activate() const override;
  // True for a single object; the typed editors compare the values.
  bool AllEqual() const override;
  bool AutoFill() const override;
  // With a value list: moves the value to the entry after the current one
  // (the first when the current one is not listed). Otherwise nothing.
  void Edit() const override;
  // [paRevertable].
  TPropertyAttributes GetAttributes() const override;
  // 255.
  int GetEditLimit() const override;
  // Compares the first object's value with the property's default.
  bool GetIsDefault() const override;
  String GetName() const override;
  // No sub-properties.
  void GetProperties(const TGetPropProc& Proc) const override;
  const TPropInfo* GetPropInfo() const override;
  PTypeInfo GetPropType() const override;
  // "(unknown)": the typed editors render their own kind.
  String GetValue() const override;
  // No values.
  void GetValues(const TGetStrProc& Proc) const override;
  String GetVisualValue() const override;
  // Does nothing: the typed editors parse their own kind, and an editor
  // whose own SetValue calls this one first changes nothing by it.
  void SetValue(const String& Value) const override;

  // Called by the host to keep an editor beyond one action (the Object
  // Inspector keeps one per row while its selection stands): a new,
  // initialised editor of the same class for the same entries, or null when
  // the class cannot make one. The default makes it through the class
  // factory; an editor built with other arguments overrides it.
  virtual std::unique_ptr<TPropertyEditor> Clone() const;

  // Called by the host to offer "reset to default" on the property's row:
  // whether every object's property has a default its class declares (an
  // ordinal's, which a form file leaves out). The default answers from the
  // entries' type information.
  virtual bool HasDefaultValue() const;
  // Called by the host with HasDefaultValue: whether every object holds
  // that default already.
  virtual bool HoldsDefaultValue() const;
  // Called by the host's "reset to default": gives every object the
  // property's default, then sends the modification notice. Raises
  // EPropertyError for a property without one.
  virtual void ResetToDefault() const;

  TPersistent* GetComponent(int Index) const;
  int PropCount() const { return static_cast<int>(FPropList.size()); }
  IDesigner* Designer() const { return FDesigner; }

  // Value access. The getters read the first object (or the one at Index);
  // the setters write every object, then send the designer the modification
  // notice. For a class property GetOrdValue yields the object's address, as
  // the platform does. Writing a property without a setter raises
  // EPropertyError.
  Int64 GetOrdValue() const { return GetOrdValueAt(0); }
  Int64 GetOrdValueAt(int Index) const;
  void SetOrdValue(Int64 Value) const;
  String GetStrValue() const { return GetStrValueAt(0); }
  String GetStrValueAt(int Index) const;
  void SetStrValue(const String& Value) const;
  TObject* GetObjValue() const { return GetObjValueAt(0); }
  TObject* GetObjValueAt(int Index) const;
  void SetObjValue(TObject* Value) const;
  TMethodRef GetMethodValue() const { return GetMethodValueAt(0); }
  TMethodRef GetMethodValueAt(int Index) const;
  // Binds Method of Data (null Method: unbinds) on every object.
  void SetMethodValue(TObject* Data, const TMethodInfo* Method) const;
  // The modification notice to the designer.
  void Modified() const;

 protected:
  const TPropInfo& PropInfoAt(int Index) const;
  [[noreturn]] void RaiseReadOnly() const;

 private:
  struct TInstProp {
    TPersistent* Instance = nullptr;
    const TPropInfo* PropInfo = nullptr;
  };
  IDesigner* FDesigner;
  std::vector<TInstProp> FPropList;
};

// Raised for text a property cannot take.
[[noreturn]] void RaiseInvalidPropertyValue();
[[noreturn]] void RaiseInvalidPropertyValue(const String& Detail);

// Integers, enumerations, sets: values compared as ordinals.
class PD_DESIGNIDE_API TOrdinalProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  RTL_CLASS_METADATA()
  bool AllEqual() const override;
  // [paMultiSelect, paRevertable].
  TPropertyAttributes GetAttributes() const override;
  int GetEditLimit() const override;
};

class PD_DESIGNIDE_API TIntegerProperty : public TOrdinalProperty {
 public:
  using TOrdinalProperty::TOrdinalProperty;
  RTL_CLASS_METADATA()
  String GetValue() const override;
  // Decimal or "$" hexadecimal; anything else raises EPropertyError.
  void SetValue(const String& Value) const override;
};

// The enumeration's identifiers, offered in a list.
class TEnumProperty : public TOrdinalProperty {
 public:
  using TOrdinalProperty::TOrdinalProperty;
  RTL_CLASS_METADATA()
  // [paValueList, paMultiSelect].
  TPropertyAttributes GetAttributes() const override;
  String GetValue() const override;
  // The identifiers in ordinal order.
  void GetValues(const TGetStrProc& Proc) const override;
  // An identifier of the enumeration, letter case ignored.
  void SetValue(const String& Value) const override;
};

// Boolean: the enumeration False, True, kept apart so that a registration can
// single it out.
class TBoolProperty : public TEnumProperty {
 public:
  using TEnumProperty::TEnumProperty;
  RTL_CLASS_METADATA()
};

// A set shown as "[a,b]" and expanded into one True/False row per element.
class TSetProperty : public TOrdinalProperty {
 public:
  using TOrdinalProperty::TOrdinalProperty;
  RTL_CLASS_METADATA()
  // [paMultiSelect, paSubProperties, paReadOnly, paRevertable].
  TPropertyAttributes GetAttributes() const override;
  // One TSetElementProperty per element of the set's enumeration.
  void GetProperties(const TGetPropProc& Proc) const override;
  String GetValue() const override;
};

// One element of a set: True when the set holds it.
class PD_DESIGNIDE_API TSetElementProperty : public TPropertyEditor {
 public:
  TSetElementProperty(IDesigner* ADesigner, int APropCount, int AElement);
  RTL_CLASS_METADATA()
  bool AllEqual() const override;
  // [paMultiSelect, paValueList, paSortList].
  TPropertyAttributes GetAttributes() const override;
  bool GetIsDefault() const override;
  // The element's identifier.
  String GetName() const override;
  String GetValue() const override;
  void GetValues(const TGetStrProc& Proc) const override;
  // "True" or "False", letter case ignored.
  void SetValue(const String& Value) const override;
  // The same element of the same set.
  std::unique_ptr<TPropertyEditor> Clone() const override;
  // The element as the set's declared default has it.
  bool HoldsDefaultValue() const override;
  void ResetToDefault() const override;

 private:
  bool HasElement(int Index) const;
  bool DefaultHasElement(int Index) const;
  int FElement;
};

class PD_DESIGNIDE_API TStringProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  RTL_CLASS_METADATA()
  bool AllEqual() const override;
  // [paMultiSelect, paRevertable].
  TPropertyAttributes GetAttributes() const override;
  // No practical limit.
  int GetEditLimit() const override;
  String GetValue() const override;
  // Stores the text as it is.
  void SetValue(const String& Value) const override;
};

// An object the property holds (a font, a picture): shown by its type's name
// and expanded into the object's own published properties.
class PD_DESIGNIDE_API TClassProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  RTL_CLASS_METADATA()
  // [paMultiSelect, paSubProperties, paReadOnly].
  TPropertyAttributes GetAttributes() const override;
  // The held objects' published properties; nothing when one object holds
  // none.
  void GetProperties(const TGetPropProc& Proc) const override;
  // "(" type name ")".
  String GetValue() const override;
  // An object is not made from text: any text leaves the property as it is,
  // so that an editor built on this one can act on the text after it.
  void SetValue(const String&) const override {}
};

// A reference to another designed component, picked by name.
class TComponentProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  RTL_CLASS_METADATA()
  bool AllEqual() const override;
  // [paMultiSelect, paValueList, paSortList, paRevertable].
  TPropertyAttributes GetAttributes() const override;
  // The referenced component's name, empty for none.
  String GetValue() const override;
  // The designed components (the root and those it owns) of the property's
  // class, by name.
  void GetValues(const TGetStrProc& Proc) const override;
  // A designed component's name of the property's class, or empty for none.
  void SetValue(const String& Value) const override;
};

// A collection held by the property, edited in the host's collection editor.
class TCollectionProperty : public TClassProperty {
 public:
  using TClassProperty::TClassProperty;
  RTL_CLASS_METADATA()
  // Asks the designer to open its collection editor on the first object's
  // collection.
  void Edit() const override;
  // [paDialog, paReadOnly].
  TPropertyAttributes GetAttributes() const override;
};

// An event: shows the name of the bound method of the designed root.
class TMethodProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  RTL_CLASS_METADATA()
  bool AllEqual() const override;
  // Asks the designer to show the event's handler.
  void Edit() const override;
  // [paMultiSelect, paValueList, paSortList, paRevertable].
  TPropertyAttributes GetAttributes() const override;
  String GetValue() const override;
  // The root's published methods of the event's type.
  void GetValues(const TGetStrProc& Proc) const override;
  // Binds the root's published method of that name (of the event's type), or
  // unbinds for an empty text.
  void SetValue(const String& Value) const override;
};

// The editor class the host uses for a property of an object of
// ObjectClass: the registered one, else the default for the property's kind.
PD_DESIGNIDE_API TClass GetPropertyEditorClass(const TPropInfo* PropInfo, TClass ObjectClass);
// Creates an editor through its class factory.
PD_DESIGNIDE_API std::unique_ptr<TPropertyEditor> CreatePropertyEditor(TClass EditorClass,
                                                                       IDesigner* Designer,
                                                                       int PropCount);

// Presents the properties that every object of Components has, of a kind in
// Filter, in the first object's order: for each one an editor is created
// (through the registry), given every object, initialised, handed to Proc and
// destroyed. With several objects, properties whose editor lacks
// paMultiSelect, or whose objects would get different editor classes, are
// left out. Properties that cannot be written are left out unless they hold
// an object. Components is taken by value: Proc may reach the host, which may
// change the list it passed (a new selection) before Proc returns.
PD_DESIGNIDE_API void GetComponentProperties(std::vector<TPersistent*> Components,
                                             TTypeKinds Filter, IDesigner* Designer,
                                             const TGetPropProc& Proc);

// What the class factory hands a component editor's TObject* constructor.
class TComponentEditorArgs : public TObject {
 public:
  TComponentEditorArgs(TComponent* AComponent, IDesigner* ADesigner)
      : Component(AComponent), Designer(ADesigner) {}
  RTL_CLASS_METADATA()
  TComponent* Component;
  IDesigner* Designer;
};

// The editor of one designed component: its double-click action and the
// verbs of its context menu. Created for one action and destroyed.
class PD_DESIGNIDE_API TComponentEditor : public TObject {
 public:
  TComponentEditor(TComponent* AComponent, IDesigner* ADesigner);
  // The class factory's entry; code creates editors with the one above.
  explicit TComponentEditor(TObject* ACreateArgs);
  RTL_CLASS_METADATA()

  // Called when the user double-clicks the component. The default runs the
  // first verb when there is one.
  virtual void Edit();
  // Called when the user picks context-menu verb Index (0 to
  // GetVerbCount() - 1). The default does nothing.
  virtual void ExecuteVerb(int Index);
  // The menu text of verb Index. The default has none and returns "".
  virtual String GetVerb(int Index) const;
  // How many verbs the context menu gets; the default has none.
  virtual int GetVerbCount() const;
  // Called after the component was copied to the clipboard, to add formats
  // of its own. The default adds none.
  virtual void Copy();

  TComponent* Component() const { return FComponent; }
  IDesigner* Designer() const { return FDesigner; }

 private:
  TComponent* FComponent;
  IDesigner* FDesigner;
};

// The editor of components without one of their own: a double-click walks
// the component's properties through EditProperty and then shows the event
// the walk settled on.
class PD_DESIGNIDE_API TDefaultEditor : public TComponentEditor {
 public:
  using TComponentEditor::TComponentEditor;
  RTL_CLASS_METADATA()

  // Presents every property and event of the component, one after the other,
  // to EditProperty, until Continue comes back false. When the walk ran to
  // its end, asks the designer to show the event remembered by the default
  // EditProperty, if any.
  void Edit() override;
  // Called by Edit for each property, with Continue true; set it to false to
  // end the walk. The default remembers the component's OnCreate, else
  // OnChange, else OnClick event, and lets the walk go on.
  virtual void EditProperty(const IProperty& Prop, bool& Continue);

 private:
  String FBestEvent;
};

// The registered editor for AComponent's class, or a TDefaultEditor.
PD_DESIGNIDE_API std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* AComponent,
                                                                      IDesigner* ADesigner);
