// Writing a form file over the text it was read from: what has not changed
// since the read keeps its bytes, what has changed is laid out afresh in
// the file's own line breaks and indentation.
#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "rtl/FormParser.h"
#include "rtl/FormSource.h"
#include "rtl/Streaming.h"

namespace {

String Key(std::string_view Path) { return UpperCase(Path); }

constexpr size_t None = static_cast<size_t>(-1);

// A list's properties by name. A name may be stored more than once (the
// reader applies each in turn, so the last one is what the object holds);
// occurrences pair up from the last one back, the N-th from the end of one
// list with the N-th from the end of another.
class TByName {
 public:
  explicit TByName(const TFormProperties* List) {
    if (!List) return;
    std::vector<size_t> Group(List->size());
    for (size_t I = 0; I < List->size(); ++I) {
      auto [It, New] = FGroups.try_emplace(Key((*List)[I].Path), FCount.size());
      if (New) FCount.push_back(0);
      Group[I] = It->second;
      ++FCount[It->second];
    }
    FStart.resize(FCount.size());
    for (size_t G = 1; G < FCount.size(); ++G) FStart[G] = FStart[G - 1] + FCount[G - 1];
    std::vector<size_t> Filled(FCount.size(), 0);
    FIndex.resize(List->size());
    FLater.resize(List->size());
    for (size_t I = 0; I < List->size(); ++I) {
      const size_t G = Group[I], Rank = Filled[G]++;
      FIndex[FStart[G] + Rank] = I;
      FLater[I] = FCount[G] - 1 - Rank;
    }
  }
  // The index of the FromEnd-th occurrence of K counted back from its last
  // (0), or None.
  size_t Find(const String& K, size_t FromEnd) const {
    const auto It = FGroups.find(K);
    if (It == FGroups.end() || FromEnd >= FCount[It->second]) return None;
    return FIndex[FStart[It->second] + FCount[It->second] - 1 - FromEnd];
  }
  // How many occurrences of its name come after element I.
  size_t Later(size_t I) const { return FLater[I]; }

 private:
  std::unordered_map<String, size_t> FGroups;  // a name's group, in order of first occurrence
  std::vector<size_t> FCount, FStart;          // per group: occurrences, where they start
  std::vector<size_t> FIndex;                  // the elements, group by group, in order
  std::vector<size_t> FLater;                  // per element: occurrences after it
};

std::unordered_map<String, size_t> ObjectsByName(const TFormList<TFormObject>& List) {
  std::unordered_map<String, size_t> Map;
  for (size_t I = 0; I < List.size(); ++I)
    if (!List[I].Name.empty()) Map.emplace(UpperCase(List[I].Name), I);
  return Map;
}

// Where an object stands: the names of the blocks from the root's children
// down to it (an unnamed block by its class), in upper case.
String ChildPath(const String& Parent, const TFormObject& Child) {
  return Parent + '/' + UpperCase(Child.Name.empty() ? ':' + Child.ClassName : Child.Name);
}

// Every block below Root with its path.
template <class F>
void WalkPaths(const TFormObject& Root, const String& Path, const F& Visit) {
  for (const TFormObject& Child : Root.Children) {
    const String Mine = ChildPath(Path, Child);
    Visit(Mine, Child);
    WalkPaths(Child, Mine, Visit);
  }
}

TFormLayout LayoutOf(const String& Text) {
  TFormLayout Layout;
  const size_t Lf = Text.find('\n');
  if (Lf != String::npos && Lf > 0 && Text[Lf - 1] == '\r') Layout.Eol = "\r\n";
  Layout.Ascii = !IsUtf8Text(Text);
  return Layout;
}

// An earlier text of the form (one saved before a component was deleted),
// its blocks and what the writer made of them then found by path, so a
// component that comes back is written with the bytes it had there. The
// paths are gathered when a block is first looked for.
class TEarlierSource {
 public:
  explicit TEarlierSource(const TFormSource& S) : FSource(S) {}
  const TFormSource& Source() const { return FSource; }

