// The text form format as a tree: what the parser makes of a form file and
// the reader turns into components. Every element remembers the bytes of the
// source it came from, so that an unchanged element can be written back as
// it was. Internal to rtl230.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "rtl/RtlApi.h"
#include "rtl/System.h"

enum TFormValueKind : uint8_t {
  fvInteger,
  fvFloat,
  fvIdent,
  fvString,
  fvSet,
  fvList,
  fvCollection,
  fvBinary
};

// How an object block is introduced: a new object, one that an ancestor
// form already made ("inherited"), or a frame placed in the form ("inline").
enum TFormObjectKind : uint8_t { foObject, foInherited, foInline };

// A range of source bytes. Consecutive elements have adjacent spans, so the
// spans of a file's elements put together are the whole file. Offsets of 32
// bits, since every element has spans: the parser takes no longer text.
struct TFormSpan {
  uint32_t Begin = 0;
  uint32_t End = 0;
};
constexpr size_t MaxFormText = UINT32_MAX;

// A list that costs one pointer while it is empty, as the set, list and
// collection members of nearly every value are: a large form holds hundreds
// of thousands of values, and their size is what its trees cost. Copies are
// deep.
template <class T>
class TSpareList {
 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  TSpareList() = default;
  TSpareList(const TSpareList& Other)
      : FItems(Other.FItems ? std::make_unique<std::vector<T>>(*Other.FItems) : nullptr) {}
  TSpareList(TSpareList&&) noexcept = default;
  TSpareList& operator=(const TSpareList& Other) {
    if (this != &Other) *this = TSpareList(Other);
    return *this;
  }
  TSpareList& operator=(TSpareList&&) noexcept = default;

  bool empty() const { return !FItems || FItems->empty(); }
  size_t size() const { return FItems ? FItems->size() : 0; }
  T* begin() { return FItems ? FItems->data() : nullptr; }
  T* end() { return FItems ? FItems->data() + FItems->size() : nullptr; }
  const T* begin() const { return FItems ? FItems->data() : nullptr; }
  const T* end() const { return FItems ? FItems->data() + FItems->size() : nullptr; }
  T& operator[](size_t I) { return (*FItems)[I]; }
  const T& operator[](size_t I) const { return (*FItems)[I]; }
  const T& at(size_t I) const {
    if (I >= size()) throw std::out_of_range("list index out of range");
    return (*FItems)[I];
  }
  T& front() { return FItems->front(); }
  const T& front() const { return FItems->front(); }
  T& back() { return FItems->back(); }
  const T& back() const { return FItems->back(); }
  void push_back(T Value) {
    if (!FItems) FItems = std::make_unique<std::vector<T>>();
    FItems->push_back(std::move(Value));
  }
  // Gives back what growing left unused, once the list is complete.
  void shrink_to_fit() {
    if (FItems) FItems->shrink_to_fit();
  }

  template <class U>
  friend bool operator==(const TSpareList& A, const std::vector<U>& B) {
    return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                      [](const T& X, const U& Y) { return X == Y; });
  }

 private:
  std::unique_ptr<std::vector<T>> FItems;
};

// The elements of a tree's list (an object's properties or children, an
// item's properties): either a run of elements a parse keeps in its store,
// viewed, or a list of its own. A large form holds a list or two for each
// of its hundred thousand objects, so a parse keeps all of them in a few
// large blocks instead of two allocations per object, and each list costs
// a pointer and a count. As with TFormString, a copy always has elements of
// its own and a move keeps what it was, so a parse's objects move freely
// while it is built and what is taken out of it outlives its store.
template <class T>
class TFormList {
 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;
  using reverse_iterator = std::reverse_iterator<T*>;
  using const_reverse_iterator = std::reverse_iterator<const T*>;

  TFormList() = default;
  TFormList(std::vector<T> Items) {
    if (!Items.empty()) SetOwn(new std::vector<T>(std::move(Items)));
  }
  TFormList(std::initializer_list<T> Items) : TFormList(std::vector<T>(Items)) {}
  // Count elements at Data, which outlive the result and every move of it.
  static TFormList Viewing(T* Data, size_t Count) {
    TFormList L;
    L.FData = Data;
    L.FSize = static_cast<uint32_t>(Count);
    L.FViewed = true;
    return L;
  }

