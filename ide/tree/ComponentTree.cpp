#include "ide/tree/ComponentTree.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "ide/document/ComponentHolder.h"
#include "vcl/QtEntry.h"

namespace {

// Runs Fn with Flag set, clearing it again however Fn ends.
template <class F>
void WithFlag(bool& Flag, F&& Fn) {
  Flag = true;
  try {
    Fn();
  } catch (...) {
    Flag = false;
    throw;
  }
  Flag = false;
}

// The in-place editor shows the name alone, and its commit goes to the
// document as a rename rather than into the model.
class TNameDelegate : public QStyledItemDelegate {
 public:
  explicit TNameDelegate(TComponentTree* Tree) : QStyledItemDelegate(Tree), FTree(Tree) {}
  void setEditorData(QWidget* Editor, const QModelIndex& Index) const override {
    auto* Line = qobject_cast<QLineEdit*>(Editor);
    const TComponent* C = FTree->ComponentAt(Index);
    if (!Line || !C) return QStyledItemDelegate::setEditorData(Editor, Index);
    Line->setText(QString::fromStdString(C->GetName()));
    Line->selectAll();
  }
  void setModelData(QWidget* Editor, QAbstractItemModel*, const QModelIndex& Index) const override {
    if (auto* Line = qobject_cast<QLineEdit*>(Editor))
      GuardQtEntry([&] { FTree->Rename(Index, Line->text()); });
  }

 private:
  TComponentTree* FTree;
};

}  // namespace

TComponentTree::TComponentTree(QWidget* Parent)
    : QTreeView(Parent), FModel(new TComponentTreeModel(this)) {
  setObjectName(QStringLiteral("ComponentTree"));
  setAccessibleName(tr("Components"));
  setAccessibleDescription(
      tr("The form and its components. Selecting one here "
         "selects it on the form; a double-click opens its "
         "editor."));
  setModel(FModel);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Every row is one line of the same font: the view then finds a row's
  // place without measuring each one before it, which on a large form costs
  // a text layout per component for every selection shown.
  setUniformRowHeights(true);
  setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  setItemDelegate(new TNameDelegate(this));
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, Guarded([this] {
            if (!FShowing) RowsSelected();
          }));
  connect(this, &QAbstractItemView::doubleClicked, this, Guarded([this](const QModelIndex& Index) {
            if (FDocument) FDocument->EditComponent(ComponentAt(Index));
          }));
  connect(this, &QTreeView::collapsed, this,
          [this](const QModelIndex& Index) { FClosed.insert(ComponentAt(Index)); });
  connect(this, &QTreeView::expanded, this, [this](const QModelIndex& Index) {
    if (!FClosed.empty()) FClosed.erase(ComponentAt(Index));
  });
}

void TComponentTree::SetDocument(TFormDocument* Doc) {
  FDocument = Doc;
  FClosed.clear();
  Fill();
}

void TComponentTree::DocumentChanged(const TFormUpdate& Update) {
  if (!FDocument) return;
  if (Update.Has(fuComponents)) {
    // Components that came or went take or drop their rows, and names may
    // have changed in place; anything else fills the tree again.
    if (TakeIn(Update) && !StructureChanged(Update))
      Relabel(Update);
    else
      Fill();
  } else if (Update.Has(fuSelection)) {
    ++FUpdates;
    ShowSelection();
  }
}

void TComponentTree::Fill() {
  ++FUpdates;
  TComponent* Root = FDocument ? FDocument->GetRoot() : nullptr;
  FModel->Show(Root);
  KeepShown(Root);
  if (!Root) {
    FClosed.clear();
    return;
  }
  std::erase_if(FClosed, [this](const TComponent* C) { return !IndexOf(C).isValid(); });
  // Every row open but those the user closed, marked while the view's
  // layout waits, so the view lays the rows out once and keeps a mark only
  // where there is something to show.
  scheduleDelayedItemsLayout();
  FModel->EachHolder([this](const QModelIndex& Index) { Open(Index); });
  ShowSelection();
}

