// Reaching a published ordinal property by its dotted path ("Header.Color"),
// as a form file names it, through the class metadata.
#pragma once

#include "rtl/Classes.h"

// The object that holds the last segment of Path, and that segment.
inline TPersistent* PropertyHolder(TPersistent* Object, String& Path) {
  for (size_t Dot; (Dot = Path.find('.')) != String::npos; Path = Path.substr(Dot + 1))
    Object = static_cast<TPersistent*>(
        Object->ClassType()->FindProperty(Path.substr(0, Dot))->GetObj(Object));
  return Object;
}

inline Int64 OrdProp(TPersistent* Object, const String& Path) {
  String Name = Path;
  TPersistent* O = PropertyHolder(Object, Name);
  return O->ClassType()->FindProperty(Name)->GetOrd(O);
}

inline void SetOrdProp(TPersistent* Object, const String& Path, Int64 Value) {
  String Name = Path;
  TPersistent* O = PropertyHolder(Object, Name);
  O->ClassType()->FindProperty(Name)->SetOrd(O, Value);
}