  // The block at Path and the writer's node of it, or nulls.
  std::pair<const TFormObject*, const TFormObject*> Find(const String& Path) {
    if (!FBuilt) Build();
    const auto It = FBlocks.find(Path);
    return It == FBlocks.end() ? std::pair<const TFormObject*, const TFormObject*>() : It->second;
  }
  // The block the one at Path stands inside (the root for the root's
  // children), or null.
  const TFormObject* Holder(const String& Path) {
    const String Up = Path.substr(0, Path.rfind('/'));
    return Up.empty() ? &FSource.Tree : Find(Up).first;
  }
  const TFormLayout& Layout() {
    if (!FLayout) FLayout = LayoutOf(FSource.Text);
    return *FLayout;
  }

 private:
  void Build() {
    FBuilt = true;
    // A path two blocks share leads to neither.
    WalkPaths(FSource.Tree, String(), [&](const String& Path, const TFormObject& O) {
      auto [It, New] = FBlocks.emplace(Path, std::make_pair(&O, nullptr));
      if (!New) It->second.first = nullptr;
    });
    FWritten = FSource.Written.Tree();
    WalkPaths(FWritten, String(), [&](const String& Path, const TFormObject& O) {
      const auto It = FBlocks.find(Path);
      if (It == FBlocks.end()) return;
      if (It->second.second) It->second.first = nullptr;
      It->second.second = &O;
    });
  }

  const TFormSource& FSource;
  TFormObject FWritten;  // the writer's tree of that text
  std::optional<TFormLayout> FLayout;
  bool FBuilt = false;
  std::unordered_map<String, std::pair<const TFormObject*, const TFormObject*>> FBlocks;
};

using TEarlierSources = std::vector<std::unique_ptr<TEarlierSource>>;

class TRewriter {
 public:
  TRewriter(const TFormSource& Source, TEarlierSources& Earlier)
      : FText(Source.Text), FEarlier(Earlier), FLayout(LayoutOf(FText)) {}
  TRewriter(TEarlierSource& Source, TEarlierSources& Earlier)
      : FText(Source.Source().Text), FEarlier(Earlier), FLayout(Source.Layout()) {}

  String Write(const TFormObject& Source, const TFormObject& Before, const TFormObject& Now) {
    if (!SameObject(Source, Now)) return RenderFormObject(Now, 0, FLayout);
    FSourceRoot = &Source;
    FNowRoot = &Now;
    FBeforeRoot = &Before;
    Pair(Source, &Before, Now);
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
    Head(Src, Now);
    const int Inner = IndentOf(Src.Head) + 2;
    Properties(Src.Properties, Before ? &Before->Properties : nullptr, Now.Properties, Inner, true);
    Children(Src, Before, Now, Inner);
    Copy(Src.Tail);
  }

  // The block's first line, with the name the component goes by now.
  void Head(const TFormObject& Src, const TFormObject& Now) {
    const std::string_view H = Bytes(Src.Head);
    const size_t Keyword = H.find_first_of(" \t", Lead(Src.Head).size());
    const size_t At = Src.Name.empty() || Keyword == std::string_view::npos
                          ? std::string_view::npos
                          : H.find(Src.Name, Keyword);
    if (Src.Name == Now.Name || At == std::string_view::npos) return Copy(Src.Head);
    FOut += H.substr(0, At);
    FOut += Now.Name;
    FOut += H.substr(At + Src.Name.size());
  }

  // One chunk of output, which element of the new list it writes, and the
  // name of what it writes (a block's or a property's, in upper case; empty
  // for a block without a name).
  struct TChunk {
    String Text;
    ptrdiff_t Now;
    String Key;
  };

