/*
 * Does or undoes a change to one collection item in two ways: on the live component, and on the
 * text of a component's state. ApplyItemChange turns the record round when going back, finds the
 * collection by its path and inserts, overwrites, deletes or moves the item. PatchItemStates cuts
 * the text into views of its items, rearranges those and joins the text again. Both depend on the
 * item text having the exact layout the state writer gives it.
 */
#include "ide/document/ItemChange.h"

#include <memory>
#include <string_view>
#include <utility>

#include "ide/document/ComponentState.h"
#include "ide/document/DocumentText.h"
#include "rtl/Streaming.h"

TItemChange TItemChange::Reversed() const {
  TItemChange R = *this;
  switch (Kind) {
    case icAdded:
      R.Kind = icDeleted;
      R.From = To;
      R.To = -1;
      break;
    case icDeleted:
      R.Kind = icAdded;
      R.To = From;
      R.From = -1;
      break;
    case icMoved:
      R.From = To;
      R.To = From;
      break;
    case icEdited:
      // An edit leaves the item in its place, so the two texts trade and the places stay.
      std::swap(R.Text, R.Was);
      break;
  }
  return R;
}

String ItemCollectionPath(const TCollection* Collection, const TComponent* Form) {
  const String Path = ObjectPath(Collection, Form);
  const size_t Dot = Path.find('.');
  // Grid.Header.Columns gives Header.Columns; CollectionOf puts the component's name back in
  // front.
  if (Dot == String::npos || Path.find('[') != String::npos) return String();
  return Path.substr(Dot + 1);
}

namespace {

TCollection* CollectionOf(TComponent* Component, const String& Path, TComponent* Form) {
  auto* Coll = dynamic_cast<TCollection*>(FindObjectPath(Component->GetName() + "." + Path, Form));
  if (!Coll)
    throw EComponentError(
        FillText(TDocumentText::tr("%1 no longer has %2"), {Component->GetName(), Path}));
  return Coll;
}

// The item is read into a scratch instance of the component's class, in a
// state that holds it alone, and copied over the item at At (inserted there
// first when Insert) as a whole state's items are.
void PutItem(TComponent* Component, TCollection* Coll, int At, bool Insert,
             const TItemChange& Change, TComponent* Form) {
  const TClass Cls = Component->ClassType();
  const std::unique_ptr<TComponent> Scratch = ScratchCopyOf(Component);
  TComponent* Copy = Scratch.get();
  const String Where = Component->GetName() + "." + Change.Path;
  // Change.Text starts with its own line break and stops after "end", so the angle brackets close
  // right around it.
  ReadComponentState("object " + Component->GetName() + ": " + Cls->ClassName + "\n  " +
                         Change.Path + " = <" + Change.Text + ">\nend\n",
                     Copy, Form, Where);
  TCollection* Read = CollectionOf(Copy, Change.Path, Copy);
  if (Read->Count() != 1)
    throw EComponentError(FillText(TDocumentText::tr("The item of %1 did not read back"), {Where}));
  // An insert may also land just past the last item: with 3 items it takes 0 to 3, an overwrite 0
  // to 2.
  if (At < 0 || At >= Coll->Count() + (Insert ? 1 : 0))
    throw EComponentError(FillText(TDocumentText::tr("%1 has no item %2"), {Where, IntToStr(At)}));
  TCollectionItem* Item = Insert ? Coll->Insert(At) : Coll->Items(At);
  Item->Assign(Read->Items(0));
  CopyKeptProperties(Read->Items(0), Item);
  String Written;
  // Written out again, the item must match the recorded text exactly, which shows up a value that
  // was not carried over. The collection already holds the item when this raises.
  if (!WriteItemState(Item, Form, ItemIndent, Written) || Written != Change.Text)
    throw EComponentError(
        FillText(TDocumentText::tr("The earlier state of %1 could not be restored completely"),
                 {Where + "[" + IntToStr(At) + "]"}));
}

}  // namespace

