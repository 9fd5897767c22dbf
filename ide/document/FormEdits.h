// The edits the designer itself makes to a form (TFormDocument's
// SetControlBounds, DeleteComponents, PlaceComponent, CopyComponents,
// PasteComponents, PlaceComponentInMiddle), and the rules they share with
// the palette.
//
// SetControlBounds moves and resizes controls, whatever their class
// (ComponentBounds.h); nothing happens when no bounds change. DeleteComponents frees components of
// the form (never the root), after the selection has moved to the root. PlaceComponent creates a
// component of Class owned by the root, with a unique name made from the
// class name, at At (form coordinates) when it is a visual control, and
// selects it; it raises EInvalidOperation for a class that cannot be placed.
// Given Bounds instead, a visual control takes them whole (the size dragged
// on the surface), in the same one change.
//
// CopyComponents writes each component of the form with the form writer, one
// "object ... end" block after another, as the form file holds them:
// references keep the names they have. PasteComponents reads such text (from
// this or another form or designer) into the form through the reader of form
// files (ReadFormText): its limits, and placeholders for classes the designer
// does not have. A block whose name the form already uses gets a unique one,
// references among the pasted blocks follow the renaming, references to
// components the form lacks are dropped, and a renamed control is moved one
// grid step so that it does not hide its original. The pasted components
// become the selection. A text the reader refuses, or a block of a class that
// cannot stand on a form, raises EReadError and leaves the form as it was.
#pragma once

#include "iwcolor/IWControl.h"

// The step controls snap to on the surface unless the user chose another
// (within MinDesignGrid..MaxDesignGrid), and the offset of a pasted copy.
constexpr Integer DesignGrid = 8;
constexpr Integer MinDesignGrid = 2, MaxDesignGrid = 64;

struct TBoundsChange {
  TComponent* Control;
  TRect Bounds;  // in the coordinates of the component it is stored in
};

// Whether a component of Class may stand on a form, placed from the palette
// or pasted: a component class with a factory that is neither a form's root,
// nor one of the toolkit's own window controls, nor a data set's field
// (which its data set makes).
bool IsPlaceableClass(TClass Class);

// Two letters that tell classes apart on an icon (the surface's tray, the
// palette): the class name's first capitals after its leading T.
String ClassInitials(const String& ClassName);