  // Where each named object stands in a tree: the object and the one it is
  // inside, while its name occurs once there (frames have names of their own).
  struct TPlace {
    const TFormObject* Object;
    const TFormObject* Parent;
    bool Unique;
  };
  using TPlaces = std::unordered_map<String, TPlace>;
  static void Index(const TFormObject& Parent, TPlaces& Places) {
    for (const TFormObject& C : Parent.Children) {
      if (!C.Name.empty()) {
        auto [It, New] = Places.try_emplace(UpperCase(C.Name), TPlace{&C, &Parent, true});
        if (!New) It->second.Unique = false;
      }
      Index(C, Places);
    }
  }

  // Pairs the file's object Src, and the objects inside it, with what the
  // writer makes of them now and made at the read. Children pair by name
  // (unnamed ones in order) inside their pair; a child the writer now puts
  // elsewhere (a component inside one that cannot hold it) still pairs,
  // and keeps the file's place, while it is where it was at the read.
  // Several blocks may stand for one component (an inherited one stated
  // twice reads into the same component); each keeps its lines.
  void Pair(const TFormObject& Src, const TFormObject* Before, const TFormObject& Now) {
    FPairs[&Src] = {&Now, Before};
    FPaired.insert(&Now);
    const auto NowByName = ObjectsByName(Now.Children);
    const auto BeforeByName =
        Before ? ObjectsByName(Before->Children) : std::unordered_map<String, size_t>();
    // Unnamed objects of a class pair up in order, in the new tree and in
    // the one of the read alike.
    using TCursors = std::unordered_map<String, size_t>;
    auto NextUnnamed = [](const TFormList<TFormObject>& List, TCursors& Cursors,
                          std::string_view Class) -> const TFormObject* {
      size_t& Next = Cursors[UpperCase(Class)];
      while (Next < List.size() &&
             (!List[Next].Name.empty() || !SameText(List[Next].ClassName, Class)))
        ++Next;
      return Next < List.size() ? &List[Next++] : nullptr;
    };
    TCursors NowUnnamed, BeforeUnnamed;
    for (const TFormObject& S : Src.Children) {
      const TFormObject* N = nullptr;
      const TFormObject* B = nullptr;
      if (!S.Name.empty()) {
        const String K = UpperCase(S.Name);
        if (auto It = NowByName.find(K); It != NowByName.end()) N = &Now.Children[It->second];
        if (auto It = BeforeByName.find(K); It != BeforeByName.end())
          B = &Before->Children[It->second];
        if (!N) Elsewhere(K, N, B);
      } else {
        N = NextUnnamed(Now.Children, NowUnnamed, S.ClassName);
        if (Before) B = NextUnnamed(Before->Children, BeforeUnnamed, S.ClassName);
      }
      if (N && SameObject(S, *N)) Pair(S, B, *N);
    }
    PairRenamed(Src, Before, Now, BeforeByName);
  }

  // A component renamed since the read keeps its block: inside a pair, the
  // one block of a class whose name the writer no longer uses anywhere
  // pairs with the one object of that class whose name the file does not.
  void PairRenamed(const TFormObject& Src, const TFormObject* Before, const TFormObject& Now,
                   const std::unordered_map<String, size_t>& BeforeByName) {
    if (!FSourceRoot) return;
    std::vector<const TFormObject*> Gone, Came;
    for (const TFormObject& S : Src.Children)
      if (!S.Name.empty() && !FPairs.count(&S)) Gone.push_back(&S);
    if (Gone.empty()) return;
    for (const TFormObject& N : Now.Children)
      if (!N.Name.empty() && !FPaired.count(&N)) Came.push_back(&N);
    if (Came.empty()) return;
    IndexTrees();
    auto Unused = [](const TPlaces& Places, const TFormObject* O) {
      return !Places.count(UpperCase(O->Name));
    };
    std::unordered_map<String,
                       std::pair<std::vector<const TFormObject*>, std::vector<const TFormObject*>>>
        ByClass;
    for (const TFormObject* S : Gone)
      if (Unused(FNowPlaces, S)) ByClass[UpperCase(S->ClassName)].first.push_back(S);
    for (const TFormObject* N : Came)
      if (Unused(FSourcePlaces, N)) ByClass[UpperCase(N->ClassName)].second.push_back(N);
    for (const auto& [Class, Pairs] : ByClass) {
      if (Pairs.first.size() != 1 || Pairs.second.size() != 1) continue;
      const TFormObject* B = nullptr;
      if (const auto It = BeforeByName.find(UpperCase(Pairs.first.front()->Name));
          Before && It != BeforeByName.end())
        B = &Before->Children[It->second];
      Pair(*Pairs.first.front(), B, *Pairs.second.front());
    }
  }

