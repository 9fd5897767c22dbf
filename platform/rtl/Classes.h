// Persistent objects, components with owners, collections, string lists and
// the class registry.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "rtl/ClassBuilder.h"
#include "rtl/RtlApi.h"
#include "rtl/SysUtils.h"

// Events and callbacks shared by every layer.
using TNotifyEvent = TClosure<void(TObject* Sender)>;
PD_RTL_API PTypeInfo TypeInfo_TNotifyEvent();
template <>
struct TEventTypeOf<void(TObject*)> {
  static PTypeInfo Info() { return TypeInfo_TNotifyEvent(); }
};
using TGetStrProc = std::function<void(const String& S)>;

// Hashing and equality of names that ignore ASCII letter case, for maps
// keyed by component names.
struct TNameHash {
  size_t operator()(const String& S) const;
};
struct TNameEqual {
  bool operator()(const String& A, const String& B) const { return SameText(A, B); }
};

class TFiler;                // rtl/Streaming.h
struct TKeptFormProperties;  // rtl/FormParser.h

class PD_RTL_API TPersistent : public TObject {
 public:
  TPersistent();
  ~TPersistent() override;
  RTL_CLASS_METADATA()

  // Copies Source into this object. The default hands over to Source's
  // AssignTo; a class that can copy from others overrides this and calls the
  // inherited one for sources it does not know. Raises EConvertError
  // ("Cannot assign a TX to a TY") when neither side knows the other.
  virtual void Assign(TPersistent* Source);
  // The object that owns this one in the streaming sense (a collection's
  // owner, a sub-object's component), or null.
  virtual TPersistent* GetOwner() const { return nullptr; }
  // Called by the reader and the writer to stream data that is not a
  // published property (a picture's bytes, say). The default defines nothing.
  virtual void DefineProperties(TFiler& Filer);

  // What a form file said about this object that its class cannot take (a
  // property it does not have, an event bound to a method the form lacks, a
  // reference to a component outside the form), kept so that writing the
  // object gives it back. Null when there is nothing.
  const TKeptFormProperties* KeptFormProperties() const;
  TKeptFormProperties& KeepFormProperties();

 protected:
  // Called by Assign when this class cannot copy from Source itself; the
  // default raises the conversion error.
  virtual void AssignTo(TPersistent* Dest);
  // What this object keeps of its file: made when Make is set, otherwise
  // null when there is none. Most objects never keep anything, so the
  // default holds it in a table beside them; a class whose objects often
  // do holds it itself.
  virtual TKeptFormProperties* KeptProperties(bool Make);
};

enum TComponentStateItem { csLoading, csReading, csWriting, csDestroying, csDesigning };
using TComponentState = TSet<TComponentStateItem>;
enum TOperation { opInsert, opRemove };

class PD_RTL_API TComponent : public TPersistent {
 public:
  using OwnerType = TComponent;  // what the class registry's factory passes
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;  // frees the owned components, newest first
  RTL_CLASS_METADATA()

