// The undo history of one form: a QUndoStack of changes to its components.
//
// How a change is recorded. The history keeps the state (form text, see
// ComponentState.h) each component of the form had when last recorded. To
// record, it compares components with those states: a command holds, for each
// component it touched, the state before and after, none when the component
// did not exist. So one kind of command covers properties changed in place,
// components added, removed or reordered, and collection items added,
// deleted, moved or edited. Undo and redo put the states back into the same
// component objects; only a component that comes back from deletion is a new
// object, and collection items are made again, so find objects again by
// ObjectPath after an undo.
//
// The form itself (the root) has a state of its own properties, its Name
// among them, and none of its components: a change to it is a step of its
// own beside those of the components.
//
// What is compared. The components named as the change's scope first; when
// none of those changed, every component (a full comparison writes every
// component of the form). When components came or went inside a change
// (BeginChange to EndChange), only what that can have changed is: those
// that came and went, the scope, the components that stored them (a
// holder's state holds what it stores), those a component freed told that
// it went (their references to it are cleared), and the siblings an
// aligned control that came pushed aside. The rest stayed as they were, so
// such a step costs what it touched, not the form's size. Components that
// stayed but stand in another order, or that left the form without being
// freed, and changes reported outside a change, take the full comparison.
//
// One item. A change whose scope names a collection, and
// which adds, deletes or moves one item of it and nothing else, records that
// item alone (ItemChange.h), with no state of its component: its cost is one
// item's whatever the collection holds. So does a change whose whole scope
// is one item (an edit of its properties) that adds, deletes and moves
// nothing: the item's lines before and after are the step. The component's
// recorded state takes the item's lines when it is next compared.
//
// Use, for whoever changes the form (editors, the surface, dialogs), through
// the document, which also tells the views (FormDocument.h):
//
//   {
//     TFormChange Change(Document, "Header.Color", {Planner});
//     ... change the objects, call IDesigner::Modified as usual ...
//   }  // one command, "Header.Color", for everything changed inside
//
// Changes reported with IDesigner::Modified outside a TFormChange are
// recorded at once, with the selection as scope and named after the
// components changed. Changes open inside a change join the outer one (a
// macro). A change opened with a merge key joins the command before it when
// that has the same key and touched the same components (typing into a
// field that updates on every keystroke, dragging a slider).
#pragma once

#include <QUndoStack>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ide/document/ComponentTable.h"
#include "ide/document/FormUpdate.h"
#include "ide/document/ItemChange.h"
#include "rtl/Classes.h"

struct TFormObject;  // rtl/FormParser.h
struct TFormSource;  // rtl/FormSource.h

// The memory a form's undo history may take (256 MiB unless set): beyond it
// the oldest changes are forgotten, and a saved point among them with them,
// so the form stays modified however far it is undone.
constexpr size_t DefaultUndoMemory = size_t{256} << 20;
size_t UndoMemory();
void SetUndoMemory(size_t Bytes);

class TFormHistory {
 public:
  // Read, when given, is what the reader made of Form just now (ReadForm's
  // source): the history's first states are taken from its tree, each when
  // first needed, rather than by writing every component again.
  explicit TFormHistory(TComponent* Form, std::shared_ptr<const TFormSource> Read = nullptr);
  ~TFormHistory();
  TFormHistory(const TFormHistory&) = delete;
  TFormHistory& operator=(const TFormHistory&) = delete;

  QUndoStack& Stack() { return FStack; }
  // The memory the commands' states take, kept as commands come and go.
  size_t Memory() const { return FMemory; }
  // The same counted afresh, command by command.
  size_t CountMemory() const;
  TComponent* Form() const { return FForm; }

  // Opens a change named Label that expects to touch Scope (components of the
  // form, or objects inside them); a change already open absorbs it.
  void BeginChange(const String& Label, const std::vector<TPersistent*>& Scope = {},
                   const String& MergeKey = String());
  // Closes the change; the outermost records what changed as one command.
  void EndChange();
  bool InChange() const { return FDepth > 0; }

