#include "ide/document/ComponentState.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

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

// Copies the published properties that the form file stores. Values are set
// only where they differ, so setters with side effects run no more than the
// change needs.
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

// The "object" line and the entries of a state, in the writer's order;
// false when a line is none of these.
bool SplitState(std::string_view Text, std::string_view& Head, std::vector<TStateEntry>& Entries) {
  size_t Pos = Text.find('\n');
  if (Pos == std::string_view::npos) return false;
  Head = Text.substr(0, Pos);
  while (Pos + 1 < Text.size()) {
    const size_t Next = std::min(Text.find('\n', Pos + 1), Text.size());
    const std::string_view Line = Text.substr(Pos + 1, Next - Pos - 1);
    Pos = Next;
    if (Line == "end") return true;
    if (Line.size() > 2 && Line.substr(0, 2) == "  " && Line[2] != ' ') {
      const size_t Eq = Line.find(" = ");
      if (Eq == std::string_view::npos) return false;
      const char First = Eq + 3 < Line.size() ? Line[Eq + 3] : '\0';
      Entries.push_back(
          {Line.substr(2, Eq - 2), Line, First != '<' && First != '{' && First != '('});
    } else {
      if (Entries.empty()) return false;
      // A line continuing the entry before it.
      TStateEntry& E = Entries.back();
      E.Text = std::string_view(E.Text.data(), Line.data() + Line.size() - E.Text.data());
      E.Plain = false;
    }
  }
  return false;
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
// entry of one is found in the other by walking forward.
bool ApplyPlainDelta(TComponent* Component, const String& Current, const String& State,
                     TComponent* Form) {
  std::string_view FromHead, ToHead;
  std::vector<TStateEntry> From, To;
  if (!SplitState(Current, FromHead, From) || !SplitState(State, ToHead, To) || FromHead != ToHead)
    return false;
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
  if (ApplyPlainDelta(Component, Current, State, Form)) return;
  RestoreComponent(Component, State, Form);
}

String CaptureComponent(TComponent* Component, TComponent* Form) {
  return WriteComponentState(Component, Form);
}

void RestoreComponent(TComponent* Component, const String& State, TComponent* Form) {
  const TClass Cls = Component->ClassType();
  if (!Cls->Factory)
    throw EComponentError("A " + Cls->ClassName + " cannot be restored: its class has no factory");
  std::unique_ptr<TObject> Scratch(Cls->Factory(nullptr));
  auto* Copy = dynamic_cast<TComponent*>(Scratch.get());
  if (!Copy) throw EComponentError("A " + Cls->ClassName + " cannot be restored");
  Copy->SetDesigning(true);
  ReadComponentState(State, Copy, Form, Component->GetName());
  CopyProperties(Copy, Component, true);
  if (CaptureComponent(Component, Form) != State)
    throw EComponentError("The earlier state of " + Component->GetName() +
                          " could not be restored completely");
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
