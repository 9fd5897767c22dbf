#include "ide/document/FormHistory.h"

#include <QUndoCommand>
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "ide/document/ComponentHolder.h"
#include "ide/document/ComponentState.h"
#include "ide/document/DocumentText.h"
#include "rtl/FormSource.h"
#include "rtl/Placeholder.h"
#include "rtl/Streaming.h"
#include "vcl/Controls.h"
#include "vcl/QtEntry.h"

namespace {

// QUndoStack offers a merge only between commands whose ids are equal and not -1, so keyed
// commands share this id and mergeWith compares the keys.
constexpr int MergeableId = 1;

// One recorded change. It is pushed after the change happened, so the push's
// own redo does nothing.
class TSnapshotCommand : public QUndoCommand {
 public:
  TSnapshotCommand(TFormHistory& History, const String& Label, String MergeKey,
                   std::vector<TFormHistory::TStep> Steps)
      : QUndoCommand(QString::fromStdString(Label)),
        FHistory(History),
        FMergeKey(std::move(MergeKey)),
        FSteps(std::move(Steps)),
        FBytes(CountBytes()) {}

  // Put the before side back. Nothing may unwind through the stack: a
  // failure is kept for TFormHistory::Undo to raise.
  void undo() override { Run(true); }
  // Put the after side back; the first call is the push, when it is there.
  void redo() override {
    if (FPushed) Run(false);
    FPushed = true;
  }
  // The memory its states take, as counted when it was made or last merged.
  size_t Bytes() const { return FBytes; }
  // The same counted afresh.
  size_t CountBytes() const {
    size_t Sum = sizeof(*this);
    for (const TFormHistory::TStep& S : FSteps)
      for (const TFormHistory::TState* State : {&S.Before, &S.After})
        Sum += sizeof(TFormHistory::TStep) / 2 + State->Name.capacity() +
               State->ClassName.capacity() + State->Text.capacity() + State->Holder.capacity();
    for (const TFormHistory::TStep& S : FSteps)
      Sum += S.Item.Path.capacity() + S.Item.Text.capacity() + S.Item.Was.capacity();
    return Sum;
  }
  // A command of the same change, taking this one's states.
  TSnapshotCommand* MovedOut() {
    auto* C = new TSnapshotCommand(FHistory, text().toStdString(), std::move(FMergeKey),
                                   std::move(FSteps));
    C->FPushed = true;
    return C;
  }
  // Commands with a merge key merge with the next one of the same key.
  // Commands kept while the oldest are forgotten stay apart as they were.
  int id() const override { return FMergeKey.empty() || FHistory.IsTrimming() ? -1 : MergeableId; }
  // Takes Other's after side when both touched the same components.
  bool mergeWith(const QUndoCommand* Other) override {
    const auto* O = static_cast<const TSnapshotCommand*>(Other);
    if (O->FMergeKey != FMergeKey || O->FSteps.size() != FSteps.size()) return false;
    for (size_t I = 0; I < FSteps.size(); ++I) {
      const auto &Mine = FSteps[I], &Theirs = O->FSteps[I];
      if (!Mine.HasAfter || !Theirs.HadBefore || Mine.After.Name != Theirs.Before.Name ||
          Mine.IsItem != Theirs.IsItem)
        return false;
      // Edits of the same item merge; other item steps stay apart.
      if (Mine.IsItem &&
          (Mine.Item.Kind != TItemChange::icEdited || Theirs.Item.Kind != TItemChange::icEdited ||
           Mine.Item.Path != Theirs.Item.Path || Mine.Item.To != Theirs.Item.To))
        return false;
    }
    for (size_t I = 0; I < FSteps.size(); ++I) {
      FSteps[I].HasAfter = O->FSteps[I].HasAfter;
      FSteps[I].After = O->FSteps[I].After;
      if (FSteps[I].IsItem) FSteps[I].Item.Text = O->FSteps[I].Item.Text;
    }
    FBytes = CountBytes();
    return true;
  }

 private:
  void Run(bool ToBefore) {
    if (FHistory.IsTrimming()) return;
    try {
      FHistory.Apply(FSteps, ToBefore);
    } catch (const Exception& E) {
      FHistory.Failed(E.Message);
    }
  }
  TFormHistory& FHistory;
  String FMergeKey;
  std::vector<TFormHistory::TStep> FSteps;
  size_t FBytes;
  bool FPushed = false;
};

const TSnapshotCommand* CommandAt(const QUndoStack& Stack, int I) {
  return static_cast<const TSnapshotCommand*>(Stack.command(I));
}

}  // namespace

namespace {

// Where components stand in the form's list. Asking a component is a search
// of the list, so for more than one the list is read once.
class TFormIndexes {
 public:
  TFormIndexes(const TComponent* Form, size_t Asked) {
    if (Asked > 1)
      for (int I = 0; I < Form->ComponentCount(); ++I) FIndexes.emplace(Form->Components(I), I);
  }
  int Of(const TComponent* C) const {
    if (FIndexes.empty()) return C->ComponentIndex();
    const auto It = FIndexes.find(C);
    return It == FIndexes.end() ? C->ComponentIndex() : It->second;
  }

 private:
  std::unordered_map<const TComponent*, int> FIndexes;
};

}  // namespace

