// Writing a form file over the text it was read from: what has not changed
// since the read keeps its bytes, what has changed is laid out afresh in
// the file's own line breaks and indentation.
#include <unordered_map>

#include "rtl/FormParser.h"
#include "rtl/FormSource.h"
#include "rtl/Streaming.h"

namespace {

String Key(const String& Path) { return UpperCase(Path); }

template <class T>
std::unordered_map<String, size_t> IndexByName(const std::vector<T>& List) {
  std::unordered_map<String, size_t> Map;
  for (size_t I = 0; I < List.size(); ++I) Map.emplace(Key(List[I].Path), I);
  return Map;
}

std::unordered_map<String, size_t> ObjectsByName(const std::vector<TFormObject>& List) {
  std::unordered_map<String, size_t> Map;
  for (size_t I = 0; I < List.size(); ++I)
    if (!List[I].Name.empty()) Map.emplace(UpperCase(List[I].Name), I);
  return Map;
}

class TRewriter {
 public:
  explicit TRewriter(const TFormSource& Source) : FText(Source.Text) {
    const size_t Lf = FText.find('\n');
    if (Lf != String::npos && Lf > 0 && FText[Lf - 1] == '\r') FLayout.Eol = "\r\n";
    FLayout.Ascii = !IsUtf8Text(FText);
  }

  String Write(const TFormObject& Source, const TFormObject& Before, const TFormObject& Now) {
    if (!SameObject(Source, Now)) return RenderFormObject(Now, 0, FLayout);
    Object(Source, &Before, Now);
    return std::move(FOut);
  }

 private:
  static bool SameObject(const TFormObject& A, const TFormObject& B) {
    return SameText(A.Name, B.Name) && SameText(A.ClassName, B.ClassName);
  }

  std::string_view Bytes(TFormSpan S) const {
    return std::string_view(FText).substr(S.Begin, S.End - S.Begin);
  }
  void Copy(TFormSpan S) { FOut += Bytes(S); }

  // The blank lines and indentation a span opens with.
  std::string_view Lead(TFormSpan S) const {
    const std::string_view B = Bytes(S);
    const size_t N = B.find_first_not_of(" \t\r\n");
    return B.substr(0, N == std::string_view::npos ? B.size() : N);
  }
  int IndentOf(TFormSpan S) const {
    const std::string_view L = Lead(S);
    const size_t Lf = L.rfind('\n');
    return static_cast<int>(Lf == std::string_view::npos ? L.size() : L.size() - Lf - 1);
  }

  void Object(const TFormObject& Src, const TFormObject* Before, const TFormObject& Now) {
    Copy(Src.Head);
    const int Inner = IndentOf(Src.Head) + 2;
    Properties(Src.Properties, Before ? &Before->Properties : nullptr, Now.Properties, Inner);
    Children(Src, Before, Now, Inner);
    Copy(Src.Tail);
  }

  // One chunk of output, and which element of the new list it writes.
  struct TChunk {
    String Text;
    ptrdiff_t Now;
  };

  // Children keep their order and their bytes; a new one (made, pasted or
  // renamed since) goes after the child the writer puts before it.
  void Children(const TFormObject& Src, const TFormObject* Before, const TFormObject& Now,
                int Inner) {
    const auto NowByName = ObjectsByName(Now.Children);
    const auto BeforeByName =
        Before ? ObjectsByName(Before->Children) : std::unordered_map<String, size_t>();
    std::vector<bool> Done(Now.Children.size());
    std::vector<TChunk> Chunks;
    // Unnamed objects of a class pair up in order, in the new tree and in
    // the one of the read alike.
    using TCursors = std::unordered_map<String, size_t>;
    auto NextUnnamed = [](const std::vector<TFormObject>& List, TCursors& Cursors,
                          const String& Class) -> ptrdiff_t {
      size_t& Next = Cursors[UpperCase(Class)];
      while (Next < List.size() &&
             (!List[Next].Name.empty() || !SameText(List[Next].ClassName, Class)))
        ++Next;
      return Next < List.size() ? static_cast<ptrdiff_t>(Next++) : -1;
    };
    TCursors NowUnnamed, BeforeUnnamed;
    for (const TFormObject& S : Src.Children) {
      ptrdiff_t At = -1;
      const TFormObject* B = nullptr;
      if (!S.Name.empty()) {
        if (auto It = NowByName.find(UpperCase(S.Name)); It != NowByName.end())
          At = static_cast<ptrdiff_t>(It->second);
        if (auto It = BeforeByName.find(UpperCase(S.Name)); It != BeforeByName.end())
          B = &Before->Children[It->second];
      } else {
        At = NextUnnamed(Now.Children, NowUnnamed, S.ClassName);
        if (Before)
          if (const ptrdiff_t I = NextUnnamed(Before->Children, BeforeUnnamed, S.ClassName); I >= 0)
            B = &Before->Children[static_cast<size_t>(I)];
      }
      if (At < 0 || !SameObject(S, Now.Children[static_cast<size_t>(At)])) continue;
      Done[static_cast<size_t>(At)] = true;
      String Saved = std::move(FOut);
      FOut.clear();
      Object(S, B, Now.Children[static_cast<size_t>(At)]);
      Chunks.push_back({std::move(FOut), At});
      FOut = std::move(Saved);
    }
    for (size_t I = 0; I < Now.Children.size(); ++I)
      if (!Done[I])
        Insert(Chunks,
               {RenderFormObject(Now.Children[I], Inner, FLayout), static_cast<ptrdiff_t>(I)});
    for (const TChunk& C : Chunks) FOut += C.Text;
  }

