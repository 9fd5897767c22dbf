#include "ide/document/ComponentHolder.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>

#include "ide/document/ComponentBounds.h"
#include "ide/document/FormStructure.h"
#include "rtl/FormParser.h"
#include "rtl/Placeholder.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"

namespace {

// The toolkit's classes that hold controls, as a form file names them when
// the designer has no code for them.
constexpr std::array<std::string_view, 11> ContainerClasses = {
    "TPanel",    "TGroupBox",  "TScrollBox", "TTabSheet",      "TFrame",  "TForm",
    "TIWRegion", "TFlowPanel", "TGridPanel", "TCategoryPanel", "TToolBar"};

bool IsContainer(const TComponent* C, const TComponent* Root) {
  if (C == Root) return true;
  if (const auto* P = dynamic_cast<const TPlaceholder*>(C)) {
    if (!P->StoredChildren().empty() || P->FormKind() == foInline) return true;
    return std::any_of(
        ContainerClasses.begin(), ContainerClasses.end(),
        [&](std::string_view Name) { return SameText(P->FormClassName(), String(Name)); });
  }
  return C->Is<TTabSheet>() || C->Is<TForm>();
}

}  // namespace

TComponent* StoredIn(const TComponent* C, TComponent* Root) {
  if (TPlaceholder* P = TPlaceholder::HolderOf(C)) return P;
  if (C->HasParent())
    if (TComponent* Parent = C->GetParentComponent()) return Parent;
  return Root;
}

bool CanStore(const TFormStructure& Structure, const TComponent* Holder, const TComponent* Child) {
  const TComponent* Root = Structure.Root();
  if (!Holder || !Child || Child == Root || Child->Is<TTabSheet>()) return false;
  for (const TComponent* P = Holder; P; P = Structure.Parent(P))
    if (P == Child) return false;
  if (!IsContainer(Holder, Root)) return false;
  if (Holder == Root) return true;
  TRect Bounds;
  if (!GetComponentBounds(Child, Bounds)) return false;
  if (Holder->Is<TPlaceholder>()) return true;
  // A toolkit container stores toolkit controls, and keeps a component of a
  // class the designer lacks after its own children.
  return Child->Is<TControl>() || Child->Is<TPlaceholder>();
}

void PutInHolder(TComponent* C, TComponent* Holder, TComponent* Root,
                 const std::function<int(const TComponent*)>& IndexOf) {
  // A component made again is stored nowhere yet, not even in a root that
  // stores its components.
  auto* Keeper = dynamic_cast<TPlaceholder*>(Holder);
  const bool Inside = Keeper ? TPlaceholder::HolderOf(C) == Keeper : StoredIn(C, Root) == Holder;
  if (!Inside) {
    if (TPlaceholder* Old = TPlaceholder::HolderOf(C)) Old->RemoveStoredChild(C);
    if (auto* P = Keeper) {
      // The reader sets a placeholder's parent as well; a control's stays
      // empty inside a component it cannot know.
      if (C->Is<TControl>())
        C->SetParentComponent(nullptr);
      else
        C->SetParentComponent(Holder);
      P->InsertStoredChild(C);
      return;
    }
    C->SetParentComponent(Holder);
  }
  // Among what Holder stores, C goes after every one that comes before it
  // in the form's list.
  const int Mine = IndexOf(C);
  int Order = 0;
  Holder->GetChildren(
      [&](TComponent* Other) {
        if (Other != C && IndexOf(Other) < Mine) ++Order;
      },
      Root);
  Holder->SetChildOrder(C, Order);
}

void KeepHeldOrder(TComponent* Holder, const std::vector<TComponent*>& Moved, TComponent* Root,
                   const std::function<int(const TComponent*)>& IndexOf) {
  std::vector<TComponent*> Kids;
  Holder->GetChildren([&](TComponent* C) { Kids.push_back(C); }, Root);
  std::unordered_map<const TComponent*, size_t> At;
  for (size_t I = 0; I < Kids.size(); ++I) At.emplace(Kids[I], I);
  std::vector<TComponent*> Astray;
  for (TComponent* C : Moved) {
    const auto It = At.find(C);
    if (It == At.end()) continue;
    const size_t I = It->second;
    const int Mine = IndexOf(C);
    if ((I > 0 && IndexOf(Kids[I - 1]) > Mine) ||
        (I + 1 < Kids.size() && IndexOf(Kids[I + 1]) < Mine))
      Astray.push_back(C);
  }
  for (TComponent* C : Astray) PutInHolder(C, Holder, Root, IndexOf);
}
