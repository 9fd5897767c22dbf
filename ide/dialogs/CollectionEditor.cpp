#include "ide/dialogs/CollectionEditor.h"

#include <QAction>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ide/dialogs/ScreenFit.h"
#include "vcl/QtEntry.h"

TCollectionEditor::TCollectionEditor(TFormDocument& Document, TCollection* Collection,
                                     const String& PropertyPath, QWidget* Parent)
    : QDialog(Parent), FDocument(Document), FCollection(Collection), FPath(PropertyPath) {
  setWindowTitle(tr("Editing %1").arg(QString::fromStdString(PropertyPath)));
  setObjectName(QStringLiteral("CollectionEditor"));
  FList = new QListWidget(this);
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
  connect(FList, &QListWidget::currentRowChanged, this,
          Guarded([this](int Row) { CurrentRowChanged(Row); }));
  Refresh();
}

void TCollectionEditor::Refresh() {
  const int Row = FList->currentRow();
  {
    const QSignalBlocker Block(FList);
    FList->clear();
    for (int I = 0; I < FCollection->Count(); ++I)
      FList->addItem(QStringLiteral("%1 - %2").arg(I).arg(
          QString::fromStdString(FCollection->Items(I)->GetDisplayName())));
    if (Row >= 0 && FCollection->Count() > 0)
      FList->setCurrentRow(std::min(Row, FCollection->Count() - 1));
  }
  UpdateButtons();
}

void TCollectionEditor::UpdateButtons() {
  const int Row = FList->currentRow();
  FDelete->setEnabled(Row >= 0);
  FUp->setEnabled(Row > 0);
  FDown->setEnabled(Row >= 0 && Row + 1 < FCollection->Count());
}

void TCollectionEditor::CurrentRowChanged(int Row) {
  UpdateButtons();
  if (Row >= 0 && Row < FCollection->Count()) FDocument.SelectComponent(FCollection->Items(Row));
}

void TCollectionEditor::AddItem() {
  TCollectionItem* Item = nullptr;
  {
    TFormChange Change(FDocument, "Add to " + FPath, {FCollection});
    Item = FCollection->Add();
    FDocument.Modified();
  }
  Refresh();
  FList->setCurrentRow(Item->Index());
}

void TCollectionEditor::DeleteItem() {
  const int Row = FList->currentRow();
  if (Row < 0) return;
  // The inspector may be showing the item: take it out of the selection
  // before it is freed.
  FDocument.SetSelection({});
  {
    TFormChange Change(FDocument, "Delete " + FPath + "[" + IntToStr(Row) + "]", {FCollection});
    FCollection->Delete(Row);
    FDocument.Modified();
  }
  Refresh();
  if (FCollection->Count() > 0) {
    FList->setCurrentRow(std::min(Row, FCollection->Count() - 1));
    CurrentRowChanged(FList->currentRow());
  }
}

void TCollectionEditor::MoveItem(int Delta) {
  const int Row = FList->currentRow();
  const int Target = Row + Delta;
  if (Row < 0 || Target < 0 || Target >= FCollection->Count()) return;
  {
    TFormChange Change(FDocument, "Move " + FPath + "[" + IntToStr(Row) + "]", {FCollection});
    FCollection->Move(Row, Target);
    FDocument.Modified();
  }
  Refresh();
  const QSignalBlocker Block(FList);
  FList->setCurrentRow(Target);
  UpdateButtons();
}