  const String& GetName() const { return FName; }
  // A valid identifier, unique within the name scope (letter case ignored),
  // or empty. Raises EComponentError otherwise.
  virtual void SetName(const String& NewName);
  // The component among whose names this one's is unique and found: the
  // owner, unless a form file placed it inside a frame, whose components
  // have names of their own although the form owns them. Set while the
  // component has no name; a scope that goes first leaves its components
  // to their owner's names.
  TComponent* NameScope() const {
    const TOwned* O = Block();
    return O && O->NameScope ? O->NameScope : FOwner;
  }
  void SetNameScope(TComponent* Scope);
  TPersistent* GetOwner() const override { return FOwner; }
  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(OwnedList().size()); }
  TComponent* Components(int Index) const { return OwnedList().at(Index); }
  int ComponentIndex() const;
  // Moves this component to Value (clamped) in its owner's list, which is the
  // order the writer stores components in; nobody is notified.
  void SetComponentIndex(int Value);
  TComponent* FindComponent(const String& AName) const;
  // Makes room for Count more owned components at once, for a reader that
  // knows how many it is about to make; the list and the names grow
  // without moving everything again on the way.
  void ReserveComponents(int Count);
  // Counts the changes of the list of owned components (one coming, going
  // or moving in it), so that who remembered the list can tell cheaply that
  // it is the same.
  uint32_t OwnedListChanges() const {
    const TOwned* O = Block();
    return O ? O->ListChanges : 0;
  }
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  // Frees Doomed, in their order. Those this one owns leave its list at
  // once, and the components that remain are told of them together
  // (ComponentsRemoved) instead of each being told of each, so freeing many
  // of a large form's components costs what they and the form hold, not
  // their product. Free-notification links are told of each as it goes.
  // None of Doomed may be owned by one that comes before it.
  void FreeComponents(const std::vector<TComponent*>& Doomed);

  TComponentState ComponentState() const { return TComponentState::FromBits(FState); }
  void SetDesigning(bool Value, bool SetChildren = true);
  void SetLoading(bool Value) { SetState(csLoading, Value); }
  // Called by the reader once every property of the component (and of its
  // owned components) has been read.
  virtual void Loaded();

  // Asks AComponent to tell this one when it is destroyed, so that references
  // to it can be cleared in Notification.
  void FreeNotification(TComponent* AComponent);
  // Streaming structure. A component with a parent (a control) is stored
  // inside that parent; the reader calls SetParentComponent after creating it.
  // GetChildren lists, in stream order, the components stored directly inside
  // this one when Root is the component being written; the default lists the
  // components Root owns that have no parent, when this is Root.
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* AParent);
  virtual void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) const;
  // Moves Child, one of the components GetChildren lists, to Order among
  // them (past the last when Order is larger). The default stores none.
  virtual void SetChildOrder(TComponent* /*Child*/, int /*Order*/) {}
  void RemoveFreeNotification(TComponent* AComponent);

  // Design data: what a component shows while it is designed that it reads
  // from elsewhere (a planner's items from its data set). The designer asks
  // after each change whether it may change it, Changed telling whether an
  // object is one the change touched: a component asks about the few it
  // reads from, so a change of many costs what they are, not their number
  // times the form's. If so the designer has it drop what it read
  // (ReloadDesignData), to read it again when next drawn;
  // DesignDataMessages says what went wrong with the last read, one line
  // per kind of failure. The defaults read nothing. ShowsDesignData is
  // true for a class that has design data at all: the designer asks only
  // those, not every component of the form, after each change.
  virtual bool ShowsDesignData() const { return false; }
  virtual bool ReadsDesignDataFrom(
      const std::function<bool(const TPersistent*)>& /*Changed*/) const {
    return false;
  }
  virtual void ReloadDesignData() {}
  virtual std::vector<String> DesignDataMessages() const { return {}; }

  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

 protected:
  // Told of components inserted into or removed from this one as owner (the
  // inherited one passes that on to the other owned components, except while
  // the owner is loading or being destroyed; inserts a TInsertionBatch
  // gathers are told by ComponentsInserted instead), and of the destruction of
  // components this one asked to be told about with FreeNotification.
  // Overrides clear their references to AComponent on opRemove and call the
  // inherited one.
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  // Told by the owner (this one, or its owner) once it has freed several of
  // its components together (FreeComponents), Removed being them: already
  // freed, so only to compare with. What held a free-notification link to
  // one of them has been told by then. Overrides drop what they keep of
  // them without a link and call the inherited one, which tells the
  // components this one owns.
  virtual void ComponentsRemoved(const std::unordered_set<const TComponent*>& Removed);
  // Told by the owner (this one, or its owner) once, when a batch of
  // components inserted into it closes (TInsertionBatch), instead of an
  // opInsert Notification for each: Inserted are those still owned, in the
  // order they came, this one perhaps among them. Overrides note what they
  // need of them and call the inherited one, which tells the components
  // this one owns.
  virtual void ComponentsInserted(const std::vector<TComponent*>& Inserted);
  TKeptFormProperties* KeptProperties(bool Make) override;
  friend class TInsertionBatch;

 private:
  // The named components by name, so that name checks and lookups do not
  // scan every sibling: open addressing over the components themselves,
  // each found by the name it holds (it leaves the table while that name
  // changes), with a byte of the name's hash beside each so that a probe
  // looks only at components whose name may be the one sought. One block
  // holds both, so a large form's names cost a pointer and a byte each.
  class TNameTable {
   public:
    TNameTable() = default;
    TNameTable(const TNameTable&) = delete;
    TNameTable& operator=(const TNameTable&) = delete;
    ~TNameTable() { Clear(); }
    size_t Size() const { return FCount; }
    TComponent* Find(const String& Name) const;
    // Room for Count names in all; raises std::bad_alloc leaving the table
    // as it was.
    void Reserve(size_t Count);
    // Adds C under its name unless that name is taken; only a table without
    // room for one more can fail, and then it is left as it was.
    void Insert(TComponent* C);
    // Takes out the entry of C's name when it stands for C.
    void Erase(const TComponent* C);
    void Clear();
    template <class F>
    void ForEach(F&& Proc) const {
      for (size_t I = 0; FCount && I <= FMask; ++I)
        if (Tags()[I]) Proc(FSlots[I]);
    }

   private:
    uint8_t* Tags() const { return reinterpret_cast<uint8_t*>(FSlots + FMask + 1); }
    size_t Slot(const String& Name) const;  // of Name's entry, or past the end
    void Place(TComponent* C, size_t Hash);
    TComponent** FSlots = nullptr;  // FMask + 1 of them, then as many tags
    size_t FMask = 0;
    size_t FCount = 0;
  };
  // What only some components have: the components an owner owns, in the
  // order the writer stores them, and the names it scopes; the scope of one
  // named inside a frame; what a component keeps of its file; links to
  // more than one component. Made with the first of these, since most
  // components have none.
  struct TOwned {
    std::vector<TComponent*> Components;
    TNameTable Names;
    // While FreeComponents works: the components it frees, out of the list.
    const std::unordered_set<const TComponent*>* Freeing = nullptr;
    TComponent* NameScope = nullptr;  // null: the owner
    std::unique_ptr<TKeptFormProperties> Kept;
    // The components linked to this one by FreeNotification, both ways.
    std::vector<TComponent*> Links;
    uint32_t ListChanges = 0;  // see OwnedListChanges
  };
  static const std::vector<TComponent*> NoComponents;
  TOwned* Block() const {
    const auto Bits = reinterpret_cast<uintptr_t>(FExtra);
    return Bits & 1 ? reinterpret_cast<TOwned*>(Bits - 1) : nullptr;
  }
  const std::vector<TComponent*>& OwnedList() const {
    const TOwned* O = Block();
    return O ? O->Components : NoComponents;
  }
  // The block, made first when there is none (taking over a link held in
  // place). May raise std::bad_alloc, changing nothing.
  TOwned& Owned();
  // Takes AComponent's name out of this one's table, when it stands for it.
  void ForgetName(const TComponent* AComponent);
  void SetState(TComponentStateItem Item, bool On) {
    const auto Bit = static_cast<uint8_t>(1u << Item);
    FState = static_cast<uint8_t>(On ? FState | Bit : FState & ~Bit);
  }
  // The free-notification links, both ways.
  std::span<TComponent* const> Links() const;
  bool Linked(const TComponent* C) const;
  // Room for one more link, made before either side is linked so that a
  // link is never left one-sided. May raise std::bad_alloc.
  void MakeLinkRoom();
  void AddLink(TComponent* C);  // after MakeLinkRoom, without failing
  void DropLink(const TComponent* C);
  TComponent* PopLink();  // the newest link, taken out; null when none

  String FName;
  TComponent* FOwner = nullptr;
  // One word for what only some components have: null, the one component
  // linked to this one by FreeNotification, or (with the low bit set) the
  // block.
  TComponent* FExtra = nullptr;
  // The component state's bits, last: a derived class's first small
  // members then share the word it leaves.
  uint8_t FState = 0;
};

