// The color property editor's unit and the custom palette shared by every
// color dialog of the package.
#pragma once

#include "rtl/Classes.h"

// The custom palette: one entry per palette cell in row-major order, each a
// custom color identifier or empty. Exists from the unit's start-up to its
// shut-down, so additions outlive each dialog but not the loaded package.
extern TStringList* SharedCustomColors;

extern "C" {
void REZODURUDDsnColor_Initialization();
void REZODURUDDsnColor_Finalization();
}
