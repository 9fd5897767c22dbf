#include "ide/document/FormUpdate.h"

#include <algorithm>

bool TFormUpdate::Touches(const TPersistent* Object) const {
  for (; Object; Object = Object->GetOwner())
    if (std::find(Objects.begin(), Objects.end(), Object) != Objects.end()) return true;
  return false;
}

void TFormUpdate::Note(TFormUpdatePart Part, const std::vector<TPersistent*>& Changed) {
  Parts.Include(Part);
  for (TPersistent* P : Changed)
    if (std::find(Objects.begin(), Objects.end(), P) == Objects.end()) Objects.push_back(P);
}
