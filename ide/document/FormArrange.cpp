// Moving a component among the ones stored beside it, or into another
// component that stores controls (the tree's drags).
#include <algorithm>
#include <unordered_map>

#include "ide/document/ComponentBounds.h"
#include "ide/document/ComponentHolder.h"
#include "ide/document/FormDocument.h"
#include "ide/document/FormStructure.h"
#include "vcl/ComCtrls.h"

namespace {

// Where the origin of what Holder stores is, in the form's coordinates: the
// sum of the places of Holder and of everything it is stored in. A page
// fills its page control below the tabs, as the surface shows it.
TPoint OriginOf(const TFormStructure& Structure, const TComponent* Holder) {
  TPoint At = Point(0, 0);
  for (const TComponent* C = Holder; C && C != Structure.Root(); C = Structure.Parent(C)) {
    const TComponent* Parent = Structure.Parent(C);
    TRect B;
    if (C->Is<TTabSheet>() && Parent && Parent->Is<TPageControl>() && Parent != Structure.Root())
      B = Rect(2, TPageControl::DesignTabHeight, 2, TPageControl::DesignTabHeight);
    else if (!GetComponentBounds(C, B))
      continue;
    At.X += B.Left;
    At.Y += B.Top;
  }
  return At;
}

// The last component of the form's list among C and what is stored inside
// it, Skip and what it stores left out.
int LastIndexWithin(const TFormStructure& Structure, const TComponent* C, const TComponent* Skip) {
  int Last = C->ComponentIndex();
  std::vector<const TComponent*> Open{C};
  while (!Open.empty()) {
    const TComponent* Each = Open.back();
    Open.pop_back();
    for (const TComponent* Child : Structure.Children(Each))
      if (Child != Skip) {
        Last = std::max(Last, Child->ComponentIndex());
        Open.push_back(Child);
      }
  }
  return Last;
}

}  // namespace

void TFormDocument::MoveComponent(TComponent* Component, TComponent* Holder, int Order) {
  TComponent* Root = FRoot.get();
  if (!Component || Component == Root || Component->Owner() != Root)
    throw EInvalidOperation("Only a component of the form can be moved");
  const TFormStructure Structure(Root);
  if (!Holder || (Holder != Root && Holder->Owner() != Root) ||
      !CanStore(Structure, Holder, Component))
    throw EInvalidOperation(Component->GetName() + " cannot be stored in " +
                            (Holder ? Holder->GetName() : String("nothing")));
  TComponent* From = Structure.Parent(Component);
  std::vector<TComponent*> Others = Structure.Children(Holder);
  const auto Was = std::find(Others.begin(), Others.end(), Component);
  const int OldOrder = Was == Others.end() ? -1 : static_cast<int>(Was - Others.begin());
  if (Was != Others.end()) Others.erase(Was);
  Order = std::clamp(Order, 0, static_cast<int>(Others.size()));
  if (From == Holder && Order == OldOrder) return;

  // Its place in the form's list: just before the one it now goes before,
  // else after the last one stored there (and what that one stores), so
  // that every component stores its own in the list's order.
  const int Mine = Component->ComponentIndex();
  int Index = Mine;
  if (Order < static_cast<int>(Others.size())) {
    const int Next = Others[static_cast<size_t>(Order)]->ComponentIndex();
    Index = Mine < Next ? Next - 1 : Next;
  } else if (!Others.empty() || Holder != Root) {
    const TComponent* After = Others.empty() ? Holder : Others.back();
    const int Last = LastIndexWithin(Structure, After, Component);
    Index = Mine <= Last ? Last : Last + 1;
  }

  // It keeps its place on the screen: its bounds are stated from the
  // origin of the new holder.
  TRect Bounds;
  const bool Visual = From != Holder && GetComponentBounds(Component, Bounds);
  if (Visual) {
    const TPoint Old = OriginOf(Structure, From), New = OriginOf(Structure, Holder);
    const Integer DX = Old.X - New.X, DY = Old.Y - New.Y;
    Integer L = Bounds.Left + DX, T = Bounds.Top + DY;
    // Outside the new holder it would not show at all: it comes inside.
    if (TRect Room; Holder != Root && GetComponentBounds(Holder, Room)) {
      L = std::clamp(L, 0, std::max(0, Room.Width() - Bounds.Width()));
      T = std::clamp(T, 0, std::max(0, Room.Height() - Bounds.Height()));
    }
    Bounds = Rect(L, T, L + Bounds.Width(), T + Bounds.Height());
  }

  const TFormChange Change(*this,
                           From == Holder
                               ? "Reorder " + Component->GetName()
                               : "Move " + Component->GetName() + " into " + Holder->GetName(),
                           {Component});
  Component->SetComponentIndex(Index);
  std::unordered_map<const TComponent*, int> Place;
  for (int I = 0; I < Root->ComponentCount(); ++I) Place.emplace(Root->Components(I), I);
  PutInHolder(Component, Holder, Root, [&Place](const TComponent* C) {
    const auto It = Place.find(C);
    return It == Place.end() ? INT32_MAX : It->second;
  });
  if (Visual) SetComponentBounds(Component, Bounds);
  FPending.Note(fuComponents);
  Modified({Component});
  SelectComponent(Component);
}