TFormHistory::TFormHistory(TComponent* Form, std::shared_ptr<const TFormSource> Read)
    : FForm(Form) {
  FStack.setUndoLimit(0);
  QObject::connect(&FStack, &QUndoStack::indexChanged, &FStack, [this] {
    GuardQtEntry([this] {
      if (FOwnMove || !MovedElsewhere) return;
      const String Error = std::move(FError);
      FError.clear();
      MovedElsewhere(Error);
    });
  });
  if (Read)
    Base(std::move(Read));
  else
    Rebase();
}

// The stack's commands refer to this history; they go first.
TFormHistory::~TFormHistory() {
  FItems.Stop();
  FFrees.Stop();
  FStack.clear();
}

void TFormHistory::BeginChange(const String& Label, const std::vector<TPersistent*>& Scope,
                               const String& MergeKey) {
  if (FDepth++ == 0) {
    FLabel = Label;
    FMergeKey = MergeKey;
    FScope.clear();
    FRootInScope = false;
    FDeclared.clear();
    FItems.Start();
    FFrees.Start();
    FEdited = nullptr;
    if (Scope.size() == 1)
      if (auto* Item = dynamic_cast<TCollectionItem*>(Scope.front());
          Item && !ItemCollectionPath(Item->Collection(), FForm).empty() &&
          WriteItemState(Item, FForm, ItemIndent, FEditedWas))
        FEdited = Item;
  }
  NarrowEdit(Scope);
  // Only a collection named itself is one whose items the change may add,
  // delete or move: an item named is one whose values it changes, and a
  // step of another item would leave that change out.
  for (TPersistent* P : Scope)
    if (const auto* Coll = dynamic_cast<const TCollection*>(P)) FDeclared.push_back(Coll);
  CollectScope(Scope);
}

void TFormHistory::EndChange() {
  if (FDepth == 0 || --FDepth > 0) return;
  FItems.Stop();
  FFrees.Stop();
  Record(FLabel, FMergeKey);
}

void TFormHistory::Changed(const std::vector<TPersistent*>& Scope, const String& Label) {
  if (FApplying) return;
  CollectScope(Scope);
  if (FDepth > 0) {
    NarrowEdit(Scope);
    return;
  }
  FEdited = nullptr;
  Record(Label, String());
}

// Climbs from a plain object to its nearest component, then up the owners until one belongs
// directly to the form. The form itself gives null, which is why CollectScope asks OfRoot first.
TComponent* TFormHistory::TopLevel(const TPersistent* Object) const {
  while (Object) {
    if (const auto* C = dynamic_cast<const TComponent*>(Object)) {
      while (C && C->Owner() != FForm) C = C->Owner();
      return const_cast<TComponent*>(C);
    }
    Object = Object->GetOwner();
  }
  return nullptr;
}

String TFormHistory::HolderName(const TComponent* C) const {
  if (const TPlaceholder* P = TPlaceholder::HolderOf(C)) return P->GetName();
  if (C->HasParent())
    if (const TComponent* Parent = C->GetParentComponent()) return Parent->GetName();
  return String();
}

bool TFormHistory::OfRoot(const TPersistent* Object) const {
  while (Object && !dynamic_cast<const TComponent*>(Object)) Object = Object->GetOwner();
  return Object == FForm;
}

void TFormHistory::CollectScope(const std::vector<TPersistent*>& Scope) {
  // A scope of many is told apart from what is in already by a set, not by
  // a search of the list for each.
  std::unordered_set<const TComponent*> In;
  if (Scope.size() > 8) In.insert(FScope.begin(), FScope.end());
  const auto IsNew = [&](const TComponent* C) {
    return Scope.size() > 8 ? In.insert(C).second
                            : std::find(FScope.begin(), FScope.end(), C) == FScope.end();
  };
  for (TPersistent* P : Scope)
    if (OfRoot(P))
      FRootInScope = true;
    else if (TComponent* C = TopLevel(P); C && IsNew(C))
      FScope.push_back(C);
}

bool TFormHistory::MembershipChanged() const {
  if (static_cast<int>(FOrder.size()) != FForm->ComponentCount()) return true;
  // The form's list has not changed since it was remembered.
  if (FForm->OwnedListChanges() == FOrderChanges) return false;
  for (int I = 0; I < FForm->ComponentCount(); ++I)
    if (FOrder[I] != FForm->Components(I)) return true;
  return false;
}

// The open change added, deleted or moved one item of a collection its scope
// names, and nothing else of the form's collections: that item is the step,
// and the component is not compared. An item added to an empty collection
// or the last one deleted changes the component's state by more than the
// item's lines, and an item whose lines the state writer cannot give alone
// is compared as the component it is of.
bool TFormHistory::TakeItemStep(std::vector<TStep>& Steps) {
  TItemChange Change;
  TCollection* Coll = nullptr;
  TComponent* C = nullptr;
  if (!FItems.Single(Change, Coll, C) ||
      std::find(FDeclared.begin(), FDeclared.end(), Coll) == FDeclared.end())
    return false;
  // The form's list is as recorded, so every component known is alive.
  TKnown* K = FKnown.Find(C);
  if (!K || C->GetName() != NameOf(*K) ||
      FindObjectPath(C->GetName() + "." + Change.Path, FForm) != Coll)
    return false;
  switch (Change.Kind) {
    case TItemChange::icAdded:
      if (Coll->Count() < 2 ||
          !WriteItemState(Coll->Items(Change.To), FForm, ItemIndent, Change.Text))
        return false;
      break;
    case TItemChange::icDeleted:
      if (Coll->Count() < 1) return false;
      break;
    case TItemChange::icMoved:
      break;
    case TItemChange::icEdited:  // never seen by the watch
      return false;
  }
  TStep S;
  S.HadBefore = S.HasAfter = S.IsItem = true;
  S.Before = S.After = {C->GetName(), C->ClassName(), -1, String(), KnownHolder(*K)};
  K->Take().Pending.push_back(Change);
  S.Item = std::move(Change);
  Steps.push_back(std::move(S));
  FScope.erase(std::remove(FScope.begin(), FScope.end(), C), FScope.end());
  return true;
}

