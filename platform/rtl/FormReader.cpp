#include <memory>

#include "rtl/FormParser.h"
#include "rtl/Resources.h"
#include "rtl/Streaming.h"

namespace {

// A form class whose constructor loads its resource may appear inside a
// form being read; this bounds that recursion (a form containing itself).
thread_local int ReadNesting = 0;
constexpr int MaxReadNesting = 16;

class TNestingGuard {
 public:
  TNestingGuard(const String& Source, int Line) {
    if (ReadNesting >= MaxReadNesting)
      RaiseFormError(Source, Line,
                     "forms nested deeper than " + IntToStr(MaxReadNesting) + " reads");
    ++ReadNesting;
  }
  ~TNestingGuard() { --ReadNesting; }
  TNestingGuard(const TNestingGuard&) = delete;
  TNestingGuard& operator=(const TNestingGuard&) = delete;
};

// Finds the value a persistent defines under one name through DefineProperties.
class TReadFiler : public TFiler {
 public:
  explicit TReadFiler(const String& Name) : FName(Name) {}
  void DefineBinaryProperty(const String& Name, const std::function<void(const std::string&)>& Read,
                            const std::function<std::string()>&, bool) override {
    if (Found || !SameText(Name, FName)) return;
    Found = true;
    ReadFn = Read;
  }
  bool Found = false;
  std::function<void(const std::string&)> ReadFn;

 private:
  const String& FName;
};

// One step from an object to a sub-object: the class property, the class the
// property was found in, and the item index when the step enters a collection.
struct TStep {
  const TPropInfo* Prop;
  TClass Holder;
  int Item;
};

// A component reference, resolved once every component exists. The target
// object is found again from its component, because reading later properties
// may have replaced the objects on the way.
struct TFixup {
  TComponent* Component;
  std::vector<TStep> Path;
  TClass Holder;
  const TPropInfo* Prop;
  String RefName;
  int Line;
  String Where;
};

class TFormReader {
 public:
  TFormReader(const String& Source, TComponent* Root, TComponent* Lookup)
      : FSource(Source), FRoot(Root), FLookup(Lookup) {}

  void Read(const TFormObject& Tree, bool NameRoot) {
    TNestingGuard Nesting(FSource, Tree.Line);
    CheckRootClass(Tree);
    const String OldName = FRoot->GetName();
    FRoot->SetLoading(true);
    try {
      if (NameRoot && OldName.empty() && !Tree.Name.empty()) GiveRootName(Tree);
      FLoadLines.push_back(Tree.Line);
      ReadBody(FRoot, Tree);
      ResolveFixups();
      CallLoaded();
    } catch (...) {
      Undo(OldName);
      throw;
    }
  }

 private:
  [[noreturn]] void Fail(int Line, const String& What) const {
    RaiseFormError(FSource, Line, What);
  }

  // Runs Action, turning a failure of the component's own code into a read
  // error that says where in the file it happened.
  template <class F>
  void Guard(int Line, const String& What, F&& Action) {
    try {
      Action();
    } catch (const EReadError&) {
      throw;
    } catch (const Exception& E) {
      Fail(Line, What + ": " + E.Message);
    }
  }

  String FormLabel() const {
    const String Cls = FRoot->ClassName();
    return FRoot->GetName().empty() ? Cls : FRoot->GetName() + ": " + Cls;
  }

  static String Label(const TComponent* C) {
    return C->GetName().empty() ? C->ClassName() : C->GetName();
  }

  void CheckRootClass(const TFormObject& Tree) const {
    for (TClass C = FRoot->ClassType(); C; C = C->Parent)
      if (SameText(C->ClassName, Tree.ClassName)) return;
    Fail(Tree.Line, "class " + Tree.ClassName + " of the root object is neither " +
                        FRoot->ClassName() + " nor one of its ancestors");
  }