using TComponentClass = TClass;

// Hears of each component about to be freed while it is set: a designer that
// records its changes as they happen (its undo) sets one for the length of a
// change, to learn whose references the freeing clears.
class TFreeWatcher {
 public:
  virtual ~TFreeWatcher() = default;
  // Component, still whole, is about to tell Told (those linked to it by
  // FreeNotification) that it goes.
  virtual void Freeing(const TComponent* Component, std::span<TComponent* const> Told) = 0;
};
// Sets the watcher (null for none) and returns the one set before.
PD_RTL_API TFreeWatcher* SetFreeWatcher(TFreeWatcher* Watcher);

// Gathers the components inserted into Owner while it is open. Telling
// Owner's components of each as it comes (opInsert) costs a pass over all of
// them per insert, so a read that puts many components into a form holding
// many opens one: Close tells Owner once of all that came
// (ComponentsInserted), and through it every component Owner holds. One that
// leaves Owner before Close is not told of. Owner outlives the batch;
// batches nest, one per owner.
class PD_RTL_API TInsertionBatch {
 public:
  explicit TInsertionBatch(TComponent* Owner);
  // Without Close (the read failed) nobody is told of what came.
  ~TInsertionBatch();
  TInsertionBatch(const TInsertionBatch&) = delete;
  TInsertionBatch& operator=(const TInsertionBatch&) = delete;
  // Ends the batch, telling Owner of the components inserted since it was
  // opened and still owned; inserts after it are told one by one again.
  void Close();

