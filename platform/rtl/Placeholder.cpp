#include "rtl/Placeholder.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

TClass TPlaceholder::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TPlaceholder, TComponent>("TPlaceholder").Build();
  return &Meta;
}

namespace {

// Which placeholder stores each component, so that the holder of one is
// found without asking every placeholder of the form.
std::unordered_map<const TComponent*, TPlaceholder*>& Holders() {
  static std::unordered_map<const TComponent*, TPlaceholder*> Map;
  return Map;
}

// The placeholders each component is the parent of.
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
  for (TComponent* C : FChildren)
    if (auto It = Holders().find(C); It != Holders().end() && It->second == this)
      Holders().erase(It);
}

TPlaceholder* TPlaceholder::HolderOf(const TComponent* C) {
  auto It = Holders().find(C);
  return It == Holders().end() ? nullptr : It->second;
}

const std::vector<TPlaceholder*>& TPlaceholder::StoredIn(const TComponent* Parent) {
  static const std::vector<TPlaceholder*> None;
  auto It = Parented().find(Parent);
  return It == Parented().end() ? None : It->second;
}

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
  FParent = AParent;
  if (FParent) Parented()[FParent].push_back(this);
}

void TPlaceholder::GetChildren(const std::function<void(TComponent*)>& Proc,
                               TComponent* Root) const {
  for (TComponent* C : FChildren)
    if (C->Owner() == Root) Proc(C);
}

void TPlaceholder::AddStoredChild(TComponent* Child) {
  FChildren.push_back(Child);
  Holders()[Child] = this;
}

void TPlaceholder::InsertStoredChild(TComponent* Child) {
  if (std::find(FChildren.begin(), FChildren.end(), Child) != FChildren.end()) return;
  // The owner's list is in stream order for what a file made, and puts
  // what came later after it.
  std::unordered_map<const TComponent*, int> Place;
  if (TComponent* O = Child->Owner())
    for (int I = 0; I < O->ComponentCount(); ++I) Place[O->Components(I)] = I;
  const int At = Place.count(Child) ? Place[Child] : INT32_MAX;
  auto It = std::find_if(FChildren.begin(), FChildren.end(), [&](const TComponent* C) {
    auto P = Place.find(C);
    return P != Place.end() && P->second > At;
  });
  FChildren.insert(It, Child);
  Holders()[Child] = this;
}

void TPlaceholder::RemoveStoredChild(TComponent* Child) {
  const auto It = std::find(FChildren.begin(), FChildren.end(), Child);
  if (It == FChildren.end()) return;
  FChildren.erase(It);
  if (auto H = Holders().find(Child); H != Holders().end() && H->second == this) Holders().erase(H);
}

void TPlaceholder::SetChildOrder(TComponent* Child, int Order) {
  const auto It = std::find(FChildren.begin(), FChildren.end(), Child);
  if (It == FChildren.end()) return;
  FChildren.erase(It);
  const auto At = static_cast<size_t>(std::clamp(Order, 0, static_cast<int>(FChildren.size())));
  FChildren.insert(FChildren.begin() + static_cast<ptrdiff_t>(At), Child);
}

void TPlaceholder::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove) {
    if (AComponent == FParent) LeaveParent();
    // From the back: components go newest first.
    auto It = std::find(FChildren.rbegin(), FChildren.rend(), AComponent);
    if (It != FChildren.rend()) {
      FChildren.erase(std::next(It).base());
      if (auto H = Holders().find(AComponent); H != Holders().end() && H->second == this)
        Holders().erase(H);
    }
  }
  TComponent::Notification(AComponent, Operation);
}

void TPlaceholder::ComponentsRemoved(const std::unordered_set<const TComponent*>& Removed) {
  if (Removed.count(FParent)) FParent = nullptr;
  std::erase_if(FChildren, [this, &Removed](TComponent* C) {
    if (!Removed.count(C)) return false;
    if (auto H = Holders().find(C); H != Holders().end() && H->second == this) Holders().erase(H);
    return true;
  });
  TComponent::ComponentsRemoved(Removed);
}