  void GiveRootName(const TFormObject& Tree) {
    String Name = Tree.Name;
    TComponent* Owner = FRoot->Owner();
    for (int I = 1; Owner && Owner->FindComponent(Name); ++I) Name = Tree.Name + "_" + IntToStr(I);
    Guard(Tree.Line, "component name " + Tree.Name, [&] { FRoot->SetName(Name); });
  }

  void Undo(const String& OldName) {
    for (const TFieldInfo* F : FFieldsSet) F->Set(FRoot, nullptr);
    for (auto It = FCreated.rbegin(); It != FCreated.rend(); ++It) delete *It;
    FRoot->SetLoading(false);
    try {
      FRoot->SetName(OldName);
    } catch (const Exception&) {
      // Back to the empty or the unchanged name; an override refusing that
      // must not hide the read error being reported.
    }
  }

  void ReadBody(TComponent* C, const TFormObject& Node) {
    const String Where = Label(C);
    for (const TFormProperty& P : Node.Properties) ReadProperty(C, C, P, {}, Where);
    if (C != FRoot && !Node.Name.empty()) SetField(C, Node);
    for (const TFormObject& Child : Node.Children) ReadChild(Child, C);
  }

  void SetField(TComponent* C, const TFormObject& Node) {
    const TFieldInfo* F = FRoot->ClassType()->FindField(Node.Name);
    if (!F) return;
    Guard(Node.Line, "field " + Node.Name + " of " + FormLabel(), [&] { F->Set(FRoot, C); });
    FFieldsSet.push_back(F);
  }

  void ReadChild(const TFormObject& Node, TComponent* Parent) {
    TClass Cls = GetClass(Node.ClassName);
    if (!Cls)
      throw EClassNotFound(
          FormErrorText(FSource, Node.Line, "class " + Node.ClassName + " not found"));
    if (!Cls->InheritsFrom(TComponent::StaticClass()))
      Fail(Node.Line, "class " + Node.ClassName + " is not a component class");
    if (!Cls->Factory) Fail(Node.Line, "class " + Node.ClassName + " cannot be created");
    TComponent* C = nullptr;
    Guard(Node.Line, "creating " + Node.ClassName,
          [&] { C = static_cast<TComponent*>(Cls->Factory(FRoot)); });
    if (!C) Fail(Node.Line, "class " + Node.ClassName + " cannot be created");
    FCreated.push_back(C);
    FLoadLines.push_back(Node.Line);
    if (!C->Owner()) Guard(Node.Line, "owner of " + Label(C), [&] { FRoot->InsertComponent(C); });
    C->SetLoading(true);
    Guard(Node.Line, "component name " + Node.Name, [&] { C->SetName(Node.Name); });
    Guard(Node.Line, "parent of " + Label(C), [&] { C->SetParentComponent(Parent); });
    ReadBody(C, Node);
  }

  void ReadProperty(TComponent* Component, TPersistent* Obj, const TFormProperty& P,
                    std::vector<TStep> Path, String Where) {
    TPersistent* Target = Obj;
    for (size_t I = 0; I + 1 < P.Path.size(); ++I) {
      const String& Seg = P.Path[I];
      const TPropInfo* Prop = Target->ClassType()->FindProperty(Seg);
      if (!Prop) Fail(P.Line, "property " + Seg + " does not exist in " + Target->ClassName());
      if (Prop->PropType->Kind != tkClass || !Prop->GetObj)
        Fail(P.Line, "property " + Seg + " of " + Target->ClassName() + " has no sub-properties");
      auto* Sub = dynamic_cast<TPersistent*>(Prop->GetObj(Target));
      if (!Sub) Fail(P.Line, "property " + Seg + " of " + Target->ClassName() + " is not assigned");
      Path.push_back({Prop, Target->ClassType(), -1});
      Where += "." + Seg;
      Target = Sub;
    }
    const String& Leaf = P.Path.back();
    const TPropInfo* Prop = Target->ClassType()->FindProperty(Leaf);
    if (Prop) return SetValue(Component, Target, Prop, P, std::move(Path), Where);
    TReadFiler Filer(Leaf);
    Guard(P.Line, "reading " + Where + "." + Leaf, [&] { Target->DefineProperties(Filer); });
    if (!Filer.Found)
      Fail(P.Line, "property " + Leaf + " does not exist in " + Target->ClassName());
    if (P.Value.Kind != fvBinary)
      Fail(P.Line, "Invalid property value " + DescribeFormValue(P.Value) + " for " +
                       Target->ClassName() + "." + Leaf + ": binary data expected");
    Guard(P.Line, "reading " + Where + "." + Leaf, [&] { Filer.ReadFn(P.Value.Text); });
  }