// A scope of more than the one item is no item's edit.
void TFormHistory::NarrowEdit(const std::vector<TPersistent*>& Scope) {
  for (const TPersistent* P : Scope)
    if (P != FEdited) FEdited = nullptr;
}

// The open change's whole scope was one item of a component's collection,
// and no item came, went or moved: when the item's lines changed, they are
// the step, and the component is not compared. An item the state writer
// cannot give alone was never taken as the scope's.
bool TFormHistory::TakeEditStep(std::vector<TStep>& Steps) {
  TCollectionItem* Item = std::exchange(FEdited, nullptr);
  if (!Item || !FItems.Quiet()) return false;
  TCollection* Coll = Item->Collection();
  TComponent* C = TopLevel(Coll);
  TKnown* K = C ? FKnown.Find(C) : nullptr;
  if (!K || C->GetName() != NameOf(*K)) return false;
  TItemChange Change{TItemChange::icEdited,
                     ItemCollectionPath(Coll, FForm),
                     Item->Index(),
                     Item->Index(),
                     String(),
                     std::move(FEditedWas)};
  if (Change.Path.empty() || !WriteItemState(Item, FForm, ItemIndent, Change.Text) ||
      Change.Text == Change.Was)
    return false;
  TStep S;
  S.HadBefore = S.HasAfter = S.IsItem = true;
  S.Before = S.After = {C->GetName(), C->ClassName(), -1, String(), KnownHolder(*K)};
  K->Take().Pending.push_back(Change);
  S.Item = std::move(Change);
  Steps.push_back(std::move(S));
  FScope.erase(std::remove(FScope.begin(), FScope.end(), C), FScope.end());
  return true;
}

void TFormHistory::ApplyItem(const TStep& S, bool ToBefore) {
  TComponent* Live = ComponentNamed(FForm, S.After.Name, S.After.Index);
  TKnown* K = Live ? FKnown.Find(Live) : nullptr;
  if (!K)
    throw EComponentError(
        FillText(TDocumentText::tr("%1 is no longer on the form"), {S.After.Name}));
  ApplyItemChange(Live, S.Item, ToBefore, FForm);
  K->Take().Pending.push_back(ToBefore ? S.Item.Reversed() : S.Item);
}

void TFormHistory::TItemWatch::Start() {
  FSeen = 0;
  FSpoilt = FAnnounced = false;
  FCollection = nullptr;
  FComponent = nullptr;
  if (!FOn) FOuter = SetCollectionWatcher(this);
  FOn = true;
}

void TFormHistory::TItemWatch::Stop() {
  if (FOn) SetCollectionWatcher(FOuter);
  FOn = false;
}

bool TFormHistory::TItemWatch::Single(TItemChange& Change, TCollection*& Collection,
                                      TComponent*& Component) const {
  if (FSeen != 1 || FSpoilt || !FComponent) return false;
  Change = FChange;
  Collection = FCollection;
  Component = FComponent;
  return true;
}

// Collections outside the form (a scratch copy, an editor's own) are none of
// its state; the form's own are compared with the form.
bool TFormHistory::TItemWatch::Watched(TCollection* Collection) {
  if (FSpoilt) return false;
  if (FHistory.TopLevel(Collection)) return true;
  if (FHistory.OfRoot(Collection)) FSpoilt = true;
  return false;
}

void TFormHistory::TItemWatch::Saw(TCollection* Collection, TItemChange Change) {
  Change.Path = ItemCollectionPath(Collection, FHistory.FForm);
  if (++FSeen > 1 || Change.Path.empty()) {
    FSpoilt = true;
    return;
  }
  FChange = std::move(Change);
  FCollection = Collection;
  FComponent = FHistory.TopLevel(Collection);
}

void TFormHistory::TItemWatch::ItemAdded(TCollection* Collection) {
  if (Watched(Collection))
    Saw(Collection,
        {TItemChange::icAdded, String(), -1, Collection->Count() - 1, String(), String()});
}

void TFormHistory::TItemWatch::ItemDeleting(TCollectionItem* Item) {
  TCollection* Collection = Item->Collection();
  if (!Watched(Collection)) return;
  TItemChange Change{TItemChange::icDeleted, String(), Item->Index(), -1, String(), String()};
  if (!WriteItemState(Item, FHistory.FForm, ItemIndent, Change.Text)) {
    FSpoilt = true;
    return;
  }
  Saw(Collection, std::move(Change));
  FAnnounced = true;
}

// An item freed by itself rather than through Delete went unseen.
void TFormHistory::TItemWatch::ItemRemoved(TCollection* Collection, int) {
  if (!Watched(Collection)) return;
  if (!FAnnounced) FSpoilt = true;
  FAnnounced = false;
}

// Insert adds at the end and moves the item into place: one addition.
void TFormHistory::TItemWatch::ItemMoved(TCollection* Collection, int From, int To) {
  if (!Watched(Collection)) return;
  if (FSeen == 1 && FCollection == Collection && FChange.Kind == TItemChange::icAdded &&
      FChange.To == From) {
    FChange.To = To;
    return;
  }
  Saw(Collection, {TItemChange::icMoved, String(), From, To, String(), String()});
}

