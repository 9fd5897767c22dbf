#include <unordered_map>
#include <unordered_set>

#include "rtl/FormSource.h"
#include "rtl/Placeholder.h"
#include "rtl/Streaming.h"

namespace {

TFormValue Ident(const String& S) {
  TFormValue V;
  V.Kind = fvIdent;
  V.Text = S;
  return V;
}

}  // namespace

TFormValue FormOrdinalValue(PTypeInfo Type, Int64 Value) {
  TFormValue V;
  switch (Type->Kind) {
    case tkEnumeration:
      if (Value >= 0 && Value < static_cast<Int64>(Type->EnumNames.size()))
        return Ident(Type->EnumNames[static_cast<size_t>(Value)]);
      break;
    case tkSet: {
      V.Kind = fvSet;
      const auto Bits = static_cast<uint64_t>(Value);
      const size_t N = Type->CompType ? Type->CompType->EnumNames.size() : 0;
      for (size_t I = 0; I < N && I < 64; ++I)
        if (Bits & (uint64_t{1} << I)) V.Parts().Elements.push_back(Type->CompType->EnumNames[I]);
      return V;
    }
    default: {
      String S;
      if (Type->IntToIdent && Type->IntToIdent(static_cast<Integer>(Value), S)) return Ident(S);
      break;
    }
  }
  V.Kind = fvInteger;
  V.Int = Value;
  return V;
}

namespace {

// An integer as it is laid out: as written, or as the writer writes it.
String IntegerText(const TFormValue& V) { return V.Text.empty() ? IntToStr(V.Int) : V.Text.str(); }

bool SameLayout(const TFormProperties& A, const TFormProperties& B);

// Whether A is laid out as B is, so that either stands for the other in a
// state's text and a comparison alike.
bool SameLayout(const TFormValue& A, const TFormValue& B) {
  if (A.Kind != B.Kind) return false;
  switch (A.Kind) {
    case fvInteger:
      return A.Int == B.Int && IntegerText(A) == IntegerText(B);
    case fvSet:
      return A.Elements().size() == B.Elements().size() &&
             std::equal(A.Elements().begin(), A.Elements().end(), B.Elements().begin());
    case fvList:
      return std::equal(A.List().begin(), A.List().end(), B.List().begin(), B.List().end(),
                        [](const TFormValue& X, const TFormValue& Y) { return SameLayout(X, Y); });
    case fvCollection:
      return std::equal(A.Items().begin(), A.Items().end(), B.Items().begin(), B.Items().end(),
                        [](const TFormItem& X, const TFormItem& Y) {
                          return X.Index == Y.Index && SameLayout(X.Properties, Y.Properties);
                        });
    default:
      return A.Text == B.Text;
  }
}

bool SameLayout(const TFormProperties& A, const TFormProperties& B) {
  return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                    [](const TFormProperty& X, const TFormProperty& Y) {
                      return X.Path == Y.Path && SameLayout(X.Value, Y.Value);
                    });
}

// Whether two nodes are the same but for their children.
bool SamePart(const TFormObject& A, const TFormObject& B) {
  return A.Kind == B.Kind && A.Index == B.Index && A.Name == B.Name && A.ClassName == B.ClassName &&
         SameLayout(A.Properties, B.Properties);
}

// Collects the binary values a persistent defines.
class TWriteFiler : public TFiler {
 public:
  void DefineBinaryProperty(const String& Name, const std::function<void(const std::string&)>&,
                            const std::function<std::string()>& Write, bool HasData) override {
    // An entry is recorded even when there is no data, and Push drops it later. Write runs only
    // when HasData is true, so an object is not asked for bytes it does not have.
    Values.push_back({Name, HasData && Write ? Write() : std::string(), HasData && Write});
  }
  struct TValue {
    String Name;
    std::string Bytes;
    bool HasData;
  };
  std::vector<TValue> Values;
};

// Builds the writer's tree of a root and everything it stores.
class TTreeBuilder {
 public:
  // Limits: refuse what the reader would refuse. A snapshot that never
  // becomes a file (the designer's undo) is written without them.
  TTreeBuilder(TComponent* Root, TComponent* Lookup, bool Limits)
      : FRoot(Root), FLookup(Lookup), FLimits(Limits) {
    // Components stored inside placeholders are written there and nowhere
    // else; placeholders stored inside components that do not list them
    // are written after that component's own children.
    for (int I = 0; I < Root->ComponentCount(); ++I)
      if (auto* P = dynamic_cast<TPlaceholder*>(Root->Components(I))) {
        for (TComponent* C : P->StoredChildren()) FClaimed[C] = P;
        // HasParent is false when the parent is also the owner, so such a placeholder is not stray
        // and is left to its owner's GetChildren.
        if (P->HasParent()) FStray[P->GetParentComponent()].push_back(P);
      }
    // The root is not among its own Components, so a root placeholder has to claim its children
    // separately.
    if (auto* P = dynamic_cast<TPlaceholder*>(Root))
      for (TComponent* C : P->StoredChildren()) FClaimed[C] = P;
  }

