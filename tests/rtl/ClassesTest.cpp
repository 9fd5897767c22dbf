#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <span>

#include "FormTestClasses.h"
#include "rtl/Classes.h"
#include "rtl/Placeholder.h"

namespace {

enum TFruit { frApple, frPear };
// Only names are passed, so they must stand in the order of the enum's values. The static keeps
// the returned pointer valid and the same on every call.
PTypeInfo TypeInfo_TFruit() {
  static const TTypeInfo T = MakeEnumTypeInfo("TFruit", {"frApple", "frPear"});
  return &T;
}

class TBasket : public TComponent {
 public:
  using TComponent::TComponent;
  RTL_CLASS_METADATA()
  Integer Count = 3;
  TFruit Fruit = frApple;
  String Label() const { return FLabel; }
  void SetLabel(const String& V) { FLabel = V; }
  TNotifyEvent OnEmpty;
  void BasketEmpty(TObject*) { ++Emptied; }
  int Emptied = 0;

 private:
  String FLabel;
};

// The metadata is built on the first call and then shared, so a class can be recognised by its
// address.
TClass TBasket::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TBasket, TComponent>("TBasket")
          .Prop("Count", TypeInfo_Integer(), &TBasket::Count, &TBasket::Count, 3)
          .Prop("Fruit", TypeInfo_TFruit(), &TBasket::Fruit, &TBasket::Fruit)
          .Prop("Label", TypeInfo_String(), &TBasket::Label, &TBasket::SetLabel)
          .Event("OnEmpty", &TBasket::OnEmpty)
          .Method("BasketEmpty", &TBasket::BasketEmpty)
          .Build();
  return &Meta;
}

TEST(ClassMeta, PublishedMembersReachTheObject) {
  TBasket B(nullptr);
  TClass C = B.ClassType();
  EXPECT_EQ(C->ClassName, "TBasket");
  EXPECT_TRUE(C->InheritsFrom(TComponent::StaticClass()));
  // Found in spite of the lower case: property lookup ignores case.
  const TPropInfo* Count = C->FindProperty("count");
  ASSERT_NE(Count, nullptr);
  Count->SetOrd(&B, 7);
  EXPECT_EQ(B.Count, 7);
  EXPECT_TRUE(Count->HasDefault);
  C->FindProperty("Label")->SetStr(&B, "x");
  EXPECT_EQ(B.Label(), "x");
  // TBasket declares no Name; the lookup goes on to the members of TComponent.
  EXPECT_EQ(C->FindProperty("Name")->PropType, TypeInfo_String());
  const TMethodInfo* M = C->FindMethod("BasketEmpty");
  ASSERT_NE(M, nullptr);
  // The first object holds the event, the second is the one the method will run on; here both are
  // B.
  C->FindProperty("OnEmpty")->SetMethod(&B, &B, M);
  B.OnEmpty(&B);
  EXPECT_EQ(B.Emptied, 1);
  EXPECT_EQ(C->FindProperty("OnEmpty")->GetMethod(&B).Name, "BasketEmpty");
  // Made without an owner, so nobody else frees it.
  std::unique_ptr<TObject> Made(C->Factory(nullptr));
  EXPECT_TRUE(Made->Is<TBasket>());
}

// Saving a handler to chain it is how code wraps an event; the copy must be
// the same closure, bound method name included, not a wrapper around it.
TEST(Closure, CopiesLikeAValue) {
  TBasket B(nullptr);
  B.ClassType()->FindProperty("OnEmpty")->SetMethod(&B, &B,
                                                    B.ClassType()->FindMethod("BasketEmpty"));
  auto Old = B.OnEmpty;
  TNotifyEvent Assigned;
  Assigned = B.OnEmpty;
  TNotifyEvent Moved = std::move(Assigned);
  EXPECT_EQ(Old.Ref().Name, "BasketEmpty");
  EXPECT_EQ(Moved.Ref().Data, &B);
  // Old is captured by value. Calling B.OnEmpty from inside the handler instead would call the
  // handler itself without end.
  B.OnEmpty = [&B, Old](TObject* Sender) {
    Old(Sender);
    ++B.Emptied;
  };
  B.OnEmpty(&B);
  Moved(&B);
  // The wrapped handler adds two, one through Old and one itself; Moved still holds the bare
  // method and adds the third.
  EXPECT_EQ(B.Emptied, 3);
}

