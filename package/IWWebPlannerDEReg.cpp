/*
 * Binds editor classes to what they edit: the field names of the item source, the background
 * picture, the planner itself and the TIWColor properties of seven planner classes. Register only
 * hands class and type descriptors to the host, and no editor is created here. The Initialization
 * and Finalization exports work on InitCount alone, which Register never reads.
 */
#include "package/IWWebPlannerDEReg.h"

#include "color/REZODURUDDsnColor.h"
#include "designide/DesignIntf.h"
#include "planner/IWWebPlannerDE.h"
#include "plannerrt/IWDBWebPlanner.h"
#include "plannerrt/IWWebPlanner.h"
#include "rtl/SysInit.h"

namespace {
TUnitInitCount InitCount;
}

extern "C" {

void IWWebPlannerDEReg_Initialization() { InitCount.Startup(); }
void IWWebPlannerDEReg_Finalization() { InitCount.Shutdown(); }

// One call per registration, in the order the host is to see them.
void IWWebPlannerDEReg_Register() {
  // TPlannerFieldNameProperty::GetValues takes the selected component to be a TORXIWDBItemSource,
  // so this editor must not be registered for an unrelated class.
  RegisterPropertyEditor(TypeInfo_String(), TORXIWDBItemSource::StaticClass(), "StartTimeField",
                         TPlannerFieldNameProperty::StaticClass());
  RegisterPropertyEditor(TypeInfo_String(), TORXIWDBItemSource::StaticClass(), "EndTimeField",
                         TPlannerFieldNameProperty::StaticClass());
  RegisterPropertyEditor(TypeInfo_String(), TORXIWDBItemSource::StaticClass(), "KeyField",
                         TPlannerFieldNameProperty::StaticClass());
  RegisterPropertyEditor(TypeInfo_String(), TORXIWDBItemSource::StaticClass(), "NotesField",
                         TPlannerFieldNameProperty::StaticClass());
  RegisterPropertyEditor(TypeInfo_String(), TORXIWDBItemSource::StaticClass(), "SubjectField",
                         TPlannerFieldNameProperty::StaticClass());
  RegisterPropertyEditor(TypeInfo_String(), TORXIWDBItemSource::StaticClass(), "ResourceField",
                         TPlannerFieldNameProperty::StaticClass());
  // The editor reads the property's value as a pointer to a TIPicture, so the type given here has
  // to stay TIPicture.
  RegisterPropertyEditor(TIPicture::StaticClass()->TypeInfo(),
                         TORXIWCustomWebPlanner::StaticClass(), "Background",
                         TORXIWPlanImageProperty::StaticClass());
  RegisterComponentEditor(TORXIWWebPlanner::StaticClass(), TIWWebPlannerEditor::StaticClass());
  // An empty property name matches every TIWColor property of the class, so a colour property
  // added to one of these classes gets the editor without a new call. A further class with colours
  // needs a call of its own.
  RegisterPropertyEditor(TypeInfo_TIWColor(), TPopupEdit::StaticClass(), "",
                         TREZODURUDColorEditor::StaticClass());
  RegisterPropertyEditor(TypeInfo_TIWColor(), TBands::StaticClass(), "",
                         TREZODURUDColorEditor::StaticClass());
  RegisterPropertyEditor(TypeInfo_TIWColor(), TPositionProp::StaticClass(), "",
                         TREZODURUDColorEditor::StaticClass());
  RegisterPropertyEditor(TypeInfo_TIWColor(), TPlannerSideBar::StaticClass(), "",
                         TREZODURUDColorEditor::StaticClass());
  RegisterPropertyEditor(TypeInfo_TIWColor(), TPlannerDisplay::StaticClass(), "",
                         TREZODURUDColorEditor::StaticClass());
  RegisterPropertyEditor(TypeInfo_TIWColor(), TPlannerHeader::StaticClass(), "",
                         TREZODURUDColorEditor::StaticClass());
  RegisterPropertyEditor(TypeInfo_TIWColor(), TPlannerItem::StaticClass(), "",
                         TREZODURUDColorEditor::StaticClass());
}

}  // extern "C"
