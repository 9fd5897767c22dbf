#include "ide/document/FormUpdate.h"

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
