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

// An item holding its component and its label and nothing else: a form's
// every component has one, so it keeps no table of roles and values.
class TComponentItem : public QTreeWidgetItem {
 public:
  explicit TComponentItem(TComponent* C)
      : QTreeWidgetItem(UserType), FComponent(C), FText(ComponentText(C)) {
    setFlags(flags() | Qt::ItemIsEditable);
  }

  QVariant data(int Column, int Role) const override {
    if (Column == 0 && (Role == Qt::DisplayRole || Role == Qt::EditRole)) return FText;
    if (Column == 0 && Role == ObjectRole)
      return QVariant::fromValue(static_cast<void*>(FComponent));
    return QTreeWidgetItem::data(Column, Role);
  }
  void setData(int Column, int Role, const QVariant& Value) override {
    if (Column != 0 || (Role != Qt::DisplayRole && Role != Qt::EditRole))
      return QTreeWidgetItem::setData(Column, Role, Value);
    if (Value.toString() == FText) return;
    FText = Value.toString();
    emitDataChanged();
  }

 private:
  TComponent* FComponent;
  QString FText;
};

QTreeWidgetItem* ItemFor(TComponent* C) { return new TComponentItem(C); }

// Item and every item under it.
std::vector<QTreeWidgetItem*> Subtree(QTreeWidgetItem* Item) {
  std::vector<QTreeWidgetItem*> Items{Item};
  for (size_t I = 0; I < Items.size(); ++I)
    for (int K = 0; K < Items[I]->childCount(); ++K) Items.push_back(Items[I]->child(K));
  return Items;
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
  // Every item is one line of the same font: the view then finds an item's
  // place without measuring each one before it, which on a large form costs
  // a text layout per component for every selection shown.
  setUniformRowHeights(true);
  setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  setItemDelegate(new TNameDelegate(this));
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
    // Components that came or went take or drop their items, and names may
    // have changed in place; anything else fills the tree again.
    if (TakeIn(Update) && !StructureChanged(Update))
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
  QTreeWidgetItem* RootItem = ItemFor(Root);
  FItems.emplace(Root, RootItem);
  std::vector<QTreeWidgetItem*> Holders;  // the items with items under them
  {
    // Each component under the one it is stored inside, in stored order;
    // the structure goes before the view lays the items out.
    const TFormStructure Structure(Root);
    std::vector<std::pair<TComponent*, QTreeWidgetItem*>> Open{{Root, RootItem}};
    while (!Open.empty()) {
      auto [C, Item] = Open.back();
      Open.pop_back();
      QList<QTreeWidgetItem*> Items;
      for (TComponent* Child : Structure.Children(C)) {
        Items.append(ItemFor(Child));
        FItems.emplace(Child, Items.back());
        Open.emplace_back(Child, Items.back());
      }
      if (Items.isEmpty()) continue;
      Item->addChildren(Items);
      Holders.push_back(Item);
    }
  }
  addTopLevelItem(RootItem);
  // Every item open, marked while the view's layout waits, so the view lays
  // the rows out once and keeps a mark only where there is something to show.
  scheduleDelayedItemsLayout();
  for (QTreeWidgetItem* Item : Holders) Item->setExpanded(true);
  ShowSelection();
}

// Drops the items of the components that went and adds those of the ones
// that came, each where the hierarchy puts it, touching no other item. False
// when the update says the form's list was read anew, or the items do not
// come out as the form now is: the tree is then filled again.
bool TComponentTree::TakeIn(const TFormUpdate& Update) {
  TComponent* Root = FDocument->GetRoot();
  if (FShownRoot != Root) return false;
  if (Update.Came.empty() && Update.Went.empty()) return !Update.Rearranged;
  // Items come and go one at a time at the cost of their neighbours; many at
  // once (a paste, its undo) are filled again, which costs the form once.
  constexpr size_t MostTakenOneByOne = 64;
  if (Update.Rearranged || Update.Came.size() + Update.Went.size() > MostTakenOneByOne)
    return false;
  const QSignalBlocker Block(this);
  if (!DropWent(Update.Went) || !AddCame(Update.Came)) return false;
  if (FItems.size() != static_cast<size_t>(Root->ComponentCount()) + 1) return false;
  FShown.clear();
  for (int I = 0; I < Root->ComponentCount(); ++I) FShown.push_back(Root->Components(I));
  return true;
}