  void IndexTrees() {
    if (!FSourceIndexed && FSourceRoot) {
      Index(*FSourceRoot, FSourcePlaces);
      FSourceIndexed = true;
    }
    if (!FIndexed) {
      Index(*FNowRoot, FNowPlaces);
      Index(*FBeforeRoot, FBeforePlaces);
      FIndexed = true;
    }
  }

  // The object named K where the writer puts it now, with what it was at the
  // read, when it stands inside the same object in both.
  void Elsewhere(const String& K, const TFormObject*& N, const TFormObject*& B) {
    IndexTrees();  // rare, so the trees are indexed only when it happens
    const auto Now = FNowPlaces.find(K);
    const auto Then = FBeforePlaces.find(K);
    if (Now == FNowPlaces.end() || Then == FBeforePlaces.end() || !Now->second.Unique ||
        !Then->second.Unique || !SameText(Now->second.Parent->Name, Then->second.Parent->Name))
      return;
    if (FPaired.count(Now->second.Object)) return;  // written where the file has it already
    N = Now->second.Object;
    B = Then->second.Object;
  }

  // Children keep their order and their bytes; one the writer now puts
  // elsewhere among the others than it did at the read (a component moved
  // among its neighbours) and a new one (made, pasted or moved in since)
  // go after the child the writer puts before them.
  void Children(const TFormObject& Src, const TFormObject* Before, const TFormObject& Now,
                int Inner) {
    std::vector<TChunk> Chunks;
    std::vector<ptrdiff_t> Then;  // each chunk's place in the writer's tree of the read
    const TFormObject* const First = Now.Children.data();
    for (const TFormObject& S : Src.Children) {
      const auto It = FPairs.find(&S);
      if (It == FPairs.end() || FMoved.count(&S)) continue;  // gone since the read, or moved
      const TFormObject* N = It->second.Now;
      const TFormObject* B = It->second.Before;
      const bool Here = N >= First && N < First + Now.Children.size();
      const bool WasHere = Before && B >= Before->Children.data() &&
                           B < Before->Children.data() + Before->Children.size();
      String Saved = std::move(FOut);
      FOut.clear();
      const String Path = std::exchange(FPath, ChildPath(FPath, S));
      Object(S, B, *N);
      FPath = Path;
      Chunks.push_back({std::move(FOut), Here ? N - First : -1, UpperCase(S.Name)});
      Then.push_back(Here && WasHere ? B - Before->Children.data() : -1);
      FOut = std::move(Saved);
    }
    for (TChunk& C : TakeMoved(Chunks, Then)) Insert(Chunks, std::move(C));
    for (size_t I = 0; I < Now.Children.size(); ++I)
      if (!FPaired.count(&Now.Children[I])) {
        const TFormObject& N = Now.Children[I];
        TChunk New{String(), static_cast<ptrdiff_t>(I), UpperCase(N.Name)};
        const TFormObject* Holder = nullptr;
        const TFormObject* Block = nullptr;
        New.Text = Returned(N, Inner, Holder, Block);
        if (!Holder ||
            !InsertAsEarlier(Chunks, New, Holder->Children, Block - Holder->Children.data(),
                             [](const TFormObject& O) { return UpperCase(O.Name); }))
          Insert(Chunks, std::move(New));
      }
    for (const TChunk& C : Chunks) FOut += C.Text;
  }

