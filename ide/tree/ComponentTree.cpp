#include "ide/tree/ComponentTree.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QStyledItemDelegate>
#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "ide/document/ComponentHolder.h"
#include "rtl/Placeholder.h"
#include "vcl/QtEntry.h"

namespace {

constexpr int ObjectRole = Qt::UserRole;

QString ComponentText(TComponent* C) {
  if (auto* P = dynamic_cast<TPlaceholder*>(C))
    return TComponentTree::tr("%1: %2 (not loaded)")
        .arg(QString::fromStdString(C->GetName()), QString::fromStdString(P->FormClassName()));
  return QStringLiteral("%1: %2").arg(QString::fromStdString(C->GetName()),
                                      QString::fromStdString(C->ClassName()));
}

TComponent* ComponentOf(const QTreeWidgetItem* Item) {
  return Item ? static_cast<TComponent*>(Item->data(0, ObjectRole).value<void*>()) : nullptr;
}

QTreeWidgetItem* ItemFor(TComponent* C, bool IsRoot) {
  auto* Item = new QTreeWidgetItem({ComponentText(C)});
  Item->setData(0, ObjectRole, QVariant::fromValue(static_cast<void*>(C)));
  Qt::ItemFlags Flags = Item->flags() | Qt::ItemIsEditable | Qt::ItemIsDropEnabled;
  if (IsRoot)
    Flags &= ~Qt::ItemIsDragEnabled;
  else
    Flags |= Qt::ItemIsDragEnabled;
  Item->setFlags(Flags);
  return Item;
}

// The in-place editor shows the name alone, and its commit goes to the
// document as a rename rather than into the item.
class TNameDelegate : public QStyledItemDelegate {
 public:
  explicit TNameDelegate(TComponentTree* Tree) : QStyledItemDelegate(Tree), FTree(Tree) {}
  void setEditorData(QWidget* Editor, const QModelIndex& Index) const override {
    auto* Line = qobject_cast<QLineEdit*>(Editor);
    const TComponent* C = ComponentOf(FTree->itemFromIndex(Index));
    if (!Line || !C) return QStyledItemDelegate::setEditorData(Editor, Index);
    Line->setText(QString::fromStdString(C->GetName()));
    Line->selectAll();
  }
  void setModelData(QWidget* Editor, QAbstractItemModel*, const QModelIndex& Index) const override {
    auto* Line = qobject_cast<QLineEdit*>(Editor);
    QTreeWidgetItem* Item = FTree->itemFromIndex(Index);
    if (Line && Item) GuardQtEntry([&] { FTree->Rename(Item, Line->text()); });
  }

 private:
  TComponentTree* FTree;
};

}  // namespace

TComponentTree::TComponentTree(QWidget* Parent) : QTreeWidget(Parent) {
  setObjectName(QStringLiteral("ComponentTree"));
  setHeaderLabel(tr("Components"));
  setAccessibleName(tr("Components"));
  setAccessibleDescription(
      tr("The form and its components. Selecting one here "
         "selects it on the form; a double-click opens its "
         "editor."));
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  setItemDelegate(new TNameDelegate(this));
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  connect(this, &QTreeWidget::itemSelectionChanged, this, Guarded([this] { ItemsSelected(); }));
  connect(this, &QTreeWidget::itemDoubleClicked, this, Guarded([this](QTreeWidgetItem* Item) {
            if (FDocument) FDocument->EditComponent(ComponentOf(Item));
          }));
}

void TComponentTree::SetDocument(TFormDocument* Doc) {
  FDocument = Doc;
  Fill();
}

void TComponentTree::DocumentChanged(const TFormUpdate& Update) {
  if (!FDocument) return;
  if (Update.Has(fuComponents)) {
    // Names may have changed in place; anything else fills the tree again.
    if (!StructureChanged(Update))
      Relabel(Update.Objects);
    else
      Fill();
  } else if (Update.Has(fuSelection)) {
    ++FUpdates;
    ShowSelection();
  }
}

void TComponentTree::Fill() {
  ++FUpdates;
  const QSignalBlocker Block(this);
  clear();
  FShown.clear();
  FItems.clear();
  FShownRoot = nullptr;
  if (!FDocument) return;
  TComponent* Root = FDocument->GetRoot();
  FShownRoot = Root;
  for (int I = 0; I < Root->ComponentCount(); ++I) FShown.push_back(Root->Components(I));
  // Each component under the one it is stored inside, in stored order.
  const TFormStructure Structure(Root);
  QTreeWidgetItem* RootItem = ItemFor(Root, true);
  FItems.emplace(Root, RootItem);
  std::vector<std::pair<TComponent*, QTreeWidgetItem*>> Open{{Root, RootItem}};
  while (!Open.empty()) {
    auto [C, Item] = Open.back();
    Open.pop_back();
    QList<QTreeWidgetItem*> Items;
    for (TComponent* Child : Structure.Children(C)) {
      Items.append(ItemFor(Child, false));
      FItems.emplace(Child, Items.back());
      Open.emplace_back(Child, Items.back());
    }
    Item->addChildren(Items);
  }
  addTopLevelItem(RootItem);
  expandAll();
  ShowSelection();
}

