// What a form file was when it was read, kept so that writing it again
// changes only what has changed since. Internal to rtl230.
#pragma once

#include <functional>
#include <memory>

#include "rtl/Classes.h"
#include "rtl/FormParser.h"
#include "rtl/RtlApi.h"

// What the writer made of the components just after a read, kept as its
// difference from the parse: a block stating exactly what the writer makes
// of its component (every block of a file the writer wrote, as a rule) is
// the parse's own node here and costs nothing of its own.
class TFormBudget;  // rtl/FormBudget.h

class PD_RTL_API TWrittenTree {
 public:
  // One object of the writer's tree. Its name, class, kind, index and
  // properties are Parsed's (whose children do not count) or Own's; Whole
  // says that its children are Parsed's too, each as the parse has it.
  struct TNode {
    const TFormObject* Parsed = nullptr;
    std::unique_ptr<TFormObject> Own;
    std::vector<TNode> Children;
    bool Whole = false;
    const TFormObject& Part() const { return Parsed ? *Parsed : *Own; }
  };

  TWrittenTree() = default;
  explicit TWrittenTree(TNode Root) : FRoot(std::move(Root)) {}

  // The whole tree, made afresh: a write compares against it and drops it.
  TFormObject Tree() const;
  // The root's node, its children left out of account.
  const TFormObject& Root() const { return FRoot.Part(); }
  // Every node below the root, depth first, its children left out of account.
  void ForEachBelow(const std::function<void(const TFormObject&)>& Visit) const;

 private:
  TNode FRoot;
};

// A text read and its parse, which views the text's bytes: the two are made
// together, neither changes after, and the source does not move, so the
// parse is valid for exactly as long as its text. What holds a part of the
// parse holds the source (a shared pointer to it, or an alias of one).
struct TFormSource {
  // Parses Text, charging Budget; raises as ParseForm does.
  TFormSource(String Text, const String& SourceName, TFormBudget& Budget);
  TFormSource(const TFormSource&) = delete;
  TFormSource& operator=(const TFormSource&) = delete;

  const String Text;       // the text read (a binary file's text rendering)
  TFormStore Store;        // the elements of the parse's lists
  const TFormObject Tree;  // the parse of Text, with the spans of its elements
  TWrittenTree Written;    // what the writer made of the components just after the read
};

// The writer's view of Root and what it stores: the properties that do not
// hold their defaults, and what the objects keep. Raises EWriteError, naming
// the component and the property, for a value the reader would refuse.
PD_RTL_API TFormObject BuildFormTree(TComponent* Root);
// The same as a TWrittenTree against Parsed, the parse Root was read from
// (or written as); at no time is more of the writer's tree made than one
// object's own part. A placeholder whose block in Parsed states what it
// keeps shares that block's list from then on; Owner keeps Parsed alive.
TWrittenTree BuildWrittenTree(TComponent* Root, const TFormObject& Parsed,
                              const std::shared_ptr<const void>& Owner);

// The text of a tree, as the writer lays it out. Eol ends each line; Ascii
// writes characters above 127 as #nnn codes (for 8-bit files).
PD_RTL_API String RenderFormTree(const TFormObject& Tree, const String& Eol = "\n",
                                 bool Ascii = false);

// One object block or one property, each line indented by Indent spaces
// more than the one before it, every line ending in Eol.
struct TFormLayout {
  String Eol = "\n";
  bool Ascii = false;
};
PD_RTL_API String RenderFormObject(const TFormObject& Object, int Indent,
                                   const TFormLayout& Layout);
String RenderFormProperty(const TFormProperty& Property, int Indent, const TFormLayout& Layout);
// Appends Value as the writer lays it out after "Name = " on a line indented
// by Indent; a value of several lines continues at Indent + 2.
PD_RTL_API void AppendFormValue(String& Out, const TFormValue& Value, int Indent,
                                const TFormLayout& Layout);

// The value an ordinal property of Type holding Value is written as: an
// enumeration's or a registered constant's name, a set's elements, else
// the number.
TFormValue FormOrdinalValue(PTypeInfo Type, Int64 Value);

// Component's state as WriteComponentState writes it, made straight as text
// for the usual component; false (Out untouched) when Component holds
// something only the writer's tree handles: components of its own, a
// placeholder, properties kept from a file, nesting past the limit. With
// OwnOnly the components it owns or stores are left out instead.
bool WritePlainComponentState(TComponent* Component, TComponent* Form, String& Out,
                              bool OwnOnly = false);