  TFormList(const TFormList& Other) : TFormList(std::vector<T>(Other.begin(), Other.end())) {}
  TFormList(TFormList&& Other) noexcept { Take(Other); }
  TFormList& operator=(const TFormList& Other) {
    if (this != &Other) *this = TFormList(Other);
    return *this;
  }
  TFormList& operator=(TFormList&& Other) noexcept {
    if (this != &Other) {
      Free();
      Take(Other);
    }
    return *this;
  }
  ~TFormList() { Free(); }

  size_t size() const { return FViewed ? FSize : FOwn ? FOwn->size() : 0; }
  bool empty() const { return size() == 0; }
  T* data() { return FViewed ? FData : FOwn ? FOwn->data() : nullptr; }
  const T* data() const { return FViewed ? FData : FOwn ? FOwn->data() : nullptr; }
  T* begin() { return data(); }
  T* end() { return data() + size(); }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size(); }
  reverse_iterator rbegin() { return reverse_iterator(end()); }
  reverse_iterator rend() { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
  T& operator[](size_t I) { return data()[I]; }
  const T& operator[](size_t I) const { return data()[I]; }
  T& front() { return data()[0]; }
  const T& front() const { return data()[0]; }
  T& back() { return data()[size() - 1]; }
  const T& back() const { return data()[size() - 1]; }
  // Whether these are elements of a parse's store rather than the list's own.
  bool Viewed() const { return FViewed; }

  // The list to change, made its own first.
  std::vector<T>& Own() {
    if (FViewed) {
      auto* Mine = new std::vector<T>(FData, FData + FSize);
      FViewed = false;
      SetOwn(Mine);
    } else if (!FOwn) {
      SetOwn(new std::vector<T>());
    }
    return *FOwn;
  }
  void push_back(T Item) { Own().push_back(std::move(Item)); }
  void reserve(size_t N) { Own().reserve(N); }
  void clear() { Free(); }
  // Gives back what growing left unused, once the list is complete.
  void shrink_to_fit() {
    if (!FViewed && FOwn) FOwn->shrink_to_fit();
  }

  friend bool operator==(const TFormList& A, const TFormList& B) {
    return std::equal(A.begin(), A.end(), B.begin(), B.end());
  }

 private:
  void SetOwn(std::vector<T>* Mine) {
    FOwn = Mine;
    FSize = 0;
  }
  void Take(TFormList& Other) noexcept {
    FViewed = Other.FViewed;
    FSize = Other.FSize;
    if (FViewed)
      FData = Other.FData;
    else
      FOwn = Other.FOwn;
    Other.FViewed = false;
    Other.FOwn = nullptr;
    Other.FSize = 0;
  }
  void Free() noexcept {
    if (!FViewed) delete FOwn;
    FViewed = false;
    FOwn = nullptr;
    FSize = 0;
  }

  union {
    T* FData;  // viewed
    std::vector<T>* FOwn = nullptr;
  };
  uint32_t FSize = 0;  // viewed
  bool FViewed = false;
};

// Text in a form's model. A parse's text is bytes of the source it was
// parsed from (a view, no copy): the model of a large form holds hundreds of
// thousands of names and values, and the source holds each of them already.
// Any other text (a value the writer makes, a string whose escapes decode to
// other bytes) has bytes of its own, in place while they are few. A copy
// always has bytes of its own, so what is taken out of a parse (what a
// component keeps of its file) stays valid when the source is gone; a move
// keeps what it was, so the parse's own lists grow and settle without copies.
class PD_RTL_API TFormString {
 public:
  TFormString() = default;
  TFormString(std::string_view Text) { Own(Text); }
  TFormString(const String& Text) : TFormString(std::string_view(Text)) {}
  TFormString(const char* Text) : TFormString(std::string_view(Text)) {}
  // Text itself, which must outlive the result and every move of it.
  static TFormString Viewing(std::string_view Text);