TEST(StringList, DefaultsToUnsortedWithDuplicates) {
  TStringList L;
  EXPECT_FALSE(L.Sorted());
  EXPECT_EQ(L.Duplicates(), dupAccept);
  EXPECT_FALSE(L.CaseSensitive());
  EXPECT_EQ(L.Add("b"), 0);
  EXPECT_EQ(L.Add("a"), 1);
  EXPECT_EQ(L.Add("b"), 2);
  EXPECT_EQ(L.Count(), 3);
  EXPECT_EQ(L.IndexOf("B"), 0);
  EXPECT_EQ(L.IndexOf("c"), -1);
  // The list goes from b, a, b to z, b, a, b, and Put then replaces the first b.
  L.Insert(0, "z");
  L.Put(1, "y");
  EXPECT_EQ(L.Text(), "z\ny\na\nb\n");
  // Four strings are left, so index 4 is just past the last.
  EXPECT_THROW(L.Get(4), EListError);
  EXPECT_THROW(L.Insert(6, "x"), EListError);
  // Both line endings count, the empty line is kept, and the last line needs no ending: one, two,
  // an empty string, three.
  L.SetText("one\r\ntwo\n\nthree");
  EXPECT_EQ(L.Count(), 4);
  EXPECT_EQ(L[3], "three");
  EXPECT_EQ(L[2], "");
}

TEST(StringList, SortedFindsAndKeepsOrder) {
  TStringList L;
  for (const char* S : {"pear", "Apple", "fig", "apple"}) L.Add(S);
  // Sorts what is already there; from now on Add chooses the position itself.
  L.SetSorted(true);
  EXPECT_EQ(L.Text(), "Apple\napple\nfig\npear\n");  // stable among equals
  int Index = -1;
  EXPECT_TRUE(L.Find("APPLE", Index));
  EXPECT_EQ(Index, 0);  // the first of equal strings
  EXPECT_FALSE(L.Find("grape", Index));
  EXPECT_EQ(Index, 3);  // where it would go
  EXPECT_FALSE(L.Find("zz", Index));
  EXPECT_EQ(Index, 4);
  EXPECT_EQ(L.IndexOf("FIG"), 2);
  EXPECT_EQ(L.IndexOf("kiwi"), -1);
  EXPECT_EQ(L.Add("banana"), 2);
  // A position chosen by the caller could break the order, so Insert and Put are refused while the
  // list is sorted.
  EXPECT_THROW(L.Insert(0, "x"), EListError);
  EXPECT_THROW(L.Put(0, "x"), EListError);

  L.SetDuplicates(dupIgnore);
  // The ignored string returns the index of the equal one already there, fig at 3 now that banana
  // is in.
  EXPECT_EQ(L.Add("FIG"), 3);
  EXPECT_EQ(L.Count(), 5);
  L.SetDuplicates(dupError);
  EXPECT_THROW(L.Add("Pear"), EListError);
  // FIG and fig now differ, and fig keeps its place.
  L.SetCaseSensitive(true);
  EXPECT_EQ(L.IndexOf("FIG"), -1);
  EXPECT_EQ(L.IndexOf("fig"), 3);
}