  TFormObject Build() { return Object(FRoot, 0); }

  // What keeps the parse Delta compares against alive, for placeholders to
  // share their blocks' lists.
  void ShareParse(std::shared_ptr<const void> Owner) { FTreeOwner = std::move(Owner); }

  // C's node against the parse's block Parsed said to be C's (or null),
  // then its children against Parsed's, in order or else by name.
  TWrittenTree::TNode Delta(TComponent* C, int Depth, const TFormObject* Parsed) {
    TFormObject Part = OwnPart(C, Depth);
    TWrittenTree::TNode Node;
    if (Parsed && SamePart(Part, *Parsed)) {
      Node.Parsed = Parsed;
      const TKeptFormProperties* K = C->KeptFormProperties();
      if (FTreeOwner && C->Is<TPlaceholder>() && K && !K->Properties.empty() &&
          !K->Properties.SharedWith(&Parsed->Properties))
        C->KeepFormProperties().Properties.Share(
            std::shared_ptr<const TFormProperties>(FTreeOwner, &Parsed->Properties));
    } else
      Node.Own = std::make_unique<TFormObject>(std::move(Part));
    bool Whole = Node.Parsed != nullptr;
    const TFormList<TFormObject>* Blocks = Parsed ? &Parsed->Children : nullptr;
    std::unordered_map<String, const TFormObject*> ByName;  // made at the first child out of order
    size_t I = 0;
    EachChild(C, [&](TComponent* Child) {
      const TFormObject* Block = nullptr;
      if (Blocks && I < Blocks->size() && SameText((*Blocks)[I].Name, Child->GetName())) {
        Block = &(*Blocks)[I];
      } else if (Blocks && !Child->GetName().empty()) {
        if (ByName.empty())
          for (const TFormObject& B : *Blocks)
            if (!B.Name.empty()) ByName.emplace(UpperCase(B.Name), &B);
        const auto It = ByName.find(UpperCase(Child->GetName()));
        if (It != ByName.end()) Block = It->second;
      }
      const TFormObject* InOrder = Blocks && I < Blocks->size() ? &(*Blocks)[I] : nullptr;
      Node.Children.push_back(Delta(Child, Depth + 1, Block));
      Whole = Whole && Node.Children.back().Whole && Block && Block == InOrder;
      ++I;
    });
    if (Whole && I == Blocks->size()) {
      Node.Whole = true;
      Node.Children.clear();
      Node.Children.shrink_to_fit();
    }
    return Node;
  }

 private:
  // Depth counts from 0 at the root: 64 passes and 65 throws. Unlike the size limits, this holds
  // for undo states too, which bounds the recursion.
  static void CheckDepth(int Depth) {
    if (Depth > MaxFormNesting)
      throw EWriteError("objects nested deeper than " + IntToStr(MaxFormNesting) +
                        " levels cannot be written");
  }

  // Returns normally when limits are off, so callers must be ready to carry on with the oversized
  // value.
  void Refuse(const String& Property, const String& Why) const {
    if (!FLimits) return;
    const String Who =
        FComponent->GetName().empty() ? FComponent->ClassName() : FComponent->GetName();
    throw EWriteError("Cannot write " + Who + "." + Property + ": " + Why);
  }

  TFormObject Object(TComponent* C, int Depth) {
    TFormObject Node = OwnPart(C, Depth);
    EachChild(C, [&](TComponent* Child) { Node.Children.push_back(Object(Child, Depth + 1)); });
    return Node;
  }

  // A node's name, class, kind, index and properties: all but its children.
  TFormObject OwnPart(TComponent* C, int Depth) {
    CheckDepth(Depth);
    TFormObject Node;
    Node.Name = C->GetName();
    Node.ClassName = C->ClassName();
    FComponent = C;
    if (auto* P = dynamic_cast<TPlaceholder*>(C)) {
      Node.ClassName = P->FormClassName();
      Node.Kind = static_cast<TFormObjectKind>(P->FormKind());
      Node.Index = P->FormIndex();
    }
    std::vector<TFormProperty> Own;
    Properties(C, "", Own, Depth);
    Node.Properties = std::move(Own);
    return Node;
  }

