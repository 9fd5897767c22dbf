#include "rtl/Classes.h"

#include <algorithm>
#include <map>
#include <utility>

#include "rtl/FormParser.h"

namespace {

bool IsIdentifier(const String& S) {
  if (S.empty()) return false;
  auto Alpha = [](char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_'; };
  if (!Alpha(S[0])) return false;
  return std::all_of(S.begin(), S.end(),
                     [&](char C) { return Alpha(C) || (C >= '0' && C <= '9'); });
}

struct TClassEntry {
  TClass Class;
  const void* Module;
};

// Keyed by upper-case name: class names ignore letter case.
std::map<String, TClassEntry>& ClassTable() {
  static std::map<String, TClassEntry> Table;
  return Table;
}

const void*& CurrentModule() {
  static const void* Module = nullptr;
  return Module;
}

}  // namespace

size_t TNameHash::operator()(const String& S) const {
  size_t H = 14695981039346656037ull;
  for (char C : S) {
    if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 'a' + 'A');
    H = (H ^ static_cast<unsigned char>(C)) * 1099511628211ull;
  }
  return H;
}

PTypeInfo TypeInfo_TNotifyEvent() {
  static const TTypeInfo T = MakeMethodTypeInfo("TNotifyEvent");
  return &T;
}

// TPersistent

TClass TPersistent::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TPersistent, TObject>("TPersistent").Build();
  return &Meta;
}

namespace {

// What persistents that hold none themselves keep of their files, made
// with the first. Never freed: persistents may outlive the program's other
// statics.
using TKeptBeside = std::unordered_map<const TPersistent*, std::unique_ptr<TKeptFormProperties>>;
TKeptBeside* KeptBeside = nullptr;

}  // namespace

TPersistent::TPersistent() = default;

TPersistent::~TPersistent() {
  if (KeptBeside && !KeptBeside->empty()) KeptBeside->erase(this);
}

namespace {

TKeptFormProperties* MadeKept(std::unique_ptr<TKeptFormProperties>& Slot) {
  if (!Slot) Slot = std::make_unique<TKeptFormProperties>();
  return Slot.get();
}

}  // namespace

TKeptFormProperties* TPersistent::KeptProperties(bool Make) {
  if (Make) {
    if (!KeptBeside) KeptBeside = new TKeptBeside;
    return MadeKept((*KeptBeside)[this]);
  }
  if (!KeptBeside) return nullptr;
  auto It = KeptBeside->find(this);
  return It == KeptBeside->end() ? nullptr : It->second.get();
}

const TKeptFormProperties* TPersistent::KeptFormProperties() const {
  return const_cast<TPersistent*>(this)->KeptProperties(false);
}

TKeptFormProperties& TPersistent::KeepFormProperties() { return *KeptProperties(true); }

void TPersistent::Assign(TPersistent* Source) {
  if (Source)
    Source->AssignTo(this);
  else
    AssignTo(nullptr);
}

void TPersistent::AssignTo(TPersistent* Dest) {
  const String From = ClassName();
  const String To = Dest ? Dest->ClassName() : "nil";
  throw EConvertError("Cannot assign a " + From + " to a " + To);
}

void TPersistent::DefineProperties(TFiler&) {}

// TComponent

TClass TComponent::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TComponent, TPersistent>("TComponent")
          .Prop("Name", TypeInfo_String(), &TComponent::GetName, &TComponent::SetName)
          .Build();
  return &Meta;
}

const std::vector<TComponent*> TComponent::NoComponents;

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

namespace {

TFreeWatcher* FreeWatcher = nullptr;

}  // namespace

TFreeWatcher* SetFreeWatcher(TFreeWatcher* Watcher) { return std::exchange(FreeWatcher, Watcher); }

static_assert(csDesigning < 8, "the component state is kept in a byte");

