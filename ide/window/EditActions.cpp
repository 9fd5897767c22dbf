#include "ide/window/EditActions.h"

#include <QAction>
#include <QMenu>

#include "ide/document/FormDocument.h"
#include "vcl/QtEntry.h"

TEditActions::TEditActions(QMenu* Menu, std::function<void(const std::function<void()>&)> Run)
    : FRun(std::move(Run)) {
  FUndo = Menu->addAction(tr("&Undo"));
  FUndo->setObjectName(QStringLiteral("EditUndo"));
  FUndo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
  FRedo = Menu->addAction(tr("&Redo"));
  FRedo->setObjectName(QStringLiteral("EditRedo"));
  FRedo->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  QObject::connect(FUndo, &QAction::triggered, FUndo, Guarded([this] {
                     if (FDocument) FRun([this] { FDocument->Undo(); });
                   }));
  QObject::connect(FRedo, &QAction::triggered, FRedo, Guarded([this] {
                     if (FDocument) FRun([this] { FDocument->Redo(); });
                   }));
  Update();
}

void TEditActions::Bind(TFormDocument* Document) {
  delete FWatch;
  FWatch = nullptr;
  FDocument = Document;
  if (FDocument) {
    FWatch = new QObject(FUndo);
    QObject::connect(&FDocument->History().Stack(), &QUndoStack::indexChanged, FWatch,
                     Guarded([this] { Update(); }));
  }
  Update();
}

void TEditActions::Update() {
  const QUndoStack* Stack = FDocument ? &FDocument->History().Stack() : nullptr;
  const bool CanUndo = Stack && Stack->canUndo();
  const bool CanRedo = Stack && Stack->canRedo();
  FUndo->setEnabled(CanUndo);
  FRedo->setEnabled(CanRedo);
  FUndo->setText(CanUndo ? tr("&Undo %1").arg(Stack->undoText()) : tr("&Undo"));
  FRedo->setText(CanRedo ? tr("&Redo %1").arg(Stack->redoText()) : tr("&Redo"));
}