void TFormHistory::TItemWatch::Clearing(TCollection* Collection) {
  if (Watched(Collection)) FSpoilt = true;
}

void TFormHistory::TFreeWatch::Start() {
  Reset();
  Covered = true;
  if (!FOn) FOuter = SetFreeWatcher(this);
  FOn = true;
}

void TFormHistory::TFreeWatch::Stop() {
  if (FOn) SetFreeWatcher(FOuter);
  FOn = false;
}

void TFormHistory::TFreeWatch::Reset() {
  Covered = false;
  Freed.clear();
  Told.clear();
}

void TFormHistory::TFreeWatch::Freeing(const TComponent* Component,
                                       std::span<TComponent* const> Linked) {
  Freed.insert(Component);
  Told.insert(Linked.begin(), Linked.end());
}

void TFormHistory::AddHolders(TComponent* C, std::unordered_set<const TComponent*>& Set) const {
  for (TComponent* H = StoredIn(C, FForm); H && H != FForm; H = StoredIn(H, FForm))
    if (!Set.insert(H).second) return;
}

// Components came or went in a watched change, and the others stand in the
// order they stood: compares only what that may have changed (see the
// header), in the order the full comparison would take them. False, with
// nothing recorded, when the form's list is otherwise.
bool TFormHistory::RecordMembership(std::vector<TStep>& Steps) {
  const auto& Freed = FFrees.Freed;
  const auto Stays = [&](const TComponent* C) { return !Freed.count(C) && FKnown.Contains(C); };
  std::vector<TComponent*> Came;
  size_t Was = 0;
  for (int I = 0; I < FForm->ComponentCount(); ++I) {
    TComponent* C = FForm->Components(I);
    if (!Stays(C)) {
      Came.push_back(C);
      continue;
    }
    for (; Was < FOrder.size() && FOrder[Was] != C; ++Was)
      if (!Freed.count(FOrder[Was])) return false;
    if (Was++ == FOrder.size()) return false;
  }
  for (; Was < FOrder.size(); ++Was)
    if (!Freed.count(FOrder[Was])) return false;

  std::unordered_set<const TComponent*> Compare(FScope.begin(), FScope.end());
  Compare.insert(FFrees.Told.begin(), FFrees.Told.end());
  for (const TComponent* W : FOrder) {
    if (!Freed.count(W)) continue;
    const String Holder = KnownHolder(*FKnown.Find(W));
    if (Holder.empty() || SameText(Holder, FForm->GetName())) continue;
    if (TComponent* H = ComponentNamed(FForm, Holder); H && Compare.insert(H).second)
      AddHolders(H, Compare);
  }
  for (TComponent* C : Came) {
    AddHolders(C, Compare);
    // An aligned control that came takes its share of its parent from the
    // aligned ones beside it; so may a component the designer has no class
    // for, whose alignment it does not know.
    const auto* Control = dynamic_cast<const TControl*>(C);
    const bool Aligns = Control ? Control->Align() != alNone : C->Is<TPlaceholder>();
    if (const auto* Parent = Aligns && C->HasParent()
                                 ? dynamic_cast<const TWinControl*>(C->GetParentComponent())
                                 : nullptr)
      for (int I = 0; I < Parent->ControlCount(); ++I) Compare.insert(Parent->Controls(I));
  }

  CompareRoot(Steps);
  for (size_t I = 0; I < FOrder.size(); ++I) {
    if (!Freed.count(FOrder[I])) continue;
    RecordWent(I, Steps);
  }
  for (int I = 0; I < FForm->ComponentCount(); ++I) {
    TComponent* C = FForm->Components(I);
    if (Stays(C)) {
      if (Compare.count(C)) CompareOne(C, I, Steps);
      continue;
    }
    RecordCame(C, I, Steps);
  }
  RememberOrder();
  return true;
}

void TFormHistory::RecordWent(size_t OldIndex, std::vector<TStep>& Steps) {
  const TComponent* C = FOrder[OldIndex];
  FWent.push_back(C);
  TKnown& K = *FKnown.Find(C);
  String Text = std::move(TextOf(const_cast<TComponent*>(C), K));
  TStep S;
  S.HadBefore = true;
  S.Before = {K.Taken()->Name, KnownClass(K), static_cast<int>(OldIndex), std::move(Text),
              KnownHolder(K)};
  Steps.push_back(std::move(S));
  Forget(C);
}

void TFormHistory::RecordCame(TComponent* C, int Index, std::vector<TStep>& Steps) {
  TStep S;
  S.HasAfter = true;
  S.After = {C->GetName(), C->ClassName(), Index, CaptureComponent(C, FForm), HolderName(C)};
  FKnown[C] = Known(C, S.After.Name, S.After.Text, S.After.Holder);
  Steps.push_back(std::move(S));
}

void TFormHistory::RememberOrder() {
  FOrder.clear();
  for (int I = 0; I < FForm->ComponentCount(); ++I) FOrder.push_back(FForm->Components(I));
  FOrderChanges = FForm->OwnedListChanges();
}