TComponent::~TComponent() {
  SetState(csDestroying, true);
  if (FreeWatcher) FreeWatcher->Freeing(this, Links());
  // Tell everyone who holds a reference to this component, then free what it owns.
  while (TComponent* Other = PopLink()) {
    Other->RemoveFreeNotification(this);
    Other->Notification(this, opRemove);
  }
  // The names go all at once: a form being freed answers no lookups, and
  // taking them out one by one would probe the whole table again in no
  // useful order. Components named here but owned elsewhere keep their
  // names without a scope of their own.
  if (TOwned* O = Block()) {
    O->Names.ForEach([this](TComponent* C) {
      if (TOwned* Theirs = C->Block(); Theirs && C->FOwner != this && Theirs->NameScope == this)
        Theirs->NameScope = nullptr;
    });
    O->Names.Clear();
    while (!O->Components.empty()) delete O->Components.back();
  }
  if (FOwner) FOwner->RemoveComponent(this);
  delete Block();
  FExtra = nullptr;
}

void TComponent::SetName(const String& NewName) {
  if (NewName == FName) return;
  if (!NewName.empty() && !IsIdentifier(NewName))
    throw EComponentError("'" + NewName + "' is not a valid component name");
  TComponent* Scope = NameScope();
  // A change of letter case keeps the entry: lookups ignore case.
  if (!Scope || SameText(FName, NewName)) {
    FName = NewName;
    return;
  }
  TNameTable& Names = Scope->Owned().Names;
  if (!NewName.empty())
    if (TComponent* Other = Names.Find(NewName); Other && Other != this)
      throw EComponentError("A component named " + NewName + " already exists");
  // Room first: a component whose entry goes out under the old name and
  // back under the new one leaves the table no larger, so only a first
  // name can fail to be taken, and then the component keeps having none.
  if (!NewName.empty() && Names.Find(FName) != this) Names.Reserve(Names.Size() + 1);
  String Name = NewName;
  Names.Erase(this);
  FName.swap(Name);
  if (!FName.empty()) Names.Insert(this);
}

void TComponent::SetNameScope(TComponent* Scope) {
  if (!FName.empty()) throw EComponentError("A named component cannot change its name scope");
  if (Scope == FOwner && !Block()) return;
  Owned().NameScope = Scope == FOwner ? nullptr : Scope;
}

void TComponent::ForgetName(const TComponent* AComponent) {
  // Only its own entry: a name may stand for another component here.
  if (TOwned* O = Block()) O->Names.Erase(AComponent);
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto& L = FOwner->Block()->Components;
  return static_cast<int>(std::find(L.begin(), L.end(), this) - L.begin());
}

void TComponent::SetComponentIndex(int Value) {
  if (!FOwner) return;
  auto& L = FOwner->Block()->Components;
  const int Last = static_cast<int>(L.size()) - 1;
  Value = std::clamp(Value, 0, Last);
  const int Cur = ComponentIndex();
  if (Cur < Value)
    std::rotate(L.begin() + Cur, L.begin() + Cur + 1, L.begin() + Value + 1);
  else if (Cur > Value)
    std::rotate(L.begin() + Value, L.begin() + Cur, L.begin() + Cur + 1);
  if (Cur != Value) ++FOwner->Block()->ListChanges;
}

namespace {

// The tag of a name's entry: a byte of its hash that is never zero, zero
// marking a free slot.
uint8_t TagOf(size_t Hash) { return static_cast<uint8_t>((Hash >> 57) | 0x80); }

}  // namespace

size_t TComponent::TNameTable::Slot(const String& Name) const {
  if (!FCount || Name.empty()) return FMask + 1;
  const size_t Hash = TNameHash()(Name);
  const uint8_t Tag = TagOf(Hash);
  for (size_t I = Hash & FMask;; I = (I + 1) & FMask) {
    const uint8_t T = Tags()[I];
    if (!T) return FMask + 1;
    if (T == Tag && SameText(FSlots[I]->FName, Name)) return I;
  }
}

TComponent* TComponent::TNameTable::Find(const String& Name) const {
  const size_t I = Slot(Name);
  return I <= FMask ? FSlots[I] : nullptr;
}

