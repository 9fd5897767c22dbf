/*
 * Collects what a change did to a form into one record that can be added to several times before
 * it is read. Ordered lists hold the notes for the reader; the objects noted and those changed
 * whole also sit in hash sets, which are asked by climbing from an object through its owners.
 */
#include "ide/document/FormUpdate.h"

#include <algorithm>

bool TFormUpdate::Touches(const TPersistent* Object) const {
  for (; Object; Object = Object->GetOwner())
    if (FIndex.count(Object)) return true;
  return false;
}

void TFormUpdate::Note(TFormUpdatePart Part, const std::vector<TPersistent*>& Changed) {
  Parts.Include(Part);
  for (TPersistent* P : Changed)
    if (FIndex.insert(P).second) Objects.push_back(P);
}

void TFormUpdate::NoteMembership(const std::vector<TComponent*>& NewCame,
                                 const std::vector<const TComponent*>& NewWent,
                                 bool NewRearranged) {
  Parts.Include(fuComponents);
  Rearranged = Rearranged || NewRearranged;
  // One that came and went within the one notice went; one that went and
  // came back is a new object at a freed one's address: both.
  for (const TComponent* C : NewWent) {
    // Came holds only what earlier calls added, as NewCame is appended after the loop: a component
    // added by one call and gone in the next ends in neither list.
    const auto It = std::find(Came.begin(), Came.end(), C);
    if (It != Came.end())
      Came.erase(It);
    else
      Went.push_back(C);
  }
  Came.insert(Came.end(), NewCame.begin(), NewCame.end());
}

void TFormUpdate::NoteItems(const std::vector<TFormItemStep>& Steps,
                            const std::vector<TPersistent*>& Whole) {
  ItemSteps.insert(ItemSteps.end(), Steps.begin(), Steps.end());
  FWhole.insert(Whole.begin(), Whole.end());
}

bool TFormUpdate::ChangedWhole(const TPersistent* Object) const {
  for (; Object; Object = Object->GetOwner())
    if (FWhole.count(Object)) return true;
  return false;
}
