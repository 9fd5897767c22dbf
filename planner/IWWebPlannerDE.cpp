#include "planner/IWWebPlannerDE.h"

#include "rtl/SysInit.h"

namespace {
TUnitInitCount InitCount;
}

extern "C" {

void IWWebPlannerDE_Initialization() { InitCount.Startup(); }
void IWWebPlannerDE_Finalization() { InitCount.Shutdown(); }

}  // extern "C"

// TIWWebPlannerEditor

TClass TIWWebPlannerEditor::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TIWWebPlannerEditor, TDefaultEditor>("TIWWebPlannerEditor").Build();
  return &Meta;
}

void TIWWebPlannerEditor::EditProperty(const IProperty& Prop, bool& Continue) {
  if (CompareText(Prop.GetName(), "ITEMS") == 0) {
    Prop.Edit();
    Continue = false;
  }
}