  // Calls Visit for each component C stores, in the order they are written;
  // one written already (inside an earlier child) is not again.
  template <class F>
  void EachChild(TComponent* C, const F& Visit) {
    auto Add = [&](TComponent* Child) {
      auto It = FClaimed.find(Child);
      if (It != FClaimed.end() && It->second != C) return;
      if (!FWritten.insert(Child).second) return;
      Visit(Child);
    };
    C->GetChildren(Add, FRoot);
    if (auto It = FStray.find(C); It != FStray.end())
      for (TComponent* P : It->second) Add(P);
  }

  // Appends to Out rather than returning a list, so that a sub-object's properties land beside its
  // owner's under a dotted prefix. Depth grows with each sub-object and collection as well as with
  // each nested component.
  void Properties(TPersistent* Obj, const String& Prefix, std::vector<TFormProperty>& Out,
                  int Depth) {
    CheckDepth(Depth);
    // Out may already hold entries of an enclosing object; those from First on belong to this
    // call.
    const size_t First = Out.size();
    if (!Obj->Is<TPlaceholder>()) {
      const bool IsComponent = Obj->Is<TComponent>();
      for (const TPropInfo* Prop : Obj->ClassType()->AllProperties()) {
        // A component's name goes into the block's header line. Other objects, such as collection
        // items, keep a Name property as an ordinary one.
        if (IsComponent && SameText(Prop->Name, "Name")) continue;
        Property(Obj, Prop, Prefix, Out, Depth);
      }
      if (auto* List = dynamic_cast<TStrings*>(Obj)) Strings(List, Prefix, Out);
      TWriteFiler Filer;
      Obj->DefineProperties(Filer);
      for (auto& V : Filer.Values) {
        if (V.Bytes.size() > MaxFormBinary)
          Refuse(Prefix + V.Name, "binary data longer than " +
                                      IntToStr(static_cast<Int64>(MaxFormBinary)) + " bytes");
        TFormValue Value;
        Value.Kind = fvBinary;
        Value.Text = std::move(V.Bytes);
        // HasData decides, not the length, so empty data that the object does declare is still
        // written.
        Push(Out, Prefix + V.Name, std::move(Value), !V.HasData);
      }
    }
    const TKeptFormProperties* Kept = Obj->KeptFormProperties();
    if (!Kept) return;
    // What the file said and the class could not take is written unless the
    // class now holds a value of its own under that name.
    std::unordered_map<String, size_t> Known;
    // Upper case makes the comparison ignore case. The set is filled before the loop and not
    // extended in it, so kept entries do not suppress one another.
    for (size_t I = First; I < Out.size(); ++I) Known[UpperCase(Out[I].Name())] = I;
    for (const TFormProperty& K : Kept->Properties) {
      TFormProperty P = K;
      // Kept paths are relative to their object: "Foo" kept on a sub-object with prefix "Font."
      // becomes "Font.Foo".
      if (!Prefix.empty()) P.Path = Prefix + K.Path;
      if (!Known.count(UpperCase(P.Name()))) Out.push_back(std::move(P));
    }
  }

  // Adds a property unless it holds its default: defaults are never
  // written, and leaving them out of the tree keeps it small for forms of
  // many components.
  static void Push(std::vector<TFormProperty>& Out, const String& Name, TFormValue Value,
                   bool Default) {
    if (Default) return;
    TFormProperty P;
    P.Path = Name;
    P.Value = std::move(Value);
    Out.push_back(std::move(P));
  }

  // The name under which the stream can refer to C, or empty when it cannot.
  String ReferenceName(const TComponent* C) const {
    // An unnamed component also gives an empty result, and the caller then leaves the property
    // out.
    if (C == FLookup || C->Owner() == FLookup) return C->GetName();
    return String();
  }

  void Property(TPersistent* Obj, const TPropInfo* Prop, const String& Prefix,
                std::vector<TFormProperty>& Out, int Depth) {
    const String Name = Prefix + Prop->Name;
    switch (Prop->PropType->Kind) {
      case tkInteger:
      case tkChar:
      case tkEnumeration:
      case tkSet: {
        if (!Prop->GetOrd || !Prop->SetOrd) return;
        const Int64 V = Prop->GetOrd(Obj);
        return Push(Out, Name, FormOrdinalValue(Prop->PropType, V), Prop->IsDefaultOrd(V));
      }
      case tkString: {
        if (!Prop->GetStr || !Prop->SetStr) return;
        TFormValue V;
        V.Kind = fvString;
        V.Text = Prop->GetStr(Obj);
        if (V.Text.size() > MaxFormString)
          Refuse(Name,
                 "string longer than " + IntToStr(static_cast<Int64>(MaxFormString)) + " bytes");
        const bool Empty = V.Text.empty();
        return Push(Out, Name, std::move(V), Empty);
      }
      case tkMethod: {
        if (!Prop->GetMethod || !Prop->SetMethod) return;
        const TMethodRef Ref = Prop->GetMethod(Obj);
        const bool Bound = Ref.Data == FLookup && !Ref.Name.empty();
        return Push(Out, Name, Ident(Bound ? Ref.Name : String()), !Bound);
      }
      case tkClass:
        return ObjectProperty(Obj, Prop, Name, Out, Depth);
      default:
        return;
    }
  }

