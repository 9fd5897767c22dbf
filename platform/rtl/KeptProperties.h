// What a persistent keeps of its form file's properties, looked up and
// changed by name. The last statement of a name is the one that holds.
#pragma once

#include "rtl/Classes.h"
#include "rtl/FormParser.h"
#include "rtl/RtlApi.h"

// The kept property named Name (letter case aside), or null.
const TFormProperty* KeptProperty(const TPersistent* P, const String& Name);
// The integer kept under Name, when one of 32 bits is kept.
PD_RTL_API bool KeptInteger(const TPersistent* P, const String& Name, Integer& Value);
// The string kept under Name, or empty.
PD_RTL_API String KeptString(const TPersistent* P, const String& Name);
// The identifier kept under Name ("alBottom", "False"), or empty.
PD_RTL_API String KeptIdent(const TPersistent* P, const String& Name);
// Gives the kept property Name the integer Value, where the file has it, or
// keeps it anew after the others. A property that holds Value already stays
// as it was, its spelling included.
PD_RTL_API void SetKeptInteger(TPersistent* P, const String& Name, Integer Value);
