// One item of a component's collection added, deleted, moved or edited, as undo
// records it: the item's own text rather than the component's, so that a
// step on a collection of any size costs what one item costs.
#pragma once

#include <vector>

#include "rtl/Classes.h"

struct TItemChange {
  enum TKind { icAdded, icDeleted, icMoved, icEdited };
  TKind Kind = icAdded;
  // The collection's property path in its component ("Items",
  // "Header.Columns"): a collection that is no item's.
  String Path;
  // Added: the item's place (To); deleted: the place it left (From); moved
  // and edited: both.
  int From = -1, To = -1;
  // The item as the component's state lays it out (WriteItemState at
  // ItemIndent): after the change when added or edited, before it when
  // deleted.
  String Text;
  // Edited: the item before the change, laid out the same way.
  String Was;

  // The same change the other way round (undoing it).
  TItemChange Reversed() const;
};

// Where the item lines of a collection stand in a component's state.
constexpr int ItemIndent = 4;

// The path of Collection within the component of Form it belongs to, as
// TItemChange holds it, or empty when it is not one of a component's own
// (the form's, or inside a collection item).
String ItemCollectionPath(const TCollection* Collection, const TComponent* Form);

// Does Change to Component's collection (Back: undoes it). An item that
// comes back is read from the change's text and written again to check it;
// raises EComponentError when it does not come back whole, and the
// reader's error for a text that no longer reads.
void ApplyItemChange(TComponent* Component, const TItemChange& Change, bool Back, TComponent* Form);

// Makes State, a component's state, what it is after Changes (in order):
// only the changed items' lines are touched. False when State does not
// hold the collections as the changes expect (State is then as it was).
bool PatchItemStates(String& State, const std::vector<TItemChange>& Changes);