  // Puts New after the last chunk that writes something the writer puts before it.
  static void Insert(std::vector<TChunk>& Chunks, TChunk New) {
    size_t Pos = 0;
    for (size_t C = Chunks.size(); C-- > 0;)
      if (Chunks[C].Now >= 0 && Chunks[C].Now < New.Now) {
        Pos = C + 1;
        break;
      }
    Chunks.insert(Chunks.begin() + static_cast<ptrdiff_t>(Pos), std::move(New));
  }

  void Properties(const std::vector<TFormProperty>& Src, const std::vector<TFormProperty>* Before,
                  const std::vector<TFormProperty>& Now, int Indent) {
    const auto NowByName = IndexByName(Now);
    const auto BeforeByName = Before ? IndexByName(*Before) : std::unordered_map<String, size_t>();
    if (!Src.empty()) Indent = IndentOf(Src.front().Span);
    std::vector<TChunk> Chunks;
    std::vector<bool> Done(Now.size());
    for (const TFormProperty& S : Src) {
      const String K = Key(S.Path);
      const auto NIt = NowByName.find(K);
      const auto BIt = BeforeByName.find(K);
      const TFormProperty* B = BIt == BeforeByName.end() ? nullptr : &(*Before)[BIt->second];
      if (NIt == NowByName.end()) {
        // Not written at the read either (a default the file states, or
        // something the writer does not model) stays; written at the read
        // and not now is back to its default and goes.
        if (!B) Chunks.push_back({String(Bytes(S.Span)), -1});
        continue;
      }
      Done[NIt->second] = true;
      const TFormProperty& N = Now[NIt->second];
      const auto At = static_cast<ptrdiff_t>(NIt->second);
      if (B && B->Value.SameAs(N.Value)) {
        Chunks.push_back({String(Bytes(S.Span)), At});
      } else if (B && S.Value.Kind == fvCollection && N.Value.Kind == fvCollection &&
                 B->Value.Kind == fvCollection && S.Value.Items.size() == N.Value.Items.size() &&
                 B->Value.Items.size() == N.Value.Items.size()) {
        Chunks.push_back({Collection(S, *B, N), At});
      } else {
        // Its own leading blank lines and indentation, then the new value.
        const int Own = IndentOf(S.Span);
        Chunks.push_back(
            {String(Lead(S.Span)) + Fresh(N, Own).substr(static_cast<size_t>(Own)), At});
      }
    }
    // New lines go after the line of the property the writer puts before
    // them. A value the file did not state and that has not changed since
    // the read (one the class works out itself) stays unstated.
    for (size_t I = 0; I < Now.size(); ++I) {
      if (Done[I]) continue;
      if (auto B = BeforeByName.find(Key(Now[I].Path));
          B != BeforeByName.end() && (*Before)[B->second].Value.SameAs(Now[I].Value))
        continue;
      Insert(Chunks, {Fresh(Now[I], Indent), static_cast<ptrdiff_t>(I)});
    }
    for (const TChunk& C : Chunks) FOut += C.Text;
  }

  String Fresh(const TFormProperty& P, int Indent) const {
    return RenderFormProperty(P, Indent, FLayout);
  }

  // A collection whose items are the same in number: each item keeps its
  // own lines and only changed properties are rewritten.
  String Collection(const TFormProperty& S, const TFormProperty& B, const TFormProperty& N) {
    String Saved = std::move(FOut);
    FOut.clear();
    const auto& Items = S.Value.Items;
    const size_t HeadEnd = Items.empty() ? S.Value.Close.Begin : Items.front().Head.Begin;
    Copy({S.Span.Begin, HeadEnd});
    for (size_t I = 0; I < Items.size(); ++I) {
      Copy(Items[I].Head);
      Properties(Items[I].Properties, &B.Value.Items[I].Properties, N.Value.Items[I].Properties,
                 IndentOf(Items[I].Head) + 2);
      Copy(Items[I].Tail);
    }
    Copy(S.Value.Close);
    String Result = std::move(FOut);
    FOut = std::move(Saved);
    return Result;
  }

  const String& FText;
  TFormLayout FLayout;
  String FOut;
};

}  // namespace

String WriteForm(TComponent* Root, const TFormSource* Source) {
  const TFormObject Now = BuildFormTree(Root);
  if (!Source) return RenderFormTree(Now);
  return TRewriter(*Source).Write(Source->Tree, Source->Written, Now);
}
