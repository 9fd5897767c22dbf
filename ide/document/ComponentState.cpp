#include "ide/document/ComponentState.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "ide/document/DocumentText.h"
#include "rtl/FormParser.h"
#include "rtl/FormSource.h"
#include "rtl/Placeholder.h"
#include "rtl/Streaming.h"

namespace {

bool IsReference(const TPropInfo* P) {
  const TClass Cls = P->PropType->ClassType;
  return Cls && Cls->InheritsFrom(TComponent::StaticClass());
}

void CopyMethod(const TPropInfo* P, TPersistent* From, TPersistent* To) {
  if (!P->GetMethod || !P->SetMethod) return;
  const TMethodRef Src = P->GetMethod(From);
  const TMethodRef Dst = P->GetMethod(To);
  if (Src.Data == Dst.Data && Src.Name == Dst.Name) return;
  const TMethodInfo* M =
      Src.Data && !Src.Name.empty() ? Src.Data->ClassType()->FindMethod(Src.Name) : nullptr;
  P->SetMethod(To, M ? Src.Data : nullptr, M);
}

}  // namespace

void CopyKeptProperties(const TPersistent* From, TPersistent* To) {
  if (const TKeptFormProperties* K = From->KeptFormProperties())
    To->KeepFormProperties() = *K;
  else if (To->KeptFormProperties())
    To->KeepFormProperties().Properties.clear();
  if (const auto* FromItems = dynamic_cast<const TCollection*>(From)) {
    auto* ToItems = dynamic_cast<TCollection*>(To);
    for (int I = 0; ToItems && I < FromItems->Count() && I < ToItems->Count(); ++I)
      CopyKeptProperties(FromItems->Items(I), ToItems->Items(I));
  }
  for (const TPropInfo* P : To->ClassType()->AllProperties()) {
    if (P->PropType->Kind != tkClass || !P->GetObj || IsReference(P)) continue;
    const auto* Sub = dynamic_cast<const TPersistent*>(P->GetObj(From));
    auto* Dst = dynamic_cast<TPersistent*>(P->GetObj(To));
    if (Sub && Dst) CopyKeptProperties(Sub, Dst);
  }
}

