#include "ide/window/EditActions.h"

#include <QAction>
#include <QMenu>

#include "ide/document/FormClipboard.h"
#include "ide/document/FormDocument.h"
#include "vcl/QtEntry.h"

QList<QKeySequence> StandardKeys(QKeySequence::StandardKey Standard,
                                 const QList<QKeySequence>& Extra) {
  QList<QKeySequence> Keys = QKeySequence::keyBindings(Standard);
  for (const QKeySequence& K : Extra)
    if (!Keys.contains(K)) Keys.append(K);
  return Keys;
}

TEditActions::TEditActions(QMenu* Menu, TRun Run) : FRun(std::move(Run)) {
  FUndo = Add(Menu, QStringLiteral("&Undo"), "EditUndo", {QKeySequence(Qt::CTRL | Qt::Key_Z)},
              QStringLiteral("Undo"), [](TFormDocument& D) { D.Undo(); });
  FRedo = Add(Menu, QStringLiteral("&Redo"), "EditRedo",
              {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
              QStringLiteral("Redo"), [](TFormDocument& D) { D.Redo(); });
  Menu->addSeparator();
  FCut = Add(Menu, QStringLiteral("Cu&t"), "EditCut",
             StandardKeys(QKeySequence::Cut, {QKeySequence(Qt::SHIFT | Qt::Key_Delete)}),
             QStringLiteral("Cut"), [](TFormDocument& D) { CopySelection(D, true); });
  FCopy = Add(Menu, QStringLiteral("&Copy"), "EditCopy",
              StandardKeys(QKeySequence::Copy, {QKeySequence(Qt::CTRL | Qt::Key_Insert)}),
              QStringLiteral("Copy"), [](TFormDocument& D) { CopySelection(D, false); });
  FPaste = Add(Menu, QStringLiteral("&Paste"), "EditPaste",
               StandardKeys(QKeySequence::Paste, {QKeySequence(Qt::SHIFT | Qt::Key_Insert)}),
               QStringLiteral("Paste"), [](TFormDocument& D) { PasteClipboard(D); });
  FDelete = Add(Menu, QStringLiteral("&Delete"), "EditDelete", StandardKeys(QKeySequence::Delete),
                QStringLiteral("Delete"),
                [](TFormDocument& D) { D.DeleteComponents(D.SelectedComponents()); });
  Menu->addSeparator();
  FSelectAll = Add(Menu, QStringLiteral("Select &All"), "EditSelectAll",
                   StandardKeys(QKeySequence::SelectAll), QStringLiteral("Select All"),
                   [](TFormDocument& D) { D.SelectAll(); });
  Update();
}

QAction* TEditActions::Add(QMenu* Menu, const QString& Text, const char* Name,
                           QList<QKeySequence> Keys, const QString& What,
                           std::function<void(TFormDocument&)> Fn) {
  QAction* A = Menu->addAction(Text);
  A->setObjectName(QString::fromLatin1(Name));
  A->setShortcuts(Keys);
  QObject::connect(A, &QAction::triggered, A, Guarded([this, What, Fn = std::move(Fn)] {
                     if (FDocument) FRun(What, [this, &Fn] { Fn(*FDocument); });
                   }));
  return A;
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
  FUndo->setText(CanUndo ? QStringLiteral("&Undo %1").arg(Stack->undoText())
                         : QStringLiteral("&Undo"));
  FRedo->setText(CanRedo ? QStringLiteral("&Redo %1").arg(Stack->redoText())
                         : QStringLiteral("&Redo"));
  const bool Selected = FDocument && !FDocument->SelectedComponents().empty();
  FCut->setEnabled(Selected);
  FCopy->setEnabled(Selected);
  FDelete->setEnabled(Selected);
  FPaste->setEnabled(FDocument != nullptr);
  FSelectAll->setEnabled(FDocument != nullptr);
}
