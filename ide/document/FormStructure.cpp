#include "ide/document/FormStructure.h"

#include <algorithm>
#include <unordered_set>

#include "rtl/Placeholder.h"
#include "rtl/Streaming.h"

TFormStructure::TFormStructure(TComponent* Root) : FRoot(Root) {
  if (!Root) return;
  // Found the way the form writer finds them, so the hierarchy is the one
  // the file is written in.
  auto Claim = [this](const TPlaceholder* P) {
    for (TComponent* C : P->StoredChildren())
      if (!FClaimed.Contains(C)) FClaimed[C] = P;
  };
  for (int I = 0; I < Root->ComponentCount(); ++I)
    if (auto* P = dynamic_cast<TPlaceholder*>(Root->Components(I))) {
      Claim(P);
      if (P->HasParent()) FStray[P->GetParentComponent()].push_back(P);
    }
  if (auto* P = dynamic_cast<TPlaceholder*>(Root)) Claim(P);
  FParent.Reserve(static_cast<size_t>(Root->ComponentCount()));
  Walk(Root, 0);
  // Whatever the walk did not reach still shows, in the root.
  for (int I = 0; I < Root->ComponentCount(); ++I)
    if (!FParent.Contains(Root->Components(I))) Add(Root, Root->Components(I));
  // A structure is kept for as long as its form is shown: it keeps no room
  // to grow into.
  for (auto& [Holder, Kids] : FChildren) Kids.shrink_to_fit();
  FChildren.ShrinkToFit();
  FClaimed.ShrinkToFit();
}

std::vector<TComponent*> StoredInside(TComponent* C, TComponent* Root) {
  std::vector<TComponent*> Kids;
  std::unordered_set<const TComponent*> Seen;
  const auto Take = [&](TComponent* Child) {
    if (Child != Root && Child != C && Child->Owner() == Root && Seen.insert(Child).second)
      Kids.push_back(Child);
  };
  // A component a placeholder stores is that one's, whoever lists it.
  C->GetChildren(
      [&](TComponent* Child) {
        const TPlaceholder* Holder = TPlaceholder::HolderOf(Child);
        if (!Holder || Holder == C) Take(Child);
      },
      Root);
  for (TPlaceholder* P : TPlaceholder::StoredIn(C))
    if (P->HasParent()) Take(P);
  return Kids;
}

void TFormStructure::Add(TComponent* Parent, TComponent* Child) {
  if (FParent.Contains(Child)) return;
  FParent[Child] = Parent;
  FChildren[Parent].push_back(Child);
}

void TFormStructure::Walk(TComponent* C, int Depth) {
  // A hierarchy deeper than any file may hold stops here; the rest is
  // listed in the root.
  if (Depth > MaxFormNesting) return;
  std::vector<TComponent*> Kids;
  C->GetChildren(
      [&](TComponent* Child) {
        const TComponent* const* Claimed = FClaimed.Find(Child);
        if (!Claimed || *Claimed == C) Kids.push_back(Child);
      },
      FRoot);
  if (const std::vector<TComponent*>* Stray = FStray.Find(C))
    Kids.insert(Kids.end(), Stray->begin(), Stray->end());
  for (TComponent* Child : Kids) {
    if (Child == FRoot || Child->Owner() != FRoot || FParent.Contains(Child)) continue;
    Add(C, Child);
    Walk(Child, Depth + 1);
  }
}

const std::vector<TComponent*>& TFormStructure::Children(const TComponent* C) const {
  static const std::vector<TComponent*> None;
  const std::vector<TComponent*>* Kids = FChildren.Find(C);
  return Kids ? *Kids : None;
}

TComponent* TFormStructure::Parent(const TComponent* C) const {
  TComponent* const* P = FParent.Find(C);
  return P ? *P : nullptr;
}

// Where the walk would have put C: inside the placeholder that stores it,
// else its parent, else the root.
TComponent* TFormStructure::HolderOf(TComponent* C) const {
  TComponent* Holder = TPlaceholder::HolderOf(C);
  if (!Holder && C->HasParent()) Holder = C->GetParentComponent();
  return Holder && Holder != C && Contains(Holder) ? Holder : FRoot;
}

bool TFormStructure::Insert(TComponent* C) {
  if (!FRoot || C == FRoot || Contains(C) || C->Owner() != FRoot) return false;
  TComponent* Holder = HolderOf(C);
  std::vector<TComponent*>& Kids = FChildren[Holder];
  // After the last of its holder's children listed before it, or last when
  // the holder does not list it.
  TComponent* Before = nullptr;
  bool Listed = false;
  Holder->GetChildren(
      [&](TComponent* Child) {
        if (Child == C) Listed = true;
        if (!Listed && Parent(Child) == Holder) Before = Child;
      },
      FRoot);
  const auto At = !Listed  ? Kids.end()
                  : Before ? std::find(Kids.begin(), Kids.end(), Before) + 1
                           : Kids.begin();
  Kids.insert(At, C);
  FParent[C] = Holder;
  Walk(C, 1);
  return true;
}

void TFormStructure::Remove(const TComponent* C) {
  TComponent* const* Holder = FParent.Find(C);
  if (!Holder) return;
  if (std::vector<TComponent*>* Kids = FChildren.Find(*Holder)) std::erase(*Kids, C);
  FParent.Erase(C);
  if (std::vector<TComponent*>* Kids = FChildren.Find(C)) {
    const std::vector<TComponent*> Inside = std::move(*Kids);
    FChildren.Erase(C);
    for (const TComponent* Child : Inside) Remove(Child);
  }
  FClaimed.Erase(C);
  FStray.Erase(C);
}