void TComponent::TNameTable::Place(TComponent* C, size_t Hash) {
  size_t I = Hash & FMask;
  while (Tags()[I]) I = (I + 1) & FMask;
  FSlots[I] = C;
  Tags()[I] = TagOf(Hash);
  ++FCount;
}

void TComponent::TNameTable::Reserve(size_t Count) {
  // At most seven of eight slots taken, so that a search ends soon.
  size_t Size = FSlots ? FMask + 1 : 0;
  if (Count <= Size - Size / 8) return;
  Size = std::max<size_t>(Size, 8);
  while (Count > Size - Size / 8) Size *= 2;
  auto* Slots = static_cast<TComponent**>(::operator new(Size*(sizeof(TComponent*) + 1)));
  std::fill_n(reinterpret_cast<uint8_t*>(Slots + Size), Size, uint8_t{0});
  TComponent** Old = FSlots;
  const size_t OldSize = Old ? FMask + 1 : 0;
  const uint8_t* OldTags = Old ? reinterpret_cast<const uint8_t*>(Old + OldSize) : nullptr;
  FSlots = Slots;
  FMask = Size - 1;
  FCount = 0;
  for (size_t I = 0; I < OldSize; ++I)
    if (OldTags[I]) Place(Old[I], TNameHash()(Old[I]->FName));
  ::operator delete(Old);
}

void TComponent::TNameTable::Insert(TComponent* C) {
  if (C->FName.empty() || Find(C->FName)) return;
  Reserve(FCount + 1);
  Place(C, TNameHash()(C->FName));
}

void TComponent::TNameTable::Erase(const TComponent* C) {
  size_t I = Slot(C->FName);
  if (I > FMask || FSlots[I] != C) return;
  // Those after it in its run move up where their search would pass, so
  // that no search stops short at the freed slot.
  for (size_t J = (I + 1) & FMask; Tags()[J]; J = (J + 1) & FMask) {
    const size_t Home = TNameHash()(FSlots[J]->FName) & FMask;
    if (((J - Home) & FMask) >= ((J - I) & FMask)) {
      FSlots[I] = FSlots[J];
      Tags()[I] = Tags()[J];
      I = J;
    }
  }
  Tags()[I] = 0;
  --FCount;
}

void TComponent::TNameTable::Clear() {
  ::operator delete(FSlots);
  FSlots = nullptr;
  FMask = 0;
  FCount = 0;
}

TComponent::TOwned& TComponent::Owned() {
  if (TOwned* O = Block()) return *O;
  auto O = std::make_unique<TOwned>();
  if (FExtra) {
    O->Links.reserve(2);
    O->Links.push_back(FExtra);
  }
  FExtra = reinterpret_cast<TComponent*>(reinterpret_cast<uintptr_t>(O.release()) | 1);
  return *Block();
}

void TComponent::ReserveComponents(int Count) {
  if (Count <= 0) return;
  std::vector<TComponent*>& List = Owned().Components;
  List.reserve(List.size() + static_cast<size_t>(Count));
  TNameTable& Names = Owned().Names;
  Names.Reserve(Names.Size() + static_cast<size_t>(Count));
}

