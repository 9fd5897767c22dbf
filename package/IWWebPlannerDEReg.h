// The registration unit: tells the host which editor edits which planner
// component and property.
#pragma once

extern "C" {
// Registers the package's editors with the host, in a fixed order. Checks
// and catches nothing: a failing registration reaches the host's loader.
void IWWebPlannerDEReg_Register();
void IWWebPlannerDEReg_Initialization();
void IWWebPlannerDEReg_Finalization();
}
