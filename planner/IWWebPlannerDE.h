// The planner's editors: the component editor of the planner and the
// property editors of its data-bound item source and its background picture.
#pragma once

#include "designide/DesignEditors.h"

class TIPicture;

// Double-clicking a planner opens the editor of its "ITEMS" property and
// does nothing else; it adds no verbs.
class TIWWebPlannerEditor : public TDefaultEditor {
 public:
  using TDefaultEditor::TDefaultEditor;
  RTL_CLASS_METADATA()

  // Edits the property named "ITEMS" in any letter case and ends the walk
  // there; every other property is passed over. Exceptions of the property's
  // editor reach the host with Continue left as it was.
  void EditProperty(const IProperty& Prop, bool& Continue) override;
};

// The field-name properties of the data-bound item source: a drop-down of
// the field names of the data set behind its data source. The list is an
// offer only; the text is stored as typed or picked.
class TPlannerFieldNameProperty : public TStringProperty {
 public:
  using TStringProperty::TStringProperty;
  RTL_CLASS_METADATA()

  // [paValueList, paSortList]: a drop-down the host sorts, for a single
  // selected item source only.
  TPropertyAttributes GetAttributes() const override;
  // The field names of the first selected item source's data set, in the
  // data set's order; nothing without a data source or a data set. A failure
  // of the data set to list its fields, or of Proc, reaches the host.
  void GetValues(const TGetStrProc& Proc) const override;
};

// The planner's background picture: shows whether a picture is set, loads
// one from a file chosen in an open-picture dialog and clears it when the
// value text is emptied. The picture object held by the property is changed
// in place, never replaced.
class TORXIWPlanImageProperty : public TClassProperty {
 public:
  using TClassProperty::TClassProperty;
  RTL_CLASS_METADATA()

  // Asks for a JPEG, GIF or bitmap file and loads it into the picture, then
  // tells the designer. Cancelling changes nothing; a failed load, or a file
  // too large to be stored in a form, reaches the host, the picture stays as
  // it was and the designer hears nothing.
  void Edit() const override;
  // [paDialog]: an ellipsis, no sub-properties, no list, one planner only.
  TPropertyAttributes GetAttributes() const override;
  // "(None)" for an empty picture, "(TPicture)" otherwise.
  String GetValue() const override;
  // Empty text clears the picture and tells the designer, also when it was
  // empty already; any other text changes nothing.
  void SetValue(const String& Value) const override;

 private:
  TIPicture* Picture() const;
};

extern "C" {
void IWWebPlannerDE_Initialization();
void IWWebPlannerDE_Finalization();
}