  // A block the text lacks: one moved here from elsewhere in it keeps its
  // bytes; one that an earlier text of the form held at the same place, as
  // the writer wrote it then, takes its bytes from there (a deleted
  // component brought back after a save), and Holder and Block tell where
  // it stood in that text; anything else is laid out afresh.
  String Returned(const TFormObject& Now, int Inner, const TFormObject*& Holder,
                  const TFormObject*& Block) {
    if (String Text; MovedHere(Now, Inner, Text)) return Text;
    const String Path = ChildPath(FPath, Now);
    for (auto E = FEarlier.rbegin(); E != FEarlier.rend(); ++E) {
      const auto [Then, Written] = (*E)->Find(Path);
      if (!Then || !Written) continue;
      TRewriter From(**E, FEarlier);
      if (!SameObject(*Then, Now) || From.IndentOf(Then->Head) != Inner ||
          From.FLayout.Eol != FLayout.Eol || From.FLayout.Ascii != FLayout.Ascii)
        continue;
      From.FPath = Path;
      From.FNowRoot = &Now;
      From.FBeforeRoot = Written;
      From.Pair(*Then, Written, Now);
      From.Object(*Then, Written, Now);
      if (const TFormObject* H = (*E)->Holder(Path);
          H && Then >= H->Children.data() && Then < H->Children.data() + H->Children.size()) {
        Holder = H;
        Block = Then;
      }
      return std::move(From.FOut);
    }
    return RenderFormObject(Now, Inner, FLayout);
  }

  // Puts New where an earlier text had it among Siblings (New's at At):
  // after the nearest one before it that is written now, else before the
  // nearest one after it. False when none of them is written now.
  template <class T, class F>
  static bool InsertAsEarlier(std::vector<TChunk>& Chunks, TChunk& New,
                              const TFormList<T>& Siblings, ptrdiff_t At, const F& KeyOf) {
    std::unordered_set<String> Written;
    for (const TChunk& C : Chunks)
      if (!C.Key.empty()) Written.insert(C.Key);
    auto Place = [&](const String& Key, bool After) {
      for (auto It = Chunks.begin(); It != Chunks.end(); ++It)
        if (It->Key == Key) {
          Chunks.insert(After ? It + 1 : It, std::move(New));
          return;
        }
    };
    const auto Count = static_cast<ptrdiff_t>(Siblings.size());
    for (ptrdiff_t I = At - 1; I >= 0; --I)
      if (const String K = KeyOf(Siblings[I]); Written.count(K)) {
        Place(K, true);
        return true;
      }
    for (ptrdiff_t I = At + 1; I < Count; ++I)
      if (const String K = KeyOf(Siblings[I]); Written.count(K)) {
        Place(K, false);
        return true;
      }
    return false;
  }

  // A component moved into another since the read takes its block with it:
  // its bytes, indented for its new depth. Only a name the file and the
  // writer's trees each use once is followed.
  bool MovedHere(const TFormObject& Now, int Inner, String& Text) {
    if (!FSourceRoot || Now.Name.empty()) return false;
    IndexTrees();
    const String K = UpperCase(Now.Name);
    const auto Src = FSourcePlaces.find(K);
    const auto Then = FBeforePlaces.find(K);
    const auto Here = FNowPlaces.find(K);
    if (Src == FSourcePlaces.end() || !Src->second.Unique || Here == FNowPlaces.end() ||
        !Here->second.Unique || FPairs.count(Src->second.Object) ||
        !SameObject(*Src->second.Object, Now))
      return false;
    const TFormObject& S = *Src->second.Object;
    const TFormObject* B =
        Then != FBeforePlaces.end() && Then->second.Unique ? Then->second.Object : nullptr;
    Pair(S, B, Now);
    FMoved.insert(&S);
    String Saved = std::move(FOut);
    FOut.clear();
    const String Path = std::exchange(FPath, ChildPath(FPath, Now));
    Object(S, B, Now);
    FPath = Path;
    Text = Reindented(FOut, Inner - IndentOf(S.Head));
    FOut = std::move(Saved);
    return true;
  }