void TComponentTree::KeepShown(const TComponent* Root) {
  FShownCount = Root ? static_cast<size_t>(Root->ComponentCount()) : 0;
  FShownOrder = OrderDigest(Root);
}

// Each component's address mixed in after those before it, so that another
// order, or another component in a place, gives another digest.
uint64_t TComponentTree::OrderDigest(const TComponent* Root) {
  uint64_t D = 0;
  for (int I = 0; Root && I < Root->ComponentCount(); ++I) {
    uint64_t A = reinterpret_cast<uintptr_t>(Root->Components(I));
    A = (A ^ (A >> 31)) * 0xBF58476D1CE4E5B9ull;
    D = (D ^ A ^ (A >> 29)) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull;
  }
  return D;
}

void TComponentTree::Open(const QModelIndex& Index) {
  if (!FClosed.count(ComponentAt(Index))) expand(Index);
}

// Drops the rows of the components that went and adds those of the ones
// that came, each where the hierarchy puts it, touching no other row. False
// when the update says the form's list was read anew, or the rows do not
// come out as the form now is: the tree is then filled again.
bool TComponentTree::TakeIn(const TFormUpdate& Update) {
  TComponent* Root = FDocument->GetRoot();
  if (FModel->Root() != Root) return false;
  if (Update.Came.empty() && Update.Went.empty()) return !Update.Rearranged;
  // Rows come and go one at a time at the cost of their neighbours; many at
  // once (a paste, its undo) are filled again, which costs the form once.
  constexpr size_t MostTakenOneByOne = 64;
  if (Update.Rearranged || Update.Came.size() + Update.Went.size() > MostTakenOneByOne)
    return false;
  bool Taken = false;
  WithFlag(FShowing, [&] { Taken = DropWent(Update.Went) && AddCame(Update.Came); });
  if (!Taken || FModel->Count() != static_cast<size_t>(Root->ComponentCount()) + 1) return false;
  KeepShown(Root);
  return true;
}

// What a component stores goes with it; a row whose component stayed under
// one that went leaves the rows as they are, and false.
bool TComponentTree::DropWent(const std::vector<const TComponent*>& Went) {
  const std::unordered_set<const TComponent*> Gone(Went.begin(), Went.end());
  // Only compared: the components are freed.
  std::vector<const TComponent*> Tops;
  for (const TComponent* C : Went) {
    if (!IndexOf(C).isValid()) continue;  // never shown
    if (!FModel->HolderOf(C)) return false;
    std::vector<const TComponent*> Inside{C};
    for (size_t I = 0; I < Inside.size(); ++I) {
      if (!Gone.count(Inside[I])) return false;
      for (const TComponent* K : FModel->Held(Inside[I])) Inside.push_back(K);
    }
    Tops.push_back(C);
  }
  for (const TComponent* C : Tops) {
    if (!IndexOf(C).isValid()) continue;  // went with one dropped before
    FModel->Remove(C);
  }
  for (const TComponent* C : Went) FClosed.erase(C);
  return true;
}

// Each that came goes among its holder's rows where what the holder stores
// puts it, with what it stores; false when its holder shows no row or the
// holder's rows, with it, are not what the holder stores.
bool TComponentTree::AddCame(const std::vector<TComponent*>& Came) {
  TComponent* Root = FDocument->GetRoot();
  for (TComponent* C : Came) {
    if (IndexOf(C).isValid()) continue;  // came inside one taken in before
    TComponent* Holder = StoredIn(C, Root);
    if (!IndexOf(Holder).isValid()) return false;
    const std::vector<TComponent*> Kids = StoredInside(Holder, Root);
    const std::vector<TComponent*>& Rows = FModel->Held(Holder);
    const auto At = std::find(Kids.begin(), Kids.end(), C);
    if (At == Kids.end() || Rows.size() + 1 != Kids.size()) return false;
    const size_t Row = static_cast<size_t>(At - Kids.begin());
    for (size_t I = 0; I < Rows.size(); ++I)
      if (Rows[I] != Kids[I < Row ? I : I + 1]) return false;
    FModel->Insert(Holder, static_cast<int>(Row), C,
                   [Root](TComponent* X) { return StoredInside(X, Root); });
    // The holder opens with its first row, and what came opens too.
    std::vector<TComponent*> Opened{Holder, C};
    for (size_t I = 1; I < Opened.size(); ++I)
      for (TComponent* K : FModel->Held(Opened[I])) Opened.push_back(K);
    for (TComponent* X : Opened)
      if (!FModel->Held(X).empty()) Open(IndexOf(X));
  }
  return true;
}

