/*
 * Computes new bounds for the selected controls of one holder, and restacks components within
 * their holders. Arrange asks CanArrange first, copies the bounds of what ArrangedControls
 * returns, changes those copies and hands them all to SetControlBounds inside one TFormChange. The
 * first control returned is the reference, so selection order matters. Restack works from a
 * snapshot of the structure, plans its moves before making the first, then runs them through
 * MoveComponent and puts the selection back.
 */
#include "ide/document/FormAlignment.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "ide/document/ComponentBounds.h"
#include "ide/document/ComponentHolder.h"
#include "ide/document/FormDocument.h"
#include "ide/document/FormStructure.h"

String ArrangementName(TArrangement What) {
  switch (What) {
    case TArrangement::AlignLefts:
      return "Align Lefts";
    case TArrangement::AlignRights:
      return "Align Rights";
    case TArrangement::AlignTops:
      return "Align Tops";
    case TArrangement::AlignBottoms:
      return "Align Bottoms";
    case TArrangement::AlignHorizontalCentres:
      return "Align Horizontal Centres";
    case TArrangement::AlignVerticalCentres:
      return "Align Vertical Centres";
    case TArrangement::SameWidth:
      return "Make Same Width";
    case TArrangement::SameHeight:
      return "Make Same Height";
    case TArrangement::SameSize:
      return "Make Same Size";
    case TArrangement::SpaceAcross:
      return "Space Evenly Across";
    case TArrangement::SpaceDown:
      return "Space Evenly Down";
    case TArrangement::CentreHorizontally:
      return "Centre Horizontally in Form";
    case TArrangement::CentreVertically:
      return "Centre Vertically in Form";
  }
  // Reached only by a value outside the enum, as each enumerator returns above.
  return String();
}

namespace {

// Floor division, for offsets that may be negative (overlapping controls).
Integer FloorDiv(Int64 A, Int64 B) {
  // C++ division rounds toward zero, so a negative inexact quotient is lowered by one: -7 / 2
  // gives -3, then -4.
  Int64 Q = A / B;
  if ((A % B != 0) && ((A < 0) != (B < 0))) --Q;
  return static_cast<Integer>(Q);
}

// The room a group is centred in: the page for controls on the form, the
// bounds of the control they stand in otherwise.
bool HolderSize(const TComponent* Holder, const TComponent* Root, Integer& Width, Integer& Height) {
  // On false the sizes may be unset; CanArrange uses that result to rule out centring.
  if (Holder == Root) return GetPageSize(Root, Width, Height);
  TRect R;
  if (!GetComponentBounds(Holder, R)) return false;
  Width = R.Width();
  Height = R.Height();
  return true;
}

// Spreads Rects (in the order given, by their Left or Top) so that the first
// and the last stay and the gaps between neighbours are equal, to the pixel
// as far as integers allow.
void SpaceEvenly(std::vector<TRect*>& Rects, bool Across) {
  // Needs at least two rectangles, since the number of gaps is a divisor; CanArrange asks for
  // three.
  auto Start = [Across](const TRect* R) { return Across ? R->Left : R->Top; };
  auto Extent = [Across](const TRect* R) { return Across ? R->Width() : R->Height(); };
  // Only the pointers are sorted, so the caller's list keeps its order; controls with equal starts
  // stay in selection order.
  std::stable_sort(Rects.begin(), Rects.end(),
                   [&](const TRect* A, const TRect* B) { return Start(A) < Start(B); });
  const Int64 First = Start(Rects.front());
  const Int64 End = Start(Rects.back()) + Extent(Rects.back());
  Int64 Sum = 0;
  for (const TRect* R : Rects) Sum += Extent(R);
  const Int64 Gaps = static_cast<Int64>(Rects.size()) - 1;
  // Negative when the controls need more room than the span has; they then overlap by equal
  // amounts.
  const Int64 Free = End - First - Sum;
  Int64 Used = 0;
  for (size_t I = 0; I < Rects.size(); ++I) {
    // Multiplying before dividing spreads the remainder and lands the last control exactly where
    // it was. Three controls 10 wide at 0, 15 and 41 leave 21 free over two gaps: they go to 0, 10
    // + 10 = 20 and 20 + 21 = 41, with gaps of 10 and 11.
    const Integer At = static_cast<Integer>(First + Used) + FloorDiv(Free * Int64(I), Gaps);
    Used += Extent(Rects[I]);
    TRect& R = *Rects[I];
    if (Across)
      R = Rect(At, R.Top, At + R.Width(), R.Bottom);
    else
      R = Rect(R.Left, At, R.Right, At + R.Height());
  }
}

}  // namespace