// Records the order of destruction and what it was told.
class TTracked : public TComponent {
 public:
  TTracked(TComponent* AOwner, std::vector<String>* Log) : TComponent(AOwner), FLog(Log) {}
  // Runs before the base destructor frees the owned components, so an owner's name is logged ahead
  // of theirs. The log must outlive every tracked component.
  ~TTracked() override { FLog->push_back(GetName()); }
  TComponent* Ref = nullptr;
  // The request is needed when C belongs to another owner; without it Ref would be left dangling.
  void Watch(TComponent* C) {
    Ref = C;
    C->FreeNotification(this);
  }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    ++Told;
    if (Operation == opRemove && AComponent == Ref) Ref = nullptr;
    TComponent::Notification(AComponent, Operation);
  }
  void ComponentsRemoved(const std::unordered_set<const TComponent*>& Removed) override {
    ++Told;
    if (Removed.count(Ref)) Ref = nullptr;
    TComponent::ComponentsRemoved(Removed);
  }

 public:
  static inline int Told = 0;  // notifications received, by all of them

 private:
  std::vector<String>* FLog;
};

TEST(Component, OwnerFreesWhatItOwnsNewestFirst) {
  std::vector<String> Log;
  auto* Owner = new TTracked(nullptr, &Log);
  Owner->SetName("Owner");
  for (const char* N : {"A", "B", "C"}) (new TTracked(Owner, &Log))->SetName(N);
  auto* Grand = new TTracked(Owner->Components(1), &Log);
  Grand->SetName("B1");
  EXPECT_EQ(Owner->ComponentCount(), 3);
  EXPECT_EQ(Owner->Components(2)->ComponentIndex(), 2);
  EXPECT_EQ(Owner->FindComponent("b"), Owner->Components(1));
  // A component deleted directly leaves its owner's list, so the owner does not free it a second
  // time.
  delete Owner->Components(0);
  EXPECT_EQ(Owner->ComponentCount(), 2);
  delete Owner;
  // A went first by hand. Owner then logs itself and frees C before B, and B logs itself before
  // freeing B1.
  EXPECT_EQ(Log, (std::vector<String>{"A", "Owner", "C", "B", "B1"}));
}

// Whoever remembered an owner's list relies on the count moving whenever
// the list does, and only then.
TEST(Component, OwnedListChangesCountEveryChangeOfTheList) {
  std::vector<String> Log;
  TTracked Owner(nullptr, &Log);
  auto* A = new TTracked(&Owner, &Log);
  auto* B = new TTracked(&Owner, &Log);
  auto* C = new TTracked(&Owner, &Log);
  TTracked Other(nullptr, &Log);
  const struct {
    const char* What;
    std::function<void()> Do;
    bool Moves;
  } Cases[] = {
      {"a place it has already", [&] { B->SetComponentIndex(1); }, false},
      {"another place", [&] { C->SetComponentIndex(0); }, true},
      {"a component inserted", [&] { new TTracked(&Owner, &Log); }, true},
      {"one taken by another owner", [&] { Other.InsertComponent(A); }, true},
      {"one freed", [&] { delete B; }, true},
      {"several freed together", [&] { Owner.FreeComponents({C}); }, true},
      {"a change elsewhere", [&] { new TTracked(&Other, &Log); }, false},
  };
  for (const auto& Case : Cases) {
    const uint32_t Before = Owner.OwnedListChanges();
    Case.Do();
    EXPECT_EQ(Owner.OwnedListChanges() != Before, Case.Moves) << Case.What;
  }
}

TEST(Component, FreeNotificationClearsReferences) {
  std::vector<String> Log;
  TTracked Form(nullptr, &Log);
  auto* Source = new TTracked(&Form, &Log);
  TTracked Elsewhere(nullptr, &Log);
  auto* Local = new TTracked(&Form, &Log);
  Elsewhere.Watch(Source);
  Local->Ref = Source;  // same owner: told without asking
  delete Source;
  EXPECT_EQ(Elsewhere.Ref, nullptr);
  EXPECT_EQ(Local->Ref, nullptr);

  // Regression: leaving an owner used to drop only the owner's side of a
  // free-notification link, so the component later called the freed owner.
  auto* Owner = new TTracked(nullptr, &Log);
  // The link to Owner is made before the move and has to end with Owner. Nothing is expected
  // explicitly: the last delete must simply not reach the freed Owner.
  auto* Moving = new TTracked(Owner, &Log);
  Moving->Watch(Owner);
  Elsewhere.InsertComponent(Moving);
  delete Owner;
  delete Moving;
}

