// A designed component's state as form text, and putting such a state back
// into the same component object, so that pointers to it stay valid.
#pragma once

#include <memory>
#include <unordered_map>

#include "rtl/Classes.h"

struct TFormObject;  // rtl/FormParser.h
class TWrittenTree;  // rtl/FormSource.h

// The component's properties as the form file would store them, with
// references and events named as Form (its owner) sees them. Form itself
// is captured with its own properties only: its components have their own
// states.
String CaptureComponent(TComponent* Component, TComponent* Form);

// Where the writer's tree of the whole form, Written (made by the reader
// just after it read Form), holds the states CaptureComponent would write
// now: the node of each component of Form whose node, its children left
// out, is its state (Written's root is Form's). A component that stores
// components of its own has them in its state, and one whose name the tree
// holds twice (inside another owner too) cannot be told apart; those are
// not in the map.
std::unordered_map<const TComponent*, const TFormObject*> StateNodes(const TWrittenTree& Written,
                                                                     TComponent* Form);
// The state such a node gives, as CaptureComponent writes it: the node's
// own line and properties, without its children.
String NodeState(const TFormObject& Node);

// Makes Component hold State again: the text is read into a scratch instance
// of the component's class, whose properties are then copied over (the
// component's name excepted), sub-objects through their Assign. Raises the
// reader's error for a state that no longer reads (a class gone with its
// package), and EComponentError when the copy does not reproduce State.
void RestoreComponent(TComponent* Component, const String& State, TComponent* Form);
// A fresh, designed instance of Component's class, owned by no one, to read
// a state into before it is copied over Component; raises when the class
// cannot make one.
std::unique_ptr<TComponent> ScratchCopyOf(const TComponent* Component);
// The same result when Component holds Current now, in less time when the
// two states differ only in plain values (numbers, names, strings,
// references): those lines alone are read, and the properties that went
// back to their defaults are reset. Anything else, or a state that a
// plain value refuses, takes RestoreComponent.
void RestoreComponentFrom(TComponent* Component, const String& Current, const String& State,
                          TComponent* Form);

// What From kept of a form file (a reference outside the form, a property
// its class lacks) goes to To, for it and each of its sub-objects and
// collection items, which Assign leaves out; To keeps nothing else.
void CopyKeptProperties(const TPersistent* From, TPersistent* To);

// Where an object of the form sits, as the user reads it: "Planner1",
// "Planner1.Header", "Planner1.Items[2]". Empty for an object outside Form.
String ObjectPath(const TPersistent* Object, const TComponent* Form);
// The object at Path now, or null. IndexHint, where the path's component
// was in Form's list, spares a search through a large form.
TPersistent* FindObjectPath(const String& Path, TComponent* Form, int IndexHint = -1);
// Form's component named Name (letter case ignored), looked for at
// IndexHint first; null when there is none.
TComponent* ComponentNamed(TComponent* Form, const String& Name, int IndexHint = -1);
