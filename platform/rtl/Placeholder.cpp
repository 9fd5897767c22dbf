#include "rtl/Placeholder.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

TClass TPlaceholder::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TPlaceholder, TComponent>("TPlaceholder").Build();
  return &Meta;
}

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
  for (const TComponent* C : FChildren.View()) Unhold(C);
}

TPlaceholder::TStoredList::~TStoredList() { ::operator delete(FBlock); }

std::span<TComponent* const> TPlaceholder::TStoredList::View() const {
  if (!FBlock) return {};
  return {Items(), FBlock->Size};
}

size_t TPlaceholder::TStoredList::Find(const TComponent* C) const {
  const auto V = View();
  return static_cast<size_t>(std::find(V.begin(), V.end(), C) - V.begin());
}

void TPlaceholder::TStoredList::Insert(size_t At, TComponent* C) {
  const uint32_t Size = FBlock ? FBlock->Size : 0;
  if (!FBlock || Size == FBlock->Room) {
    const uint32_t Room = Size ? 2 * Size : 1;
    auto* Block = static_cast<THead*>(::operator new(sizeof(THead) + Room * sizeof(TComponent*)));
    Block->Size = Size;
    Block->Room = Room;
    if (FBlock) std::copy_n(Items(), Size, reinterpret_cast<TComponent**>(Block + 1));
    ::operator delete(FBlock);
    FBlock = Block;
  }
  TComponent** Items = this->Items();
  std::copy_backward(Items + At, Items + Size, Items + Size + 1);
  Items[At] = C;
  ++FBlock->Size;
}

void TPlaceholder::TStoredList::Move(size_t From, size_t To) {
  TComponent** Items = this->Items();
  if (From < To)
    std::rotate(Items + From, Items + From + 1, Items + To + 1);
  else
    std::rotate(Items + To, Items + From, Items + From + 1);
}

void TPlaceholder::TStoredList::Erase(size_t At) {
  TComponent** Items = this->Items();
  std::copy(Items + At + 1, Items + FBlock->Size, Items + At);
  --FBlock->Size;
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
  for (TComponent* C : FChildren.View())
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
  FChildren.Insert(FChildren.View().size(), Child);
  Hold(Child);
}

void TPlaceholder::InsertStoredChild(TComponent* Child) {
  const auto List = FChildren.View();
  if (FChildren.Find(Child) < List.size()) return;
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
  FChildren.Insert(static_cast<size_t>(It - List.begin()), Child);
  Hold(Child);
}

void TPlaceholder::RemoveStoredChild(TComponent* Child) {
  const size_t At = FChildren.Find(Child);
  if (At == FChildren.View().size()) return;
  FChildren.Erase(At);
  Unhold(Child);
}

void TPlaceholder::SetChildOrder(TComponent* Child, int Order) {
  const size_t From = FChildren.Find(Child);
  const size_t Size = FChildren.View().size();
  if (From == Size) return;
  FChildren.Move(From, static_cast<size_t>(std::clamp(Order, 0, static_cast<int>(Size) - 1)));
}

void TPlaceholder::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove) {
    if (AComponent == FParent) LeaveParent();
    // From the back: components go newest first.
    const auto List = FChildren.View();
    auto It = std::find(List.rbegin(), List.rend(), AComponent);
    if (It != List.rend()) {
      FChildren.Erase(static_cast<size_t>(List.rend() - It) - 1);
      Unhold(AComponent);
    }
  }
  TComponent::Notification(AComponent, Operation);
}

void TPlaceholder::ComponentsRemoved(const std::unordered_set<const TComponent*>& Removed) {
  if (Removed.count(FParent)) LeaveParent();
  FChildren.EraseIf([this, &Removed](TComponent* C) {
    if (!Removed.count(C)) return false;
    Unhold(C);
    return true;
  });
  TComponent::ComponentsRemoved(Removed);
}