  void Strings(TStrings* List, const String& Prefix, std::vector<TFormProperty>& Out) {
    TFormValue V;
    V.Kind = fvList;
    for (int I = 0; I < List->Count(); ++I) {
      TFormValue S;
      S.Kind = fvString;
      S.Text = List->Get(I);
      if (S.Text.size() > MaxFormString)
        Refuse(Prefix + "Strings[" + IntToStr(I) + "]",
               "string longer than " + IntToStr(static_cast<Int64>(MaxFormString)) + " bytes");
      V.Parts().List.push_back(std::move(S));
    }
    const bool Empty = V.List().empty();
    Push(Out, Prefix + "Strings", std::move(V), Empty);
  }

  void ObjectProperty(TPersistent* Obj, const TPropInfo* Prop, const String& Name,
                      std::vector<TFormProperty>& Out, int Depth) {
    if (Prop->IsMade && !Prop->IsMade(Obj)) return;  // at its defaults throughout
    TObject* Value = Prop->GetObj ? Prop->GetObj(Obj) : nullptr;
    if (auto* C = dynamic_cast<TComponent*>(Value); C || (!Value && Prop->SetObj)) {
      if (!Prop->SetObj) return;
      const String Ref = C ? ReferenceName(C) : String();
      return Push(Out, Name, Ident(Ref), Ref.empty());
    }
    if (auto* Coll = dynamic_cast<TCollection*>(Value)) {
      CheckDepth(Depth + 1);
      TFormValue V;
      V.Kind = fvCollection;
      for (int I = 0; I < Coll->Count(); ++I) {
        TFormItem Item;
        std::vector<TFormProperty> Own;
        Properties(Coll->Items(I), "", Own, Depth + 1);
        Item.Properties = std::move(Own);
        V.Parts().Items.push_back(std::move(Item));
      }
      const bool Empty = V.Items().empty();
      return Push(Out, Name, std::move(V), Empty);
    }
    if (auto* Sub = dynamic_cast<TPersistent*>(Value)) Properties(Sub, Name + ".", Out, Depth + 1);
  }

  TComponent* FRoot;
  TComponent* FLookup;  // the form whose components references and events name
  const bool FLimits;
  TComponent* FComponent = nullptr;
  std::unordered_map<const TComponent*, const TPlaceholder*> FClaimed;
  std::unordered_map<const TComponent*, std::vector<TComponent*>> FStray;
  std::unordered_set<const TComponent*> FWritten;
  std::shared_ptr<const void> FTreeOwner;
};

}  // namespace

TFormObject BuildFormTree(TComponent* Root) { return TTreeBuilder(Root, Root, true).Build(); }

TWrittenTree BuildWrittenTree(TComponent* Root, const TFormObject& Parsed,
                              const std::shared_ptr<const void>& Owner) {
  TTreeBuilder Builder(Root, Root, true);
  Builder.ShareParse(Owner);
  return TWrittenTree(Builder.Delta(Root, 0, &Parsed));
}

String WriteComponent(TComponent* Root) { return RenderFormTree(BuildFormTree(Root)); }

// The tree starts at Component, but references and events are looked up in Form, so a link to a
// sibling keeps its name.
String WriteComponentState(TComponent* Component, TComponent* Form) {
  // Undo writes a state for every recorded change, so the usual component
  // skips the tree.
  if (String Text; WritePlainComponentState(Component, Form, Text)) return Text;
  return RenderFormTree(TTreeBuilder(Component, Form, false).Build());
}

String WriteOwnState(TComponent* Root) {
  if (String Text; WritePlainComponentState(Root, Root, Text, true)) return Text;
  TFormObject Tree = TTreeBuilder(Root, Root, false).Build();
  // The builder always descends, so the children are built and then discarded.
  Tree.Children.clear();
  return RenderFormTree(Tree);
}