namespace {

// Copies the published properties that the form file stores, then what the
// file kept (after them: assigning a collection makes its items anew).
// Values are set only where they differ, so setters with side effects run no
// more than the change needs.
void CopyProperties(TPersistent* From, TPersistent* To, bool IsComponent) {
  for (const TPropInfo* P : To->ClassType()->AllProperties()) {
    if (IsComponent && SameText(P->Name, "Name")) continue;
    switch (P->PropType->Kind) {
      case tkInteger:
      case tkChar:
      case tkEnumeration:
      case tkSet:
        if (P->GetOrd && P->SetOrd && P->GetOrd(From) != P->GetOrd(To))
          P->SetOrd(To, P->GetOrd(From));
        break;
      case tkString:
        if (P->GetStr && P->SetStr && P->GetStr(From) != P->GetStr(To))
          P->SetStr(To, P->GetStr(From));
        break;
      case tkMethod:
        CopyMethod(P, From, To);
        break;
      case tkClass: {
        if (!P->GetObj) break;
        TObject* Src = P->GetObj(From);
        if (IsReference(P)) {
          if (P->SetObj && Src != P->GetObj(To)) P->SetObj(To, Src);
          break;
        }
        auto* SrcObj = dynamic_cast<TPersistent*>(Src);
        auto* DstObj = dynamic_cast<TPersistent*>(P->GetObj(To));
        if (!SrcObj || !DstObj) break;
        DstObj->Assign(SrcObj);
        break;
      }
      default:
        break;
    }
  }
  CopyKeptProperties(From, To);
}

const TPropInfo* PropertyHolding(const TPersistent* Owner, const TObject* Object) {
  for (const TPropInfo* P : Owner->ClassType()->AllProperties())
    if (P->PropType->Kind == tkClass && P->GetObj && !IsReference(P) && P->GetObj(Owner) == Object)
      return P;
  return nullptr;
}

// One property of a component's state as the writer puts it: a line at the
// first indent, "Path = value", with the lines that continue it (a
// collection's items, a long binary value).
struct TStateEntry {
  std::string_view Path;
  std::string_view Text;
  bool Plain;  // one line holding a number, name, string or reference
};

// Whether a line that the split may start at begins at Pos: an entry's first
// line, or the state's closing "end".
bool StartsEntry(std::string_view Text, size_t Pos) {
  if (Pos + 4 == Text.size()) return Text.substr(Pos) == "end\n";
  return Pos + 2 < Text.size() && Text[Pos] == ' ' && Text[Pos + 1] == ' ' &&
         Text[Pos + 2] != ' ' && Text[Pos + 2] != '\n';
}

// Two different states share their first and last lines, which hold the same
// entries in the same order; only the lines between need splitting. Begin
// and each one's End mark those lines, cut where an entry starts in both.
// False when the "object" lines differ or a state has no closing "end".
bool DifferingLines(std::string_view A, std::string_view B, size_t& Begin, size_t& EndA,
                    size_t& EndB) {
  const size_t HeadEnd = A.find('\n');
  const size_t Shared = std::min(A.size(), B.size());
  size_t Same = 0;
  while (Same < Shared && A[Same] == B[Same]) ++Same;
  if (HeadEnd == std::string_view::npos || Same <= HeadEnd) return false;
  Begin = A.rfind('\n', Same - 1) + 1;
  while (Begin > HeadEnd + 1 && !(StartsEntry(A, Begin) && StartsEntry(B, Begin)))
    Begin = A.rfind('\n', Begin - 2) + 1;
  size_t Tail = 0;
  while (Tail < Shared - Begin && A[A.size() - 1 - Tail] == B[B.size() - 1 - Tail]) ++Tail;
  for (EndA = A.size() - Tail; EndA < A.size();) {
    EndB = EndA + B.size() - A.size();
    if (A[EndA - 1] == '\n' && B[EndB - 1] == '\n' && StartsEntry(A, EndA) && StartsEntry(B, EndB))
      return true;
    const size_t Lf = A.find('\n', EndA);
    EndA = Lf == std::string_view::npos ? A.size() : Lf + 1;
  }
  return false;
}

// The entries of whole lines of a state that start with an entry, in the
// writer's order; false when a line is none of these.
bool SplitEntries(std::string_view Lines, std::vector<TStateEntry>& Entries) {
  for (size_t Pos = 0; Pos < Lines.size();) {
    const size_t Next = std::min(Lines.find('\n', Pos), Lines.size());
    const std::string_view Line = Lines.substr(Pos, Next - Pos);
    Pos = Next + 1;
    if (Line.size() > 2 && Line.substr(0, 2) == "  " && Line[2] != ' ') {
      const size_t Eq = Line.find(" = ");
      if (Eq == std::string_view::npos) return false;
      const char First = Eq + 3 < Line.size() ? Line[Eq + 3] : '\0';
      Entries.push_back(
          {Line.substr(2, Eq - 2), Line, First != '<' && First != '{' && First != '('});
    } else {
      if (Entries.empty() || Line == "end") return false;
      // A line continuing the entry before it.
      TStateEntry& E = Entries.back();
      E.Text = std::string_view(E.Text.data(), Line.data() + Line.size() - E.Text.data());
      E.Plain = false;
    }
  }
  return true;
}

// Puts one property back to the value the writer leaves out.
bool ResetToDefault(TPersistent* Obj, const String& Path) {
  size_t Start = 0;
  for (size_t Dot; (Dot = Path.find('.', Start)) != String::npos; Start = Dot + 1) {
    const TPropInfo* P = Obj->ClassType()->FindProperty(Path.substr(Start, Dot - Start));
    if (!P || P->PropType->Kind != tkClass || !P->GetObj || IsReference(P)) return false;
    Obj = dynamic_cast<TPersistent*>(P->GetObj(Obj));
    if (!Obj) return false;
  }
  const TPropInfo* P = Obj->ClassType()->FindProperty(Path.substr(Start));
  if (!P) return false;
  switch (P->PropType->Kind) {
    case tkInteger:
    case tkChar:
    case tkEnumeration:
    case tkSet:
      if (!P->HasDefault || !P->SetOrd) return false;
      P->SetOrd(Obj, P->Default);
      return true;
    case tkString:
      if (!P->SetStr) return false;
      P->SetStr(Obj, String());
      return true;
    case tkMethod:
      if (!P->SetMethod) return false;
      P->SetMethod(Obj, nullptr, nullptr);
      return true;
    case tkClass:
      if (!IsReference(P) || !P->SetObj) return false;
      P->SetObj(Obj, nullptr);
      return true;
    default:
      return false;
  }
}

// Both states list their properties in the writer's one order, so each
// entry of one is found in the other by walking forward; the lines both
// share at their start and end hold the same values and are left alone.
bool ApplyPlainDelta(TComponent* Component, const String& Current, const String& State,
                     TComponent* Form) {
  // A placeholder's state is all it keeps, which a partial read would replace.
  if (Component->Is<TPlaceholder>()) return false;
  const std::string_view Now(Current), Then(State);
  size_t Begin = 0, EndNow = 0, EndThen = 0;
  if (!DifferingLines(Now, Then, Begin, EndNow, EndThen)) return false;
  std::vector<TStateEntry> From, To;
  if (!SplitEntries(Now.substr(Begin, EndNow - Begin), From) ||
      !SplitEntries(Then.substr(Begin, EndThen - Begin), To))
    return false;
  const std::string_view ToHead = Then.substr(0, Then.find('\n'));
  String Changed;
  std::vector<String> Reset;
  size_t F = 0;
  for (const TStateEntry& T : To) {
    size_t Match = F;
    while (Match < From.size() && From[Match].Path != T.Path) ++Match;
    if (Match == From.size()) {
      if (!T.Plain) return false;
      Changed.append(T.Text).push_back('\n');
      continue;
    }
    for (; F < Match; ++F) {
      if (!From[F].Plain) return false;
      Reset.emplace_back(From[F].Path);
    }
    if (From[F].Text != T.Text) {
      if (!T.Plain || !From[F].Plain) return false;
      Changed.append(T.Text).push_back('\n');
    }
    ++F;
  }
  for (; F < From.size(); ++F) {
    if (!From[F].Plain) return false;
    Reset.emplace_back(From[F].Path);
  }
  for (const String& Path : Reset)
    if (!ResetToDefault(Component, Path)) return false;
  if (!Changed.empty())
    ReadComponentState(String(ToHead) + "\n" + Changed + "end\n", Component, Form,
                       Component->GetName());
  return true;
}

}  // namespace

