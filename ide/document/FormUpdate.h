// What a closed change did to the form, as the document tells its views:
// once per change, whatever number of Modified calls it held, and once per
// undo, redo or Modified outside a change. Each view reacts to the parts it
// shows.
#pragma once

#include <unordered_set>
#include <vector>

#include "rtl/Classes.h"

enum TFormUpdatePart {
  fuProperties,  // values of Objects changed
  fuComponents,  // components were added, removed, renamed or reordered
  fuBounds,      // controls among Objects moved or were resized
  fuSelection,   // the selection is another
};
using TFormUpdateParts = TSet<TFormUpdatePart>;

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

 private:
  // Objects as a set, so that noting and asking cost the same for a change of
  // every component of a large form as for one.
  std::unordered_set<const TPersistent*> FIndex;
};
