#include <algorithm>
#include <memory>
#include <unordered_map>

#include "rtl/FormBudget.h"
#include "rtl/FormParser.h"
#include "rtl/FormSource.h"
#include "rtl/Placeholder.h"
#include "rtl/Resources.h"
#include "rtl/Streaming.h"

namespace {

// A form class whose constructor loads its resource may appear inside a
// form being read; this bounds that recursion (a form containing itself).
thread_local int ReadNesting = 0;
// Sixteen reads may be active at once on a thread; the seventeenth is refused.
constexpr int MaxReadNesting = 16;

// Where in the text being read a step is: the first offset of its element,
// and whether a message gives the column too.
struct TWhere {
  uint32_t Offset = 0;
  bool Column = true;
};
TWhere At(const TFormObject& O) { return {O.Head.Begin}; }
TWhere At(const TFormProperty& P) { return {P.Span.Begin}; }

[[noreturn]] void FailAt(const String& Source, std::string_view Text, TWhere W,
                         const String& What) {
  const TFormPlace Place = FormPlaceOf(Text, W.Offset);
  RaiseFormError(Source, Place.Line, W.Column ? Place.Column : 0, What);
}

String ErrorAt(const String& Source, std::string_view Text, TWhere W, const String& What) {
  const TFormPlace Place = FormPlaceOf(Text, W.Offset);
  return FormErrorText(Source, Place.Line, W.Column ? Place.Column : 0, What);
}

class TNestingGuard {
 public:
  TNestingGuard(const String& Source, std::string_view Text, TWhere W) {
    if (ReadNesting >= MaxReadNesting)
      FailAt(Source, Text, {W.Offset, false},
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
    // Only the first definition that matches counts. The reader function is stored rather than
    // called, so that ReadProperty can check the kind of the value before any of the object's own
    // code sees it.
    if (Found || !SameText(Name, FName)) return;
    Found = true;
    ReadFn = Read;
  }
  bool Found = false;
  std::function<void(const std::string&)> ReadFn;

 private:
  // A reference, so the name must outlive the filer; ReadProperty passes a name that belongs to
  // the property being read.
  const String& FName;
};

// One step from an object to a sub-object: the class property, the class the
// property was found in, and the item index when the step enters a collection.
struct TStep {
  const TPropInfo* Prop;
  // FindTarget uses Prop on an object only if that object inherits from this class.
  TClass Holder;
  // -1 when the step goes through a plain class property; otherwise the item's index, starting at
  // 0.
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
  String Where;
  // In the tree being read, which outlives the fixups; kept as it was when
  // the component is not in the form.
  const TFormProperty* Source;
  // A frame's components name each other within the frame first.
  TComponent* Scope;
};

class TFormReader {
 public:
  // Text is what the trees read were parsed from, for the lines of messages.
  TFormReader(const String& Source, std::string_view Text, TComponent* Root, TComponent* Lookup,
              bool Keep, TFormBudget& Budget)
      : FSource(Source), FText(Text), FRoot(Root), FLookup(Lookup), FKeep(Keep), FBudget(Budget) {}

  // The tree read is kept by Owner for as long as Owner lives: placeholders
  // share their blocks' lists instead of copying them.
  void ShareTree(std::shared_ptr<const void> Owner) { FTreeOwner = std::move(Owner); }

  void Read(const TFormObject& Tree, bool NameRoot) {
    TNestingGuard Nesting(FSource, FText, At(Tree));
    CheckRootClass(Tree);
    const String OldName = FRoot->GetName();
    FRoot->SetLoading(true);
    try {
      if (NameRoot && OldName.empty() && !Tree.Name.empty()) GiveRootName(Tree);
      Reserve(CountObjects(Tree) - 1);
      FLoadLines.push_back(At(Tree));
      FScope.Block = &Tree;
      ReadBody(FRoot, Tree);
      ResolveFixups();
      CallLoaded(true);
    } catch (...) {
      Undo(OldName);
      throw;
    }
  }

  // Reads blocks as components of the root stored inside Parent, renaming
  // those whose names are taken; references among them follow the renames.
  // The root's components hear of the new ones together once they are read:
  // one by one, each would cost a pass over a form that may hold thousands.
  std::vector<TComponent*> ReadInto(const std::vector<TFormObject>& Blocks, TComponent* Parent) {
    TNestingGuard Nesting(FSource, FText, At(Blocks.front()));
    FRename = true;
    std::vector<TComponent*> Made;
    TInsertionBatch Inserted(FRoot);
    try {
      int Count = 0;
      for (const TFormObject& Block : Blocks) Count += CountObjects(Block);
      Reserve(Count);
      for (const TFormObject& Block : Blocks) Made.push_back(ReadChild(Block, Parent));
      ResolveFixups();
      Inserted.Close();
      CallLoaded(false);
    } catch (...) {
      for (auto It = FCreated.rbegin(); It != FCreated.rend(); ++It) delete *It;
      throw;
    }
    return Made;
  }

