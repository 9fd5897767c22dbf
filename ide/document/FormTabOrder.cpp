// The tab order of the controls stored in one component: the document's
// side of the tab order dialog.
#include <algorithm>

#include "ide/document/ComponentBounds.h"
#include "ide/document/ComponentHolder.h"
#include "ide/document/FormDocument.h"
#include "ide/document/FormStructure.h"
#include "rtl/KeptProperties.h"
#include "rtl/Placeholder.h"

namespace {

// A TabOrder the class publishes as a number it can read and write.
const TPropInfo* TabOrderProperty(const TComponent* C) {
  const TPropInfo* P = C->ClassType()->FindProperty("TabOrder");
  return P && P->GetOrd && P->SetOrd ? P : nullptr;
}

bool GetTabOrder(const TComponent* C, Integer& Value) {
  if (const TPropInfo* P = TabOrderProperty(C)) {
    Value = static_cast<Integer>(P->GetOrd(C));
    return true;
  }
  return C->Is<TPlaceholder>() && KeptInteger(C, "TabOrder", Value);
}

}  // namespace

TComponent* TFormDocument::TabOrderParent() const {
  const std::vector<TComponent*> Selected = SelectedComponents();
  if (Selected.empty()) return FRoot.get();
  return StoredIn(Selected.front(), FRoot.get());
}

std::vector<TComponent*> TFormDocument::TabOrderControls(TComponent* Parent) const {
  const TFormStructure Structure(FRoot.get());
  std::vector<std::pair<Integer, TComponent*>> Found;
  for (TComponent* C : Structure.Children(Parent))
    if (Integer Order = 0; GetTabOrder(C, Order)) Found.emplace_back(Order, C);
  // Equal numbers keep the stored order, as the tab chain does.
  std::stable_sort(Found.begin(), Found.end(),
                   [](const auto& A, const auto& B) { return A.first < B.first; });
  std::vector<TComponent*> Result;
  for (const auto& F : Found) Result.push_back(F.second);
  return Result;
}

void TFormDocument::SetTabOrder(const std::vector<TComponent*>& Controls) {
  const TFormChange Change(*this, "Tab Order",
                           std::vector<TPersistent*>(Controls.begin(), Controls.end()));
  std::vector<TPersistent*> Changed;
  for (size_t I = 0; I < Controls.size(); ++I) {
    TComponent* C = Controls[I];
    const auto Order = static_cast<Integer>(I);
    if (Integer Now = 0; !GetTabOrder(C, Now) || Now == Order) continue;
    if (const TPropInfo* P = TabOrderProperty(C))
      P->SetOrd(C, Order);
    else
      SetKeptInteger(C, "TabOrder", Order);
    Changed.push_back(C);
  }
  if (!Changed.empty()) Modified(Changed);
}