// Keeps selection order. The first selected component that has bounds fixes the holder; one
// without bounds is passed over and so can't become the reference.
std::vector<TComponent*> TFormDocument::ArrangedControls() const {
  std::vector<TComponent*> Result;
  const TComponent* Holder = nullptr;
  TRect Ignored;
  for (TComponent* C : SelectedComponents()) {
    if (!GetComponentBounds(C, Ignored)) continue;
    const TComponent* In = StoredIn(C, FRoot.get());
    if (!Holder) Holder = In;
    if (In == Holder) Result.push_back(C);
  }
  return Result;
}

bool TFormDocument::CanArrange(TArrangement What) const {
  const std::vector<TComponent*> Controls = ArrangedControls();
  switch (What) {
    case TArrangement::SpaceAcross:
    case TArrangement::SpaceDown:
      // The outer two stay put, so spacing has an effect only from three controls up.
      return Controls.size() >= 3;
    case TArrangement::CentreHorizontally:
    case TArrangement::CentreVertically: {
      Integer W = 0, H = 0;
      return !Controls.empty() &&
             HolderSize(StoredIn(Controls.front(), FRoot.get()), FRoot.get(), W, H);
    }
    default:
      // Aligning and sizing need the reference and at least one other control.
      return Controls.size() >= 2;
  }
}

void TFormDocument::Arrange(TArrangement What) {
  // The code below relies on this: front() needs a control, and SpaceEvenly a nonzero number of
  // gaps.
  if (!CanArrange(What)) return;
  const std::vector<TComponent*> Controls = ArrangedControls();
  std::vector<TBoundsChange> Changes;
  for (TComponent* C : Controls) {
    TBoundsChange Change{C, TRect()};
    GetComponentBounds(C, Change.Bounds);
    Changes.push_back(Change);
  }
  // A copy, because the loops below rewrite the first control's rectangle too.
  const TRect Ref = Changes.front().Bounds;
  auto MoveTo = [](TRect& R, Integer Left, Integer Top) {
    R = Rect(Left, Top, Left + R.Width(), Top + R.Height());
  };
  auto SizeTo = [](TRect& R, Integer Width, Integer Height) {
    R = Rect(R.Left, R.Top, R.Left + Width, R.Top + Height);
  };
  std::vector<TRect*> Rects;
  // These point into Changes, which must not grow from here on; editing through them edits what
  // SetControlBounds receives.
  for (TBoundsChange& C : Changes) Rects.push_back(&C.Bounds);
  switch (What) {
    case TArrangement::AlignLefts:
      for (TRect* R : Rects) MoveTo(*R, Ref.Left, R->Top);
      break;
    case TArrangement::AlignRights:
      for (TRect* R : Rects) MoveTo(*R, Ref.Right - R->Width(), R->Top);
      break;
    case TArrangement::AlignTops:
      for (TRect* R : Rects) MoveTo(*R, R->Left, Ref.Top);
      break;
    case TArrangement::AlignBottoms:
      for (TRect* R : Rects) MoveTo(*R, R->Left, Ref.Bottom - R->Height());
      break;
    case TArrangement::AlignHorizontalCentres:
      // Each width is halved separately, so the reference itself never shifts. With the reference
      // at 10 and 100 wide, a control 31 wide goes to 10 + 50 - 15 = 45.
      for (TRect* R : Rects) MoveTo(*R, Ref.Left + Ref.Width() / 2 - R->Width() / 2, R->Top);
      break;
    case TArrangement::AlignVerticalCentres:
      for (TRect* R : Rects) MoveTo(*R, R->Left, Ref.Top + Ref.Height() / 2 - R->Height() / 2);
      break;
    case TArrangement::SameWidth:
      for (TRect* R : Rects) SizeTo(*R, Ref.Width(), R->Height());
      break;
    case TArrangement::SameHeight:
      for (TRect* R : Rects) SizeTo(*R, R->Width(), Ref.Height());
      break;
    case TArrangement::SameSize:
      for (TRect* R : Rects) SizeTo(*R, Ref.Width(), Ref.Height());
      break;
    case TArrangement::SpaceAcross:
    case TArrangement::SpaceDown:
      SpaceEvenly(Rects, What == TArrangement::SpaceAcross);
      break;
    case TArrangement::CentreHorizontally:
    case TArrangement::CentreVertically: {
      Integer Width = 0, Height = 0;
      HolderSize(StoredIn(Controls.front(), FRoot.get()), FRoot.get(), Width, Height);
      // Grows to the smallest rectangle around all the controls; one shared offset then keeps
      // their distances to each other.
      TRect Group = Ref;
      for (const TRect* R : Rects)
        Group = Rect(std::min(Group.Left, R->Left), std::min(Group.Top, R->Top),
                     std::max(Group.Right, R->Right), std::max(Group.Bottom, R->Bottom));
      const bool Across = What == TArrangement::CentreHorizontally;
      // A group from 20 to 80 in a holder 200 wide moves by (200 - 60) / 2 - 20 = 50. A group
      // wider than the holder gets a negative left edge.
      const Integer DX = Across ? (Width - Group.Width()) / 2 - Group.Left : 0;
      const Integer DY = Across ? 0 : (Height - Group.Height()) / 2 - Group.Top;
      for (TRect* R : Rects) MoveTo(*R, R->Left + DX, R->Top + DY);
      break;
    }
  }
  // Constructed before the bounds are set and alive until the function returns, so it spans the
  // whole arrangement.
  const TFormChange Change(*this, ArrangementName(What),
                           std::vector<TPersistent*>(Controls.begin(), Controls.end()));
  SetControlBounds(Changes);
}