  [[noreturn]] void InvalidValue(const TPersistent* Target, const TPropInfo* Prop,
                                 const TFormProperty& P, const String& Why) const {
    Fail(P.Line, "Invalid property value " + DescribeFormValue(P.Value) + " for " +
                     Target->ClassName() + "." + Prop->Name + ": " + Why);
  }

  void RequireSetter(const TPersistent* Target, const TPropInfo* Prop, const TFormProperty& P,
                     bool HasSetter) const {
    if (!HasSetter)
      Fail(P.Line, "property " + Prop->Name + " of " + Target->ClassName() + " is read-only");
  }

  void SetOrd(TPersistent* Target, const TPropInfo* Prop, const TFormProperty& P,
              const String& Where, Int64 Value) {
    RequireSetter(Target, Prop, P, static_cast<bool>(Prop->SetOrd));
    Guard(P.Line, "setting " + Where + "." + Prop->Name, [&] { Prop->SetOrd(Target, Value); });
  }

  static int EnumIndex(PTypeInfo Type, const String& Ident) {
    if (!Type) return -1;
    for (size_t I = 0; I < Type->EnumNames.size(); ++I)
      if (SameText(Type->EnumNames[I], Ident)) return static_cast<int>(I);
    return -1;
  }

  void SetValue(TComponent* Component, TPersistent* Target, const TPropInfo* Prop,
                const TFormProperty& P, std::vector<TStep> Path, const String& Where) {
    const TFormValue& V = P.Value;
    const PTypeInfo Type = Prop->PropType;
    switch (Type->Kind) {
      case tkInteger:
      case tkChar: {
        Integer Value = V.Int;
        if (V.Kind == fvIdent) {
          if (!Type->IdentToInt || !Type->IdentToInt(V.Text, Value))
            InvalidValue(Target, Prop, P, "not a " + Type->Name + " identifier");
        } else if (V.Kind != fvInteger) {
          InvalidValue(Target, Prop, P, "integer expected");
        }
        return SetOrd(Target, Prop, P, Where, Value);
      }
      case tkEnumeration: {
        const int Index = V.Kind == fvIdent ? EnumIndex(Type, V.Text) : -1;
        if (Index < 0) InvalidValue(Target, Prop, P, "not a " + Type->Name + " identifier");
        return SetOrd(Target, Prop, P, Where, Index);
      }
      case tkSet: {
        if (V.Kind != fvSet) InvalidValue(Target, Prop, P, "set expected");
        uint64_t Bits = 0;
        for (const String& E : V.Elements) {
          const int Index = EnumIndex(Type->CompType, E);
          if (Index < 0 || Index >= 64)
            InvalidValue(Target, Prop, P, E + " is not an element of " + Type->Name);
          Bits |= uint64_t{1} << Index;
        }
        return SetOrd(Target, Prop, P, Where, static_cast<Int64>(Bits));
      }
      case tkString:
        if (V.Kind != fvString) InvalidValue(Target, Prop, P, "string expected");
        RequireSetter(Target, Prop, P, static_cast<bool>(Prop->SetStr));
        Guard(P.Line, "setting " + Where + "." + Prop->Name, [&] { Prop->SetStr(Target, V.Text); });
        return;
      case tkMethod:
        if (V.Kind != fvIdent) InvalidValue(Target, Prop, P, "method name expected");
        return BindEvent(Target, Prop, P, Where);
      case tkClass:
        if (V.Kind == fvCollection)
          return ReadCollection(Component, Target, Prop, P, std::move(Path), Where);
        if (V.Kind == fvIdent)
          return ReadReference(Component, Target, Prop, P, std::move(Path), Where);
        InvalidValue(Target, Prop, P, "component name or collection expected");
      default:
        InvalidValue(Target, Prop, P, "properties of type " + Type->Name + " cannot be read");
    }
  }