void TFormHistory::CompareOne(TComponent* C, int Index, std::vector<TStep>& Steps) {
  TKnown& K = *FKnown.Find(C);
  String Text = CaptureComponent(C, FForm);
  const String Holder = HolderName(C);
  if (Text == TextOf(C, K) && C->GetName() == K.Taken()->Name && Holder == KnownHolder(K)) return;
  // Unless components came or went, the recorded order is the form's.
  const bool InPlace =
      Index >= 0 && static_cast<size_t>(Index) < FOrder.size() && FOrder[Index] == C;
  const int OldIndex =
      InPlace ? Index
              : static_cast<int>(std::find(FOrder.begin(), FOrder.end(), C) - FOrder.begin());
  TStep S;
  S.HadBefore = S.HasAfter = true;
  S.Before = {std::move(K.Taken()->Name), KnownClass(K), OldIndex, std::move(K.Taken()->Text),
              KnownHolder(K)};
  S.After = {C->GetName(), C->ClassName(), Index, Text, Holder};
  K.Taken()->Name = C->GetName();
  K.Taken()->Text = std::move(Text);
  K.Holder = FNames.Of(Holder);
  Steps.push_back(std::move(S));
}

void TFormHistory::CompareRoot(std::vector<TStep>& Steps) {
  String Text = CaptureComponent(FForm, FForm);
  if (Text == TextOf(FForm, FRoot) && FForm->GetName() == FRoot.Taken()->Name) return;
  TStep S;
  S.HadBefore = S.HasAfter = S.Root = true;
  S.Before = {std::move(FRoot.Taken()->Name), KnownClass(FRoot), -1, std::move(FRoot.Taken()->Text),
              String()};
  S.After = {FForm->GetName(), FForm->ClassName(), -1, Text, String()};
  FRoot.Taken()->Name = FForm->GetName();
  FRoot.Taken()->Text = std::move(Text);
  Steps.push_back(std::move(S));
}

void TFormHistory::Record(const String& Label, const String& MergeKey) {
  std::vector<TStep> Steps;
  const bool Membership = MembershipChanged();
  bool Full = Membership;
  if (!Full) {
    if (!TakeItemStep(Steps)) TakeEditStep(Steps);
    if (FRootInScope) CompareRoot(Steps);
    const TFormIndexes Indexes(FForm, FScope.size());
    for (TComponent* C : FScope) CompareOne(C, Indexes.Of(C), Steps);
    Full = Steps.empty();
  }
  if (Membership && FFrees.Covered) Full = !RecordMembership(Steps);
  FFrees.Reset();
  FScope.clear();
  FRootInScope = false;
  if (Full) {
    Steps.clear();
    CompareRoot(Steps);
    std::unordered_set<const TComponent*> Now;
    for (int I = 0; I < FForm->ComponentCount(); ++I) Now.insert(FForm->Components(I));
    // A component coming or going shifts the places of those after it, which
    // is no move of theirs: only when those that stayed are in another order
    // is each that moved a step.
    std::vector<const TComponent*> StayedBefore, StayedNow;
    for (const TComponent* C : FOrder)
      if (Now.count(C)) StayedBefore.push_back(C);
    for (int I = 0; I < FForm->ComponentCount(); ++I)
      if (FKnown.Contains(FForm->Components(I))) StayedNow.push_back(FForm->Components(I));
    const bool Rearranged = StayedBefore != StayedNow;
    for (size_t I = 0; I < FOrder.size(); ++I) {
      if (Now.count(FOrder[I])) continue;
      RecordWent(I, Steps);
    }
    for (int I = 0; I < FForm->ComponentCount(); ++I) {
      TComponent* C = FForm->Components(I);
      if (FKnown.Contains(C)) {
        const size_t Before = Steps.size();
        CompareOne(C, I, Steps);
        const int OldIndex =
            static_cast<int>(std::find(FOrder.begin(), FOrder.end(), C) - FOrder.begin());
        if (Steps.size() > Before) Steps.back().Moved = Rearranged && OldIndex != I;
        if (Steps.size() == Before && Rearranged && OldIndex != I) {
          TKnown& K = *FKnown.Find(C);
          const String& Text = TextOf(C, K);
          TStep S;
          S.HadBefore = S.HasAfter = S.Moved = true;
          S.Before = {K.Taken()->Name, KnownClass(K), OldIndex, Text, KnownHolder(K)};
          S.After = {K.Taken()->Name, KnownClass(K), I, Text, KnownHolder(K)};
          Steps.push_back(std::move(S));
        }
        continue;
      }
      RecordCame(C, I, Steps);
    }
    RememberOrder();
  }
  if (Steps.empty()) {
    FWent.clear();
    return;
  }
  const String Name = Label.empty() ? DescribeSteps(Steps) : Label;
  TTouched Touched = TouchedBy(Steps, false);
  Touched.Went = std::move(FWent);
  FWent.clear();
  FOwnMove = true;
  Push(new TSnapshotCommand(*this, Name, MergeKey, std::move(Steps)));
  Trim();
  FOwnMove = false;
  if (Recorded) Recorded(Touched);
}

namespace {

size_t UndoBudget = DefaultUndoMemory;

}  // namespace

size_t UndoMemory() { return UndoBudget; }
void SetUndoMemory(size_t Bytes) { UndoBudget = Bytes; }