// The same components in the same order, each changed one still inside the
// one its row is under.
bool TComponentTree::StructureChanged(const TFormUpdate& Update) const {
  TComponent* Root = FDocument->GetRoot();
  if (FModel->Root() != Root || FShownCount != static_cast<size_t>(Root->ComponentCount()) ||
      FShownOrder != OrderDigest(Root))
    return true;
  for (TPersistent* P : Update.Objects)
    if (const QModelIndex I = IndexOf(P); I.isValid() && I.parent().isValid())
      if (FModel->HolderOf(P) != StoredIn(ComponentAt(I), Root)) return true;
  return false;
}

// Only the changed components can have a new name.
void TComponentTree::Relabel(const TFormUpdate& Update) {
  ++FUpdates;
  for (TPersistent* P : Update.Objects) FModel->Relabel(P);
  ShowSelection();
}

// A selection made elsewhere (the surface, an editor, the collection editor)
// shows in the tree when it is made of components. It is handed to the view
// as one selection of ranges, each run of neighbouring siblings one range, so
// its cost follows the selection's size, not the form's.
void TComponentTree::ShowSelection() {
  if (FSelecting || !FDocument) return;
  // The selected rows under each row (the rows under one row share the
  // record an index names).
  std::unordered_map<const void*, std::vector<QModelIndex>> Rows;
  for (TPersistent* P : FDocument->Selection())
    if (const QModelIndex I = IndexOf(P); I.isValid()) Rows[I.internalPointer()].push_back(I);
  QItemSelection Chosen;
  for (auto& [Parent, Indexes] : Rows) {
    std::sort(Indexes.begin(), Indexes.end(),
              [](const QModelIndex& A, const QModelIndex& B) { return A.row() < B.row(); });
    for (size_t I = 0; I < Indexes.size(); ++I) {
      if (I > 0 && Indexes[I].row() == Indexes[I - 1].row()) continue;  // selected twice
      if (I > 0 && Indexes[I].row() == Indexes[I - 1].row() + 1)
        Chosen.last() = QItemSelectionRange(Chosen.last().topLeft(), Indexes[I]);
      else
        Chosen.append(QItemSelectionRange(Indexes[I]));
    }
  }
  WithFlag(FShowing,
           [&] { selectionModel()->select(Chosen, QItemSelectionModel::ClearAndSelect); });
}

// The selected rows' components in the tree's order, each row once.
std::vector<TComponent*> TComponentTree::SelectedInOrder() const {
  std::vector<std::pair<std::vector<int>, TComponent*>> Keyed;
  for (const QModelIndex& I : selectionModel()->selectedIndexes()) {
    std::vector<int> Path;
    for (QModelIndex At = I; At.isValid(); At = At.parent()) Path.push_back(At.row());
    std::reverse(Path.begin(), Path.end());
    Keyed.emplace_back(std::move(Path), ComponentAt(I));
  }
  std::sort(Keyed.begin(), Keyed.end(),
            [](const auto& A, const auto& B) { return A.first < B.first; });
  std::vector<TComponent*> Result;
  for (size_t I = 0; I < Keyed.size(); ++I)
    if (I == 0 || Keyed[I].first != Keyed[I - 1].first) Result.push_back(Keyed[I].second);
  return Result;
}

