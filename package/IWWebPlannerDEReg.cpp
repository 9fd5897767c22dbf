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

// One call per registration, in the order the host is to see them: the
// data source's field names, the background picture, the planner's
// component editor, then the web color of each class that has one.
void IWWebPlannerDEReg_Register() {
  for (const char* Field : {"StartTimeField", "EndTimeField", "KeyField", "NotesField",
                            "SubjectField", "ResourceField"})
    RegisterPropertyEditor(TypeInfo_String(), TORXIWDBItemSource::StaticClass(), Field,
                           TPlannerFieldNameProperty::StaticClass());
  RegisterPropertyEditor(TIPicture::StaticClass()->TypeInfo(),
                         TORXIWCustomWebPlanner::StaticClass(), "Background",
                         TORXIWPlanImageProperty::StaticClass());
  RegisterComponentEditor(TORXIWWebPlanner::StaticClass(), TIWWebPlannerEditor::StaticClass());
  for (TClass Colored :
       {TPopupEdit::StaticClass(), TBands::StaticClass(), TPositionProp::StaticClass(),
        TPlannerSideBar::StaticClass(), TPlannerDisplay::StaticClass(),
        TPlannerHeader::StaticClass(), TPlannerItem::StaticClass()})
    RegisterPropertyEditor(TypeInfo_TIWColor(), Colored, "", TREZODURUDColorEditor::StaticClass());
}

}  // extern "C"
