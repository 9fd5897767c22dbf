// Every change the design surface and the palette make to a form goes
// through these functions, so that each one is a single step of the form's
// history and ends in the document's modification notice.
#pragma once

#include <vector>

#include "ide/document/FormDocument.h"
#include "iwcolor/IWControl.h"

struct TBoundsChange {
  TIWControl* Control;
  TRect Bounds;  // in form coordinates
};

// A name for a new component of the form: Base followed by the smallest
// number from 1 that no component of Root has (letter case ignored) and
// that Taken does not hold.
String UniqueComponentName(const TComponent* Root, const String& Base,
                           const std::vector<String>& Taken = {});

// Whether a component of Class may stand on a form: a component class with a
// factory that is neither a form's root, nor one of the toolkit's own window
// controls, nor a data set's field (which its data set makes).
bool IsPlaceableClass(TClass Class);

// Moves and resizes the controls; nothing happens when no bounds change.
void SetControlBounds(TFormDocument& Doc, const std::vector<TBoundsChange>& Changes);

// Frees the components (never the root), after the selection has moved to
// the root so that nothing shown keeps pointing at them.
void DeleteComponents(TFormDocument& Doc, const std::vector<TComponent*>& Components);

// Creates a component of Class owned by the root, with a unique name made
// from the class name, at At (form coordinates) when it is a visual control,
// and selects it. Raises EInvalidOperation for a class that cannot be placed.
TComponent* PlaceComponent(TFormDocument& Doc, TClass Class, TPoint At);

// The form text of the components, one "object ... end" block after another,
// as the form file holds them; references keep the names they have.
String CopyComponents(TFormDocument& Doc, const std::vector<TComponent*>& Components);

// Reads form text made by CopyComponents (from this or another form or
// designer) into the open form through the reader of form files
// (ReadFormText): its limits, and placeholders for classes the designer does
// not have. A
// block whose name the form already uses gets a unique one, references among
// the pasted blocks follow the renaming, references to components the form
// lacks are dropped, and a renamed control is moved one grid step so that it
// does not hide its original. The pasted components become the selection.
// A text the reader refuses, or a block of a class that cannot stand on a
// form (IsPlaceableClass), raises EReadError and leaves the form as it was.
std::vector<TComponent*> PasteComponents(TFormDocument& Doc, const String& Text);
