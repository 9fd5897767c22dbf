// One component's state written straight as text, line by line in the
// writer's order, with no tree in between.
#include "rtl/FormSource.h"
#include "rtl/Placeholder.h"
#include "rtl/Streaming.h"

namespace {

// Every line break the state writer appends itself is a literal "\n", so this layout has to keep
// its default Eol for values of several lines to match.
const TFormLayout PlainLayout;

// Writes the binary values a persistent defines as they are defined.
class TStateFiler : public TFiler {
 public:
  explicit TStateFiler(std::function<void(const String&, std::string)> Add)
      : FAdd(std::move(Add)) {}
  void DefineBinaryProperty(const String& Name, const std::function<void(const std::string&)>&,
                            const std::function<std::string()>& Write, bool HasData) override {
    // A value reported without data is left out, and its Write callback is not run.
    if (HasData && Write) FAdd(Name, Write());
  }

 private:
  std::function<void(const String&, std::string)> FAdd;
};

// Appends to FOut while it walks the object, so a false from any step leaves an unfinished block
// there; Take is for after a true only. Indent follows the text and Depth the nesting of objects:
// a sub-object raises Depth but keeps Indent, while a collection item raises Depth by one and sets
// its properties four spaces further in.
class TStateWriter {
 public:
  explicit TStateWriter(TComponent* Form) : FForm(Form) {}

  bool Write(TComponent* C, bool OwnOnly) {
    if (C->Is<TPlaceholder>()) return false;
    if (!OwnOnly) {
      if (C->ComponentCount() > 0) return false;
      bool HasChildren = false;
      // Asked as well as ComponentCount, since the components an object stores need not be the
      // ones it owns.
      C->GetChildren([&](TComponent*) { HasChildren = true; }, C);
      if (HasChildren) return false;
    }
    FOut += "object ";
    // A named component gives "object Button1: TButton", an unnamed one just "object TButton", as
    // TTextWriter::Object lays them out.
    if (C->GetName().empty()) {
      FOut += C->ClassName();
    } else {
      FOut += C->GetName();
      FOut += ": ";
      FOut += C->ClassName();
    }
    FOut += '\n';
    if (!Properties(C, String(), 2, 0)) return false;
    FOut += "end\n";
    return true;
  }

  // One item as ObjectProperty lays it out, its "item" line at Indent.
  bool Item(TCollectionItem* Item, int Indent) { return Block(Item, Indent, 1); }

  String Take() { return std::move(FOut); }

 private:
  // "Prefix.Name = " at Indent, ready for the value.
  void Start(const String& Prefix, const String& Name, int Indent) {
    FOut.append(static_cast<size_t>(Indent), ' ');
    FOut += Prefix;
    FOut += Name;
    FOut += " = ";
  }

  // Indent goes to AppendFormValue too, because the further lines of a long value are placed
  // relative to it.
  void Line(const String& Prefix, const String& Name, int Indent, const TFormValue& V) {
    Start(Prefix, Name, Indent);
    AppendFormValue(FOut, V, Indent, PlainLayout);
    FOut += '\n';
  }

  void IdentLine(const String& Prefix, const String& Name, int Indent, const String& Ident) {
    Start(Prefix, Name, Indent);
    FOut += Ident;
    FOut += '\n';
  }

  // Each of the class's properties in the order AllProperties lists them,
  // without making that list for every object written; false as soon as
  // Each is.
  template <class TEach>
  static bool EachProperty(TClass Cls, const TEach& Each) {
    // Ancestors come first: for C derived from B derived from A, the order is A's properties, B's,
    // then C's.
    if (Cls->Parent && !EachProperty(Cls->Parent, Each)) return false;
    for (const TPropInfo& P : Cls->Properties)
      if (!Each(&P)) return false;
    return true;
  }

  bool Properties(TPersistent* Obj, const String& Prefix, int Indent, int Depth) {
    // A depth equal to MaxFormNesting still passes. Beyond it the answer is false, not an
    // exception; WriteComponentState and WriteOwnState then turn to the tree builder, which raises
    // EWriteError at the same depth.
    if (Depth > MaxFormNesting || Obj->Is<TPlaceholder>()) return false;
    // Kept properties have to be merged by name with those the class writes, which the tree
    // builder does; an empty list needs no merging.
    if (const TKeptFormProperties* Kept = Obj->KeptFormProperties();
        Kept && !Kept->Properties.empty())
      return false;
    const bool IsComponent = Obj->Is<TComponent>();
    // A component's Name counts as done because the "object" line carries it. On a persistent that
    // is no component, a property called Name is written like the others.
    if (!EachProperty(Obj->ClassType(), [&](const TPropInfo* Prop) {
          return (IsComponent && SameText(Prop->Name, "Name")) ||
                 Property(Obj, Prop, Prefix, Indent, Depth);
        }))
      return false;
    if (auto* List = dynamic_cast<TStrings*>(Obj); List && List->Count() > 0) {
      TFormValue V;
      V.Kind = fvList;
      for (int I = 0; I < List->Count(); ++I) {
        TFormValue S;
        S.Kind = fvString;
        S.Text = List->Get(I);
        V.Parts().List.push_back(std::move(S));
      }
      Line(Prefix, "Strings", Indent, V);
    }
    // Values reach FOut during the DefineProperties call itself, after the published properties
    // and the strings, which is the tree builder's order too.
    TStateFiler Filer([&](const String& Name, std::string Bytes) {
      TFormValue V;
      V.Kind = fvBinary;
      V.Text = std::move(Bytes);
      Line(Prefix, Name, Indent, V);
    });
    Obj->DefineProperties(Filer);
    return true;
  }

