/*
 * Adding, deleting and moving an item all go through Change, which makes the work one TFormChange
 * on the document. When the resulting update is passed to DocumentChanged, the model's rows follow
 * it and KeepRow puts the current row back. The user's own row changes run the other way, from the
 * list's selection model through CurrentRowChanged to the document's selection. The selection
 * model's signals are blocked while rows change, so that one direction does not set off the other.
 */
#include "ide/dialogs/CollectionEditor.h"

#include <QAction>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ide/dialogs/CollectionItemsModel.h"
#include "ide/dialogs/ScreenFit.h"
#include "vcl/QtEntry.h"

TCollectionEditor::TCollectionEditor(TFormDocument& Document, TCollection* Collection,
                                     const String& PropertyPath, QWidget* Parent)
    : QDialog(Parent), FDocument(Document), FCollection(Collection), FPath(PropertyPath) {
  setWindowTitle(tr("Editing %1").arg(QString::fromStdString(PropertyPath)));
  setObjectName(QStringLiteral("CollectionEditor"));
  FList = new QListView(this);
  FModel = new TCollectionItemsModel(Collection, FList);
  // Every row is one line of text: the view lays out a row count, not each
  // row's text.
  FList->setUniformItemSizes(true);
  FList->setModel(FModel);
  FList->setAccessibleName(tr("Items of %1").arg(QString::fromStdString(PropertyPath)));
  FList->setAccessibleDescription(
      tr("The collection's items in order; the selected one is shown in the Object "
         "Inspector. Insert adds an item and Delete removes the selected one."));
  FAdd = new QPushButton(tr("&Add"), this);
  FDelete = new QPushButton(tr("&Delete"), this);
  FUp = new QPushButton(tr("Move &Up"), this);
  FDown = new QPushButton(tr("Move Do&wn"), this);
  auto* Buttons = new QHBoxLayout;
  for (QPushButton* B : {FAdd, FDelete, FUp, FDown}) {
    // In a dialog Enter would otherwise press one of these buttons and change the collection.
    B->setAutoDefault(false);
    Buttons->addWidget(B);
  }
  auto* Layout = new QVBoxLayout(this);
  Layout->addLayout(Buttons);
  Layout->addWidget(FList);
  FitToScreen(this, QSize(320, 360));
  // Insert and Delete work wherever the focus is in the editor.
  auto* Insert = new QAction(this);
  Insert->setShortcut(Qt::Key_Insert);
  Insert->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(Insert);
  connect(Insert, &QAction::triggered, this, Guarded([this] { AddItem(); }));
  auto* Delete = new QAction(this);
  Delete->setShortcut(Qt::Key_Delete);
  Delete->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(Delete);
  connect(Delete, &QAction::triggered, this, Guarded([this] { DeleteItem(); }));

  connect(FAdd, &QPushButton::clicked, this, Guarded([this] { AddItem(); }));
  connect(FDelete, &QPushButton::clicked, this, Guarded([this] { DeleteItem(); }));
  connect(FUp, &QPushButton::clicked, this, Guarded([this] { MoveItem(-1); }));
  connect(FDown, &QPushButton::clicked, this, Guarded([this] { MoveItem(1); }));
  // Setting the list's model gives it a new selection model, so this connection has to come after
  // setModel.
  connect(FList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          Guarded([this](const QModelIndex& Current, const QModelIndex&) {
            CurrentRowChanged(Current.row());
          }));
  // No row is current yet, so this leaves Add as the one enabled button.
  UpdateButtons();
}

int TCollectionEditor::CurrentRow() const {
  const QModelIndex Current = FList->currentIndex();
  return Current.isValid() ? Current.row() : -1;
}

// A row outside the model gives an invalid index, which leaves no current row. Unless the signals
// are blocked, a changed row also reaches CurrentRowChanged and so the designer's selection.
void TCollectionEditor::SetCurrentRow(int Row) { FList->setCurrentIndex(FModel->index(Row)); }

