#include "rtl/Streaming.h"

namespace {

// Collects the binary values a persistent defines that hold data.
class TWriteFiler : public TFiler {
 public:
  void DefineBinaryProperty(const String& Name, const std::function<void(const std::string&)>&,
                            const std::function<std::string()>& Write, bool HasData) override {
    if (HasData && Write) Values.emplace_back(Name, Write());
  }
  std::vector<std::pair<String, std::string>> Values;
};

// Printable bytes go inside quotes; control characters as #nn outside them.
// Bytes of UTF-8 sequences are printable here, so text stays readable.
String QuoteFormString(const String& S) {
  String R;
  bool Quoted = false;
  for (char C : S) {
    const auto U = static_cast<unsigned char>(C);
    if (U < ' ' || U == 127) {
      if (Quoted) R += '\'';
      Quoted = false;
      R += '#' + IntToStr(U);
      continue;
    }
    if (!Quoted) R += '\'';
    Quoted = true;
    R += C;
    if (C == '\'') R += '\'';
  }
  if (Quoted) R += '\'';
  return R.empty() ? String("''") : R;
}

constexpr size_t BytesPerLine = 32;

String Hex(std::string_view Bytes) {
  static const char Digits[] = "0123456789ABCDEF";
  String R;
  R.reserve(Bytes.size() * 2);
  for (char C : Bytes) {
    const auto U = static_cast<unsigned char>(C);
    R += Digits[U >> 4];
    R += Digits[U & 15];
  }
  return R;
}

class TFormWriter {
 public:
  TFormWriter(TComponent* Root, TComponent* Lookup) : FRoot(Root), FLookup(Lookup) {}

  String Write() {
    WriteObject(FRoot, 0);
    return std::move(FOut);
  }

 private:
  void Line(int Indent, const String& S) {
    FOut.append(static_cast<size_t>(Indent), ' ');
    FOut += S;
    FOut += '\n';
  }

  static void CheckDepth(int Depth) {
    if (Depth > MaxFormNesting)
      throw EWriteError("objects nested deeper than " + IntToStr(MaxFormNesting) +
                        " levels cannot be written");
  }

  void WriteObject(TComponent* C, int Depth) {
    CheckDepth(Depth);
    const int Indent = Depth * 2;
    const String Head =
        C->GetName().empty() ? C->ClassName() : C->GetName() + ": " + C->ClassName();
    Line(Indent, "object " + Head);
    WriteProperties(C, "", Indent + 2, Depth);
    C->GetChildren([&](TComponent* Child) { WriteObject(Child, Depth + 1); }, FRoot);
    Line(Indent, "end");
  }

  void WriteProperties(TPersistent* Obj, const String& Prefix, int Indent, int Depth) {
    CheckDepth(Depth);
    const bool IsComponent = Obj->Is<TComponent>();
    for (const TPropInfo* Prop : Obj->ClassType()->AllProperties()) {
      if (IsComponent && SameText(Prop->Name, "Name")) continue;
      WriteProperty(Obj, Prop, Prefix, Indent, Depth);
    }
    TWriteFiler Filer;
    Obj->DefineProperties(Filer);
    for (const auto& [Name, Bytes] : Filer.Values) WriteBinary(Prefix + Name, Bytes, Indent);
  }

  void WriteBinary(const String& Name, const std::string& Bytes, int Indent) {
    if (Bytes.size() <= BytesPerLine) return Line(Indent, Name + " = {" + Hex(Bytes) + "}");
    Line(Indent, Name + " = {");
    for (size_t I = 0; I < Bytes.size(); I += BytesPerLine) {
      String Chunk = Hex(std::string_view(Bytes).substr(I, BytesPerLine));
      if (I + BytesPerLine >= Bytes.size()) Chunk += '}';
      Line(Indent + 2, Chunk);
    }
  }

  static String OrdText(PTypeInfo Type, Int64 V) {
    switch (Type->Kind) {
      case tkEnumeration:
        if (V >= 0 && V < static_cast<Int64>(Type->EnumNames.size()))
          return Type->EnumNames[static_cast<size_t>(V)];
        break;
      case tkSet: {
        String S;
        const auto Bits = static_cast<uint64_t>(V);
        const size_t N = Type->CompType ? Type->CompType->EnumNames.size() : 0;
        for (size_t I = 0; I < N && I < 64; ++I)
          if (Bits & (uint64_t{1} << I))
            S += (S.empty() ? "" : ", ") + Type->CompType->EnumNames[I];
        return "[" + S + "]";
      }
      default: {
        String Ident;
        if (Type->IntToIdent && Type->IntToIdent(static_cast<Integer>(V), Ident)) return Ident;
        break;
      }
    }
    return IntToStr(V);
  }

  // The name under which the stream can refer to C, or empty when it cannot.
  String ReferenceName(const TComponent* C) const {
    if (C == FLookup || C->Owner() == FLookup) return C->GetName();
    return String();
  }

  void WriteProperty(TPersistent* Obj, const TPropInfo* Prop, const String& Prefix, int Indent,
                     int Depth) {
    const String Name = Prefix + Prop->Name;
    switch (Prop->PropType->Kind) {
      case tkInteger:
      case tkChar:
      case tkEnumeration:
      case tkSet: {
        if (!Prop->GetOrd || !Prop->SetOrd) return;
        const Int64 V = Prop->GetOrd(Obj);
        if (Prop->HasDefault && V == Prop->Default) return;
        return Line(Indent, Name + " = " + OrdText(Prop->PropType, V));
      }
      case tkString: {
        if (!Prop->GetStr || !Prop->SetStr) return;
        const String S = Prop->GetStr(Obj);
        if (!S.empty()) Line(Indent, Name + " = " + QuoteFormString(S));
        return;
      }
      case tkMethod: {
        if (!Prop->GetMethod || !Prop->SetMethod) return;
        const TMethodRef Ref = Prop->GetMethod(Obj);
        if (Ref.Data == FLookup && !Ref.Name.empty()) Line(Indent, Name + " = " + Ref.Name);
        return;
      }
      case tkClass:
        return WriteObjectProperty(Obj, Prop, Name, Indent, Depth);
      default:
        return;
    }
  }

  void WriteObjectProperty(TPersistent* Obj, const TPropInfo* Prop, const String& Name, int Indent,
                           int Depth) {
    TObject* Value = Prop->GetObj ? Prop->GetObj(Obj) : nullptr;
    if (!Value) return;
    if (auto* C = dynamic_cast<TComponent*>(Value)) {
      const String Ref = ReferenceName(C);
      if (Prop->SetObj && !Ref.empty()) Line(Indent, Name + " = " + Ref);
      return;
    }
    if (auto* Coll = dynamic_cast<TCollection*>(Value)) {
      if (Coll->Count() == 0) return;
      CheckDepth(Depth + 1);
      Line(Indent, Name + " = <");
      for (int I = 0; I < Coll->Count(); ++I) {
        Line(Indent + 2, "item");
        WriteProperties(Coll->Items(I), "", Indent + 4, Depth + 1);
        Line(Indent + 2, I + 1 == Coll->Count() ? "end>" : "end");
      }
      return;
    }
    if (auto* Sub = dynamic_cast<TPersistent*>(Value))
      WriteProperties(Sub, Name + ".", Indent, Depth + 1);
  }

  TComponent* FRoot;
  TComponent* FLookup;  // the form whose components references and events name
  String FOut;
};

}  // namespace

String WriteComponent(TComponent* Root) { return TFormWriter(Root, Root).Write(); }

String WriteComponentState(TComponent* Component, TComponent* Form) {
  return TFormWriter(Component, Form).Write();
}
