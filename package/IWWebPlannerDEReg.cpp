#include "package/IWWebPlannerDEReg.h"

#include "designide/DesignIntf.h"
#include "planner/IWWebPlannerDE.h"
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
  RegisterComponentEditor(TORXIWWebPlanner::StaticClass(), TIWWebPlannerEditor::StaticClass());
}

}  // extern "C"