  // Text with each line's indentation Delta columns deeper (or shallower).
  static String Reindented(const String& Text, int Delta) {
    if (Delta == 0) return Text;
    String Out;
    size_t Start = 0;
    while (Start < Text.size()) {
      size_t End = Text.find('\n', Start);
      End = End == String::npos ? Text.size() : End + 1;
      const std::string_view Line(Text.data() + Start, End - Start);
      if (Delta > 0 && Line.find_first_not_of(" \t\r\n") != std::string_view::npos)
        Out.append(static_cast<size_t>(Delta), ' ');
      size_t Skip = 0;
      while (Delta < 0 && Skip < static_cast<size_t>(-Delta) && Skip < Line.size() &&
             Line[Skip] == ' ')
        ++Skip;
      Out.append(Line.substr(Skip));
      Start = End;
    }
    return Out;
  }

  // Takes out of Chunks those whose place among the others differs between
  // the writer's trees of now and of the read: what is left is the longest
  // run that stands in both in the same order.
  static std::vector<TChunk> TakeMoved(std::vector<TChunk>& Chunks,
                                       const std::vector<ptrdiff_t>& Then) {
    std::vector<size_t> Known;  // the chunks the read placed, in its order
    for (size_t I = 0; I < Chunks.size(); ++I)
      if (Then[I] >= 0) Known.push_back(I);
    std::sort(Known.begin(), Known.end(), [&](size_t A, size_t B) { return Then[A] < Then[B]; });
    // The longest run of them whose places now increase too.
    std::vector<size_t> Tails, Back(Known.size(), SIZE_MAX);
    for (size_t K = 0; K < Known.size(); ++K) {
      const ptrdiff_t V = Chunks[Known[K]].Now;
      const auto At = std::lower_bound(Tails.begin(), Tails.end(), V, [&](size_t T, ptrdiff_t X) {
        return Chunks[Known[T]].Now < X;
      });
      const size_t L = static_cast<size_t>(At - Tails.begin());
      if (L > 0) Back[K] = Tails[L - 1];
      if (At == Tails.end())
        Tails.push_back(K);
      else
        *At = K;
    }
    std::vector<bool> Keep(Chunks.size(), true);
    for (size_t K : Known) Keep[K] = false;
    for (size_t K = Tails.empty() ? SIZE_MAX : Tails.back(); K != SIZE_MAX; K = Back[K])
      Keep[Known[K]] = true;
    std::vector<TChunk> Kept, Moved;
    for (size_t I = 0; I < Chunks.size(); ++I)
      (Keep[I] ? Kept : Moved).push_back(std::move(Chunks[I]));
    Chunks = std::move(Kept);
    std::sort(Moved.begin(), Moved.end(),
              [](const TChunk& A, const TChunk& B) { return A.Now < B.Now; });
    return Moved;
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

  // OfObject: the properties are the block's own, not a collection item's.
  void Properties(const TFormProperties& Src, const TFormProperties* Before,
                  const TFormProperties& Now, int Indent, bool OfObject = false) {
    const TByName NowByName(&Now), BeforeByName(Before), SrcByName(&Src);
    std::unordered_map<String, bool> Unchanged;  // names stored again, by whether they changed
    if (!Src.empty()) Indent = IndentOf(Src.front().Span);
    std::vector<TChunk> Chunks;
    std::vector<bool> Done(Now.size());
    for (size_t I = 0; I < Src.size(); ++I) {
      const TFormProperty& S = Src[I];
      const String K = Key(S.Path);
      const size_t NI = NowByName.Find(K, SrcByName.Later(I));
      const size_t BI = BeforeByName.Find(K, SrcByName.Later(I));
      const TFormProperty* B = BI == None ? nullptr : &(*Before)[BI];
      if (NI == None) {
        // Not written at the read either (a default the file states, an
        // earlier value the file stores again, something the writer does
        // not model) stays while its name holds what it held; written at
        // the read and not now is back to its default and goes.
        if (B) continue;
        auto [It, New] = Unchanged.try_emplace(K, false);
        if (New) It->second = Holds(K, NowByName, Now, BeforeByName, Before);
        if (It->second) Chunks.push_back({String(Bytes(S.Span)), -1, K});
        continue;
      }
      Done[NI] = true;
      const TFormProperty& N = Now[NI];
      const auto At = static_cast<ptrdiff_t>(NI);
      if (B && B->Value.SameAs(N.Value)) {
        Chunks.push_back({String(Bytes(S.Span)), At, K});
      } else if (OfObject && UnstatedEarlier(N)) {
        // Back to a value an earlier text left unstated: the line goes again.
      } else if (B && S.Value.Kind == fvCollection && N.Value.Kind == fvCollection &&
                 B->Value.Kind == fvCollection &&
                 S.Value.Items().size() == N.Value.Items().size() &&
                 B->Value.Items().size() == N.Value.Items().size()) {
        Chunks.push_back({Collection(S, *B, N), At, K});
      } else {
        // Its own leading blank lines and indentation, then the new value.
        const int Own = IndentOf(S.Span);
        Chunks.push_back(
            {String(Lead(S.Span)) + Fresh(N, Own).substr(static_cast<size_t>(Own)), At, K});
      }
    }
    // New lines go after the line of the property the writer puts before
    // them. A value the file did not state and that has not changed since
    // the read (one the class works out itself) stays unstated, and so does
    // one an earlier text left unstated when it was the same.
    for (size_t I = 0; I < Now.size(); ++I) {
      if (Done[I]) continue;
      if (const size_t BI = BeforeByName.Find(Key(Now[I].Path), NowByName.Later(I));
          BI != None && (*Before)[BI].Value.SameAs(Now[I].Value))
        continue;
      if (OfObject && UnstatedEarlier(Now[I])) continue;
      TChunk New{String(), static_cast<ptrdiff_t>(I), Key(Now[I].Path)};
      if (!(OfObject && NowByName.Later(I) == 0 && StatedEarlier(Now[I], Indent, Chunks, New)))
        Insert(Chunks, {Fresh(Now[I], Indent), New.Now, std::move(New.Key)});
    }
    for (const TChunk& C : Chunks) FOut += C.Text;
  }

  // Whether the occurrences of K hold what they held at the read.
  static bool Holds(const String& K, const TByName& NowByName, const TFormProperties& Now,
                    const TByName& BeforeByName, const TFormProperties* Before) {
    for (size_t R = 0;; ++R) {
      const size_t NI = NowByName.Find(K, R), BI = BeforeByName.Find(K, R);
      if (NI == None || BI == None) return NI == BI;
      if (!(*Before)[BI].Value.SameAs(Now[NI].Value)) return false;
    }
  }

  // Whether an earlier text held the block being written without stating
  // P while the writer had P's value for it then (one the class works out
  // itself, as a page's index), so that P is not stated now either.
  bool UnstatedEarlier(const TFormProperty& P) {
    if (FPath.empty()) return false;
    const String K = Key(P.Path);
    auto Find = [&](const TFormProperties& List) -> const TFormProperty* {
      for (auto It = List.rbegin(); It != List.rend(); ++It)
        if (Key(It->Path) == K) return &*It;
      return nullptr;
    };
    for (const auto& E : FEarlier) {
      const auto [Block, Written] = E->Find(FPath);
      if (!Block || !Written || Find(Block->Properties)) continue;
      if (const TFormProperty* Then = Find(Written->Properties);
          Then && Then->Value.SameAs(P.Value))
        return true;
    }
    return false;
  }

  // Whether an earlier text held the block being written stating P once,
  // with the value P has now, in the layout of this text; then P takes its
  // bytes and its place among the properties from there (a reference to a
  // deleted component that is back, a value the class works out that the
  // file stated).
  bool StatedEarlier(const TFormProperty& P, int Indent, std::vector<TChunk>& Chunks, TChunk& New) {
    if (FPath.empty()) return false;
    for (auto E = FEarlier.rbegin(); E != FEarlier.rend(); ++E) {
      const auto [Block, Written] = (*E)->Find(FPath);
      if (!Block || !Written) continue;
      const TByName Then(&Block->Properties), WrittenThen(&Written->Properties);
      const size_t At = Then.Find(New.Key, 0), WI = WrittenThen.Find(New.Key, 0);
      if (At == None || Then.Find(New.Key, 1) != None || WI == None ||
          !Written->Properties[WI].Value.SameAs(P.Value))
        continue;
      TRewriter From(**E, FEarlier);
      const TFormSpan Span = Block->Properties[At].Span;
      if (From.IndentOf(Span) != Indent || From.FLayout.Eol != FLayout.Eol ||
          From.FLayout.Ascii != FLayout.Ascii)
        continue;
      New.Text = String(From.Bytes(Span));
      if (InsertAsEarlier(Chunks, New, Block->Properties, static_cast<ptrdiff_t>(At),
                          [](const TFormProperty& Q) { return Key(Q.Path); }))
        return true;
    }
    return false;
  }

  String Fresh(const TFormProperty& P, int Indent) const {
    return RenderFormProperty(P, Indent, FLayout);
  }

  // A collection whose items are the same in number: each item keeps its
  // own lines and only changed properties are rewritten.
  String Collection(const TFormProperty& S, const TFormProperty& B, const TFormProperty& N) {
    String Saved = std::move(FOut);
    FOut.clear();
    const auto& Items = S.Value.Items();
    const uint32_t HeadEnd = Items.empty() ? S.Value.Close().Begin : Items.front().Head.Begin;
    Copy({S.Span.Begin, HeadEnd});
    for (size_t I = 0; I < Items.size(); ++I) {
      Copy(Items[I].Head);
      Properties(Items[I].Properties, &B.Value.Items()[I].Properties, N.Value.Items()[I].Properties,
                 IndentOf(Items[I].Head) + 2);
      Copy(Items[I].Tail);
    }
    Copy(S.Value.Close());
    String Result = std::move(FOut);
    FOut = std::move(Saved);
    return Result;
  }

  const String& FText;
  TEarlierSources& FEarlier;
  TFormLayout FLayout;
  String FOut;
  String FPath;  // of the block being written
  struct TPair {
    const TFormObject* Now;
    const TFormObject* Before;
  };
  std::unordered_map<const TFormObject*, TPair> FPairs;  // the file's objects, paired
  std::unordered_set<const TFormObject*> FPaired;        // the writer's objects, paired
  const TFormObject* FNowRoot = nullptr;
  const TFormObject* FBeforeRoot = nullptr;
  bool FIndexed = false;
  TPlaces FNowPlaces, FBeforePlaces;
  // The file's blocks by name, for components moved into another since.
  const TFormObject* FSourceRoot = nullptr;
  bool FSourceIndexed = false;
  TPlaces FSourcePlaces;
  std::unordered_set<const TFormObject*> FMoved;  // written in their new place
};

}  // namespace

String WriteForm(TComponent* Root, const TFormSource* Source,
                 const std::vector<std::shared_ptr<const TFormSource>>& Earlier) {
  const TFormObject Now = BuildFormTree(Root);
  if (!Source) return RenderFormTree(Now);
  TEarlierSources Sources;
  for (const auto& E : Earlier)
    if (E) Sources.push_back(std::make_unique<TEarlierSource>(*E));
  const TFormObject Before = Source->Written.Tree();
  return TRewriter(*Source, Sources).Write(Source->Tree, Before, Now);
}

bool HoldsBlocksMissingFrom(const TFormSource& Earlier, const TFormSource& Later) {
  std::unordered_set<String> Paths;
  WalkPaths(Later.Tree, String(),
            [&](const String& Path, const TFormObject&) { Paths.insert(Path); });
  bool Missing = false;
  WalkPaths(Earlier.Tree, String(), [&](const String& Path, const TFormObject&) {
    Missing = Missing || !Paths.count(Path);
  });
  return Missing;
}