  // A change was reported (IDesigner::Modified): inside a change it waits for
  // EndChange, otherwise it is recorded now as a command named Label (or
  // after the components it touched when Label is empty).
  void Changed(const std::vector<TPersistent*>& Scope, const String& Label = String());

  // Undo and redo one command. Raise what failed to be put back (the
  // command is then passed anyway, so one bad step does not block the rest).
  void Undo();
  void Redo();
  // True while undo or redo puts states back: changes reported meanwhile
  // are that work, not new changes (the lock).
  bool IsApplying() const { return FApplying; }
  // True while the oldest commands are being forgotten (UndoMemory): the
  // commands kept are stepped into place without putting anything back.
  bool IsTrimming() const { return FTrimming; }

  // What one recorded or applied command changed: the components (live
  // now) whose state differs, whether the root's own state does, and
  // whether components came, went, were renamed or moved in the form's list.
  struct TTouched {
    std::vector<TComponent*> Components;
    // Those of them that the step brought onto the form (back from deletion,
    // say), in the form's order.
    std::vector<TComponent*> Came;
    // Those that went (freed: to be told apart, never followed).
    std::vector<const TComponent*> Went;
    bool Root = false;
    bool Membership = false;
    // Components that stayed on the form stand in another order in its list.
    bool Rearranged = false;
    // The steps of single items, in order; their components are among
    // Components.
    std::vector<TFormItemStep> Items;
    // Those of Components whose state changed beyond one item's step.
    std::vector<TComponent*> Whole;
  };
  // Told after a change was recorded as a command (not when it changed
  // nothing).
  std::function<void(const TTouched& Touched)> Recorded;
  // Told before undo or redo puts states back (objects may be freed or made
  // again: drop pointers into the form) and after it did, with whether it
  // made components anew (they lack what the form gives its components when
  // it is opened) and what it changed.
  std::function<void()> BeforeApply;
  std::function<void(bool ComponentsMade, const TTouched& Touched)> Applied;
  // Told when someone other than Undo and Redo moved the stack (a click in
  // a list of the history), once it has moved, with what failed on the way
  // (empty when nothing did).
  std::function<void(const String& Error)> MovedElsewhere;

  // The state of one component, as a command stores it.
  struct TState {
    String Name;
    String ClassName;
    int Index = 0;
    String Text;
    // The component it is stored inside when that is not the form's plain
    // list (a control's parent, a placeholder holding it): a component
    // that comes back from deletion goes back there.
    String Holder;
  };
  struct TStep {
    bool HadBefore = false, HasAfter = false;
    bool Root = false;  // the form's own properties; it is always there
    // It moved among the components that stayed on the form, rather than
    // shifting as others came or went before it.
    bool Moved = false;
    TState Before, After;
    // One item of the component changed (Before and After then name the
    // component and hold no text).
    bool IsItem = false;
    TItemChange Item;
  };
  // The component of the form that Object is or belongs to, or null.
  TComponent* TopLevel(const TPersistent* Object) const;
  // The name of the component C is stored inside (TState::Holder), or empty.
  String HolderName(const TComponent* C) const;

  // Puts one side of Steps into the form (the before side for undo); raises
  // what failed. Commands call these two; others use Undo and Redo.
  void Apply(const std::vector<TStep>& Steps, bool ToBefore);
  void Failed(const String& Message);

