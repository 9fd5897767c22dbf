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

TPersistent::TPersistent() = default;
TPersistent::~TPersistent() = default;

TKeptFormProperties& TPersistent::KeepFormProperties() {
  if (!FKept) FKept = std::make_unique<TKeptFormProperties>();
  return *FKept;
}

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

TComponent::~TComponent() {
  FComponentState.Include(csDestroying);
  if (FreeWatcher) FreeWatcher->Freeing(this, FFreeNotifies ? *FFreeNotifies : NoComponents);
  // Tell everyone who holds a reference to this component, then free what it owns.
  while (FFreeNotifies && !FFreeNotifies->empty()) {
    TComponent* Other = FFreeNotifies->back();
    FFreeNotifies->pop_back();
    Other->RemoveFreeNotification(this);
    Other->Notification(this, opRemove);
  }
  // The names go all at once: a form being freed answers no lookups, and
  // taking them out one by one would probe the whole table again in no
  // useful order. Components named here but owned elsewhere keep their
  // names without a scope of their own.
  if (FOwned && FOwned->Names)
    for (TComponent* C : FOwned->Names->Names)
      if (C->FOwner != this && C->FNameScope == this) C->FNameScope = nullptr;
  if (FOwned) {
    FOwned->Names.reset();
    while (!FOwned->Components.empty()) delete FOwned->Components.back();
  }
  if (FOwner) FOwner->RemoveComponent(this);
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
  TNames& Names = Scope->NameTable();
  if (!NewName.empty())
    if (auto It = Names.find(NewName); It != Names.end() && *It != this)
      throw EComponentError("A component named " + NewName + " already exists");
  // The entry, found by the old name, is kept over the change: putting it
  // back leaves the table no larger than it was, so only a first name can
  // fail to be taken, and then the component keeps having none.
  String Name = NewName;
  TNames::node_type Entry;
  if (!FName.empty())
    if (auto It = Names.find(FName); It != Names.end() && *It == this) Entry = Names.extract(It);
  FName.swap(Name);
  if (FName.empty()) return;
  try {
    if (Entry)
      Names.insert(std::move(Entry));
    else
      Names.insert(this);
  } catch (...) {
    FName.swap(Name);
    if (Entry) Names.insert(std::move(Entry));
    throw;
  }
}

void TComponent::SetNameScope(TComponent* Scope) {
  if (!FName.empty()) throw EComponentError("A named component cannot change its name scope");
  FNameScope = Scope == FOwner ? nullptr : Scope;
}

void TComponent::ForgetName(const TComponent* AComponent) {
  if (!FOwned || !FOwned->Names || AComponent->FName.empty()) return;
  // Only its own entry: a name may stand for another component here.
  TNames& Names = FOwned->Names->Names;
  auto It = Names.find(AComponent->FName);
  if (It != Names.end() && *It == AComponent) Names.erase(It);
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto& L = FOwner->FOwned->Components;
  return static_cast<int>(std::find(L.begin(), L.end(), this) - L.begin());
}

void TComponent::SetComponentIndex(int Value) {
  if (!FOwner) return;
  auto& L = FOwner->FOwned->Components;
  const int Last = static_cast<int>(L.size()) - 1;
  Value = std::clamp(Value, 0, Last);
  const int Cur = ComponentIndex();
  if (Cur < Value)
    std::rotate(L.begin() + Cur, L.begin() + Cur + 1, L.begin() + Value + 1);
  else if (Cur > Value)
    std::rotate(L.begin() + Value, L.begin() + Cur, L.begin() + Cur + 1);
}

TNamePool::~TNamePool() {
  for (void* Chunk : FChunks) ::operator delete(Chunk);
}

void* TNamePool::do_allocate(size_t Bytes, size_t Align) {
  const size_t Class = (Bytes + Grain - 1) / Grain;
  if (Class == 0 || Class > Classes || Align > Grain)
    return ::operator new (Bytes, std::align_val_t{Align});
  if (TFree* Block = FFree[Class - 1]) {
    FFree[Class - 1] = Block->Next;
    return Block;
  }
  const size_t Size = Class * Grain;
  if (FRestSize < Size) {
    // Chunks grow with the table, to a size that keeps one chunk compact.
    const size_t ChunkSize =
        std::min<size_t>(size_t{1024} << std::min<size_t>(FChunks.size(), 6), size_t{64} << 10);
    FChunks.reserve(FChunks.size() + 1);  // so that recording the chunk cannot fail
    FRest = static_cast<char*>(::operator new(ChunkSize));
    FChunks.push_back(FRest);
    FRestSize = ChunkSize;
  }
  void* Block = FRest;
  FRest += Size;
  FRestSize -= Size;
  return Block;
}

void TNamePool::do_deallocate(void* Block, size_t Bytes, size_t Align) {
  const size_t Class = (Bytes + Grain - 1) / Grain;
  if (Class == 0 || Class > Classes || Align > Grain) {
    ::operator delete (Block, std::align_val_t{Align});
    return;
  }
  auto* Free = static_cast<TFree*>(Block);
  Free->Next = FFree[Class - 1];
  FFree[Class - 1] = Free;
}

