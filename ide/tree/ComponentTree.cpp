#include "ide/tree/ComponentTree.h"

#include <algorithm>
#include <unordered_map>

#include "ide/document/FormStructure.h"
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

QTreeWidgetItem* ItemFor(TComponent* C) {
  auto* Item = new QTreeWidgetItem({ComponentText(C)});
  Item->setData(0, ObjectRole, QVariant::fromValue(static_cast<void*>(C)));
  return Item;
}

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
    TComponent* Root = FDocument->GetRoot();
    bool Same = FShownRoot == Root && FShown.size() == static_cast<size_t>(Root->ComponentCount());
    for (int I = 0; Same && I < Root->ComponentCount(); ++I)
      Same = FShown[static_cast<size_t>(I)] == Root->Components(I);
    if (Same)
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
  QTreeWidgetItem* RootItem = ItemFor(Root);
  FItems.emplace(Root, RootItem);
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
    Item->addChildren(Items);
  }
  addTopLevelItem(RootItem);
  expandAll();
  ShowSelection();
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
