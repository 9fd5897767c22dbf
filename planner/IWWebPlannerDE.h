// The planner's editors: the component editor of the planner and the
// property editors of its data-bound item source and its background picture.
#pragma once

#include "designide/DesignEditors.h"

// Double-clicking a planner opens the editor of its "ITEMS" property and
// does nothing else; it adds no verbs.
class TIWWebPlannerEditor : public TDefaultEditor {
 public:
  using TDefaultEditor::TDefaultEditor;
  static TClass StaticClass();
  TClass ClassType() const override { return StaticClass(); }

  // Edits the property named "ITEMS" in any letter case and ends the walk
  // there; every other property is passed over. Exceptions of the property's
  // editor reach the host with Continue left as it was.
  void EditProperty(const IProperty& Prop, bool& Continue) override;
};

extern "C" {
void IWWebPlannerDE_Initialization();
void IWWebPlannerDE_Finalization();
}
