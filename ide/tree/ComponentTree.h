// The component tree: the open form and its components, one item each
// ("Planner1: TORXIWWebPlanner", "Button1: TButton (not loaded)" for a class
// the designer has no code for), each under the component it is stored
// inside, in stored order. Selecting items selects the components (in
// the tree's order, so the first one is predictable); a double-click runs the
// component's editor.
#pragma once

#include <QCoreApplication>
#include <QTreeWidget>
#include <unordered_map>

#include "ide/document/FormDocument.h"

class TComponentTree : public QTreeWidget {
  Q_DECLARE_TR_FUNCTIONS(TComponentTree)

 public:
  explicit TComponentTree(QWidget* Parent = nullptr);

  // Shows Doc (null: nothing); the tree never owns it.
  void SetDocument(TFormDocument* Doc);
  // What changed in the document: components added, removed or renamed, or
  // another selection.
  void DocumentChanged(const TFormUpdate& Update);
  // How many times the tree has brought its items up to date: once per
  // change that it shows.
  int Updates() const { return FUpdates; }

 private:
  void Fill();
  void Relabel(const std::vector<TPersistent*>& Changed);
  void ShowSelection();
  void ItemsSelected();
  TFormDocument* FDocument = nullptr;
  // The form's components, in its order, as the items were made for them.
  TComponent* FShownRoot = nullptr;
  std::vector<TComponent*> FShown;
  std::unordered_map<const TPersistent*, QTreeWidgetItem*> FItems;  // each component's item
  bool FSelecting = false;  // the tree itself is telling the document
  int FUpdates = 0;
};
