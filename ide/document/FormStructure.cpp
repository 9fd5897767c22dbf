#include "ide/document/FormStructure.h"

#include "rtl/Placeholder.h"
#include "rtl/Streaming.h"

TFormStructure::TFormStructure(TComponent* Root) : FRoot(Root) {
  if (!Root) return;
  // Found the way the form writer finds them, so the hierarchy is the one
  // the file is written in.
  auto Claim = [this](const TPlaceholder* P) {
    for (TComponent* C : P->StoredChildren()) FClaimed.emplace(C, P);
  };
  for (int I = 0; I < Root->ComponentCount(); ++I)
    if (auto* P = dynamic_cast<TPlaceholder*>(Root->Components(I))) {
      Claim(P);
      if (P->HasParent()) FStray[P->GetParentComponent()].push_back(P);
    }
  if (auto* P = dynamic_cast<TPlaceholder*>(Root)) Claim(P);
  Walk(Root, 0);
  // Whatever the walk did not reach still shows, in the root.
  for (int I = 0; I < Root->ComponentCount(); ++I)
    if (!FParent.count(Root->Components(I))) Add(Root, Root->Components(I));
}

void TFormStructure::Add(TComponent* Parent, TComponent* Child) {
  if (!FParent.emplace(Child, Parent).second) return;
  FChildren[Parent].push_back(Child);
}

void TFormStructure::Walk(TComponent* C, int Depth) {
  // A hierarchy deeper than any file may hold stops here; the rest is
  // listed in the root.
  if (Depth > MaxFormNesting) return;
  std::vector<TComponent*> Kids;
  C->GetChildren(
      [&](TComponent* Child) {
        auto It = FClaimed.find(Child);
        if (It == FClaimed.end() || It->second == C) Kids.push_back(Child);
      },
      FRoot);
  if (auto It = FStray.find(C); It != FStray.end())
    Kids.insert(Kids.end(), It->second.begin(), It->second.end());
  for (TComponent* Child : Kids) {
    if (Child == FRoot || Child->Owner() != FRoot || FParent.count(Child)) continue;
    Add(C, Child);
    Walk(Child, Depth + 1);
  }
}

const std::vector<TComponent*>& TFormStructure::Children(const TComponent* C) const {
  static const std::vector<TComponent*> None;
  auto It = FChildren.find(C);
  return It == FChildren.end() ? None : It->second;
}

TComponent* TFormStructure::Parent(const TComponent* C) const {
  auto It = FParent.find(C);
  return It == FParent.end() ? nullptr : It->second;
}
