#include "ide/document/ComponentState.h"

#include <memory>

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

}  // namespace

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

TPersistent* FindObjectPath(const String& Path, TComponent* Form) {
  size_t Pos = Path.find_first_of(".[");
  const String Name = Path.substr(0, Pos);
  TPersistent* Obj = SameText(Name, Form->GetName()) ? Form : Form->FindComponent(Name);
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
