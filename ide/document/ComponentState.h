// A designed component's state as form text, and putting such a state back
// into the same component object, so that pointers to it stay valid.
#pragma once

#include "rtl/Classes.h"

// The component's properties as the form file would store them, with
// references and events named as Form (its owner) sees them.
String CaptureComponent(TComponent* Component, TComponent* Form);

// Makes Component hold State again: the text is read into a scratch instance
// of the component's class, whose properties are then copied over (the
// component's name excepted), sub-objects through their Assign. Raises the
// reader's error for a state that no longer reads (a class gone with its
// package), and EComponentError when the copy does not reproduce State.
void RestoreComponent(TComponent* Component, const String& State, TComponent* Form);

// Where an object of the form sits, as the user reads it: "Planner1",
// "Planner1.Header", "Planner1.Items[2]". Empty for an object outside Form.
String ObjectPath(const TPersistent* Object, const TComponent* Form);
// The object at Path now, or null.
TPersistent* FindObjectPath(const String& Path, TComponent* Form);