void TComponentTree::RowsSelected() {
  if (!FDocument) return;
  const std::vector<TComponent*> Chosen = SelectedInOrder();
  WithFlag(FSelecting, [&] {
    FDocument->SetSelection(std::vector<TPersistent*>(Chosen.begin(), Chosen.end()));
  });
}

void TComponentTree::Rename(const QModelIndex& Index, const QString& Name) {
  if (TComponent* C = ComponentAt(Index); C && FDocument)
    FDocument->RenameComponent(C, Name.toStdString());
}

// The dragged components: the selected ones, but the form and those inside
// another selected one, which go with it.
std::vector<TComponent*> TComponentTree::Dragged() const {
  std::vector<TComponent*> Result;
  if (!FDocument || !FDragStructure) return Result;
  const std::vector<TComponent*> Selected = SelectedInOrder();
  const std::unordered_set<const TComponent*> Chosen(Selected.begin(), Selected.end());
  for (TComponent* C : Selected) {
    if (C == FDocument->GetRoot()) continue;
    bool Inside = false;
    for (const TComponent* P = FDragStructure->Parent(C); P && !Inside;
         P = FDragStructure->Parent(P))
      Inside = Chosen.count(P) > 0;
    if (!Inside) Result.push_back(C);
  }
  return Result;
}

// The row under the pointer, and whether the point is near its top or its
// bottom (beside it) or in its middle (into it); past the last row, the
// end of the form.
TComponentTree::TDropTarget TComponentTree::DropTarget(const QPoint& At) const {
  TDropTarget Target;
  if (!FDocument || !FDragStructure) return Target;
  TComponent* Root = FDocument->GetRoot();
  const std::vector<TComponent*> Moving = Dragged();
  if (Moving.empty()) return Target;
  auto Fits = [&](TComponent* Holder) {
    return std::all_of(Moving.begin(), Moving.end(),
                       [&](const TComponent* C) { return CanStore(*FDragStructure, Holder, C); });
  };
  const QModelIndex Over = indexAt(At);
  if (!Over.isValid()) {
    if (!Fits(Root)) return Target;
    Target.Holder = Root;
    const QRect Last = visualRect(IndexOf(Root));
    Target.Mark = QRect(0, Last.bottom(), viewport()->width(), 2);
    return Target;
  }
  TComponent* On = ComponentAt(Over);
  const QRect R = visualRect(Over);
  const int Edge = std::max(2, R.height() / 4);
  const bool Into = At.y() >= R.top() + Edge && At.y() <= R.bottom() - Edge;
  const QModelIndex Up = Over.parent();
  if ((Into || !Up.isValid()) && Fits(On)) {
    Target.Holder = On;
    Target.Mark = R.adjusted(0, 0, -1, -1);
    return Target;
  }
  if (!Up.isValid()) return Target;  // nothing stands beside the form
  const bool After = At.y() > R.center().y();
  TComponent* Holder = ComponentAt(Up);
  if (!Fits(Holder)) return Target;
  const std::vector<TComponent*>& Kids = FDragStructure->Children(Holder);
  auto It = std::find(Kids.begin(), Kids.end(), On);
  if (It != Kids.end() && After) ++It;
  // What is dragged is no place to drop before.
  while (It != Kids.end() && std::find(Moving.begin(), Moving.end(), *It) != Moving.end()) ++It;
  Target.Holder = Holder;
  Target.Anchor = It == Kids.end() ? nullptr : *It;
  Target.Mark = QRect(R.left(), After ? R.bottom() : R.top() - 1, R.width(), 2);
  return Target;
}

void TComponentTree::mousePressEvent(QMouseEvent* Event) {
  FPressAt = Event->position().toPoint();
  const QModelIndex Row = indexAt(FPressAt);
  FPressedItem = Event->button() == Qt::LeftButton && Row.isValid() && Row.parent().isValid();
  QTreeView::mousePressEvent(Event);
}