 private:
  void Record(const String& Label, const String& MergeKey);
  void Push(QUndoCommand* Command);
  void Trim();
  void Step(bool Back);
  void CollectScope(const std::vector<TPersistent*>& Scope);
  bool TakeItemStep(std::vector<TStep>& Steps);
  bool TakeEditStep(std::vector<TStep>& Steps);
  void NarrowEdit(const std::vector<TPersistent*>& Scope);
  void ApplyItem(const TStep& S, bool ToBefore);
  bool MembershipChanged() const;
  bool RecordMembership(std::vector<TStep>& Steps);
  void AddHolders(TComponent* C, std::unordered_set<const TComponent*>& Set) const;
  void CompareOne(TComponent* C, int Index, std::vector<TStep>& Steps);
  void CompareRoot(std::vector<TStep>& Steps);
  // The steps of the component that stood at OldIndex of the recorded order
  // and went, and of C, which came and stands at Index; the history then
  // knows C and no longer the one that went.
  void RecordWent(size_t OldIndex, std::vector<TStep>& Steps);
  void RecordCame(TComponent* C, int Index, std::vector<TStep>& Steps);
  // The form's order of components now, as the next comparison starts from.
  void RememberOrder();
  bool OfRoot(const TPersistent* Object) const;
  void ApplyRoot(const TState& To);
  void Rebase();
  void Base(std::shared_ptr<const TFormSource> Read);
  static String DescribeSteps(const std::vector<TStep>& Steps);
  TTouched TouchedBy(const std::vector<TStep>& Steps, bool ToBefore) const;

  // What the history knows of a component: its state when last recorded.
  // Its class name and its holder's name are held once for all the
  // components that share them (FNames). Its name and text are only in the
  // reader's tree (which the history keeps while they are) until first
  // needed.
  struct TTaken {
    String Name;
    String Text;
    // Item changes made since Text was taken, for Text to take when next
    // needed.
    std::vector<TItemChange> Pending;
    const TFormObject* Read = nullptr;  // where the text is until taken
  };
  // A record is kept for every component of the form, so it is one word
  // and two numbers: the word is either the reader's node (name and text
  // not taken yet) or, marked by its lowest bit, the record taken, which
  // then holds the node until the text is taken too.
  class TKnown {
   public:
    TKnown() = default;
    TKnown(const TFormObject* Read, uint32_t Class, uint32_t Holder)
        : FAt(reinterpret_cast<uintptr_t>(Read)), Class(Class), Holder(Holder) {}
    TKnown(std::unique_ptr<TTaken> Taken, uint32_t Class, uint32_t Holder)
        : FAt(reinterpret_cast<uintptr_t>(Taken.release()) | 1), Class(Class), Holder(Holder) {}
    TKnown(TKnown&& K) noexcept : FAt(std::exchange(K.FAt, 0)), Class(K.Class), Holder(K.Holder) {}
    TKnown& operator=(TKnown&& K) noexcept {
      if (this != &K) {
        delete Taken();
        FAt = std::exchange(K.FAt, 0);
        Class = K.Class;
        Holder = K.Holder;
      }
      return *this;
    }
    ~TKnown() { delete Taken(); }

    TTaken* Taken() const {
      return FAt & 1 ? reinterpret_cast<TTaken*>(FAt & ~uintptr_t{1}) : nullptr;
    }
    const TFormObject* Read() const {
      const TTaken* T = Taken();
      return T ? T->Read : reinterpret_cast<const TFormObject*>(FAt);
    }
    void ClearRead() {
      if (TTaken* T = Taken())
        T->Read = nullptr;
      else
        FAt = 0;
    }
    // Makes the taken record (with the node's name) when there is none.
    TTaken& Take();

   private:
    uintptr_t FAt = 0;

   public:
    uint32_t Class = 0;   // in FNames
    uint32_t Holder = 0;  // in FNames
  };
  // Names held once, each by a number, one after another in one text, found
  // by an open-addressing index of those numbers. Names no longer used stay
  // until the next Clear.
  class TNameTable {
   public:
    TNameTable() { Clear(); }
    uint32_t Of(std::string_view Name);
    std::string_view operator[](uint32_t Id) const {
      return std::string_view(FText).substr(FStarts[Id], FStarts[Id + 1] - FStarts[Id]);
    }
    // Forgets every name but the empty one, number 0.
    void Clear();
    // Gives back the room kept for names to come.
    void ShrinkToFit();