 private:
  static int CountObjects(const TFormObject& Node) {
    int Count = 1;
    for (const TFormObject& Child : Node.Children) Count += CountObjects(Child);
    return Count;
  }

  // Room for the components a read is about to make, so that the owner's
  // lists and the reader's own do not grow step by step on large forms.
  void Reserve(int Count) {
    FBudget.Charge(static_cast<size_t>(Count) * FormComponentCost);
    FRoot->ReserveComponents(Count);
    FCreated.reserve(static_cast<size_t>(Count));
    FLoadLines.reserve(static_cast<size_t>(Count) + 1);
  }

  [[noreturn]] void Fail(TWhere W, const String& What) const { FailAt(FSource, FText, W, What); }
  [[noreturn]] void Fail(const TFormProperty& P, const String& What) const { Fail(At(P), What); }

  static size_t LeafStart(std::string_view Path) {
    const size_t Dot = Path.rfind('.');
    return Dot == String::npos ? 0 : Dot + 1;
  }

  // Keeps what the class cannot take, from the path segment that begins at
  // character First on, with the object it was said of; strict reads refuse
  // it with Error instead.
  void KeepOrFail(TPersistent* Target, const TFormProperty& P, size_t First, const String& Error) {
    if (!FKeep) Fail(P, Error);
    FBudget.Charge(FormPropertyCost(P));
    TFormProperty Kept = P;
    Kept.Path = TFormString(P.Path.substr(First));
    Target->KeepFormProperties().Properties.push_back(std::move(Kept));
  }