  void BindEvent(TPersistent* Target, const TPropInfo* Prop, const TFormProperty& P,
                 const String& Where) {
    const String& Name = P.Value.Text;
    const TMethodInfo* M = FLookup->ClassType()->FindMethod(Name);
    const String Event = "event " + Where + "." + Prop->Name;
    if (!M) Fail(P.Line, Event + ": method " + Name + " does not exist in form " + FormLabel());
    if (M->MethodType != Prop->PropType)
      Fail(P.Line, Event + ": method " + Name + " of form " + FormLabel() + " is a " +
                       (M->MethodType ? M->MethodType->Name : String("?")) + ", not a " +
                       Prop->PropType->Name);
    RequireSetter(Target, Prop, P, static_cast<bool>(Prop->SetMethod));
    Guard(P.Line, Event, [&] { Prop->SetMethod(Target, FLookup, M); });
  }

  void ReadCollection(TComponent* Component, TPersistent* Target, const TPropInfo* Prop,
                      const TFormProperty& P, std::vector<TStep> Path, const String& Where) {
    auto* Coll = Prop->GetObj ? dynamic_cast<TCollection*>(Prop->GetObj(Target)) : nullptr;
    if (!Coll) InvalidValue(Target, Prop, P, "not a collection");
    const String CollWhere = Where + "." + Prop->Name;
    Guard(P.Line, "clearing " + CollWhere, [&] { Coll->Clear(); });
    for (const TFormItem& Item : P.Value.Items) {
      TCollectionItem* It = nullptr;
      Guard(Item.Line, "adding to " + CollWhere, [&] { It = Coll->Add(); });
      const int Index = It->Index();
      std::vector<TStep> ItemPath = Path;
      ItemPath.push_back({Prop, Target->ClassType(), Index});
      const String ItemWhere = CollWhere + "[" + IntToStr(Index) + "]";
      for (const TFormProperty& IP : Item.Properties)
        ReadProperty(Component, It, IP, ItemPath, ItemWhere);
    }
  }

  void ReadReference(TComponent* Component, TPersistent* Target, const TPropInfo* Prop,
                     const TFormProperty& P, std::vector<TStep> Path, const String& Where) {
    const TClass Cls = Prop->PropType->ClassType;
    if (!Cls || !Cls->InheritsFrom(TComponent::StaticClass()))
      InvalidValue(Target, Prop, P, "not a component reference");
    RequireSetter(Target, Prop, P, static_cast<bool>(Prop->SetObj));
    if (SameText(P.Value.Text, "nil")) {
      Guard(P.Line, "setting " + Where + "." + Prop->Name, [&] { Prop->SetObj(Target, nullptr); });
      return;
    }
    FFixups.push_back(
        {Component, std::move(Path), Target->ClassType(), Prop, P.Value.Text, P.Line, Where});
  }

  // Walks from the component to the object a fixup targets; null when a
  // later property removed or replaced an object on the way.
  static TPersistent* FindTarget(const TFixup& F) {
    TPersistent* Obj = F.Component;
    for (const TStep& S : F.Path) {
      if (!Obj->InheritsFrom(S.Holder)) return nullptr;
      TObject* Sub = S.Prop->GetObj(Obj);
      if (S.Item >= 0) {
        auto* Coll = dynamic_cast<TCollection*>(Sub);
        if (!Coll || S.Item >= Coll->Count()) return nullptr;
        Sub = Coll->Items(S.Item);
      }
      Obj = dynamic_cast<TPersistent*>(Sub);
      if (!Obj) return nullptr;
    }
    return Obj->InheritsFrom(F.Holder) ? Obj : nullptr;
  }