  // True means the property is dealt with, even if nothing was written for it; only ObjectProperty
  // can make this false.
  bool Property(TPersistent* Obj, const TPropInfo* Prop, const String& Prefix, int Indent,
                int Depth) {
    switch (Prop->PropType->Kind) {
      case tkInteger:
      case tkChar:
      case tkEnumeration:
      case tkSet: {
        // A property lacking a getter or a setter is left out, as it could not be both written and
        // read back.
        if (!Prop->GetOrd || !Prop->SetOrd) return true;
        const Int64 V = Prop->GetOrd(Obj);
        if (!Prop->IsDefaultOrd(V))
          Line(Prefix, Prop->Name, Indent, FormOrdinalValue(Prop->PropType, V));
        return true;
      }
      case tkString: {
        if (!Prop->GetStr || !Prop->SetStr) return true;
        TFormValue V;
        V.Kind = fvString;
        V.Text = Prop->GetStr(Obj);
        if (!V.Text.empty()) Line(Prefix, Prop->Name, Indent, V);
        return true;
      }
      case tkMethod: {
        if (!Prop->GetMethod || !Prop->SetMethod) return true;
        const TMethodRef Ref = Prop->GetMethod(Obj);
        // Only a named method bound to the form itself is written; a handler on another object
        // leaves no line.
        if (Ref.Data == FForm && !Ref.Name.empty()) IdentLine(Prefix, Prop->Name, Indent, Ref.Name);
        return true;
      }
      case tkClass:
        return ObjectProperty(Obj, Prop, Prefix, Indent, Depth);
      default:
        return true;
    }
  }

  bool ObjectProperty(TPersistent* Obj, const TPropInfo* Prop, const String& Prefix, int Indent,
                      int Depth) {
    if (Prop->IsMade && !Prop->IsMade(Obj)) return true;  // at its defaults throughout
    TObject* Value = Prop->GetObj ? Prop->GetObj(Obj) : nullptr;
    // A null value with a setter is taken for an unset reference and leaves no line. A null
    // without one falls through the casts below, with the same result.
    if (auto* C = dynamic_cast<TComponent*>(Value); C || (!Value && Prop->SetObj)) {
      // Only the form and what it owns can be named from the form's text.
      if (Prop->SetObj && C && (C == FForm || C->Owner() == FForm) && !C->GetName().empty())
        IdentLine(Prefix, Prop->Name, Indent, C->GetName());
      return true;
    }
    if (auto* Coll = dynamic_cast<TCollection*>(Value)) {
      // Tested before the count, so that even an empty collection past the limit goes to the tree
      // builder, which checks in the same order.
      if (Depth + 1 > MaxFormNesting) return false;
      if (Coll->Count() == 0) return true;
      // Each Block begins with a line break and ends without one, so ">" lands right behind the
      // last "end". With Indent 2, "item" and "end" stand at 4 and the item's properties at 6.
      Start(Prefix, Prop->Name, Indent);
      FOut += '<';
      for (int I = 0; I < Coll->Count(); ++I)
        if (!Block(Coll->Items(I), Indent + 2, Depth + 1)) return false;
      FOut += ">\n";
      return true;
    }
    // A sub-object gets no block of its own: under the property Font with an empty Prefix, its
    // Color becomes "Font.Color = " at the same Indent.
    if (auto* Sub = dynamic_cast<TPersistent*>(Value))
      return Properties(Sub, Prefix + Prop->Name + ".", Indent, Depth + 1);
    return true;
  }

  // Property names start afresh inside an item, hence the empty prefix.
  bool Block(TCollectionItem* Item, int Indent, int Depth) {
    FOut += '\n';
    FOut.append(static_cast<size_t>(Indent), ' ');
    FOut += "item\n";
    if (!Properties(Item, String(), Indent + 2, Depth)) return false;
    FOut.append(static_cast<size_t>(Indent), ' ');
    FOut += "end";
    return true;
  }

  // Event handlers must be bound to this component, and references must name it or something it
  // owns.
  TComponent* FForm;
  String FOut;
};

}  // namespace

bool WritePlainComponentState(TComponent* Component, TComponent* Form, String& Out, bool OwnOnly) {
  TStateWriter W(Form);
  if (!W.Write(Component, OwnOnly)) return false;
  Out = W.Take();
  return true;
}

// Item starts at depth 1, the depth of items in a component's own collection. The text opens with
// a line break and stops right after "end"; on false Out is left as it was.
bool WriteItemState(TCollectionItem* Item, TComponent* Form, int Indent, String& Out) {
  TStateWriter W(Form);
  if (!W.Item(Item, Indent)) return false;
  Out = W.Take();
  return true;
}