 private:
  friend class TComponent;
  // The open batch on Owner, innermost first, or null.
  static TInsertionBatch* Open(const TComponent* Owner);
  void Unlink();
  TComponent* FOwner;
  std::vector<TComponent*> FInserted;
  TInsertionBatch* FOuter;
  bool FLinked = true;
};

class TCollection;
class TCollectionItem;

// Hears of every change to the items of any collection while it is set: a
// designer that records its changes as they happen (its undo) sets one for
// the length of a change. Each call comes with the collection as the call
// describes it.
class TCollectionWatcher {
 public:
  virtual ~TCollectionWatcher() = default;
  // An item has just joined the end of Collection; the item's own class has
  // not been constructed yet.
  virtual void ItemAdded(TCollection* Collection) = 0;
  // TCollection::Delete is about to free Item, which is still whole.
  virtual void ItemDeleting(TCollectionItem* Item) = 0;
  // An item has left Collection from Index; what it was is gone.
  virtual void ItemRemoved(TCollection* Collection, int Index) = 0;
  // The item at From is now at To.
  virtual void ItemMoved(TCollection* Collection, int From, int To) = 0;
  // Every item of Collection is about to go (Clear, Assign).
  virtual void Clearing(TCollection* Collection) = 0;
};
// Sets the watcher (null for none) and returns the one set before.
PD_RTL_API TCollectionWatcher* SetCollectionWatcher(TCollectionWatcher* Watcher);

class PD_RTL_API TCollectionItem : public TPersistent {
 public:
  using OwnerType = TCollection;
  explicit TCollectionItem(TCollection* ACollection);
  ~TCollectionItem() override;
  RTL_CLASS_METADATA()

  TCollection* Collection() const { return FCollection; }
  int Index() const;
  void SetIndex(int Value);
  int ID() const { return FID; }
  // The text the collection editor lists; defaults to the class name.
  virtual String GetDisplayName() const;
  TPersistent* GetOwner() const override;

 private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  int FIndex = -1;  // position in FCollection, kept by every change of order
  int FID = 0;
};

class PD_RTL_API TCollection : public TPersistent {
 public:
  // ItemClass must derive from TCollectionItem; Owner is the persistent that
  // holds the collection (it names the collection in the editor).
  TCollection(TClass ItemClass, TPersistent* Owner = nullptr);
  ~TCollection() override;
  RTL_CLASS_METADATA()

