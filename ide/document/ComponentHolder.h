// Which component a component of the form is stored inside, which ones may
// store it, and moving it from one to another: the hierarchy the form file
// is written in (FormStructure.h), changed by the tree's drags and put back
// by undo.
#pragma once

#include <functional>
#include <vector>

#include "rtl/Classes.h"

class TFormStructure;

// The component C is stored inside: the placeholder that holds it, the
// control that is its parent, else the root.
TComponent* StoredIn(const TComponent* C, TComponent* Root);

// Whether Holder may store Child, as panels, group boxes, tab sheets,
// frames and the form do: the root takes any component; a container takes
// the visual controls that can stand in it (a toolkit control only a
// toolkit control or a component the designer has no class for, a web
// control only a component of a class the designer lacks). Nothing goes
// into itself or into a component stored inside it, and a page stays in
// its page control.
bool CanStore(const TFormStructure& Structure, const TComponent* Holder, const TComponent* Child);

// Stores C inside Holder (the root or a component of its form), among
// Holder's other children at the place C's place in the form's list gives
// it; IndexOf tells where a component stands in that list.
void PutInHolder(TComponent* C, TComponent* Holder, TComponent* Root,
                 const std::function<int(const TComponent*)>& IndexOf);

// Puts back in place, among what Holder stores, those of Moved (components
// that moved in the form's list) that now stand out of the list's order
// there; the others keep their places. It costs what Holder stores once.
void KeepHeldOrder(TComponent* Holder, const std::vector<TComponent*>& Moved, TComponent* Root,
                   const std::function<int(const TComponent*)>& IndexOf);