   private:
    size_t SlotOf(std::string_view Name) const;
    String FText;
    std::vector<uint32_t> FStarts;  // where each name starts, and where the last ends
    std::vector<uint32_t> FSlots;
  };
  TKnown Known(const TComponent* C, String Name, String Text, const String& Holder);
  String& TextOf(TComponent* C, TKnown& K);
  static std::string_view NameOf(const TKnown& K);
  String KnownHolder(const TKnown& K) const { return String(FNames[K.Holder]); }
  String KnownClass(const TKnown& K) const { return String(FNames[K.Class]); }

  // The item changes of the open change, as the collections tell them.
  class TItemWatch : public TCollectionWatcher {
   public:
    explicit TItemWatch(TFormHistory& History) : FHistory(History) {}
    void Start();
    void Stop();
    // The one change of one item seen, with its collection and component;
    // false when there was none, or more, or one undo cannot take alone.
    bool Single(TItemChange& Change, TCollection*& Collection, TComponent*& Component) const;
    // No item of the form's collections came, went or moved.
    bool Quiet() const { return FSeen == 0 && !FSpoilt; }

   private:
    void ItemAdded(TCollection* Collection) override;
    void ItemDeleting(TCollectionItem* Item) override;
    void ItemRemoved(TCollection* Collection, int Index) override;
    void ItemMoved(TCollection* Collection, int From, int To) override;
    void Clearing(TCollection* Collection) override;
    // Whether a change of Collection is the form's; one of the form's that
    // undo cannot take alone spoils the change.
    bool Watched(TCollection* Collection);
    void Saw(TCollection* Collection, TItemChange Change);
    TFormHistory& FHistory;
    TCollectionWatcher* FOuter = nullptr;
    bool FOn = false;
    int FSeen = 0;
    bool FSpoilt = false;
    bool FAnnounced = false;  // the item going was told by ItemDeleting
    TItemChange FChange;
    TCollection* FCollection = nullptr;
    TComponent* FComponent = nullptr;
  };
  TItemWatch FItems{*this};

  // The components freed inside the open change, and those they told
  // (freed too, some of them: compared, never followed). Covered from the
  // change's opening until it is recorded.
  class TFreeWatch : public TFreeWatcher {
   public:
    void Start();
    void Stop();
    void Reset();
    bool Covered = false;
    std::unordered_set<const TComponent*> Freed, Told;

   private:
    void Freeing(const TComponent* Component, std::span<TComponent* const> Told) override;
    TFreeWatcher* FOuter = nullptr;
    bool FOn = false;
  };
  TFreeWatch FFrees;
  // The collections the open change's scope names.
  std::vector<const TCollection*> FDeclared;
  // The item that is the open change's whole scope, with its lines when the
  // change opened; null when the scope is anything else.
  TCollectionItem* FEdited = nullptr;
  String FEditedWas;
  void Forget(const TComponent* C);

  TComponent* FForm;
  QUndoStack FStack;
  size_t FMemory = 0;
  TComponentTable<TKnown> FKnown;
  TNameTable FNames;
  // The reader's tree, kept while a state is still only there.
  std::shared_ptr<const TFormSource> FRead;
  size_t FUnread = 0;
  std::vector<const TComponent*> FOrder;  // the form's components when last recorded
  uint32_t FOrderChanges = 0;             // the form's OwnedListChanges then
  std::vector<const TComponent*> FWent;   // those the recording at work found gone
  TKnown FRoot;
  std::vector<TComponent*> FScope;
  bool FRootInScope = false;
  int FDepth = 0;
  String FLabel, FMergeKey;
  bool FApplying = false;
  bool FTrimming = false;
  bool FOwnMove = false;  // Undo, Redo or a recording is moving the stack
  String FError;
};