// What a component stores goes with it; an item whose component stayed
// under one that went leaves the items as they are, and false.
bool TComponentTree::DropWent(const std::vector<const TComponent*>& Went) {
  const std::unordered_set<const TComponent*> Gone(Went.begin(), Went.end());
  // Only compared: the components are freed.
  std::vector<const TComponent*> Tops;
  for (const TComponent* C : Went) {
    const auto It = FItems.find(C);
    if (It == FItems.end()) continue;  // never shown
    if (!It->second->parent()) return false;
    for (QTreeWidgetItem* Item : Subtree(It->second))
      if (!Gone.count(ComponentOf(Item))) return false;
    Tops.push_back(C);
  }
  for (const TComponent* C : Tops) {
    const auto It = FItems.find(C);
    if (It == FItems.end()) continue;  // went with one dropped before
    QTreeWidgetItem* Top = It->second;
    for (QTreeWidgetItem* Item : Subtree(Top)) FItems.erase(ComponentOf(Item));
    delete Top;
  }
  return true;
}

// Each that came goes among its holder's items where what the holder stores
// puts it, with what it stores; false when its holder shows no item or the
// holder's items, with it, are not what the holder stores.
bool TComponentTree::AddCame(const std::vector<TComponent*>& Came) {
  TComponent* Root = FDocument->GetRoot();
  for (TComponent* C : Came) {
    if (FItems.count(C)) continue;  // came inside one taken in before
    TComponent* Holder = StoredIn(C, Root);
    const auto H = FItems.find(Holder);
    if (H == FItems.end()) return false;
    const std::vector<TComponent*> Kids = StoredInside(Holder, Root);
    const auto At = std::find(Kids.begin(), Kids.end(), C);
    if (At == Kids.end() || H->second->childCount() + 1 != static_cast<int>(Kids.size()))
      return false;
    const int Row = static_cast<int>(At - Kids.begin());
    for (int I = 0; I < H->second->childCount(); ++I)
      if (ComponentOf(H->second->child(I)) != Kids[static_cast<size_t>(I < Row ? I : I + 1)])
        return false;
    QTreeWidgetItem* Item = MakeItems(C);
    H->second->insertChild(Row, Item);
    for (QTreeWidgetItem* Inside : Subtree(Item))
      if (Inside->childCount() > 0) Inside->setExpanded(true);
  }
  return true;
}

// The item of C, with those of what it stores under it.
QTreeWidgetItem* TComponentTree::MakeItems(TComponent* C) {
  TComponent* Root = FDocument->GetRoot();
  QTreeWidgetItem* Top = ItemFor(C);
  FItems.emplace(C, Top);
  std::vector<std::pair<TComponent*, QTreeWidgetItem*>> Open{{C, Top}};
  while (!Open.empty()) {
    auto [Holder, Item] = Open.back();
    Open.pop_back();
    QList<QTreeWidgetItem*> Items;
    for (TComponent* Child : StoredInside(Holder, Root)) {
      if (FItems.count(Child)) continue;
      Items.append(ItemFor(Child));
      FItems.emplace(Child, Items.back());
      Open.emplace_back(Child, Items.back());
    }
    Item->addChildren(Items);
  }
  return Top;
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

// The item under the pointer, and whether the point is near its top or its
// bottom (beside it) or in its middle (into it); past the last item, the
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
  QTreeWidgetItem* Over = itemAt(At);
  if (!Over) {
    if (!Fits(Root)) return Target;
    Target.Holder = Root;
    const QRect Last = visualItemRect(FItems.at(Root));
    Target.Mark = QRect(0, Last.bottom(), viewport()->width(), 2);
    return Target;
  }
  TComponent* On = ComponentOf(Over);
  const QRect R = visualItemRect(Over);
  const int Edge = std::max(2, R.height() / 4);
  const bool Into = At.y() >= R.top() + Edge && At.y() <= R.bottom() - Edge;
  if ((Into || !Over->parent()) && Fits(On)) {
    Target.Holder = On;
    Target.Mark = R.adjusted(0, 0, -1, -1);
    return Target;
  }
  if (!Over->parent()) return Target;  // nothing stands beside the form
  const bool After = At.y() > R.center().y();
  TComponent* Holder = ComponentOf(Over->parent());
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
  QTreeWidgetItem* Item = itemAt(FPressAt);
  FPressedItem = Event->button() == Qt::LeftButton && Item && Item->parent();
  QTreeWidget::mousePressEvent(Event);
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
  if (!FDragStructure) QTreeWidget::mouseMoveEvent(Event);
}

void TComponentTree::mouseReleaseEvent(QMouseEvent* Event) {
  FPressedItem = false;
  if (!FDragStructure) return QTreeWidget::mouseReleaseEvent(Event);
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
  QTreeWidget::keyPressEvent(Event);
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
  QTreeWidget::paintEvent(Event);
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
