// The writer's tree of a read, given back from its difference to the parse.
#include "rtl/FormSource.h"

namespace {

// Copies everything Made needs except the children, so a subtree about to be rebuilt is not copied
// first.
TFormObject OwnPart(const TFormObject& O) {
  TFormObject Part;
  Part.Kind = O.Kind;
  Part.Name = O.Name;
  Part.ClassName = O.ClassName;
  Part.Index = O.Index;
  Part.Properties = O.Properties;
  return Part;
}

TFormObject Made(const TWrittenTree::TNode& Node) {
  // A whole node stands for its parsed object with all descendants, so the recursion ends here.
  if (Node.Whole) return *Node.Parsed;
  TFormObject O = OwnPart(Node.Part());
  O.Children.reserve(Node.Children.size());
  for (const TWrittenTree::TNode& C : Node.Children) O.Children.push_back(Made(C));
  return O;
}

void EachBelow(const TFormObject& Parsed, const std::function<void(const TFormObject&)>& Visit) {
  for (const TFormObject& C : Parsed.Children) {
    Visit(C);
    EachBelow(C, Visit);
  }
}

// Visits parents before their children, and never the starting node itself.
void EachBelow(const TWrittenTree::TNode& Node,
               const std::function<void(const TFormObject&)>& Visit) {
  // Below a whole node the walk continues in the parsed tree.
  if (Node.Whole) return EachBelow(*Node.Parsed, Visit);
  for (const TWrittenTree::TNode& C : Node.Children) {
    Visit(C.Part());
    EachBelow(C, Visit);
  }
}

}  // namespace

TFormObject TWrittenTree::Tree() const { return Made(FRoot); }

// Walks the same objects Tree would return below the root, without building that tree.
void TWrittenTree::ForEachBelow(const std::function<void(const TFormObject&)>& Visit) const {
  EachBelow(FRoot, Visit);
}
