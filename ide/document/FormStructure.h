// The form's components as its file stores them: each inside the component
// that holds it (a control's parent, a component of a class the designer
// lacks that the file stored it in), in stored order. The tree shows this
// hierarchy and the surface nests controls by it.
#pragma once

#include <vector>

#include "ide/document/ComponentTable.h"
#include "rtl/Classes.h"

// The components stored directly inside C, found from C alone as the
// structure's walk finds them: for a step that needs the hierarchy under a
// few components only, it costs what they store, not the form's size.
std::vector<TComponent*> StoredInside(TComponent* C, TComponent* Root);

class TFormStructure {
 public:
  explicit TFormStructure(TComponent* Root);

  TComponent* Root() const { return FRoot; }
  // The components stored directly inside C (the root included), in the
  // order the file stores them; the list holds until the structure next
  // changes.
  const std::vector<TComponent*>& Children(const TComponent* C) const;
  // The component C is stored inside: the root for one stored in the root
  // itself, null for the root.
  TComponent* Parent(const TComponent* C) const;
  bool Contains(const TComponent* C) const { return C == FRoot || FParent.Contains(C); }

  // Takes in C, a component that came onto the form, and what it stores, in
  // the place among its holder's children the holder gives it; false when
  // it was there already.
  bool Insert(TComponent* C);
  // Drops C, which went (and may be freed), and what is stored inside it.
  void Remove(const TComponent* C);

 private:
  void Add(TComponent* Parent, TComponent* Child);
  void Walk(TComponent* C, int Depth);
  TComponent* HolderOf(TComponent* C) const;

  TComponent* FRoot;
  TComponentTable<std::vector<TComponent*>> FChildren;
  TComponentTable<TComponent*> FParent;
  // The holder of each component a placeholder stores, and the placeholders
  // stored inside a known component that does not list them.
  TComponentTable<const TComponent*> FClaimed;
  TComponentTable<std::vector<TComponent*>> FStray;
};