void RestoreComponentFrom(TComponent* Component, const String& Current, const String& State,
                          TComponent* Form) {
  if (Current == State) return;
  // The plain values read back are not written again to check them, which
  // would cost more than the rest of an undo step; whatever a setter did
  // beyond its own value shows in the next comparison the history makes.
  try {
    if (ApplyPlainDelta(Component, Current, State, Form)) return;
  } catch (const Exception&) {
    // A value refused half way: the whole state, read afresh, decides.
  }
  RestoreComponent(Component, State, Form);
}

String CaptureComponent(TComponent* Component, TComponent* Form) {
  return Component == Form ? WriteOwnState(Form) : WriteComponentState(Component, Form);
}

// The writer makes a component's node the same way in the whole form and in
// its own state; only the children differ. A state holds what the component
// stores as its own root (GetChildren of itself), the form's tree what it
// stores for the form, so a component that stores nothing of its own is its
// node without the children.
std::unordered_map<const TComponent*, const TFormObject*> StateNodes(const TWrittenTree& Written,
                                                                     TComponent* Form) {
  std::unordered_map<std::string_view, const TFormObject*> ByName;
  Written.ForEachBelow([&](const TFormObject& Node) {
    auto [It, New] = ByName.emplace(Node.Name, &Node);
    if (!New) It->second = nullptr;
  });
  std::unordered_map<const TComponent*, const TFormObject*> Nodes;
  Nodes.reserve(static_cast<size_t>(Form->ComponentCount()));
  for (int I = 0; I < Form->ComponentCount(); ++I) {
    TComponent* C = Form->Components(I);
    if (C->GetName().empty() || C->ComponentCount() > 0) continue;
    bool Stores = false;
    C->GetChildren([&](TComponent*) { Stores = true; }, C);
    if (Stores) continue;
    const auto It = ByName.find(C->GetName());
    if (It == ByName.end() || !It->second) continue;
    const auto* P = dynamic_cast<const TPlaceholder*>(C);
    if (It->second->ClassName != (P ? P->FormClassName() : C->ClassName())) continue;
    Nodes[C] = It->second;
  }
  return Nodes;
}