// Over the budget, the oldest commands go until the rest take three quarters
// of it (so that the next few changes do not each start this again); the
// newest always stays. A stack cannot drop its oldest commands, so the ones
// kept move into it afresh, with their saved point where it was, or none
// when it went with the dropped ones; they do nothing while they are
// stepped into place, and the stack's watchers hear nothing, as the state
// they show (the modified mark, what Undo names) is the same.
// The sum is kept as commands come and go: a push drops the commands that
// were undone and may merge into the newest one.
void TFormHistory::Push(QUndoCommand* Command) {
  for (int I = FStack.index(); I < FStack.count(); ++I) FMemory -= CommandAt(FStack, I)->Bytes();
  const int Newest = FStack.index() - 1;
  const size_t Was = Newest >= 0 ? CommandAt(FStack, Newest)->Bytes() : 0;
  const size_t Adds = static_cast<const TSnapshotCommand*>(Command)->Bytes();
  FStack.push(Command);
  if (FStack.count() > Newest + 1)
    FMemory += Adds;
  else
    FMemory += CommandAt(FStack, Newest)->Bytes() - Was;
}

size_t TFormHistory::CountMemory() const {
  size_t Total = 0;
  for (int I = 0; I < FStack.count(); ++I) Total += CommandAt(FStack, I)->CountBytes();
  return Total;
}

void TFormHistory::Trim() {
  const size_t Budget = UndoMemory();
  size_t Total = FMemory;
  const int Count = FStack.count();
  if (Total <= Budget || Count < 2) return;
  int Dropped = 0;
  while (Dropped < Count - 1 && Total > Budget / 4 * 3)
    Total -= CommandAt(FStack, Dropped++)->Bytes();
  const int Index = FStack.index(), Clean = FStack.cleanIndex();
  std::vector<TSnapshotCommand*> Kept;
  for (int I = Dropped; I < Count; ++I)
    Kept.push_back(
        static_cast<TSnapshotCommand*>(const_cast<QUndoCommand*>(FStack.command(I)))->MovedOut());
  {
    const QSignalBlocker Quiet(&FStack);
    FTrimming = true;
    FStack.clear();
    for (TSnapshotCommand* C : Kept) FStack.push(C);
    FMemory = Total;
    if (Clean >= Dropped) {
      FStack.setIndex(Clean - Dropped);
      FStack.setClean();
    } else {
      FStack.resetClean();
    }
    FStack.setIndex(Index - Dropped);
    FTrimming = false;
  }
  // A list of the history shows the commands kept.
  emit FStack.indexChanged(FStack.index());
}

TFormHistory::TTouched TFormHistory::TouchedBy(const std::vector<TStep>& Steps,
                                               bool ToBefore) const {
  TTouched T;
  for (const TStep& S : Steps) {
    const bool Has = ToBefore ? S.HadBefore : S.HasAfter;
    const TState& To = ToBefore ? S.Before : S.After;
    // A component stored in another holder stands elsewhere in the
    // structure: as much a rearrangement as a move in the form's list.
    const bool Rehoused = S.HadBefore && S.HasAfter && S.Before.Holder != S.After.Holder;
    T.Membership = T.Membership || S.HadBefore != S.HasAfter || S.Before.Name != S.After.Name ||
                   S.Moved || Rehoused;
    T.Rearranged = T.Rearranged || S.Moved || Rehoused;
    if (S.Root)
      T.Root = true;
    else if (Has)
      if (TComponent* C = ComponentNamed(FForm, To.Name, To.Index)) {
        T.Components.push_back(C);
        if (!(ToBefore ? S.HasAfter : S.HadBefore)) T.Came.push_back(C);
        if (!S.IsItem) {
          T.Whole.push_back(C);
        } else if (const auto* Coll = dynamic_cast<const TCollection*>(
                       FindObjectPath(C->GetName() + "." + S.Item.Path, FForm))) {
          const TItemChange Done = ToBefore ? S.Item.Reversed() : S.Item;
          T.Items.push_back({Coll, Done.Kind, Done.From, Done.To});
        }
      }
  }
  const TFormIndexes Indexes(FForm, T.Came.size());
  std::sort(T.Came.begin(), T.Came.end(), [&Indexes](const TComponent* A, const TComponent* B) {
    return Indexes.Of(A) < Indexes.Of(B);
  });
  return T;
}

String TFormHistory::DescribeSteps(const std::vector<TStep>& Steps) {
  String Names;
  for (const TStep& S : Steps) {
    if (!Names.empty()) Names += ", ";
    Names += S.HasAfter ? S.After.Name : S.Before.Name;
  }
  return Names;
}

void TFormHistory::Rebase() {
  FRead.reset();
  FUnread = 0;
  FKnown.Clear();
  FNames.Clear();
  FRoot = Known(FForm, FForm->GetName(), CaptureComponent(FForm, FForm), String());
  FKnown.Reserve(static_cast<size_t>(FForm->ComponentCount()));
  FOrder.clear();
  for (int I = 0; I < FForm->ComponentCount(); ++I) {
    TComponent* C = FForm->Components(I);
    FKnown[C] = Known(C, C->GetName(), CaptureComponent(C, FForm), HolderName(C));
    FOrder.push_back(C);
  }
  FOrderChanges = FForm->OwnedListChanges();
  FNames.ShrinkToFit();
}