void TComponentTree::mouseMoveEvent(QMouseEvent* Event) {
  const QPoint At = Event->position().toPoint();
  GuardQtEntry([&] {
    if (!FDragStructure && FPressedItem && FDocument && (Event->buttons() & Qt::LeftButton) &&
        (At - FPressAt).manhattanLength() >= QApplication::startDragDistance()) {
      FDragStructure = std::make_unique<TFormStructure>(FDocument->GetRoot());
      viewport()->setCursor(Qt::DragMoveCursor);
    }
    if (!FDragStructure) return;
    FTarget = DropTarget(At);
    viewport()->setCursor(FTarget.Holder ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    viewport()->update();
  });
  if (!FDragStructure) QTreeView::mouseMoveEvent(Event);
}

void TComponentTree::mouseReleaseEvent(QMouseEvent* Event) {
  FPressedItem = false;
  if (!FDragStructure) return QTreeView::mouseReleaseEvent(Event);
  GuardQtEntry([&] {
    const TDropTarget Target = DropTarget(Event->position().toPoint());
    Drop(Target);
  });
  EndDrag();
}

void TComponentTree::keyPressEvent(QKeyEvent* Event) {
  if (FDragStructure && Event->key() == Qt::Key_Escape) return EndDrag();
  const bool Step = (Event->key() == Qt::Key_Up || Event->key() == Qt::Key_Down) &&
                    Event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
  if (Step && FDocument) {
    GuardQtEntry([&] { StepAmongNeighbours(Event->key() == Qt::Key_Up ? -1 : 1); });
    return;
  }
  QTreeView::keyPressEvent(Event);
}

// The keyboard's way to reorder: the one selected component moves one place
// among the ones stored beside it.
void TComponentTree::StepAmongNeighbours(int By) {
  const std::vector<TComponent*> Chosen = FDocument->SelectedComponents();
  if (Chosen.size() != 1) return;
  const TFormStructure Structure(FDocument->GetRoot());
  TComponent* Holder = Structure.Parent(Chosen.front());
  if (!Holder) return;
  const std::vector<TComponent*>& Kids = Structure.Children(Holder);
  const int At =
      static_cast<int>(std::find(Kids.begin(), Kids.end(), Chosen.front()) - Kids.begin());
  if (At + By < 0 || At + By >= static_cast<int>(Kids.size())) return;
  FDocument->MoveComponent(Chosen.front(), Holder, At + By);
}

void TComponentTree::EndDrag() {
  FDragStructure.reset();
  FPressedItem = false;
  FTarget = TDropTarget();
  viewport()->unsetCursor();
  viewport()->update();
}

void TComponentTree::paintEvent(QPaintEvent* Event) {
  QTreeView::paintEvent(Event);
  if (!FDragStructure || !FTarget.Holder) return;
  QPainter P(viewport());
  P.setPen(QPen(palette().color(QPalette::Highlight), 2));
  P.setBrush(Qt::NoBrush);
  P.drawRect(FTarget.Mark);
}

// Each dragged component goes before the anchor, among what the holder
// stores by then; several are one change.
void TComponentTree::Drop(const TDropTarget& Target) {
  if (!Target.Holder || !FDocument) return;
  const std::vector<TComponent*> Moving = Dragged();
  std::optional<TFormChange> Change;
  if (Moving.size() > 1)
    Change.emplace(*FDocument, "Move " + IntToStr(Integer(Moving.size())) + " components");
  for (TComponent* C : Moving) {
    const TFormStructure Now(FDocument->GetRoot());
    std::vector<TComponent*> Kids = Now.Children(Target.Holder);
    Kids.erase(std::remove(Kids.begin(), Kids.end(), C), Kids.end());
    const auto At = std::find(Kids.begin(), Kids.end(), Target.Anchor);
    FDocument->MoveComponent(C, Target.Holder, static_cast<int>(At - Kids.begin()));
  }
  if (Moving.size() > 1)
    FDocument->SetSelection(std::vector<TPersistent*>(Moving.begin(), Moving.end()));
}