TComponent::TOwned& TComponent::Owned() {
  if (!FOwned) FOwned = std::make_unique<TOwned>();
  return *FOwned;
}

TComponent::TNames& TComponent::NameTable() {
  TOwned& O = Owned();
  if (!O.Names) O.Names = std::make_unique<TNameTable>();
  return O.Names->Names;
}

void TComponent::ReserveComponents(int Count) {
  if (Count <= 0) return;
  std::vector<TComponent*>& List = Owned().Components;
  List.reserve(List.size() + static_cast<size_t>(Count));
  TNames& Names = NameTable();
  Names.reserve(Names.size() + static_cast<size_t>(Count));
}

TComponent* TComponent::FindComponent(const String& AName) const {
  if (AName.empty() || !FOwned || !FOwned->Names) return nullptr;
  const TNames& Names = FOwned->Names->Names;
  auto It = Names.find(AName);
  return It == Names.end() ? nullptr : *It;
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
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  Owned().Components.push_back(AComponent);
  if (!AComponent->FName.empty()) NameTable().insert(AComponent);
  AComponent->FOwner = this;
  // What is made on a form being designed is designed too.
  if (FComponentState.Contains(csDesigning)) AComponent->SetDesigning(true);
  if (TInsertionBatch* Batch = TInsertionBatch::Open(this))
    Batch->FInserted.push_back(AComponent);
  else
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (AComponent->FOwner != this) return;
  // One that FreeComponents frees is out of the list already, and the rest
  // hear of it with the others.
  if (!FOwned->Freeing || !FOwned->Freeing->count(AComponent)) {
    Notification(AComponent, opRemove);
    // From the back: the owner frees newest first, so this finds at once.
    std::vector<TComponent*>& List = FOwned->Components;
    auto It = std::find(List.rbegin(), List.rend(), AComponent);
    if (It != List.rend()) List.erase(std::next(It).base());
  }
  if (TInsertionBatch* Batch = TInsertionBatch::Open(this)) {
    auto& Came = Batch->FInserted;
    auto It = std::find(Came.rbegin(), Came.rend(), AComponent);
    if (It != Came.rend()) Came.erase(std::next(It).base());
  }
  AComponent->NameScope()->ForgetName(AComponent);
  AComponent->FOwner = nullptr;
  AComponent->FNameScope = nullptr;
}

void TComponent::FreeComponents(const std::vector<TComponent*>& Doomed) {
  std::unordered_set<const TComponent*> Removed;
  for (const TComponent* C : Doomed)
    if (C && C->FOwner == this) Removed.insert(C);
  TOwned& O = Owned();
  std::erase_if(O.Components, [&Removed](const TComponent* C) { return Removed.count(C) > 0; });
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
  Value ? FComponentState.Include(csDesigning) : FComponentState.Exclude(csDesigning);
  if (SetChildren)
    for (TComponent* C : OwnedList()) C->SetDesigning(Value, true);
}

void TComponent::SetParentComponent(TComponent*) {}

void TComponent::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) const {
  if (Root != this) return;
  for (TComponent* C : OwnedList())
    if (!C->HasParent()) Proc(C);
}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

namespace {

// A link list with room for one more, made before either side is linked so
// that a link is never left one-sided.
std::vector<TComponent*>& Room(std::unique_ptr<std::vector<TComponent*>>& List) {
  if (!List) List = std::make_unique<std::vector<TComponent*>>();
  if (List->size() == List->capacity()) List->reserve(std::max<size_t>(2 * List->size(), 1));
  return *List;
}

void AddLink(std::vector<TComponent*>& List, TComponent* C) {
  if (std::find(List.begin(), List.end(), C) == List.end()) List.push_back(C);
}

void DropLink(std::vector<TComponent*>* List, const TComponent* C) {
  if (List) std::erase(*List, C);
}

}  // namespace

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  std::vector<TComponent*>& Mine = Room(FFreeNotifies);
  std::vector<TComponent*>& Theirs = Room(AComponent->FFreeNotifies);
  AddLink(Mine, AComponent);
  AddLink(Theirs, this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  DropLink(FFreeNotifies.get(), AComponent);
  DropLink(AComponent->FFreeNotifies.get(), this);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  // Both sides forget the link: a one-sided link would leave AComponent
  // holding a pointer to this component after it is freed.
  if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
  // While a read fills this owner nothing holds a reference yet, and while
  // it is freed its components go too; telling every sibling then would make
  // opening and closing a form quadratic in its size. References across the
  // owner's own destruction are told through FreeNotification.
  if (FComponentState.Contains(csLoading) || FComponentState.Contains(csDestroying) || !FOwned ||
      FOwned->Freeing)
    return;
  for (TComponent* C : FOwned->Components)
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