// Hears which components each freed one tells.
class TToldWatcher : public TFreeWatcher {
 public:
  std::vector<std::pair<const TComponent*, std::vector<TComponent*>>> Heard;
  void Freeing(const TComponent* Component, std::span<TComponent* const> Told) override {
    Heard.emplace_back(Component, std::vector<TComponent*>(Told.begin(), Told.end()));
  }
};

// Links of any number, each made twice: a freed component tells exactly
// those still linked, in the order they linked, and nothing is left
// holding a link to it. The first watcher takes its link back, the second
// goes first.
TEST(Component, FreeNotificationTellsEveryLinkStillMade) {
  for (int Links = 0; Links <= 4; ++Links) {
    std::vector<String> Log;
    auto* Source = new TTracked(nullptr, &Log);
    std::vector<std::unique_ptr<TTracked>> Watchers;
    for (int I = 0; I < Links; ++I) {
      Watchers.push_back(std::make_unique<TTracked>(nullptr, &Log));
      Watchers.back()->Watch(Source);
      Watchers.back()->Watch(Source);
    }
    if (Links > 0) Source->RemoveFreeNotification(Watchers[0].get());
    if (Links > 1) Watchers[1].reset();
    std::vector<TComponent*> Linked;
    for (int I = 2; I < Links; ++I) Linked.push_back(Watchers[I].get());
    TToldWatcher Watcher;
    TFreeWatcher* Before = SetFreeWatcher(&Watcher);
    delete Source;
    ASSERT_EQ(Watcher.Heard.size(), 1u) << Links;
    EXPECT_EQ(Watcher.Heard[0].second, Linked) << Links;
    for (TComponent* W : Linked) EXPECT_EQ(static_cast<TTracked*>(W)->Ref, nullptr) << Links;
    Watcher.Heard.clear();
    Watchers.clear();
    SetFreeWatcher(Before);
    for (const auto& [C, Told] : Watcher.Heard) EXPECT_TRUE(Told.empty()) << Links;
  }
}

// Freeing many of a large owner's components tells each one that remains
// once, not once per component freed, and still clears every reference to
// them, linked or not.
TEST(Component, FreeingManyTellsEachRemainingComponentOnce) {
  std::vector<String> Log;
  TTracked Form(nullptr, &Log);
  constexpr int Count = 2000;
  std::vector<TTracked*> All;
  for (int I = 0; I < Count; ++I) {
    All.push_back(new TTracked(&Form, &Log));
    All.back()->SetName("C" + IntToStr(I));
  }
  std::vector<TComponent*> Doomed;
  for (int I = 0; I < Count; I += 2) {
    All[I + 1]->Watch(All[I]);            // a link
    if (I > 0) All[I - 1]->Ref = All[I];  // the same owner, no link
    Doomed.push_back(All[I]);
  }
  TTracked::Told = 0;
  Form.FreeComponents(Doomed);
  EXPECT_LE(TTracked::Told, 2 * Count) << "told once per pair would be " << Count * Count / 4;
  ASSERT_EQ(Form.ComponentCount(), Count / 2);
  for (int I = 0; I < Count; I += 2) {
    EXPECT_EQ(Form.Components(I / 2), All[I + 1]);
    EXPECT_EQ(All[I + 1]->Ref, nullptr) << I;
    EXPECT_EQ(Form.FindComponent("C" + IntToStr(I)), nullptr);
  }
  EXPECT_EQ(Log.size(), static_cast<size_t>(Count / 2));
}