  TClass ItemClass() const { return FItemClass; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TCollectionItem* Items(int Index) const;
  TCollectionItem* Add();
  TCollectionItem* Insert(int Index);
  void Delete(int Index);
  void Clear();
  void Move(int CurIndex, int NewIndex);
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override { return FOwner; }
  // Raised after the items change: added, deleted, moved or cleared.
  TNotifyEvent OnChange;

 protected:
  // For a collection that keeps something by its items: told after an item
  // moved from one index to another, and before every item goes at once.
  virtual void ItemMoved(int /*From*/, int /*To*/) {}
  virtual void ItemsClearing() {}

 private:
  friend class TCollectionItem;
  void Changed();
  void FreeItems();
  void Renumber(int From, int To);
  TClass FItemClass;
  TPersistent* FOwner;
  std::vector<TCollectionItem*> FItems;
  int FNextID = 0;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class PD_RTL_API TStrings : public TPersistent {
 public:
  RTL_CLASS_METADATA()

  virtual int Count() const = 0;
  virtual String Get(int Index) const = 0;
  // Replaces the string at Index; raises EListError for a bad index.
  virtual void Put(int Index, const String& S) = 0;
  // Adds S where the list keeps it (at the end unless sorted); returns its index.
  virtual int Add(const String& S);
  virtual void Insert(int Index, const String& S) = 0;
  virtual void Delete(int Index) = 0;
  virtual void Clear() = 0;
  // The index of S (compared as the list compares), or -1.
  virtual int IndexOf(const String& S) const;

  String operator[](int Index) const { return Get(Index); }
  String Text() const;  // the strings, each followed by a line break
  void SetText(const String& Value);
  void AddStrings(const TStrings& Other);
  void Assign(TPersistent* Source) override;
};

class PD_RTL_API TStringList : public TStrings {
 public:
  TStringList() = default;
  RTL_CLASS_METADATA()

  int Count() const override { return static_cast<int>(FList.size()); }
  String Get(int Index) const override;
  void Put(int Index, const String& S) override;
  int Add(const String& S) override;
  void Insert(int Index, const String& S) override;
  void Delete(int Index) override;
  void Clear() override;
  int IndexOf(const String& S) const override;
  // For a sorted list: true and the index of S when present, otherwise false
  // and the index at which S would be inserted.
  bool Find(const String& S, int& Index) const;
  void Sort();

  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value);

 private:
  int CompareStrings(const String& A, const String& B) const;
  void CheckIndex(int Index, int Limit) const;
  std::vector<String> FList;
  bool FSorted = false;
  TDuplicates FDuplicates = dupAccept;
  bool FCaseSensitive = false;
};

// The class registry: the reader finds component classes here by name.
// Registrations are tagged with the module that was loading when they were
// made (see SetRegisteringModule), so a host can drop a package's classes.
PD_RTL_API void RegisterClass(TClass AClass);
PD_RTL_API void RegisterClasses(std::initializer_list<TClass> Classes);
PD_RTL_API void UnRegisterClass(TClass AClass);
PD_RTL_API void UnRegisterModuleClasses(const void* Module);
PD_RTL_API TClass GetClass(const String& ClassName);   // null when unknown
PD_RTL_API TClass FindClass(const String& ClassName);  // raises EClassNotFound when unknown
// Every registered class, in the order of their upper-case names.
PD_RTL_API void EnumRegisteredClasses(const std::function<void(TClass)>& Proc);

// The module on whose behalf registrations are being made, null for the
// host itself. The package loader sets it around a package's start-up and
// Register call.
PD_RTL_API const void* RegisteringModule();
class PD_RTL_API TRegisteringModuleScope {
 public:
  explicit TRegisteringModuleScope(const void* Module);
  ~TRegisteringModuleScope();
  TRegisteringModuleScope(const TRegisteringModuleScope&) = delete;
  TRegisteringModuleScope& operator=(const TRegisteringModuleScope&) = delete;

 private:
  const void* FPrevious;
};