TComponent* TComponent::FindComponent(const String& AName) const {
  const TOwned* O = Block();
  return O ? O->Names.Find(AName) : nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (AComponent->FOwner == this) return;
  // Checked before leaving the old owner, so a refused move changes nothing.
  // Leaving it also leaves a name scope of its own.
  if (!AComponent->FName.empty()) {
    TComponent* Existing = FindComponent(AComponent->FName);
    if (Existing && Existing != AComponent)
      throw EComponentError("A component named " + AComponent->FName + " already exists");
  }
  TOwned& O = Owned();
  if (!AComponent->FName.empty()) O.Names.Reserve(O.Names.Size() + 1);
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  O.Components.push_back(AComponent);
  ++O.ListChanges;
  O.Names.Insert(AComponent);
  AComponent->FOwner = this;
  // What is made on a form being designed is designed too.
  if (FState & (1u << csDesigning)) AComponent->SetDesigning(true);
  if (TInsertionBatch* Batch = TInsertionBatch::Open(this))
    Batch->FInserted.push_back(AComponent);
  else
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (AComponent->FOwner != this) return;
  // One that FreeComponents frees is out of the list already, and the rest
  // hear of it with the others.
  TOwned* O = Block();
  if (!O->Freeing || !O->Freeing->count(AComponent)) {
    Notification(AComponent, opRemove);
    // From the back: the owner frees newest first, so this finds at once.
    std::vector<TComponent*>& List = O->Components;
    auto It = std::find(List.rbegin(), List.rend(), AComponent);
    if (It != List.rend()) List.erase(std::next(It).base());
    ++O->ListChanges;
  }
  if (TInsertionBatch* Batch = TInsertionBatch::Open(this)) {
    auto& Came = Batch->FInserted;
    auto It = std::find(Came.rbegin(), Came.rend(), AComponent);
    if (It != Came.rend()) Came.erase(std::next(It).base());
  }
  AComponent->NameScope()->ForgetName(AComponent);
  AComponent->FOwner = nullptr;
  if (TOwned* Theirs = AComponent->Block()) Theirs->NameScope = nullptr;
}

void TComponent::FreeComponents(const std::vector<TComponent*>& Doomed) {
  std::unordered_set<const TComponent*> Removed;
  for (const TComponent* C : Doomed)
    if (C && C->FOwner == this) Removed.insert(C);
  TOwned& O = Owned();
  std::erase_if(O.Components, [&Removed](const TComponent* C) { return Removed.count(C) > 0; });
  ++O.ListChanges;
  O.Freeing = &Removed;
  for (TComponent* C : Doomed) delete C;
  O.Freeing = nullptr;
  if (!Removed.empty()) ComponentsRemoved(Removed);
}

void TComponent::ComponentsRemoved(const std::unordered_set<const TComponent*>& Removed) {
  for (TComponent* C : OwnedList()) C->ComponentsRemoved(Removed);
}

void TComponent::ComponentsInserted(const std::vector<TComponent*>& Inserted) {
  for (TComponent* C : OwnedList()) C->ComponentsInserted(Inserted);
}

namespace {

TInsertionBatch* InnermostBatch = nullptr;

}  // namespace

TInsertionBatch::TInsertionBatch(TComponent* Owner) : FOwner(Owner), FOuter(InnermostBatch) {
  InnermostBatch = this;
}

TInsertionBatch::~TInsertionBatch() { Unlink(); }

TInsertionBatch* TInsertionBatch::Open(const TComponent* Owner) {
  for (TInsertionBatch* B = InnermostBatch; B; B = B->FOuter)
    if (B->FOwner == Owner) return B;
  return nullptr;
}

void TInsertionBatch::Unlink() {
  if (!FLinked) return;
  FLinked = false;
  TInsertionBatch** Link = &InnermostBatch;
  while (*Link != this) Link = &(*Link)->FOuter;
  *Link = FOuter;
}

void TInsertionBatch::Close() {
  if (!FLinked) return;
  Unlink();
  const std::vector<TComponent*> Came = std::move(FInserted);
  if (!Came.empty()) FOwner->ComponentsInserted(Came);
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
  SetState(csDesigning, Value);
  if (SetChildren)
    for (TComponent* C : OwnedList()) C->SetDesigning(Value, true);
}

void TComponent::SetParentComponent(TComponent*) {}

void TComponent::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) const {
  if (Root != this) return;
  for (TComponent* C : OwnedList())
    if (!C->HasParent()) Proc(C);
}

void TComponent::Loaded() { SetState(csLoading, false); }

std::span<TComponent* const> TComponent::Links() const {
  if (const TOwned* O = Block()) return O->Links;
  if (!FExtra) return {};
  return {&FExtra, 1};
}

