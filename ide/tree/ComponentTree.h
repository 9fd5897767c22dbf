// The component tree: the open form and its components, one row each
// ("Planner1: TORXIWWebPlanner", "Button1: TButton (not loaded)" for a class
// the designer has no code for), each under the component it is stored
// inside, in stored order. Selecting rows selects the components (in
// the tree's order, so the first one is predictable); a double-click runs the
// component's editor. F2, or a second click on a selected row, renames it
// in place (Enter commits, Escape cancels); dragging rows moves their
// components among the ones beside them, or into a component that stores
// controls (a panel, a group box, a page, the form), and Ctrl+Shift+Up and
// Ctrl+Shift+Down move the selected one a place among its neighbours. Each
// is one change of the document's. A row the user closed stays closed while
// its component stays on the form, through any change and its undo.
#pragma once

#include <QCoreApplication>
#include <QTreeView>
#include <cstdint>
#include <memory>
#include <unordered_set>

#include "ide/document/FormDocument.h"
#include "ide/document/FormStructure.h"
#include "ide/tree/ComponentTreeModel.h"

class TComponentTree : public QTreeView {
  Q_DECLARE_TR_FUNCTIONS(TComponentTree)

 public:
  explicit TComponentTree(QWidget* Parent = nullptr);

  // Shows Doc (null: nothing); the tree never owns it.
  void SetDocument(TFormDocument* Doc);
  // What changed in the document: components added, removed or renamed, or
  // another selection.
  void DocumentChanged(const TFormUpdate& Update);
  // How many times the tree has brought its rows up to date: once per
  // change that it shows.
  int Updates() const { return FUpdates; }

  // The component a row stands for, and a component's row (invalid when it
  // has none).
  TComponent* ComponentAt(const QModelIndex& Index) const { return FModel->ComponentAt(Index); }
  QModelIndex IndexOf(const TPersistent* C) const { return FModel->IndexOf(C); }

  // Renames the component Index stands for (the in-place editor's commit).
  void Rename(const QModelIndex& Index, const QString& Name);

 protected:
  // A drag of rows is the tree's own, from the press to the release
  // (Escape cancels it), with a line or a frame showing where they go.
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;

 private:
  // Where a drop at a point would put the dragged components: into
  // Holder, before Anchor (null: last); no Holder when it cannot. Mark is
  // what shows it: a line above or below a row, or a frame around one.
  struct TDropTarget {
    TComponent* Holder = nullptr;
    TComponent* Anchor = nullptr;
    QRect Mark;
  };
  TDropTarget DropTarget(const QPoint& At) const;
  std::vector<TComponent*> Dragged() const;
  void Drop(const TDropTarget& Target);
  void StepAmongNeighbours(int By);
  void EndDrag();
  bool StructureChanged(const TFormUpdate& Update) const;
  bool TakeIn(const TFormUpdate& Update);
  bool DropWent(const std::vector<const TComponent*>& Went);
  bool AddCame(const std::vector<TComponent*>& Came);
  void Fill();
  void KeepShown(const TComponent* Root);
  static uint64_t OrderDigest(const TComponent* Root);
  void Open(const QModelIndex& Index);
  void Relabel(const TFormUpdate& Update);
  void ShowSelection();
  void RowsSelected();
  std::vector<TComponent*> SelectedInOrder() const;
  TFormDocument* FDocument = nullptr;
  TComponentTreeModel* FModel;  // the tree's own
  // The form's components as the rows were made for them: how many, and a
  // digest of their order (a copy of the list would cost a pointer each).
  size_t FShownCount = 0;
  uint64_t FShownOrder = 0;
  // The components whose rows the user closed.
  std::unordered_set<const TComponent*> FClosed;
  bool FSelecting = false;  // the tree itself is telling the document
  bool FShowing = false;    // the tree is showing the document's selection
  // The form's hierarchy while rows are dragged; the form stays as it is
  // until the drop.
  std::unique_ptr<TFormStructure> FDragStructure;
  QPoint FPressAt;
  bool FPressedItem = false;  // the left button went down on a component's row
  TDropTarget FTarget;
  int FUpdates = 0;
};