// Components inserted while a batch is open on their owner are told of
// together when it closes, to the owner and everything it holds, deeper
// ones included: not those that left before, nothing when it is not closed,
// and one by one again after it or on another owner.
TEST(Component, ABatchOfInsertsIsToldOnceWhenItCloses) {
  TTestListener Form(nullptr);
  auto* Old = new TTestListener(&Form);
  auto* Deep = new TTestListener(Old);
  auto Heard = [&] { return std::vector<TTestListener*>{&Form, Old, Deep}; };
  for (TTestListener* L : Heard()) L->Inserted.clear();
  std::vector<TComponent*> Came;
  {
    TInsertionBatch Batch(&Form);
    for (int I = 0; I < 3; ++I) Came.push_back(new TTestListener(&Form));
    delete Came[1];
    Came.erase(Came.begin() + 1);
    TTestListener Elsewhere(nullptr);
    TInsertionBatch Inner(&Elsewhere);
    new TTestListener(&Elsewhere);
    for (TTestListener* L : Heard()) EXPECT_EQ(L->Inserted.size() + L->Batches.size(), 0u);
    Batch.Close();
    EXPECT_EQ(Elsewhere.Batches.size(), 0u) << "its own batch is still open";
  }
  const std::vector<std::vector<TComponent*>> Once{Came};
  for (TTestListener* L : Heard()) EXPECT_EQ(L->Batches, Once);
  for (TComponent* C : Came) EXPECT_EQ(static_cast<TTestListener*>(C)->Batches, Once);
  auto* Later = new TTestListener(&Form);
  EXPECT_EQ(Old->Inserted, std::vector<TComponent*>{Later});
  {
    TInsertionBatch Unclosed(&Form);
    new TTestListener(&Form);
  }
  EXPECT_EQ(Old->Inserted.size(), 1u);
  EXPECT_EQ(Old->Batches.size(), 1u);
}

TEST(Component, NamesAreIdentifiersUniqueInTheOwner) {
  TComponent Owner(nullptr);
  auto* A = new TComponent(&Owner);
  auto* B = new TComponent(&Owner);
  A->SetName("Button1");
  EXPECT_THROW(B->SetName("BUTTON1"), EComponentError);
  EXPECT_EQ(B->GetName(), "");
  for (const char* Bad : {"1st", "a b", "caf\xC3\xA9", "a-b"})
    EXPECT_THROW(B->SetName(Bad), EComponentError) << Bad;
  B->SetName("_Button2");
  A->SetName("button1");  // a component may change its own name's case
  EXPECT_EQ(Owner.FindComponent("BUTTON1"), A);
  A->SetName("Panel1");  // the old name is free again, the new one found
  EXPECT_EQ(Owner.FindComponent("Button1"), nullptr);
  EXPECT_EQ(Owner.FindComponent("panel1"), A);
  EXPECT_THROW(A->SetName("_BUTTON2"), EComponentError);
  EXPECT_EQ(Owner.FindComponent("_button2"), B);  // a refused name takes nothing over
  EXPECT_EQ(Owner.FindComponent("Panel1"), A);
  A->SetName("Button1");
  TComponent Other(nullptr);
  auto* C = new TComponent(&Other);
  C->SetName("_button2");
  EXPECT_THROW(Owner.InsertComponent(C), EComponentError);
  EXPECT_EQ(C->Owner(), &Other);  // a refused move leaves it where it was
  EXPECT_EQ(Owner.ComponentCount(), 2);
  A->SetName("");  // no name takes none
  EXPECT_EQ(Owner.FindComponent("Button1"), nullptr);
  B->SetName("Button1");
  EXPECT_EQ(Owner.FindComponent("BUTTON1"), B);
}

// The table finds a component by the name it holds: through renames of
// every one of many components, each is found by its new name only, and
// names given up are free again.
TEST(Component, ManyRenamedComponentsAreFoundByTheirNewNames) {
  TComponent Owner(nullptr);
  constexpr int Count = 3000;
  std::vector<TComponent*> All;
  for (int I = 0; I < Count; ++I) {
    All.push_back(new TComponent(&Owner));
    All.back()->SetName("Old" + IntToStr(I));
  }
  for (int I = 0; I < Count; ++I)
    All[I]->SetName(I % 3 ? "New" + IntToStr(I) : "NEW" + IntToStr(I));
  for (int I = 0; I < Count; ++I) {
    EXPECT_EQ(Owner.FindComponent("old" + IntToStr(I)), nullptr) << I;
    ASSERT_EQ(Owner.FindComponent("new" + IntToStr(I)), All[I]) << I;
  }
  // What goes leaves nothing behind under either name.
  for (int I = 0; I < Count; I += 2) delete All[I];
  for (int I = 0; I < Count; ++I) {
    EXPECT_EQ(Owner.FindComponent("OLD" + IntToStr(I)), nullptr) << I;
    EXPECT_EQ(Owner.FindComponent("New" + IntToStr(I)), I % 2 ? All[I] : nullptr) << I;
  }
  auto* Late = new TComponent(&Owner);
  Late->SetName("Old8");
  EXPECT_EQ(Owner.FindComponent("OLD8"), Late);
}

