#include "color/REZODURUDDsnColor.h"

#include "rtl/SysInit.h"

TStringList* SharedCustomColors = nullptr;

namespace {
TUnitInitCount InitCount;
}

extern "C" {

void REZODURUDDsnColor_Initialization() {
  if (InitCount.Startup()) SharedCustomColors = new TStringList();
}

void REZODURUDDsnColor_Finalization() {
  if (!InitCount.Shutdown()) return;
  delete SharedCustomColors;
  SharedCustomColors = nullptr;
}

}  // extern "C"