  // Runs Action, turning a failure of the component's own code into a read
  // error that says where in the file it happened. What makes the text of
  // that place only on failure: built for every property it would cost a
  // string per value read.
  template <class W, class F>
  void Guard(TWhere Where, W&& What, F&& Action) {
    try {
      Action();
    } catch (const EReadError&) {
      throw;
    } catch (const Exception& E) {
      Fail(Where, String(What()) + ": " + E.Message);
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
    if (auto* P = dynamic_cast<TPlaceholder*>(FRoot);
        P && SameText(P->FormClassName(), Tree.ClassName))
      return;
    for (TClass C = FRoot->ClassType(); C; C = C->Parent)
      if (SameText(C->ClassName, Tree.ClassName)) return;
    Fail(At(Tree), "class " + Tree.ClassName + " of the root object is neither " +
                       FRoot->ClassName() + " nor one of its ancestors");
  }

  void GiveRootName(const TFormObject& Tree) {
    String Name = Tree.Name.str();
    TComponent* Owner = FRoot->Owner();
    for (int I = 1; Owner && Owner->FindComponent(Name); ++I) Name = Tree.Name + "_" + IntToStr(I);
    Guard(
        At(Tree), [&] { return "component name " + Tree.Name; }, [&] { FRoot->SetName(Name); });
  }

  void Undo(const String& OldName) {
    // The fields go first, while the components still exist, so that the root is not left pointing
    // at deleted ones.
    for (const TFieldInfo* F : FFieldsSet) F->Set(FRoot, nullptr);
    // Components were recorded as they were created, parents before children, so going backwards
    // deletes a child before its parent.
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
    if (auto* P = dynamic_cast<TPlaceholder*>(C)) {
      for (const TFormProperty& Kept : Node.Properties) FBudget.Charge(FormPropertyCost(Kept));
      if (FTreeOwner)
        P->KeepFormProperties().Properties.Share(
            std::shared_ptr<const TFormProperties>(FTreeOwner, &Node.Properties));
      else
        P->KeepFormProperties().Properties = Node.Properties;
    } else
      for (const TFormProperty& P : Node.Properties) ReadProperty(C, C, P, {}, Where);
    if (C != FRoot && !Node.Name.empty()) SetField(C, Node);
    const TScope Outer = FScope;
    if (C != FRoot && OpensScope(Node)) FScope = {C, &Node};
    for (const TFormObject& Child : Node.Children) ReadChild(Child, C);
    FScope = Outer;
  }

  // The components a frame placed in a form ("inline") holds are named
  // within the frame. So are those of a frame an ancestor form placed,
  // which a descendant's file shows as an "inherited" block like any
  // other: one whose names are also used outside it in the same scope can
  // only be such a frame.
  bool OpensScope(const TFormObject& Node) {
    if (Node.Kind == foInline) return true;
    if (Node.Kind != foInherited || Node.Children.empty()) return false;
    std::unordered_map<String, int> Inside;
    CountNames(Node, Inside, false);
    const std::unordered_map<String, int>& Around = ScopeNames();
    for (const auto& [Name, Count] : Inside)
      if (auto It = Around.find(Name); It != Around.end() && It->second > Count) return true;
    return false;
  }

  // Names of the blocks inside Node, not counting those inside frames.
  static void CountNames(const TFormObject& Node, std::unordered_map<String, int>& Names,
                         bool WithNode) {
    if (WithNode && !Node.Name.empty()) ++Names[UpperCase(Node.Name)];
    if (WithNode && Node.Kind == foInline) return;
    for (const TFormObject& Child : Node.Children) CountNames(Child, Names, true);
  }

  const std::unordered_map<String, int>& ScopeNames() {
    auto [It, Added] = FScopeNames.try_emplace(FScope.Block);
    if (Added && FScope.Block) CountNames(*FScope.Block, It->second, false);
    return It->second;
  }

  // Where names are looked up and claimed while blocks are read.
  TComponent* ScopeOwner() const { return FScope.Component ? FScope.Component : FRoot; }

  void SetField(TComponent* C, const TFormObject& Node) {
    // A placeholder is of no class a field could hold, and a frame's
    // components are the frame's, not the form's.
    if (C->Is<TPlaceholder>() || FScope.Component) return;
    const TFieldInfo* F = FRoot->ClassType()->FindField(C->GetName());
    if (!F) return;
    Guard(
        At(Node), [&] { return "field " + Node.Name + " of " + FormLabel(); },
        [&] { F->Set(FRoot, C); });
    FFieldsSet.push_back(F);
  }

  // The class a block names, or null when a keeping read stands a
  // placeholder in for it.
  TClass ComponentClass(const TFormObject& Node) const {
    TClass Cls = GetClass(Node.ClassName.str());
    const bool Usable = Cls && Cls->InheritsFrom(TComponent::StaticClass()) && Cls->Factory;
    if (Usable || FKeep) return Usable ? Cls : nullptr;
    if (!Cls)
      throw EClassNotFound(
          ErrorAt(FSource, FText, At(Node), "class " + Node.ClassName + " not found"));
    if (!Cls->InheritsFrom(TComponent::StaticClass()))
      Fail(At(Node), "class " + Node.ClassName + " is not a component class");
    Fail(At(Node), "class " + Node.ClassName + " cannot be created");
  }

  // A free name for a pasted component: its own, or its stem with the next
  // free number ("Button1" becomes "Button2"). Names are only taken while a
  // paste reads, so the search for a stem goes on where its last one stopped.
  String FreeName(const String& Name) {
    auto Taken = [this](const String& N) {
      return SameText(N, FRoot->GetName()) || ScopeOwner()->FindComponent(N);
    };
    if (Name.empty() || !Taken(Name)) return Name;
    size_t Stem = Name.size();
    while (Stem > 1 && Name[Stem - 1] >= '0' && Name[Stem - 1] <= '9') --Stem;
    int& Next = FNextNumber[ScopeOwner()][UpperCase(Name.substr(0, Stem))];
    for (int I = std::max(Next, 1);; ++I) {
      const String Candidate = Name.substr(0, Stem) + IntToStr(I);
      if (!Taken(Candidate)) {
        Next = I + 1;
        return Candidate;
      }
    }
  }

  TComponent* ReadChild(const TFormObject& Node, TComponent* Parent) {
    // An inherited block describes a component that the ancestor's own
    // resource has made already.
    if (Node.Kind == foInherited && !FRename)
      if (TComponent* Existing = ScopeOwner()->FindComponent(Node.Name.str())) {
        ReadBody(Existing, Node);
        return Existing;
      }
    TClass Cls = ComponentClass(Node);
    TComponent* C = nullptr;
    if (Cls) {
      Guard(
          At(Node), [&] { return "creating " + Node.ClassName; },
          [&] { C = static_cast<TComponent*>(Cls->Factory(FRoot)); });
      if (!C) Fail(At(Node), "class " + Node.ClassName + " cannot be created");
    } else {
      auto* P = new TPlaceholder(FRoot);
      P->SetFormClassName(Node.ClassName.str());
      P->SetFormHeader(Node.Kind, Node.Index);
      C = P;
    }
    FCreated.push_back(C);
    FLoadLines.push_back({At(Node)});
    if (!C->Owner())
      Guard(
          At(Node), [&] { return "owner of " + Label(C); }, [&] { FRoot->InsertComponent(C); });
    C->SetLoading(true);
    if (FScope.Component)
      Guard(
          At(Node), [&] { return "name scope of " + Node.Name; },
          [&] { C->SetNameScope(FScope.Component); });
    const String Name = FRename ? FreeName(Node.Name.str()) : Node.Name.str();
    Guard(
        At(Node), [&] { return "component name " + Node.Name; }, [&] { C->SetName(Name); });
    if (FRename && !Node.Name.empty()) FRenamed[UpperCase(Node.Name)] = C;
    if (auto* Holder = dynamic_cast<TPlaceholder*>(Parent)) {
      // The parent first: a placeholder's tells its holder.
      if (auto* P = dynamic_cast<TPlaceholder*>(C)) P->SetParentComponent(Parent);
      Holder->AddStoredChild(C);
    } else {
      Guard(
          At(Node), [&] { return "parent of " + Label(C); },
          [&] { C->SetParentComponent(Parent); });
    }
    ReadBody(C, Node);
    return C;
  }

  void ReadProperty(TComponent* Component, TPersistent* Obj, const TFormProperty& P,
                    std::vector<TStep> Path, String Where) {
    TPersistent* Target = Obj;
    size_t I = 0;
    for (size_t Dot; (Dot = P.Path.find('.', I)) != String::npos; I = Dot + 1) {
      const String Seg(P.Path.substr(I, Dot - I));
      const TPropInfo* Prop = Target->ClassType()->FindProperty(Seg);
      if (!Prop)
        return KeepOrFail(Target, P, I,
                          "property " + Seg + " does not exist in " + Target->ClassName());
      if (Prop->PropType->Kind != tkClass || !Prop->GetObj)
        return KeepOrFail(
            Target, P, I,
            "property " + Seg + " of " + Target->ClassName() + " has no sub-properties");
      auto* Sub = dynamic_cast<TPersistent*>(Prop->GetObj(Target));
      if (!Sub)
        return KeepOrFail(Target, P, I,
                          "property " + Seg + " of " + Target->ClassName() + " is not assigned");
      Path.push_back({Prop, Target->ClassType(), -1});
      Where += "." + Seg;
      Target = Sub;
    }
    const String Leaf(P.Path.substr(I));
    const TPropInfo* Prop = Target->ClassType()->FindProperty(Leaf);
    if (Prop) return SetValue(Component, Target, Prop, P, std::move(Path), Where);
    if (auto* List = dynamic_cast<TStrings*>(Target); List && SameText(Leaf, "Strings"))
      return ReadStrings(List, P, Where);
    TReadFiler Filer(Leaf);
    Guard(
        At(P), [&] { return "reading " + Where + "." + Leaf; },
        [&] { Target->DefineProperties(Filer); });
    if (!Filer.Found)
      return KeepOrFail(Target, P, LeafStart(P.Path),
                        "property " + Leaf + " does not exist in " + Target->ClassName());
    if (P.Value.Kind != fvBinary)
      return KeepOrFail(Target, P, LeafStart(P.Path),
                        "Invalid property value " + DescribeFormValue(P.Value) + " for " +
                            Target->ClassName() + "." + Leaf + ": binary data expected");
    Guard(
        At(P), [&] { return "reading " + Where + "." + Leaf; },
        [&] { Filer.ReadFn(P.Value.Text.str()); });
  }

  // A string list stores its lines as a list of strings: Lines.Strings = ('a' 'b').
  void ReadStrings(TStrings* List, const TFormProperty& P, const String& Where) {
    if (P.Value.Kind != fvList)
      return KeepOrFail(List, P, LeafStart(P.Path),
                        "Invalid property value " + DescribeFormValue(P.Value) + " for " + Where +
                            ".Strings: list of strings expected");
    for (const TFormValue& V : P.Value.List())
      if (V.Kind != fvString)
        return KeepOrFail(List, P, LeafStart(P.Path),
                          "Invalid property value " + DescribeFormValue(V) + " in " + Where +
                              ".Strings: string expected");
    Guard(
        At(P), [&] { return "setting " + Where + ".Strings"; },
        [&] {
          List->Clear();
          for (const TFormValue& V : P.Value.List()) List->Add(V.Text.str());
        });
  }

  // A value the property cannot take: a newer version's enumeration value
  // or set element, a value of another kind. A keeping read keeps it as
  // written, for the file to get it back; a strict one refuses it.
  void InvalidValue(TPersistent* Target, const TPropInfo* Prop, const TFormProperty& P,
                    const String& Why) {
    KeepOrFail(Target, P, LeafStart(P.Path),
               "Invalid property value " + DescribeFormValue(P.Value) + " for " +
                   Target->ClassName() + "." + Prop->Name + ": " + Why);
    // The property holds the value the writer leaves out, so that writing
    // the object gives the kept text, also when a state is read into an
    // object whose property held another value (an undo).
    Guard(
        At(P), [&] { return "resetting " + Target->ClassName() + "." + Prop->Name; },
        [&] { ResetToDefault(Target, Prop); });
  }

  static void ResetToDefault(TPersistent* Target, const TPropInfo* Prop) {
    switch (Prop->PropType->Kind) {
      case tkInteger:
      case tkChar:
      case tkEnumeration:
      case tkSet:
        if (Prop->HasDefault && Prop->SetOrd && Prop->GetOrd &&
            !Prop->IsDefaultOrd(Prop->GetOrd(Target)))
          Prop->SetOrd(Target, Prop->Default);
        return;
      case tkString:
        if (Prop->SetStr) Prop->SetStr(Target, String());
        return;
      case tkMethod:
        if (Prop->SetMethod) Prop->SetMethod(Target, nullptr, nullptr);
        return;
      case tkClass:
        if (Prop->SetObj && Prop->PropType->ClassType &&
            Prop->PropType->ClassType->InheritsFrom(TComponent::StaticClass()))
          Prop->SetObj(Target, nullptr);
        return;
      default:
        return;
    }
  }

  // False, the value kept or refused, when the property cannot be set.
  bool RequireSetter(TPersistent* Target, const TPropInfo* Prop, const TFormProperty& P,
                     bool HasSetter) {
    if (!HasSetter)
      KeepOrFail(Target, P, LeafStart(P.Path),
                 "property " + Prop->Name + " of " + Target->ClassName() + " is read-only");
    return HasSetter;
  }

  void SetOrd(TPersistent* Target, const TPropInfo* Prop, const TFormProperty& P,
              const String& Where, Int64 Value) {
    if (!RequireSetter(Target, Prop, P, static_cast<bool>(Prop->SetOrd))) return;
    Guard(
        At(P), [&] { return "setting " + Where + "." + Prop->Name; },
        [&] { Prop->SetOrd(Target, Value); });
  }

  static int EnumIndex(PTypeInfo Type, std::string_view Ident) {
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
        Integer Value = 0;
        if (V.Kind == fvIdent) {
          if (!Type->IdentToInt || !Type->IdentToInt(V.Text.str(), Value))
            return InvalidValue(Target, Prop, P, "not a " + Type->Name + " identifier");
        } else if (V.Kind != fvInteger) {
          return InvalidValue(Target, Prop, P, "integer expected");
        } else if (V.Int >= INT32_MIN && V.Int <= INT32_MAX) {
          Value = static_cast<Integer>(V.Int);
        } else if (V.Hex && V.Int > INT32_MAX && V.Int <= UINT32_MAX) {
          // A 32-bit pattern such as a system color, $FF000000.
          Value = static_cast<Integer>(static_cast<uint32_t>(V.Int));
        } else {
          return InvalidValue(Target, Prop, P, "out of the range of a 32-bit integer");
        }
        return SetOrd(Target, Prop, P, Where, Value);
      }
      case tkEnumeration: {
        const int Index = V.Kind == fvIdent ? EnumIndex(Type, V.Text) : -1;
        if (Index < 0) return InvalidValue(Target, Prop, P, "not a " + Type->Name + " identifier");
        return SetOrd(Target, Prop, P, Where, Index);
      }
      case tkSet: {
        if (V.Kind != fvSet) return InvalidValue(Target, Prop, P, "set expected");
        uint64_t Bits = 0;
        for (const TFormString& E : V.Elements()) {
          const int Index = EnumIndex(Type->CompType, E);
          if (Index < 0 || Index >= 64)
            return InvalidValue(Target, Prop, P, E + " is not an element of " + Type->Name);
          Bits |= uint64_t{1} << Index;
        }
        return SetOrd(Target, Prop, P, Where, static_cast<Int64>(Bits));
      }
      case tkString:
        if (V.Kind != fvString) return InvalidValue(Target, Prop, P, "string expected");
        if (!RequireSetter(Target, Prop, P, static_cast<bool>(Prop->SetStr))) return;
        Guard(
            At(P), [&] { return "setting " + Where + "." + Prop->Name; },
            [&] { Prop->SetStr(Target, V.Text.str()); });
        return;
      case tkMethod:
        if (V.Kind != fvIdent) return InvalidValue(Target, Prop, P, "method name expected");
        return BindEvent(Target, Prop, P, Where);
      case tkClass:
        if (V.Kind == fvCollection)
          return ReadCollection(Component, Target, Prop, P, std::move(Path), Where);
        if (V.Kind == fvIdent)
          return ReadReference(Component, Target, Prop, P, std::move(Path), Where);
        return InvalidValue(Target, Prop, P, "component name or collection expected");
      default:
        return InvalidValue(Target, Prop, P,
                            "properties of type " + Type->Name + " cannot be read");
    }
  }