// A placeholder knows what stores each component and what it is the
// parent of, and forgets a holder or parent that goes, whether freed alone
// or with others.
TEST(Placeholder, HoldersAndParentsAreForgottenWhenTheyGo) {
  for (const bool Together : {false, true}) {
    TComponent Form(nullptr);
    auto* Known = new TComponent(&Form);
    auto* Holder = new TPlaceholder(&Form);
    auto* Inner = new TPlaceholder(&Form);
    auto* Stored = new TComponent(&Form);
    Holder->SetParentComponent(Known);
    Inner->SetParentComponent(Holder);
    Holder->AddStoredChild(Inner);
    Holder->AddStoredChild(Stored);
    EXPECT_EQ(TPlaceholder::HolderOf(Inner), Holder);
    EXPECT_EQ(TPlaceholder::HolderOf(Stored), Holder);
    EXPECT_EQ(TPlaceholder::HolderOf(Holder), nullptr);
    EXPECT_EQ(TPlaceholder::StoredIn(Known), std::vector<TPlaceholder*>{Holder});
    EXPECT_EQ(TPlaceholder::StoredIn(Holder), std::vector<TPlaceholder*>{Inner});
    const auto Free = [&](TComponent* C) { Together ? Form.FreeComponents({C}) : delete C; };
    Free(Known);
    EXPECT_EQ(Holder->GetParentComponent(), nullptr) << Together;
    Free(Holder);
    EXPECT_EQ(TPlaceholder::HolderOf(Inner), nullptr) << Together;
    EXPECT_EQ(TPlaceholder::HolderOf(Stored), nullptr) << Together;
    EXPECT_EQ(Inner->GetParentComponent(), nullptr) << Together;
  }
}

TEST(Component, DesigningPassesToWhatTheOwnerGets) {
  TComponent Form(nullptr);
  // One component is added before the flag is set and one after: the first must get it from
  // SetDesigning, the second on joining its owner.
  auto* Early = new TComponent(&Form);
  Form.SetDesigning(true);
  EXPECT_TRUE(Early->ComponentState().Contains(csDesigning));
  auto* Late = new TComponent(&Form);
  EXPECT_TRUE(Late->ComponentState().Contains(csDesigning));
}

class TNamedItem : public TCollectionItem {
 public:
  using TCollectionItem::TCollectionItem;
  RTL_CLASS_METADATA()
  void Assign(TPersistent* Source) override {
    if (auto* S = dynamic_cast<TNamedItem*>(Source)) {
      Text = S->Text;
      return;
    }
    TCollectionItem::Assign(Source);
  }
  String GetDisplayName() const override { return Text; }
  String Text;
};

TClass TNamedItem::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TNamedItem, TCollectionItem>("TNamedItem")
          .Prop("Text", TypeInfo_String(), &TNamedItem::Text, &TNamedItem::Text)
          .Build();
  return &Meta;
}

// Puts order and content into one string, so a single comparison checks both.
String Names(const TCollection& C) {
  String S;
  for (int I = 0; I < C.Count(); ++I) S += C.Items(I)->GetDisplayName() + ";";
  return S;
}

// The cast holds only for collections created with TNamedItem's class.
TCollectionItem* AddNamed(TCollection& C, const String& Text) {
  auto* Item = static_cast<TNamedItem*>(C.Add());
  Item->Text = Text;
  return Item;
}