  TFormString(const TFormString& Other) : TFormString(Other.View()) {}
  TFormString(TFormString&& Other) noexcept { Take(Other); }
  TFormString& operator=(const TFormString& Other);
  TFormString& operator=(TFormString&& Other) noexcept;
  ~TFormString() { Free(); }

  std::string_view View() const {
    return Near() ? std::string_view(FBytes, Tag()) : std::string_view(FarData(), FarSize());
  }
  operator std::string_view() const { return View(); }
  String str() const { return String(View()); }
  const char* data() const { return View().data(); }
  size_t size() const { return View().size(); }
  bool empty() const { return size() == 0; }
  char operator[](size_t I) const { return View()[I]; }
  std::string_view substr(size_t Pos, size_t Count = std::string_view::npos) const {
    return View().substr(Pos, Count);
  }
  size_t find(char C, size_t Pos = 0) const { return View().find(C, Pos); }
  size_t rfind(char C, size_t Pos = std::string_view::npos) const { return View().rfind(C, Pos); }
  // Whether these are bytes of a source rather than the string's own.
  bool Viewed() const { return Tag() == ViewTag; }
  // The bytes it holds beyond its own record.
  size_t HeapSize() const { return Tag() == HeapTag ? FarSize() : 0; }

  friend bool operator==(const TFormString& A, const TFormString& B) {
    return A.View() == B.View();
  }
  friend bool operator==(const TFormString& A, std::string_view B) { return A.View() == B; }
  friend bool operator==(const TFormString& A, const String& B) { return A.View() == B; }
  friend bool operator==(const TFormString& A, const char* B) { return A.View() == B; }
  friend String operator+(const String& A, const TFormString& B) { return A + B.str(); }
  friend String operator+(const TFormString& A, const String& B) { return A.str() + B; }
  friend String operator+(const char* A, const TFormString& B) { return A + B.str(); }
  friend String operator+(const TFormString& A, const char* B) { return A.str() + B; }
  friend String operator+(char A, const TFormString& B) { return A + B.str(); }

 private:
  // Sixteen bytes: up to NearMax bytes in place with their number in the
  // last byte, or a pointer and a size with ViewTag or HeapTag there.
  static constexpr size_t NearMax = 15;
  static constexpr unsigned char ViewTag = 0x40;
  static constexpr unsigned char HeapTag = 0x80;
  unsigned char Tag() const { return static_cast<unsigned char>(FBytes[NearMax]); }
  bool Near() const { return Tag() <= NearMax; }
  const char* FarData() const;
  uint32_t FarSize() const;
  void SetFar(const char* Data, size_t Size, unsigned char Tag);
  void Own(std::string_view Text);
  void Take(TFormString& Other) noexcept;
  void Free() noexcept;

  alignas(8) char FBytes[16] = {};
};

struct TFormProperty;

struct TFormItem {
  TFormList<TFormProperty> Properties;
  TFormSpan Head;  // the "item" line
  TFormSpan Tail;  // the "end" line
  int Index = -1;  // "item [n]"
};

struct TFormValue;

// What only sets, lists and collections have, held apart from their value:
// nearly every value of a form is none of them.
struct TFormParts {
  TSpareList<TFormString> Elements;  // fvSet
  TSpareList<TFormValue> List;       // fvList
  TSpareList<TFormItem> Items;       // fvCollection
  TFormSpan Close;                   // fvCollection: the ">" and the rest of its line
};

// The members go from the largest to the smallest, for a large form holds
// hundreds of thousands of values and properties. Copies are deep.
struct TFormValue {
  // fvInteger's number. A set, list or collection has no number and keeps
  // its parts (see Parts()) in its place instead, so Int is read and set
  // for an integer only.
  union {
    Int64 Int = 0;
    TFormParts* FParts;  // owned while FHasParts; reached only through Parts()
  };
  // fvIdent, fvString (UTF-8), fvBinary (the bytes), fvFloat (as written,
  // with its type letter if any).
  TFormString Text;
  TFormValueKind Kind = fvInteger;
  bool Hex = false;  // fvInteger written as $hex: 32-bit patterns read as signed