String NodeState(const TFormObject& Node) {
  TFormObject Own;
  Own.Kind = Node.Kind;
  Own.Name = Node.Name;
  Own.ClassName = Node.ClassName;
  Own.Index = Node.Index;
  Own.Properties = Node.Properties;
  return RenderFormTree(Own);
}

namespace {

EComponentError NotRestored(const TComponent* Component) {
  return EComponentError(
      FillText(TDocumentText::tr("The earlier state of %1 could not be restored completely"),
               {Component->GetName()}));
}

}  // namespace

std::unique_ptr<TComponent> ScratchCopyOf(const TComponent* Component) {
  const TClass Cls = Component->ClassType();
  if (!Cls->Factory)
    throw EComponentError(FillText(
        TDocumentText::tr("A %1 cannot be restored: its class has no factory"), {Cls->ClassName}));
  std::unique_ptr<TObject> Scratch(Cls->Factory(nullptr));
  auto* Copy = dynamic_cast<TComponent*>(Scratch.get());
  if (!Copy)
    throw EComponentError(FillText(TDocumentText::tr("A %1 cannot be restored"), {Cls->ClassName}));
  Scratch.release();
  Copy->SetDesigning(true);
  return std::unique_ptr<TComponent>(Copy);
}

void RestoreComponent(TComponent* Component, const String& State, TComponent* Form) {
  // A placeholder is all its state says: it takes the state whole.
  if (Component->Is<TPlaceholder>()) {
    ReadComponentState(State, Component, Form, Component->GetName());
    if (CaptureComponent(Component, Form) != State) throw NotRestored(Component);
    return;
  }
  const std::unique_ptr<TComponent> Copy = ScratchCopyOf(Component);
  ReadComponentState(State, Copy.get(), Form, Component->GetName());
  CopyProperties(Copy.get(), Component, true);
  if (CaptureComponent(Component, Form) != State) throw NotRestored(Component);
}

String ObjectPath(const TPersistent* Object, const TComponent* Form) {
  if (!Object) return String();
  if (Object == Form) return Form->GetName();
  if (const auto* C = dynamic_cast<const TComponent*>(Object))
    return C->Owner() == Form ? C->GetName() : String();
  if (const auto* Item = dynamic_cast<const TCollectionItem*>(Object)) {
    const String Coll = ObjectPath(Item->Collection(), Form);
    return Coll.empty() ? Coll : Coll + "[" + IntToStr(Item->Index()) + "]";
  }
  const TPersistent* Owner = Object->GetOwner();
  const TPropInfo* P = Owner ? PropertyHolding(Owner, Object) : nullptr;
  if (!P) return String();
  const String Base = ObjectPath(Owner, Form);
  return Base.empty() ? Base : Base + "." + P->Name;
}

TComponent* ComponentNamed(TComponent* Form, const String& Name, int IndexHint) {
  if (IndexHint >= 0 && IndexHint < Form->ComponentCount() &&
      SameText(Form->Components(IndexHint)->GetName(), Name))
    return Form->Components(IndexHint);
  return Form->FindComponent(Name);
}

TPersistent* FindObjectPath(const String& Path, TComponent* Form, int IndexHint) {
  size_t Pos = Path.find_first_of(".[");
  const String Name = Path.substr(0, Pos);
  TPersistent* Obj = SameText(Name, Form->GetName()) ? Form : ComponentNamed(Form, Name, IndexHint);
  while (Obj && Pos != String::npos) {
    if (Path[Pos] == '[') {
      const size_t Close = Path.find(']', Pos);
      auto* Coll = dynamic_cast<TCollection*>(Obj);
      if (Close == String::npos || !Coll) return nullptr;
      Integer Index = -1;
      if (!TryStrToInt(Path.substr(Pos + 1, Close - Pos - 1), Index) || Index < 0 ||
          Index >= Coll->Count())
        return nullptr;
      Obj = Coll->Items(Index);
      Pos = Close + 1 < Path.size() ? Close + 1 : String::npos;
      continue;
    }
    const size_t Next = Path.find_first_of(".[", Pos + 1);
    const TPropInfo* P = Obj->ClassType()->FindProperty(Path.substr(Pos + 1, Next - Pos - 1));
    if (!P || P->PropType->Kind != tkClass || !P->GetObj || IsReference(P)) return nullptr;
    Obj = dynamic_cast<TPersistent*>(P->GetObj(Obj));
    Pos = Next;
  }
  return Obj;
}