// Row, or the last one when it is past the end, becomes current again after
// the rows changed; quietly, as the designer's selection is already what
// the change left.
void TCollectionEditor::KeepRow(int Row) {
  const QSignalBlocker Block(FList->selectionModel());
  // With row 4 deleted out of five, four are left and min(4, 3) makes row 3 current; an empty
  // collection or a Row of -1 clears the current index.
  if (Row >= 0 && FCollection->Count() > 0)
    SetCurrentRow(std::min(Row, FCollection->Count() - 1));
  else
    FList->setCurrentIndex(QModelIndex());
  UpdateButtons();
}

void TCollectionEditor::DocumentChanged(const TFormUpdate& Update) {
  // Change compares this count before and after its work to learn whether the update arrived here.
  ++FHeard;
  // Read before the model moves, as removing rows or resetting the model shifts or clears the
  // view's current index.
  const int Row = CurrentRow();
  {
    const QSignalBlocker Block(FList->selectionModel());
    // A change of the components or of the whole collection cannot be followed step by step, so
    // every row is read again.
    if (Update.Has(fuComponents) || Update.ChangedWhole(FCollection)) {
      FModel->Reread();
    } else {
      bool Stepped = false;
      for (const TFormItemStep& Step : Update.ItemSteps)
        if (Step.Collection == FCollection) {
          FModel->ItemStep(Step);
          Stepped = true;
        }
      // The collection was touched but no step says where, so a full reading stands in for one.
      if (!Stepped && Update.Touches(FCollection)) FModel->Reread();
    }
  }
  KeepRow(Row);
}

// FHeard is compared after the inner block has closed the TFormChange, so an update sent while it
// closes still counts as heard. The blocker is declared before the change and therefore outlives
// it, which keeps the list quiet during that update too.
template <typename F>
void TCollectionEditor::Change(const String& Label, F&& Do) {
  const int Heard = FHeard;
  {
    const QSignalBlocker Block(FList->selectionModel());
    const TFormChange Change(FDocument, Label, {FCollection});
    Do();
    FDocument.Modified();
  }
  if (FHeard == Heard) FModel->Reread();
}

void TCollectionEditor::UpdateButtons() {
  const int Row = CurrentRow();
  FDelete->setEnabled(Row >= 0);
  FUp->setEnabled(Row > 0);
  // The last row cannot move down: with three items, row 2 gives 2 + 1 < 3, which is false.
  FDown->setEnabled(Row >= 0 && Row + 1 < FCollection->Count());
}

void TCollectionEditor::CurrentRowChanged(int Row) {
  UpdateButtons();
  if (Row >= 0 && Row < FCollection->Count()) FDocument.SelectComponent(FCollection->Items(Row));
}

void TCollectionEditor::AddItem() {
  TCollectionItem* Item = nullptr;
  Change("Add to " + FPath, [&] { Item = FCollection->Add(); });
  // The signals are free again here, so making the new row current also selects the item in the
  // designer.
  SetCurrentRow(Item->Index());
  // Called even though the row change does the same, as no signal comes when that row is already
  // current.
  UpdateButtons();
}

void TCollectionEditor::DeleteItem() {
  const int Row = CurrentRow();
  if (Row < 0) return;
  // The inspector may be showing the item: take it out of the selection
  // before it is freed.
  FDocument.SetSelection({});
  Change("Delete " + FPath + "[" + IntToStr(Row) + "]", [&] { FCollection->Delete(Row); });
  // KeepRow works quietly, so the item that took the deleted one's place is selected by hand:
  // deleting row 1 of three selects the former row 2.
  KeepRow(Row);
  if (FCollection->Count() > 0) CurrentRowChanged(CurrentRow());
}

// Target is the item's index after the move, and KeepRow(Target) lets the current row follow the
// item, so repeated presses carry the same one along. A move past either end does nothing.
void TCollectionEditor::MoveItem(int Delta) {
  const int Row = CurrentRow();
  const int Target = Row + Delta;
  if (Row < 0 || Target < 0 || Target >= FCollection->Count()) return;
  Change("Move " + FPath + "[" + IntToStr(Row) + "]", [&] { FCollection->Move(Row, Target); });
  KeepRow(Target);
}