  void ResolveFixups() {
    for (const TFixup& F : FFixups) {
      TComponent* Ref =
          SameText(F.RefName, FLookup->GetName()) ? FLookup : FLookup->FindComponent(F.RefName);
      const String Prop = F.Where + "." + F.Prop->Name;
      if (!Ref)
        Fail(F.Line, "component " + F.RefName + " referenced by " + Prop + " does not exist");
      if (!Ref->InheritsFrom(F.Prop->PropType->ClassType))
        Fail(F.Line, "Invalid property value " + F.RefName + " for " + Prop + ": a " +
                         Ref->ClassName() + " is not a " + F.Prop->PropType->ClassType->ClassName);
      TPersistent* Target = FindTarget(F);
      if (!Target) continue;
      Guard(F.Line, "setting " + Prop, [&] { F.Prop->SetObj(Target, Ref); });
    }
  }

  void CallLoaded() {
    std::vector<TComponent*> All{FRoot};
    All.insert(All.end(), FCreated.begin(), FCreated.end());
    for (size_t I = 0; I < All.size(); ++I)
      Guard(FLoadLines[I], "finishing " + Label(All[I]), [&] { All[I]->Loaded(); });
  }

  const String& FSource;
  TComponent* FRoot;
  TComponent* FLookup;  // the form whose components references and events name
  std::vector<TComponent*> FCreated;
  std::vector<int> FLoadLines;  // the block line of the root, then of each created component
  std::vector<const TFieldInfo*> FFieldsSet;
  std::vector<TFixup> FFixups;
};

}  // namespace

void ReadRootComponent(std::string_view Text, TComponent* Root, const String& SourceName) {
  const TFormObject Tree = ParseForm(Text, SourceName);
  TFormReader(SourceName, Root, Root).Read(Tree, true);
}

void ReadComponentState(std::string_view Text, TComponent* Component, TComponent* Form,
                        const String& SourceName) {
  const TFormObject Tree = ParseForm(Text, SourceName);
  if (!Tree.Children.empty())
    RaiseFormError(SourceName, Tree.Children.front().Line,
                   "a component's state holds no components of its own");
  TFormReader(SourceName, Component, Form).Read(Tree, false);
}

TComponent* ReadComponent(std::string_view Text, TComponent* Owner, const String& SourceName) {
  const TFormObject Tree = ParseForm(Text, SourceName);
  TClass Cls = GetClass(Tree.ClassName);
  if (!Cls)
    throw EClassNotFound(
        FormErrorText(SourceName, Tree.Line, "class " + Tree.ClassName + " not found"));
  if (!Cls->InheritsFrom(TComponent::StaticClass()) || !Cls->Factory)
    RaiseFormError(SourceName, Tree.Line,
                   "class " + Tree.ClassName + " is not a component class that can be created");
  std::unique_ptr<TComponent> Root;
  try {
    Root.reset(static_cast<TComponent*>(Cls->Factory(Owner)));
    if (!Root) throw EInvalidOperation("its factory made nothing");
    Root->SetName(Tree.Name);
  } catch (const EReadError&) {
    throw;
  } catch (const Exception& E) {
    RaiseFormError(SourceName, Tree.Line,
                   "creating " + Tree.ClassName + " " + Tree.Name + ": " + E.Message);
  }
  TFormReader(SourceName, Root.get(), Root.get()).Read(Tree, false);
  return Root.release();
}

bool InitComponentFromResource(TComponent* Root, TClass AClass) {
  const String Name = UpperCase(AClass->ClassName);
  std::string_view Data;
  if (!FindResource(Name, Data)) return false;
  ReadRootComponent(Data, Root, Name);
  return true;
}