  TFormValue() = default;
  TFormValue(const TFormValue& Other);
  TFormValue(TFormValue&& Other) noexcept;
  TFormValue& operator=(const TFormValue& Other);
  TFormValue& operator=(TFormValue&& Other) noexcept;
  ~TFormValue();

  const TSpareList<TFormString>& Elements() const { return Rare().Elements; }
  const TSpareList<TFormValue>& List() const { return Rare().List; }
  const TSpareList<TFormItem>& Items() const { return Rare().Items; }
  TFormSpan Close() const { return Rare().Close; }
  // The parts to change, made on first use (in Int's place).
  TFormParts& Parts();

  // Same kind and same content; identifiers and set elements ignore letter
  // case, positions and spellings do not count.
  bool SameAs(const TFormValue& Other) const;

 private:
  const TFormParts& Rare() const;
  void Take(TFormValue& Other) noexcept;
  bool FHasParts = false;
};

struct TFormProperty {
  // The dotted name as written, "Font.Name". Kept as one string and cut into
  // its segments only where they are looked up.
  TFormString Path;
  TFormValue Value;
  // The whole property; a collection's own line ends where its first item
  // (or its Close) begins.
  TFormSpan Span;
  const TFormString& Name() const { return Path; }
};

struct TFormObject {
  TFormString Name;  // empty for an unnamed object
  TFormString ClassName;
  TFormList<TFormProperty> Properties;
  TFormList<TFormObject> Children;
  TFormSpan Head;  // the "object Name: TClass" line
  TFormSpan Tail;  // the "end" line (for the last object, up to the end of the text)
  int Index = -1;  // "[n]" after the class: the position among inherited children
  TFormObjectKind Kind = foObject;
};

inline TFormValue::TFormValue(const TFormValue& Other)
    : Text(Other.Text), Kind(Other.Kind), Hex(Other.Hex) {
  if (Other.FHasParts) {
    FParts = new TFormParts(*Other.FParts);
    FHasParts = true;
  } else {
    Int = Other.Int;
  }
}
inline TFormValue::TFormValue(TFormValue&& Other) noexcept
    : Text(std::move(Other.Text)), Kind(Other.Kind), Hex(Other.Hex) {
  Take(Other);
}
inline TFormValue& TFormValue::operator=(const TFormValue& Other) {
  if (this != &Other) *this = TFormValue(Other);
  return *this;
}
inline TFormValue& TFormValue::operator=(TFormValue&& Other) noexcept {
  if (this != &Other) {
    if (FHasParts) delete FParts;
    Text = std::move(Other.Text);
    Kind = Other.Kind;
    Hex = Other.Hex;
    Take(Other);
  }
  return *this;
}
inline TFormValue::~TFormValue() {
  if (FHasParts) delete FParts;
}
inline void TFormValue::Take(TFormValue& Other) noexcept {
  FHasParts = Other.FHasParts;
  if (FHasParts)
    FParts = Other.FParts;
  else
    Int = Other.Int;
  Other.FHasParts = false;
  Other.Int = 0;
}
inline TFormParts& TFormValue::Parts() {
  if (!FHasParts) {
    FParts = new TFormParts();
    FHasParts = true;
  }
  return *FParts;
}
inline const TFormParts& TFormValue::Rare() const {
  static const TFormParts None;
  return FHasParts ? *FParts : None;
}

using TFormProperties = TFormList<TFormProperty>;

// Where a parse keeps the elements of its lists: in blocks that never move
// once made, each list a run within one block. The blocks grow with the
// parse, so a small one (a component's state) takes little and a large one
// a few allocations for all its objects.
template <class T>
class TFormChunks {
 public:
  // Moves Items here and gives the list that views them.
  TFormList<T> Keep(std::vector<T>& Items) {
    const size_t Count = Items.size();
    if (Count == 0) return {};
    if (FBlocks.empty() || FBlocks.back().capacity() - FBlocks.back().size() < Count) {
      const size_t Last = FBlocks.empty() ? 0 : FBlocks.back().capacity();
      FBlocks.emplace_back();
      FBlocks.back().reserve(std::max(Count, std::clamp(Last * 2, MinBlock, MaxBlock)));
    }
    std::vector<T>& Block = FBlocks.back();
    const size_t At = Block.size();
    // Within the block's capacity, so nothing it holds moves.
    std::move(Items.begin(), Items.end(), std::back_inserter(Block));
    Items.clear();
    return TFormList<T>::Viewing(Block.data() + At, Count);
  }