// The same components in the same order, each changed one still inside the
// one its item is under.
bool TComponentTree::StructureChanged(const TFormUpdate& Update) const {
  TComponent* Root = FDocument->GetRoot();
  if (FShownRoot != Root || FShown.size() != static_cast<size_t>(Root->ComponentCount()))
    return true;
  for (int I = 0; I < Root->ComponentCount(); ++I)
    if (FShown[static_cast<size_t>(I)] != Root->Components(I)) return true;
  for (TPersistent* P : Update.Objects)
    if (const auto It = FItems.find(P); It != FItems.end() && It->second->parent())
      if (ComponentOf(It->second->parent()) != StoredIn(ComponentOf(It->second), Root)) return true;
  return false;
}

// Only the changed components can have a new name.
void TComponentTree::Relabel(const std::vector<TPersistent*>& Changed) {
  ++FUpdates;
  for (TPersistent* P : Changed)
    if (const auto It = FItems.find(P); It != FItems.end())
      if (const QString Text = ComponentText(ComponentOf(It->second)); It->second->text(0) != Text)
        It->second->setText(0, Text);
  ShowSelection();
}

// A selection made elsewhere (the surface, an editor, the collection editor)
// shows in the tree when it is made of components. It is handed to the view
// as one selection of ranges, each run of neighbouring siblings one range, so
// its cost follows the selection's size, not the form's.
void TComponentTree::ShowSelection() {
  if (FSelecting || !FDocument) return;
  // The selected rows under each parent item.
  std::unordered_map<const QTreeWidgetItem*, std::vector<QModelIndex>> Rows;
  for (TPersistent* P : FDocument->Selection())
    if (const auto It = FItems.find(P); It != FItems.end())
      Rows[It->second->parent()].push_back(indexFromItem(It->second));
  QItemSelection Items;
  for (auto& [Parent, Indexes] : Rows) {
    std::sort(Indexes.begin(), Indexes.end(),
              [](const QModelIndex& A, const QModelIndex& B) { return A.row() < B.row(); });
    for (size_t I = 0; I < Indexes.size(); ++I) {
      if (I > 0 && Indexes[I].row() == Indexes[I - 1].row()) continue;  // selected twice
      if (I > 0 && Indexes[I].row() == Indexes[I - 1].row() + 1)
        Items.last() = QItemSelectionRange(Items.last().topLeft(), Indexes[I]);
      else
        Items.append(QItemSelectionRange(Indexes[I]));
    }
  }
  const QSignalBlocker Block(this);
  selectionModel()->select(Items, QItemSelectionModel::ClearAndSelect);
}

void TComponentTree::ItemsSelected() {
  if (!FDocument) return;
  std::vector<TPersistent*> Objects;
  for (QTreeWidgetItemIterator It(this, QTreeWidgetItemIterator::Selected); *It; ++It)
    Objects.push_back(ComponentOf(*It));
  FSelecting = true;
  try {
    FDocument->SetSelection(std::move(Objects));
  } catch (...) {
    FSelecting = false;
    throw;
  }
  FSelecting = false;
}

void TComponentTree::Rename(QTreeWidgetItem* Item, const QString& Name) {
  if (TComponent* C = ComponentOf(Item); C && FDocument)
    FDocument->RenameComponent(C, Name.toStdString());
}

// The dragged components: the selected ones, but the form and those inside
// another selected one, which go with it.
std::vector<TComponent*> TComponentTree::Dragged() const {
  std::vector<TComponent*> Result;
  if (!FDocument || !FDragStructure) return Result;
  std::unordered_set<const TComponent*> Chosen;
  for (QTreeWidgetItemIterator It(const_cast<TComponentTree*>(this),
                                  QTreeWidgetItemIterator::Selected);
       *It; ++It)
    Chosen.insert(ComponentOf(*It));
  for (QTreeWidgetItemIterator It(const_cast<TComponentTree*>(this),
                                  QTreeWidgetItemIterator::Selected);
       *It; ++It) {
    TComponent* C = ComponentOf(*It);
    if (C == FDocument->GetRoot()) continue;
    bool Inside = false;
    for (const TComponent* P = FDragStructure->Parent(C); P && !Inside;
         P = FDragStructure->Parent(P))
      Inside = Chosen.count(P) > 0;
    if (!Inside) Result.push_back(C);
  }
  return Result;
}

