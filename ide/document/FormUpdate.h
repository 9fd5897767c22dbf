// What a closed change did to the form, as the document tells its views:
// once per change, whatever number of Modified calls it held, and once per
// undo, redo or Modified outside a change. Each view reacts to the parts it
// shows.
#pragma once

#include <unordered_set>
#include <vector>

#include "ide/document/ItemChange.h"
#include "rtl/Classes.h"

enum TFormUpdatePart {
  fuProperties,  // values of Objects changed
  fuComponents,  // components were added, removed, renamed or reordered
  fuBounds,      // controls among Objects moved or were resized
  fuSelection,   // the selection is another
};
using TFormUpdateParts = TSet<TFormUpdatePart>;

// One item of a collection added, deleted, moved or edited, as recorded or
// put back (an undo tells the step it took, the other way round).
struct TFormItemStep {
  const TCollection* Collection = nullptr;
  TItemChange::TKind Kind = TItemChange::icAdded;
  int From = -1, To = -1;
};

struct TFormUpdate {
  TFormUpdateParts Parts;
  // The components of the form (and the root) whose properties or bounds
  // changed, each once.
  std::vector<TPersistent*> Objects;

  bool Has(TFormUpdatePart Part) const { return Parts.Contains(Part); }
  // True when Object (a component of the form, the root, or an object inside
  // one of them) is or belongs to one of Objects.
  bool Touches(const TPersistent* Object) const;
  // Adds Part, and Changed to Objects unless it is there.
  void Note(TFormUpdatePart Part, const std::vector<TPersistent*>& Changed = {});

  // With fuComponents: the components that came onto the form, and those
  // that went (freed: to be told apart, never followed). Unless Rearranged,
  // the others stand in the form's list in the order they stood, so a view
  // that keeps the list can take in what came and drop what went; otherwise
  // (components moved in the list, or an undo failed half way) it reads the
  // list anew.
  std::vector<TComponent*> Came;
  std::vector<const TComponent*> Went;
  bool Rearranged = false;
  // The components whose design data the change dropped (DesignData.h), to
  // be read again when next drawn: what they show changes with it.
  std::vector<TComponent*> DataDropped;
  void NoteMembership(const std::vector<TComponent*>& NewCame,
                      const std::vector<const TComponent*>& NewWent, bool NewRearranged);

  // The steps of single items among the changes, in the order they were
  // made: a view listing a collection's items can move its rows by them
  // rather than read the collection again, unless the collection's
  // component also changed as a whole.
  std::vector<TFormItemStep> ItemSteps;
  // Adds Steps to ItemSteps, and Whole (components and the root) to those
  // whose state changed beyond one item.
  void NoteItems(const std::vector<TFormItemStep>& Steps, const std::vector<TPersistent*>& Whole);
  // True when Object is or belongs to one of those changed whole.
  bool ChangedWhole(const TPersistent* Object) const;

 private:
  // Objects as a set, so that noting and asking cost the same for a change of
  // every component of a large form as for one.
  std::unordered_set<const TPersistent*> FIndex;
  std::unordered_set<const TPersistent*> FWhole;
};