// The reader's tree already holds every component as it is now; only a
// component whose state the tree cannot give apart is written.
void TFormHistory::Base(std::shared_ptr<const TFormSource> Read) {
  const auto Nodes = StateNodes(Read->Written, FForm);
  FKnown.Clear();
  FNames.Clear();
  // The form keeps its name apart from the tree's from the start.
  auto Root =
      std::make_unique<TTaken>(TTaken{FForm->GetName(), String(), {}, &Read->Written.Root()});
  FRoot = TKnown(std::move(Root), FNames.Of(FForm->ClassType()->ClassName), 0);
  FUnread = 1;
  FKnown.Reserve(static_cast<size_t>(FForm->ComponentCount()));
  FOrder.clear();
  FOrder.reserve(static_cast<size_t>(FForm->ComponentCount()));
  for (int I = 0; I < FForm->ComponentCount(); ++I) {
    TComponent* C = FForm->Components(I);
    if (auto It = Nodes.find(C); It != Nodes.end()) {
      // The tree's node is the one of the component's name (StateNodes).
      FKnown[C] =
          TKnown(It->second, FNames.Of(C->ClassType()->ClassName), FNames.Of(HolderName(C)));
      ++FUnread;
    } else {
      FKnown[C] = Known(C, C->GetName(), CaptureComponent(C, FForm), HolderName(C));
    }
    FOrder.push_back(C);
  }
  FOrderChanges = FForm->OwnedListChanges();
  FNames.ShrinkToFit();
  FRead = std::move(Read);
}

TFormHistory::TKnown TFormHistory::Known(const TComponent* C, String Name, String Text,
                                         const String& Holder) {
  return TKnown(std::make_unique<TTaken>(TTaken{std::move(Name), std::move(Text), {}, nullptr}),
                FNames.Of(C->ClassType()->ClassName), FNames.Of(Holder));
}

TFormHistory::TTaken& TFormHistory::TKnown::Take() {
  // The mark's bit is free in both kinds of word.
  static_assert(alignof(TFormObject) > 1 && alignof(TTaken) > 1);
  if (TTaken* T = Taken()) return *T;
  const TFormObject* Node = Read();
  auto T = std::make_unique<TTaken>(
      TTaken{Node ? String(Node->Name.View()) : String(), String(), {}, Node});
  FAt = reinterpret_cast<uintptr_t>(T.release()) | 1;
  return *Taken();
}

std::string_view TFormHistory::NameOf(const TKnown& K) {
  if (const TTaken* T = K.Taken()) return T->Name;
  return K.Read() ? K.Read()->Name.View() : std::string_view();
}

String& TFormHistory::TextOf(TComponent* C, TKnown& K) {
  TTaken& T = K.Take();
  if (T.Read) {
    T.Text = NodeState(*T.Read);
    T.Read = nullptr;
    if (--FUnread == 0) FRead.reset();
  }
  if (!T.Pending.empty()) {
    // The component is as Text and its item changes since say; should the
    // text not hold the items the changes name, it is written afresh.
    if (!PatchItemStates(T.Text, T.Pending)) T.Text = CaptureComponent(C, FForm);
    T.Pending.clear();
  }
  return T.Text;
}

void TFormHistory::Forget(const TComponent* C) {
  const TKnown* K = FKnown.Find(C);
  if (!K) return;
  if (K->Read() && --FUnread == 0) FRead.reset();
  FKnown.Erase(C);
}

namespace {

constexpr uint32_t NoName = UINT32_MAX;

}  // namespace

size_t TFormHistory::TNameTable::SlotOf(std::string_view Name) const {
  const size_t Mask = FSlots.size() - 1;
  size_t S = std::hash<std::string_view>()(Name) & Mask;
  while (FSlots[S] != NoName && (*this)[FSlots[S]] != Name) S = (S + 1) & Mask;
  return S;
}

uint32_t TFormHistory::TNameTable::Of(std::string_view Name) {
  if (const uint32_t Id = FSlots[SlotOf(Name)]; Id != NoName) return Id;
  const uint32_t Id = static_cast<uint32_t>(FStarts.size() - 1);
  // The slots stay at most half full.
  if (Id * 2 >= FSlots.size()) {
    FSlots.assign(FSlots.size() * 2, NoName);
    for (uint32_t I = 0; I < Id; ++I) FSlots[SlotOf((*this)[I])] = I;
  }
  FSlots[SlotOf(Name)] = Id;
  FText.append(Name);
  FStarts.push_back(static_cast<uint32_t>(FText.size()));
  return Id;
}

void TFormHistory::TNameTable::Clear() {
  FText.clear();
  FStarts.assign(1, 0);
  FSlots.assign(16, NoName);
  Of(std::string_view());
}

void TFormHistory::TNameTable::ShrinkToFit() {
  FText.shrink_to_fit();
  FStarts.shrink_to_fit();
}

// Called from a command's catch block, after Apply left early with FApplying still set; without
// the reset Changed would ignore later edits.
void TFormHistory::Failed(const String& Message) {
  FError = Message;
  // The form is partly put back; what it holds now is the base for what follows.
  FApplying = false;
  Rebase();
}

void TFormHistory::Undo() { Step(true); }
void TFormHistory::Redo() { Step(false); }

void TFormHistory::Step(bool Back) {
  if (FDepth > 0) throw EInvalidOperation(FillText(TDocumentText::tr("A change is still open")));
  FError.clear();
  FOwnMove = true;
  Back ? FStack.undo() : FStack.redo();
  FOwnMove = false;
  if (!FError.empty()) {
    const String Message = std::move(FError);
    FError.clear();
    throw EComponentError(Message);
  }
}

void TFormHistory::ApplyRoot(const TState& To) {
  if (FForm->GetName() != To.Name) FForm->SetName(To.Name);
  RestoreComponentFrom(FForm, TextOf(FForm, FRoot), To.Text, FForm);
  FRoot = Known(FForm, To.Name, To.Text, String());
}