  void BindEvent(TPersistent* Target, const TPropInfo* Prop, const TFormProperty& P,
                 const String& Where) {
    const String Name = P.Value.Text.str();
    const TMethodInfo* M = FLookup->ClassType()->FindMethod(Name);
    const String Event = "event " + Where + "." + Prop->Name;
    if (!M)
      return KeepOrFail(Target, P, LeafStart(P.Path),
                        Event + ": method " + Name + " does not exist in form " + FormLabel());
    if (M->MethodType != Prop->PropType)
      return KeepOrFail(Target, P, LeafStart(P.Path),
                        Event + ": method " + Name + " of form " + FormLabel() + " is a " +
                            (M->MethodType ? M->MethodType->Name : String("?")) + ", not a " +
                            Prop->PropType->Name);
    if (!RequireSetter(Target, Prop, P, static_cast<bool>(Prop->SetMethod))) return;
    Guard(
        At(P), [&] { return Event; }, [&] { Prop->SetMethod(Target, FLookup, M); });
  }

  void ReadCollection(TComponent* Component, TPersistent* Target, const TPropInfo* Prop,
                      const TFormProperty& P, std::vector<TStep> Path, const String& Where) {
    auto* Coll = Prop->GetObj ? dynamic_cast<TCollection*>(Prop->GetObj(Target)) : nullptr;
    if (!Coll) return InvalidValue(Target, Prop, P, "not a collection");
    const String CollWhere = Where + "." + Prop->Name;
    Guard(
        At(P), [&] { return "clearing " + CollWhere; }, [&] { Coll->Clear(); });
    for (const TFormItem& Item : P.Value.Items()) {
      TCollectionItem* It = nullptr;
      Guard(
          TWhere{Item.Head.Begin, false}, [&] { return "adding to " + CollWhere; },
          [&] { It = Coll->Add(); });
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
      return InvalidValue(Target, Prop, P, "not a component reference");
    if (!RequireSetter(Target, Prop, P, static_cast<bool>(Prop->SetObj))) return;
    if (SameText(P.Value.Text, "nil")) {
      Guard(
          At(P), [&] { return "setting " + Where + "." + Prop->Name; },
          [&] { Prop->SetObj(Target, nullptr); });
      return;
    }
    FFixups.push_back({Component, std::move(Path), Target->ClassType(), Prop, P.Value.Text.str(),
                       Where, &P, FScope.Component});
  }

  // Walks from the component to the object a fixup targets; null when a
  // later property removed or replaced an object on the way.
  static TPersistent* FindTarget(const TFixup& F) {
    TPersistent* Obj = F.Component;
    for (const TStep& S : F.Path) {
      // The accessor in S.Prop belongs to Holder, so it must not be used on an object of another
      // class.
      if (!Obj->InheritsFrom(S.Holder)) return nullptr;
      TObject* Sub = S.Prop->GetObj(Obj);
      if (S.Item >= 0) {
        auto* Coll = dynamic_cast<TCollection*>(Sub);
        // The collection may have been cleared or refilled with fewer items since the path was
        // recorded.
        if (!Coll || S.Item >= Coll->Count()) return nullptr;
        Sub = Coll->Items(S.Item);
      }
      Obj = dynamic_cast<TPersistent*>(Sub);
      if (!Obj) return nullptr;
    }
    return Obj->InheritsFrom(F.Holder) ? Obj : nullptr;
  }

  TComponent* FindReference(const String& Name, TComponent* Scope) const {
    if (Scope)
      if (TComponent* InScope = Scope->FindComponent(Name)) return InScope;
    if (!FRenamed.empty())
      if (auto It = FRenamed.find(UpperCase(Name)); It != FRenamed.end()) return It->second;
    return SameText(Name, FLookup->GetName()) ? FLookup : FLookup->FindComponent(Name);
  }

  void ResolveFixups() {
    for (const TFixup& F : FFixups) {
      TComponent* Ref = FindReference(F.RefName, F.Scope);
      auto Prop = [&F] { return F.Where + "." + F.Prop->Name; };
      TPersistent* Target = FindTarget(F);
      // Pasted into a form without it: the reference goes, as it would if
      // the component were deleted.
      if (!Ref && FRename) continue;
      if (!Ref) {
        const String Error =
            "component " + F.RefName + " referenced by " + Prop() + " does not exist";
        if (!FKeep || !Target) Fail(*F.Source, Error);
        KeepOrFail(Target, *F.Source, LeafStart(F.Source->Path), Error);
        continue;
      }
      // A placeholder may well be of the right class; that cannot be known.
      if (FKeep && Target && Ref->Is<TPlaceholder>()) {
        KeepOrFail(Target, *F.Source, LeafStart(F.Source->Path), String());
        continue;
      }
      if (!Ref->InheritsFrom(F.Prop->PropType->ClassType)) {
        const String Error = "Invalid property value " + F.RefName + " for " + Prop() + ": a " +
                             Ref->ClassName() + " is not a " +
                             F.Prop->PropType->ClassType->ClassName;
        if (!FKeep || !Target) Fail(*F.Source, Error);
        KeepOrFail(Target, *F.Source, LeafStart(F.Source->Path), Error);
        continue;
      }
      if (!Target) continue;
      Guard(
          At(*F.Source), [&] { return "setting " + Prop(); }, [&] { F.Prop->SetObj(Target, Ref); });
    }
  }

  void CallLoaded(bool WithRoot) {
    // FLoadLines has the root's line first when the root is read too.
    const size_t First = WithRoot ? 1 : 0;
    for (size_t I = 0; I < First + FCreated.size(); ++I) {
      TComponent* C = I < First ? FRoot : FCreated[I - First];
      Guard(
          FLoadLines[I], [&] { return "finishing " + Label(C); }, [&] { C->Loaded(); });
    }
  }

  const String& FSource;
  std::string_view FText;
  TComponent* FRoot;
  TComponent* FLookup;  // the form whose components references and events name
  const bool FKeep;
  std::shared_ptr<const void> FTreeOwner;
  TFormBudget& FBudget;
  bool FRename = false;
  std::unordered_map<String, TComponent*> FRenamed;  // pasted components by their names in the text
  // Per name scope and stem (in upper case), the first number FreeName has
  // not yet found taken.
  std::unordered_map<const TComponent*, std::unordered_map<String, int>> FNextNumber;
  std::vector<TComponent*> FCreated;
  // The block line of the root (for a whole read), then of each created component.
  std::vector<TWhere> FLoadLines;
  std::vector<const TFieldInfo*> FFieldsSet;
  std::vector<TFixup> FFixups;
  // The frame whose names the blocks being read take, and its block; none
  // for the root's own.
  struct TScope {
    TComponent* Component = nullptr;
    const TFormObject* Block = nullptr;
  };
  TScope FScope;
  // The names used in each scope's blocks, counted when first asked for.
  std::unordered_map<const TFormObject*, std::unordered_map<String, int>> FScopeNames;
};

}  // namespace

namespace {

// Creates the root a block names, with Owner as owner, and reads into it; a
// keeping read (a form file) stands a placeholder in for a class it does not
// have. TreeOwner, when given, keeps Tree alive for as long as the components
// live.
TComponent* ReadNewRoot(const TFormObject& Tree, std::string_view Text, TComponent* Owner,
                        const String& SourceName, bool Keep, TFormBudget& Budget,
                        std::shared_ptr<const void> TreeOwner = nullptr) {
  TClass Cls = GetClass(Tree.ClassName.str());
  const bool Usable = Cls && Cls->InheritsFrom(TComponent::StaticClass()) && Cls->Factory;
  if (!Usable && !Keep) {
    if (!Cls)
      throw EClassNotFound(
          ErrorAt(SourceName, Text, At(Tree), "class " + Tree.ClassName + " not found"));
    FailAt(SourceName, Text, At(Tree),
           "class " + Tree.ClassName + " is not a component class that can be created");
  }
  std::unique_ptr<TComponent> Root;
  try {
    if (Usable) {
      Root.reset(static_cast<TComponent*>(Cls->Factory(Owner)));
      if (!Root) throw EInvalidOperation("its factory made nothing");
    } else {
      auto* P = new TPlaceholder(Owner);
      Root.reset(P);
      P->SetFormClassName(Tree.ClassName.str());
      P->SetFormHeader(Tree.Kind, Tree.Index);
    }
    Root->SetName(Tree.Name.str());
    // A form file is the designer's: it is read as designed from its first
    // component on, so what lays out its controls does so as the designer
    // that saved it did (hidden ones shown and taking their space).
    if (Keep) Root->SetDesigning(true);
  } catch (const EReadError&) {
    throw;
  } catch (const Exception& E) {
    FailAt(SourceName, Text, At(Tree),
           "creating " + Tree.ClassName + " " + Tree.Name + ": " + E.Message);
  }
  TFormReader Reader(SourceName, Text, Root.get(), Root.get(), Keep, Budget);
  Reader.ShareTree(std::move(TreeOwner));
  Reader.Read(Tree, false);
  return Root.release();
}

}  // namespace

void ReadRootComponent(std::string_view Text, TComponent* Root, const String& SourceName) {
  TFormBudget Budget(Text.size(), SourceName);
  TFormStore Store;
  const TFormObject Tree = ParseForm(Text, SourceName, Budget, Store);
  TFormReader(SourceName, Text, Root, Root, false, Budget).Read(Tree, true);
}

void ReadComponentState(std::string_view Text, TComponent* Component, TComponent* Form,
                        const String& SourceName) {
  TFormBudget Budget(Text.size(), SourceName);
  TFormStore Store;
  const TFormObject Tree = ParseForm(Text, SourceName, Budget, Store);
  if (!Tree.Children.empty())
    FailAt(SourceName, Text, At(Tree.Children.front()),
           "a component's state holds no components of its own");
  // A fresh placeholder takes the class it stands for from the state.
  if (auto* P = dynamic_cast<TPlaceholder*>(Component); P && P->FormClassName().empty()) {
    P->SetFormClassName(Tree.ClassName.str());
    P->SetFormHeader(Tree.Kind, Tree.Index);
  }
  // What the component kept from its file is part of its state: a value the
  // state gives replaces the one kept under its name.
  if (Component->KeptFormProperties())
    std::erase_if(
        Component->KeepFormProperties().Properties.Own(), [&Tree](const TFormProperty& K) {
          return std::any_of(Tree.Properties.begin(), Tree.Properties.end(),
                             [&K](const TFormProperty& P) { return SameText(P.Path, K.Path); });
        });
  TFormReader(SourceName, Text, Component, Form, true, Budget).Read(Tree, false);
}

TComponent* ReadComponent(std::string_view Text, TComponent* Owner, const String& SourceName) {
  TFormBudget Budget(Text.size(), SourceName);
  TFormStore Store;
  return ReadNewRoot(ParseForm(Text, SourceName, Budget, Store), Text, Owner, SourceName, false,
                     Budget);
}

namespace {

// Bytes, when given, are the file's bytes to keep as its text, which then
// is not copied; View is what they are.
TFormFile ReadFormWithin(std::string_view View, String* Bytes, const String& SourceName) {
  TFormFile File;
  File.Binary = IsBinaryForm(View);
  // One budget for the whole read, from the size of the file itself: a
  // binary file's text, its parse and the components made from it.
  TFormBudget Budget(View.size(), SourceName);
  String Text;
  if (File.Binary) {
    Text = BinaryFormToText(View, SourceName, Budget);
  } else {
    Budget.Charge(View.size());
    Text = Bytes ? std::move(*Bytes) : String(View);
  }
  auto Source = std::make_shared<TFormSource>(std::move(Text), SourceName, Budget);
  File.Root.reset(
      ReadNewRoot(Source->Tree, Source->Text, nullptr, SourceName, true, Budget, Source));
  Source->Written = BuildWrittenTree(File.Root.get(), Source->Tree, Source);
  File.Source = std::move(Source);
  return File;
}

TFormFile ReadFormOutOfMemory(std::string_view View, String* Bytes, const String& SourceName) {
  try {
    return ReadFormWithin(View, Bytes, SourceName);
  } catch (const std::bad_alloc&) {
    // What was made is gone by now; the message is short enough to be made.
    throw EOutOfMemory("not enough memory to open " + SourceName);
  }
}

}  // namespace

TFormSource::TFormSource(String AText, const String& SourceName, TFormBudget& Budget)
    : Text(std::move(AText)), Tree(ParseForm(Text, SourceName, Budget, Store)) {}

TFormFile ReadForm(std::string_view Bytes, const String& SourceName) {
  return ReadFormOutOfMemory(Bytes, nullptr, SourceName);
}

TFormFile ReadFormKeeping(String Bytes, const String& SourceName) {
  const std::string_view View(Bytes);
  return ReadFormOutOfMemory(View, &Bytes, SourceName);
}

std::shared_ptr<const TFormSource> MakeFormSource(String Text, TComponent* Root,
                                                  const String& SourceName) {
  TFormBudget Budget(Text.size(), SourceName);
  auto Source = std::make_shared<TFormSource>(std::move(Text), SourceName, Budget);
  Source->Written = BuildWrittenTree(Root, Source->Tree, Source);
  return Source;
}

std::vector<TComponent*> ReadFormText(
    std::string_view Text, TComponent* Owner, TComponent* Parent, const String& SourceName,
    const std::function<void(const std::vector<TFormObject>& Blocks)>& Check) {
  TFormBudget Budget(Text.size(), SourceName);
  TFormStore Store;
  const std::vector<TFormObject> Blocks = ParseFormObjects(Text, SourceName, Budget, Store);
  if (Check) Check(Blocks);
  return TFormReader(SourceName, Text, Owner, Owner, true, Budget)
      .ReadInto(Blocks, Parent ? Parent : Owner);
}

bool InitComponentFromResource(TComponent* Root, TClass AClass) {
  // Resources are found by class name in upper case, so TForm1 looks for "TFORM1". The same name
  // stands for the source in error messages.
  const String Name = UpperCase(AClass->ClassName);
  std::string_view Data;
  // A class without a resource is no error: the root stays untouched and the caller learns it from
  // the result. A resource that cannot be read raises instead.
  if (!FindResource(Name, Data)) return false;
  ReadRootComponent(Data, Root, Name);
  return true;
}