// Each chosen component moves among those stored beside it with
// MoveComponent, the chosen ones in their own order, as one change; the
// selection stays as it was.
void TFormDocument::Restack(const std::vector<TComponent*>& Components, bool Front) {
  const TFormChange Change(*this, Front ? "Bring to Front" : "Send to Back",
                           std::vector<TPersistent*>(Components.begin(), Components.end()));
  // Copied because MoveComponent selects the component it moves.
  const std::vector<TPersistent*> Selected = FSelection;
  const TFormStructure Structure(FRoot.get());
  std::unordered_set<const TComponent*> Wanted(Components.begin(), Components.end());
  std::vector<std::pair<TComponent*, TComponent*>> Moves;  // component, holder
  std::vector<TComponent*> Holders;
  // Lists each holder once; a component without a parent in the structure is skipped.
  for (TComponent* C : Components)
    if (TComponent* H = Structure.Parent(C);
        H && std::find(Holders.begin(), Holders.end(), H) == Holders.end())
      Holders.push_back(H);
  // Walking the children, not the argument, yields stored order whatever order the components were
  // chosen in.
  for (TComponent* H : Holders)
    for (TComponent* C : Structure.Children(H))
      if (Wanted.count(C)) Moves.emplace_back(C, H);
  // Each move to the back goes to position 0, so the last must go first. With A B C D and B, D
  // chosen, moving D gives D A B C, then moving B gives B D A C.
  if (!Front) std::reverse(Moves.begin(), Moves.end());
  // MoveComponent clamps INT32_MAX to the end of the holder's list, and returns early if the
  // component already stands there.
  for (const auto& [C, Holder] : Moves) MoveComponent(C, Holder, Front ? INT32_MAX : 0);
  SetSelection(Selected);
}

void TFormDocument::BringToFront(const std::vector<TComponent*>& Components) {
  Restack(Components, true);
}

void TFormDocument::SendToBack(const std::vector<TComponent*>& Components) {
  Restack(Components, false);
}