TEST(Collection, AddDeleteMoveClearAssign) {
  TCollection C(TNamedItem::StaticClass());
  int Changes = 0;
  C.OnChange = [&](TObject*) { ++Changes; };
  for (const char* T : {"a", "b", "c", "d"}) AddNamed(C, T);
  // One change for each Add; setting Text afterwards writes a plain field and is not reported.
  EXPECT_EQ(Changes, 4);
  EXPECT_EQ(C.Items(2)->Index(), 2);
  EXPECT_EQ(C.Items(3)->Collection(), &C);
  EXPECT_NE(C.Items(0)->ID(), C.Items(1)->ID());
  const int IdOfB = C.Items(1)->ID();

  // The index is the final position: a is taken out and ends up at 2, after b and c.
  C.Move(0, 2);
  EXPECT_EQ(Names(C), "b;c;a;d;");
  C.Items(3)->SetIndex(0);
  EXPECT_EQ(Names(C), "d;b;c;a;");
  C.Delete(1);
  EXPECT_EQ(Names(C), "d;c;a;");
  delete C.Items(0);  // an item freed on its own leaves its collection
  EXPECT_EQ(Names(C), "c;a;");
  // Two items are left, so 2 is just past the last.
  EXPECT_THROW(C.Delete(2), EListError);
  EXPECT_THROW(C.Items(-1), EListError);
  static_cast<TNamedItem*>(C.Insert(1))->Text = "x";
  EXPECT_EQ(Names(C), "c;x;a;");
  EXPECT_GT(C.Items(1)->ID(), IdOfB);  // IDs are never reused

  TCollection Copy(TNamedItem::StaticClass());
  AddNamed(Copy, "old");
  Copy.Assign(&C);
  EXPECT_EQ(Names(Copy), "c;x;a;");
  // Assigning a collection to itself must not empty it before the items are copied.
  Copy.Assign(&Copy);
  EXPECT_EQ(Names(Copy), "c;x;a;");

  Changes = 0;
  C.Clear();
  EXPECT_EQ(C.Count(), 0);
  // Clearing three items is reported once, and clearing an empty collection not at all.
  EXPECT_EQ(Changes, 1);
  C.Clear();
  EXPECT_EQ(Changes, 1);

  TStringList NotACollection;
  EXPECT_THROW(Copy.Assign(&NotACollection), EConvertError);
  // A collection creates its own items, so a class that does not descend from TCollectionItem is
  // refused at construction.
  EXPECT_THROW(TCollection{TComponent::StaticClass()}, EInvalidOperation);
}

}  // namespace

// What an object keeps of its file is its own, wherever its class holds it
// (a placeholder itself, a component with what it owns, any other object
// beside it), none until kept and gone with it.
TEST(Persistent, KeptPropertiesAreEachObjectsOwn) {
  TComponent Form(nullptr);
  TCollection Items(TNamedItem::StaticClass());
  std::vector<TPersistent*> Objects{new TPlaceholder(&Form), new TComponent(&Form), Items.Add(),
                                    Items.Add()};
  for (TPersistent* O : Objects) EXPECT_EQ(O->KeptFormProperties(), nullptr) << O->ClassName();
  TFormProperty P;
  for (size_t I = 0; I < Objects.size(); ++I) {
    P.Path = TFormString("Kept" + IntToStr(static_cast<int>(I)));
    Objects[I]->KeepFormProperties().Properties.push_back(P);
  }
  for (size_t I = 0; I < Objects.size(); ++I) {
    const TKeptFormProperties* K = Objects[I]->KeptFormProperties();
    ASSERT_NE(K, nullptr) << I;
    ASSERT_EQ(K->Properties.size(), 1u) << I;
    EXPECT_EQ(K->Properties[0].Path, "Kept" + IntToStr(static_cast<int>(I)));
  }
  Items.Delete(0);
  EXPECT_EQ(Items.Items(0)->KeptFormProperties()->Properties[0].Path, "Kept3");
  EXPECT_EQ(Items.Add()->KeptFormProperties(), nullptr);
}