// The item under the pointer and the drop indicator's place beside it or on
// it, as the view worked them out while the pointer moved.
TComponentTree::TDropTarget TComponentTree::DropTarget(const QPoint& At) const {
  TDropTarget Target;
  if (!FDocument || !FDragStructure) return Target;
  TComponent* Root = FDocument->GetRoot();
  const std::vector<TComponent*> Moving = Dragged();
  if (Moving.empty()) return Target;
  QTreeWidgetItem* Over = itemAt(At);
  TComponent* On = ComponentOf(Over);
  switch (dropIndicatorPosition()) {
    case QAbstractItemView::OnItem:
      Target.Holder = On;
      break;
    case QAbstractItemView::OnViewport:
      Target.Holder = Root;
      break;
    case QAbstractItemView::AboveItem:
    case QAbstractItemView::BelowItem: {
      if (!Over || !Over->parent()) return Target;  // nothing stands beside the form
      Target.Holder = ComponentOf(Over->parent());
      const std::vector<TComponent*>& Kids = FDragStructure->Children(Target.Holder);
      auto It = std::find(Kids.begin(), Kids.end(), On);
      if (It != Kids.end() && dropIndicatorPosition() == QAbstractItemView::BelowItem) ++It;
      // What is dragged is no place to drop before.
      while (It != Kids.end() && std::find(Moving.begin(), Moving.end(), *It) != Moving.end()) ++It;
      Target.Anchor = It == Kids.end() ? nullptr : *It;
      break;
    }
  }
  for (TComponent* C : Moving)
    if (!CanStore(*FDragStructure, Target.Holder, C)) return {};
  return Target;
}

// The view's own drag, with the form's hierarchy at hand; the components
// move on the drop, and the tree shows them where the document has them.
void TComponentTree::startDrag(Qt::DropActions) {
  GuardQtEntry([&] {
    if (!FDocument) return;
    QModelIndexList Indexes;
    for (const QModelIndex& I : selectedIndexes())
      if (model()->flags(I) & Qt::ItemIsDragEnabled) Indexes.append(I);
    if (Indexes.isEmpty()) return;
    FDragStructure = std::make_unique<TFormStructure>(FDocument->GetRoot());
    auto* Drag = new QDrag(this);
    Drag->setMimeData(model()->mimeData(Indexes));
    Drag->exec(Qt::MoveAction);
    FDragStructure.reset();
  });
}

void TComponentTree::dragEnterEvent(QDragEnterEvent* Event) {
  if (Event->source() != this || !FDragStructure) return Event->ignore();
  QTreeWidget::dragEnterEvent(Event);
  Event->acceptProposedAction();
}

void TComponentTree::dragMoveEvent(QDragMoveEvent* Event) {
  if (Event->source() != this || !FDragStructure) return Event->ignore();
  QTreeWidget::dragMoveEvent(Event);
  const bool Fits = GuardQtEntry(
      false, [&] { return DropTarget(Event->position().toPoint()).Holder != nullptr; });
  if (Fits)
    Event->acceptProposedAction();
  else
    Event->ignore();
}

void TComponentTree::dropEvent(QDropEvent* Event) {
  Event->ignore();
  GuardQtEntry([&] {
    if (Event->source() != this || !FDocument || !FDragStructure) return;
    const TDropTarget Target = DropTarget(Event->position().toPoint());
    if (!Target.Holder) return;
    const std::vector<TComponent*> Moving = Dragged();
    // Told as a copy: the view's drag would otherwise take the items out
    // itself.
    Event->setDropAction(Qt::CopyAction);
    Event->accept();
    // Several are one change, named for them all.
    std::optional<TFormChange> Change;
    if (Moving.size() > 1)
      Change.emplace(*FDocument, "Move " + IntToStr(Integer(Moving.size())) + " components");
    for (TComponent* C : Moving) {
      // Each goes before the anchor, among what the holder stores by then.
      const TFormStructure Now(FDocument->GetRoot());
      std::vector<TComponent*> Kids = Now.Children(Target.Holder);
      Kids.erase(std::remove(Kids.begin(), Kids.end(), C), Kids.end());
      const auto At = std::find(Kids.begin(), Kids.end(), Target.Anchor);
      FDocument->MoveComponent(C, Target.Holder, static_cast<int>(At - Kids.begin()));
    }
    if (Moving.size() > 1)
      FDocument->SetSelection(std::vector<TPersistent*>(Moving.begin(), Moving.end()));
  });
}
