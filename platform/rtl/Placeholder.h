// A component of a class this program has no code for, as a form file
// described it: its class name, its properties (kept on it as they were
// written) and the components stored inside it, so that writing the form
// gives the component back unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "rtl/Classes.h"
#include "rtl/FormParser.h"
#include "rtl/RtlApi.h"

class PD_RTL_API TPlaceholder : public TComponent {
 public:
  explicit TPlaceholder(TComponent* AOwner);
  ~TPlaceholder() override;
  RTL_CLASS_METADATA()

  // The class the form file names, which the placeholder stands for.
  const String& FormClassName() const { return *FFormClassName; }
  void SetFormClassName(const String& Value);
  // "inherited" and "inline" blocks and their "[n]" position, written back as read.
  int FormKind() const { return FFormKind; }
  int FormIndex() const { return FFormIndex; }
  void SetFormHeader(int Kind, int Index) {
    FFormKind = static_cast<int8_t>(Kind);
    FFormIndex = Index;
  }

  // The component the placeholder was stored inside, when that is not its
  // owner; it is then written inside that component.
  bool HasParent() const override { return FParent && FParent != Owner(); }
  TComponent* GetParentComponent() const override { return FParent; }
  void SetParentComponent(TComponent* AParent) override;
  // The components stored inside the placeholder, in stream order; they
  // are owned by the form's root (or by the placeholder when it is the root).
  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) const override;
  std::span<TComponent* const> StoredChildren() const { return FChildren.View(); }
  void AddStoredChild(TComponent* Child);
  // Stores Child at the place among the stored children that its place in
  // its owner's list gives it (a component that comes back from deletion).
  void InsertStoredChild(TComponent* Child);
  // Stores Child no longer (it moves into another component).
  void RemoveStoredChild(TComponent* Child);
  void SetChildOrder(TComponent* Child, int Order) override;
  // The placeholder that stores C, or null. A placeholder stored in another
  // has that one as its parent component, which tells it.
  static TPlaceholder* HolderOf(const TComponent* C);
  // The placeholders whose parent component is Parent: for a placeholder,
  // in the order it stores them, otherwise in the order they were given
  // it; the parent's own code places those that are controls.
  static std::vector<TPlaceholder*> StoredIn(const TComponent* Parent);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Every placeholder keeps its block's properties: held here.
  TKeptFormProperties* KeptProperties(bool Make) override {
    FKeptMade = FKeptMade || Make;
    return FKeptMade ? &FKept : nullptr;
  }
  void ComponentsRemoved(const std::unordered_set<const TComponent*>& Removed) override;

 private:
  // The components stored inside, in one block made with the first: its
  // length and room, then the components. Most placeholders store nothing,
  // and most that do store one or two.
  class TStoredList {
   public:
    TStoredList() = default;
    TStoredList(const TStoredList&) = delete;
    TStoredList& operator=(const TStoredList&) = delete;
    ~TStoredList();
    std::span<TComponent* const> View() const;
    // The place of C, or the length when it is not stored.
    size_t Find(const TComponent* C) const;
    // Raises std::bad_alloc leaving the list as it was.
    void Insert(size_t At, TComponent* C);
    void Erase(size_t At);
    // Moves the one at From to To, in place: it cannot fail.
    void Move(size_t From, size_t To);
    // Takes out those Drop says; they go in their order.
    template <class F>
    void EraseIf(F&& Drop) {
      if (!FBlock) return;
      TComponent** Items = this->Items();
      uint32_t Kept = 0;
      for (uint32_t I = 0; I < FBlock->Size; ++I)
        if (!Drop(Items[I])) Items[Kept++] = Items[I];
      FBlock->Size = Kept;
    }

   private:
    struct THead {
      uint32_t Size;
      uint32_t Room;
    };
    TComponent** Items() const { return reinterpret_cast<TComponent**>(FBlock + 1); }
    THead* FBlock = nullptr;
  };

  void LeaveParent();
  // Notes this one as the holder of Child, which it stores now; Unhold
  // takes the note out when it is this one.
  void Hold(const TComponent* Child);
  void Unhold(const TComponent* Child) const;

  // The small fields first, in the word the component's state leaves.
  int8_t FFormKind = 0;
  bool FKeptMade = false;
  int FFormIndex = -1;
  // One copy of each class name stands for all that name it: a large form
  // has many components of a few classes.
  const String* FFormClassName;
  TComponent* FParent = nullptr;
  TStoredList FChildren;
  TKeptFormProperties FKept;
};