 private:
  static constexpr size_t MinBlock = 16;
  static constexpr size_t MaxBlock = 4096;
  std::vector<std::vector<T>> FBlocks;
};

// The store of one parse: the tree views its elements, so it lives as long
// as the tree (and the text the tree views).
struct TFormStore {
  TFormChunks<TFormProperty> Properties;
  TFormChunks<TFormObject> Objects;
};

// A list of properties a persistent keeps from its file. A placeholder's is,
// until it changes, its block's list in the parse kept for writing the file
// again, shared with it, so a form of many placeholders holds their
// properties once; the first change makes it a list of its own.
class TKeptList {
 public:
  using value_type = TFormProperty;
  using const_iterator = TFormProperties::const_iterator;
  using const_reverse_iterator = TFormProperties::const_reverse_iterator;

  TKeptList& operator=(TFormProperties List) {
    FShared.reset();
    FOwn = std::move(List);
    return *this;
  }
  // Holds List, which its owner keeps alive, instead of a list of its own.
  void Share(std::shared_ptr<const TFormProperties> List) {
    FOwn.clear();
    FShared = std::move(List);
  }

  const TFormProperties& List() const { return FShared ? *FShared : FOwn; }
  bool SharedWith(const TFormProperties* List) const { return FShared.get() == List; }
  // The list to change, made its own first.
  std::vector<TFormProperty>& Own() {
    if (FShared) {
      FOwn = *FShared;
      FShared.reset();
    }
    return FOwn.Own();
  }

  bool empty() const { return List().empty(); }
  size_t size() const { return List().size(); }
  const_iterator begin() const { return List().begin(); }
  const_iterator end() const { return List().end(); }
  const_reverse_iterator rbegin() const { return List().rbegin(); }
  const_reverse_iterator rend() const { return List().rend(); }
  const TFormProperty& operator[](size_t I) const { return List()[I]; }
  const TFormProperty& front() const { return List().front(); }
  void push_back(TFormProperty P) { Own().push_back(std::move(P)); }
  void clear() { *this = TFormProperties(); }

 private:
  std::shared_ptr<const TFormProperties> FShared;
  TFormProperties FOwn;
};

// What a persistent keeps of a form file's properties that it cannot take;
// each path is relative to the persistent.
struct TKeptFormProperties {
  TKeptList Properties;
};

// Parses one object block covering the whole text. Raises EReadError
// "SourceName(line:column): what" for malformed or oversized input. The tree
// views Text's bytes (see TFormString): Text must outlive it, and what is to
// outlive Text is copied out of it. Its lists are its own; the readers parse
// into a store instead (FormBudget.h), and one or more object blocks
// following each other, as the clipboard holds them.
PD_RTL_API TFormObject ParseForm(std::string_view Text, const String& SourceName);

// True when Text is valid UTF-8; otherwise the parser reads quoted bytes
// above 127 as Windows-1252, the 8-bit text of older form files.
bool IsUtf8Text(std::string_view Text);

// The line and column of the element whose span begins at Offset in Text:
// of its first byte that is not blank. The model keeps no lines of its own:
// they are worked out only when a message needs one.
struct TFormPlace {
  int Line = 1;
  int Column = 1;
};
TFormPlace FormPlaceOf(std::string_view Text, size_t Offset);

// Raises EReadError with the message form every reader error uses; a Column
// of 0 leaves the column out.
[[noreturn]] void RaiseFormError(const String& SourceName, int Line, int Column,
                                 const String& What);
String FormErrorText(const String& SourceName, int Line, int Column, const String& What);

// A short, printable rendering of a value for error messages.
String DescribeFormValue(const TFormValue& Value);