bool TComponent::Linked(const TComponent* C) const {
  const auto L = Links();
  return std::find(L.begin(), L.end(), C) != L.end();
}

void TComponent::MakeLinkRoom() {
  if (TOwned* O = Block()) {
    if (O->Links.size() == O->Links.capacity())
      O->Links.reserve(std::max<size_t>(2 * O->Links.size(), 2));
  } else if (FExtra) {
    Owned();
  }
}

void TComponent::AddLink(TComponent* C) {
  if (Linked(C)) return;
  if (TOwned* O = Block())
    O->Links.push_back(C);
  else
    FExtra = C;
}

void TComponent::DropLink(const TComponent* C) {
  if (TOwned* O = Block())
    std::erase(O->Links, C);
  else if (FExtra == C)
    FExtra = nullptr;
}

TComponent* TComponent::PopLink() {
  if (TOwned* O = Block()) {
    if (O->Links.empty()) return nullptr;
    TComponent* Last = O->Links.back();
    O->Links.pop_back();
    return Last;
  }
  return std::exchange(FExtra, nullptr);
}

TKeptFormProperties* TComponent::KeptProperties(bool Make) {
  if (!Make) {
    const TOwned* O = Block();
    return O ? O->Kept.get() : nullptr;
  }
  return MadeKept(Owned().Kept);
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  if (!Linked(AComponent)) MakeLinkRoom();
  if (!AComponent->Linked(this)) AComponent->MakeLinkRoom();
  AddLink(AComponent);
  AComponent->AddLink(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  DropLink(AComponent);
  AComponent->DropLink(this);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  // Both sides forget the link: a one-sided link would leave AComponent
  // holding a pointer to this component after it is freed.
  if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
  // While a read fills this owner nothing holds a reference yet, and while
  // it is freed its components go too; telling every sibling then would make
  // opening and closing a form quadratic in its size. References across the
  // owner's own destruction are told through FreeNotification.
  const TOwned* O = Block();
  if ((FState & ((1u << csLoading) | (1u << csDestroying))) || !O || O->Freeing) return;
  for (TComponent* C : O->Components)
    if (C != AComponent) C->Notification(AComponent, Operation);
}

// Class registry

void RegisterClass(TClass AClass) {
  ClassTable()[UpperCase(AClass->ClassName)] = TClassEntry{AClass, CurrentModule()};
}

void RegisterClasses(std::initializer_list<TClass> Classes) {
  for (TClass C : Classes) RegisterClass(C);
}

// Found by the class rather than by its name, which would take a string to
// look up: taking a class out must not fail, as static destructors do it.
void UnRegisterClass(TClass AClass) {
  std::erase_if(ClassTable(), [AClass](const auto& E) { return E.second.Class == AClass; });
}

void UnRegisterModuleClasses(const void* Module) {
  std::erase_if(ClassTable(), [Module](const auto& E) { return E.second.Module == Module; });
}

TClass GetClass(const String& ClassName) {
  auto It = ClassTable().find(UpperCase(ClassName));
  return It == ClassTable().end() ? nullptr : It->second.Class;
}

TClass FindClass(const String& ClassName) {
  TClass C = GetClass(ClassName);
  if (!C) throw EClassNotFound("Class " + ClassName + " not found");
  return C;
}

void EnumRegisteredClasses(const std::function<void(TClass)>& Proc) {
  // A copy, so that Proc may register or unregister classes.
  std::vector<TClass> Classes;
  for (const auto& [Name, Entry] : ClassTable()) Classes.push_back(Entry.Class);
  for (TClass C : Classes) Proc(C);
}

const void* RegisteringModule() { return CurrentModule(); }

TRegisteringModuleScope::TRegisteringModuleScope(const void* Module) : FPrevious(CurrentModule()) {
  CurrentModule() = Module;
}

TRegisteringModuleScope::~TRegisteringModuleScope() { CurrentModule() = FPrevious; }