void TFormHistory::Apply(const std::vector<TStep>& Steps, bool ToBefore) {
  struct TWork {
    const TState* To;
    TComponent* Live;
  };
  if (BeforeApply) BeforeApply();
  FApplying = true;
  std::vector<TWork> Work;
  std::vector<TComponent*> Deleted;
  for (const TStep& S : Steps)
    if (S.Root)
      ApplyRoot(ToBefore ? S.Before : S.After);
    else if (S.IsItem)
      ApplyItem(S, ToBefore);
  for (const TStep& S : Steps) {
    if (S.Root || S.IsItem) continue;
    const TState* From =
        ToBefore ? (S.HasAfter ? &S.After : nullptr) : (S.HadBefore ? &S.Before : nullptr);
    const TState* To =
        ToBefore ? (S.HadBefore ? &S.Before : nullptr) : (S.HasAfter ? &S.After : nullptr);
    TComponent* Live = From ? ComponentNamed(FForm, From->Name, From->Index) : nullptr;
    if (From && !Live)
      throw EComponentError(
          FillText(TDocumentText::tr("%1 is no longer on the form"), {From->Name}));
    if (Live && (!To || Live->ClassName() != To->ClassName)) {
      Deleted.push_back(Live);
      Live = nullptr;
    }
    if (To) Work.push_back({To, Live});
  }
  // Freed together, so that what stays is told of them once, not of each.
  for (TComponent* C : Deleted) Forget(C);
  FForm->FreeComponents(Deleted);
  const std::vector<const TComponent*> Went(Deleted.begin(), Deleted.end());
  bool Made = false;
  for (TWork& W : Work) {
    if (!W.Live) {
      Made = true;
      // A component of a class the designer lacks comes back as what it was.
      const TClass Cls = W.To->ClassName == TPlaceholder::StaticClass()->ClassName
                             ? TPlaceholder::StaticClass()
                             : GetClass(W.To->ClassName);
      if (!Cls || !Cls->Factory)
        throw EClassNotFound(
            FillText(TDocumentText::tr("Class %1 of %2 not found"), {W.To->ClassName, W.To->Name}));
      std::unique_ptr<TObject> Made(Cls->Factory(FForm));
      W.Live = dynamic_cast<TComponent*>(Made.get());
      if (!W.Live)
        throw EComponentError(
            FillText(TDocumentText::tr("%1 is not a component class"), {W.To->ClassName}));
      Made.release();
    }
    if (W.Live->GetName() != W.To->Name) W.Live->SetName(W.To->Name);
  }
  std::vector<TWork> ByIndex = Work;
  std::sort(ByIndex.begin(), ByIndex.end(),
            [](const TWork& A, const TWork& B) { return A.To->Index < B.To->Index; });
  bool Moved = !Deleted.empty() || Made;
  // Those that come to another place than they had, whichever of the
  // moves below takes them there.
  std::unordered_set<const TComponent*> Reordered;
  {
    const TFormIndexes Was(FForm, ByIndex.size());
    for (const TWork& W : ByIndex)
      if (Was.Of(W.Live) != W.To->Index) Reordered.insert(W.Live);
  }
  // Where none has to move, as when what a paste made is made again at the
  // end of the list, none is looked for in it.
  if (!Reordered.empty())
    for (const TWork& W : ByIndex) {
      Moved = Moved || W.Live->ComponentIndex() != W.To->Index;
      W.Live->SetComponentIndex(W.To->Index);
    }
  // Each goes back inside the component that stored it (made again, or
  // moved into another by the change), once all are in their places in the
  // form's list, and among what that one stores at the place its own place
  // in the list gives it.
  std::unordered_map<const TComponent*, int> Place;
  auto IndexOf = [&](const TComponent* C) {
    if (Place.empty())
      for (int I = 0; I < FForm->ComponentCount(); ++I) Place[FForm->Components(I)] = I;
    const auto It = Place.find(C);
    return It == Place.end() ? INT32_MAX : It->second;
  };
  std::unordered_map<TComponent*, std::vector<TComponent*>> Reheld;
  for (const TWork& W : Work) {
    if (HolderName(W.Live) == W.To->Holder) {
      if (Reordered.count(W.Live)) Reheld[StoredIn(W.Live, FForm)].push_back(W.Live);
      continue;
    }
    TComponent* Holder = W.To->Holder.empty() || SameText(W.To->Holder, FForm->GetName())
                             ? FForm
                             : ComponentNamed(FForm, W.To->Holder, -1);
    if (Holder) PutInHolder(W.Live, Holder, FForm, IndexOf);
  }
  for (const auto& [Holder, Moved] : Reheld) KeepHeldOrder(Holder, Moved, FForm, IndexOf);
  // States go back once every component stands where it did, so a value
  // that names one of its children (a page control's active page) finds it
  // there. Placeholders go first: an aligned one takes its share of its
  // parent before a known sibling is aligned beside it.
  std::stable_partition(Work.begin(), Work.end(),
                        [](const TWork& W) { return W.Live->Is<TPlaceholder>(); });
  for (const TWork& W : Work) {
    if (TKnown* K = FKnown.Find(W.Live))
      RestoreComponentFrom(W.Live, TextOf(W.Live, *K), W.To->Text, FForm);
    else
      RestoreComponent(W.Live, W.To->Text, FForm);
    FKnown[W.Live] = Known(W.Live, W.To->Name, W.To->Text, W.To->Holder);
  }
  if (Moved) RememberOrder();
  FApplying = false;
  TTouched Touched = TouchedBy(Steps, ToBefore);
  Touched.Went = Went;
  if (Applied) Applied(Made, Touched);
}
