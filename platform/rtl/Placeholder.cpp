#include "rtl/Placeholder.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

TClass TPlaceholder::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TPlaceholder, TComponent>("TPlaceholder").Build();
  return &Meta;
}

const std::vector<TComponent*> TPlaceholder::NoChildren;

namespace {

// Which placeholder stores each component that is not a placeholder stored
// in its parent, so that the holder of one is found without asking every
// placeholder of the form.
std::unordered_map<const TComponent*, TPlaceholder*>& Holders() {
  static std::unordered_map<const TComponent*, TPlaceholder*> Map;
  return Map;
}

// The placeholders each component other than a placeholder is the parent
// of; a placeholder's are among those it stores.
std::unordered_map<const TComponent*, std::vector<TPlaceholder*>>& Parented() {
  static std::unordered_map<const TComponent*, std::vector<TPlaceholder*>> Map;
  return Map;
}

// The class names placeholders have stood for, kept while the program runs.
// Never freed, so a placeholder that outlives the others still has its name.
const String& SharedClassName(const String& Name) {
  static auto* Names = new std::unordered_set<String>;
  return *Names->insert(Name).first;
}

}  // namespace

TPlaceholder::TPlaceholder(TComponent* AOwner)
    : TComponent(AOwner), FFormClassName(&SharedClassName(String())) {}

void TPlaceholder::SetFormClassName(const String& Value) {
  FFormClassName = &SharedClassName(Value);
}

TPlaceholder::~TPlaceholder() {
  LeaveParent();
  // Only the notes: a child may be gone already while the form is freed.
  if (FChildren)
    for (const TComponent* C : *FChildren) Unhold(C);
}

std::vector<TComponent*>& TPlaceholder::Children() {
  if (!FChildren) FChildren = std::make_unique<std::vector<TComponent*>>();
  return *FChildren;
}

void TPlaceholder::Unhold(const TComponent* Child) const {
  auto& Map = Holders();
  if (Map.empty()) return;
  if (auto It = Map.find(Child); It != Map.end() && It->second == this) Map.erase(It);
}

TPlaceholder* TPlaceholder::HolderOf(const TComponent* C) {
  if (auto It = Holders().find(C); It != Holders().end()) return It->second;
  if (auto* P = dynamic_cast<const TPlaceholder*>(C))
    return dynamic_cast<TPlaceholder*>(P->FParent);
  return nullptr;
}

std::vector<TPlaceholder*> TPlaceholder::StoredIn(const TComponent* Parent) {
  if (auto* Holder = dynamic_cast<const TPlaceholder*>(Parent)) {
    std::vector<TPlaceholder*> Kept;
    for (TComponent* C : Holder->StoredChildren())
      if (auto* P = dynamic_cast<TPlaceholder*>(C); P && P->FParent == Parent) Kept.push_back(P);
    return Kept;
  }
  auto It = Parented().find(Parent);
  return It == Parented().end() ? std::vector<TPlaceholder*>() : It->second;
}

// Found by the pointer alone: the parent may be gone already while the
// form is freed.
void TPlaceholder::LeaveParent() {
  if (!FParent) return;
  auto It = Parented().find(FParent);
  FParent = nullptr;
  if (It == Parented().end()) return;
  // From the back: components go newest first.
  std::vector<TPlaceholder*>& List = It->second;
  auto Mine = std::find(List.rbegin(), List.rend(), this);
  if (Mine != List.rend()) List.erase(std::next(Mine).base());
  if (List.empty()) Parented().erase(It);
}

// The parent and the children are owned by the form's root, which tells its
// components of every removal, so no free-notification link is needed (with
// thousands of placeholders in one parent those links would cost a scan each).
void TPlaceholder::SetParentComponent(TComponent* AParent) {
  if (AParent == FParent) return;
  LeaveParent();
  if (AParent && !AParent->Is<TPlaceholder>()) Parented()[AParent].push_back(this);
  FParent = AParent;
}

void TPlaceholder::GetChildren(const std::function<void(TComponent*)>& Proc,
                               TComponent* Root) const {
  for (TComponent* C : StoredChildren())
    if (C->Owner() == Root) Proc(C);
}

void TPlaceholder::Hold(const TComponent* Child) {
  // A placeholder whose parent this is needs no note.
  auto* P = dynamic_cast<const TPlaceholder*>(Child);
  if (P && P->FParent == this)
    Holders().erase(Child);
  else
    Holders()[Child] = this;
}

void TPlaceholder::AddStoredChild(TComponent* Child) {
  Children().push_back(Child);
  Hold(Child);
}

void TPlaceholder::InsertStoredChild(TComponent* Child) {
  std::vector<TComponent*>& List = Children();
  if (std::find(List.begin(), List.end(), Child) != List.end()) return;
  // The owner's list is in stream order for what a file made, and puts
  // what came later after it.
  std::unordered_map<const TComponent*, int> Place;
  if (TComponent* O = Child->Owner())
    for (int I = 0; I < O->ComponentCount(); ++I) Place[O->Components(I)] = I;
  const int At = Place.count(Child) ? Place[Child] : INT32_MAX;
  auto It = std::find_if(List.begin(), List.end(), [&](const TComponent* C) {
    auto P = Place.find(C);
    return P != Place.end() && P->second > At;
  });
  List.insert(It, Child);
  Hold(Child);
}

void TPlaceholder::RemoveStoredChild(TComponent* Child) {
  if (!FChildren) return;
  const auto It = std::find(FChildren->begin(), FChildren->end(), Child);
  if (It == FChildren->end()) return;
  FChildren->erase(It);
  Unhold(Child);
}

void TPlaceholder::SetChildOrder(TComponent* Child, int Order) {
  if (!FChildren) return;
  std::vector<TComponent*>& List = *FChildren;
  const auto It = std::find(List.begin(), List.end(), Child);
  if (It == List.end()) return;
  List.erase(It);
  const auto At = static_cast<size_t>(std::clamp(Order, 0, static_cast<int>(List.size())));
  List.insert(List.begin() + static_cast<ptrdiff_t>(At), Child);
}

void TPlaceholder::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove) {
    if (AComponent == FParent) LeaveParent();
    // From the back: components go newest first.
    if (FChildren) {
      auto It = std::find(FChildren->rbegin(), FChildren->rend(), AComponent);
      if (It != FChildren->rend()) {
        FChildren->erase(std::next(It).base());
        Unhold(AComponent);
      }
    }
  }
  TComponent::Notification(AComponent, Operation);
}

void TPlaceholder::ComponentsRemoved(const std::unordered_set<const TComponent*>& Removed) {
  if (Removed.count(FParent)) LeaveParent();
  if (FChildren)
    std::erase_if(*FChildren, [this, &Removed](TComponent* C) {
      if (!Removed.count(C)) return false;
      Unhold(C);
      return true;
    });
  TComponent::ComponentsRemoved(Removed);
}