void ApplyItemChange(TComponent* Component, const TItemChange& Change, bool Back,
                     TComponent* Form) {
  const TItemChange Do = Back ? Change.Reversed() : Change;
  TCollection* Coll = CollectionOf(Component, Do.Path, Form);
  switch (Do.Kind) {
    case TItemChange::icAdded:
      PutItem(Component, Coll, Do.To, true, Do, Form);
      break;
    case TItemChange::icEdited:
      PutItem(Component, Coll, Do.To, false, Do, Form);
      break;
    case TItemChange::icDeleted:
      Coll->Delete(Do.From);
      break;
    case TItemChange::icMoved:
      Coll->Move(Do.From, Do.To);
      break;
  }
}

namespace {

// A collection's items in a state, as the state writer lays them out:
//   "  Path = <" then, for each item, "\n    item\n" ... "    end", then ">\n".
// Items nested deeper are indented further, and no value holds a line
// break, so these lines mark the items alone.
struct TItemSpans {
  size_t Begin = 0, End = 0;  // the items' text: after "<", up to ">"
  std::vector<std::string_view> Items;
};

bool FindItems(std::string_view State, const String& Path, TItemSpans& Spans) {
  const String Head = "\n  " + Path + " = <";
  const size_t At = State.find(Head);
  if (At == std::string_view::npos) return false;
  const std::string_view Start = "\n    item\n", Close = "\n    end";
  size_t Pos = At + Head.size();
  Spans.Begin = Pos;
  while (State.compare(Pos, Start.size(), Start) == 0) {
    size_t End = Pos;
    // A closing line counts only when a line break or ">" follows it, so a longer line that merely
    // begins like one is passed over and the search goes on behind it.
    do {
      End = State.find(Close, End + 1);
      if (End == std::string_view::npos) return false;
      End += Close.size();
    } while (End < State.size() && State[End] != '\n' && State[End] != '>');
    if (End == State.size()) return false;
    Spans.Items.push_back(State.substr(Pos, End - Pos));
    Pos = End;
  }
  Spans.End = Pos;
  // A list without items is refused, so a collection's first item cannot be patched in; after the
  // last item the list must close at once.
  return !Spans.Items.empty() && State.compare(Pos, 2, ">\n") == 0;
}

bool Patch(std::vector<std::string_view>& Items, const TItemChange& C) {
  const auto Count = static_cast<int>(Items.size());
  switch (C.Kind) {
    case TItemChange::icAdded:
      if (C.To < 0 || C.To > Count) return false;
      // Items now holds a view of C.Text, so the change must outlive the list.
      Items.insert(Items.begin() + C.To, C.Text);
      return true;
    case TItemChange::icDeleted:
      // Deleting the only item is refused too, as that would leave an empty list.
      if (C.From < 0 || C.From >= Count || Count == 1) return false;
      Items.erase(Items.begin() + C.From);
      return true;
    case TItemChange::icMoved: {
      if (C.From < 0 || C.From >= Count || C.To < 0 || C.To >= Count) return false;
      const std::string_view Moved = Items[static_cast<size_t>(C.From)];
      Items.erase(Items.begin() + C.From);
      // To counts places after the item was taken out: A B C D with From 0 and To 2 becomes B C D,
      // then B C A D.
      Items.insert(Items.begin() + C.To, Moved);
      return true;
    }
    case TItemChange::icEdited:
      if (C.To < 0 || C.To >= Count) return false;
      Items[static_cast<size_t>(C.To)] = C.Text;
      return true;
  }
  return false;
}

}  // namespace

// The changes of one collection in a row share one reading of its items.
bool PatchItemStates(String& State, const std::vector<TItemChange>& Changes) {
  String Result = State;
  for (size_t First = 0; First < Changes.size();) {
    TItemSpans Spans;
    if (!FindItems(Result, Changes[First].Path, Spans)) return false;
    size_t Next = First;
    for (; Next < Changes.size() && Changes[Next].Path == Changes[First].Path; ++Next)
      if (!Patch(Spans.Items, Changes[Next])) return false;
    String Patched(std::string_view(Result).substr(0, Spans.Begin));
    for (const std::string_view Item : Spans.Items) Patched += Item;
    Patched += std::string_view(Result).substr(Spans.End);
    // The item views point into Result, so it is replaced only after they have been joined into
    // Patched; the next run of changes looks its items up afresh.
    Result = std::move(Patched);
    First = Next;
  }
  State = std::move(Result);
  return true;
}
