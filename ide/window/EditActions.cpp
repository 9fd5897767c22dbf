/*
 * Builds the Edit menu once and points it at one document at a time, so the same actions serve
 * whichever form is bound. Each action pairs its keys with a function of a document, which a
 * trigger hands to FRun. Bind swaps the document and the watch on its undo stack, then Update
 * works out again what is enabled.
 */
#include "ide/window/EditActions.h"

#include <QAction>
#include <QMenu>

#include "ide/document/FormClipboard.h"
#include "ide/document/FormDocument.h"
#include "vcl/QtEntry.h"

QList<QKeySequence> StandardKeys(QKeySequence::StandardKey Standard,
                                 const QList<QKeySequence>& Extra) {
  // The platform's own bindings stay in front, as a menu shows the first key of the list. A key of
  // Extra that the platform already has is not added twice.
  QList<QKeySequence> Keys = QKeySequence::keyBindings(Standard);
  for (const QKeySequence& K : Extra)
    if (!Keys.contains(K)) Keys.append(K);
  return Keys;
}

TEditActions::TEditActions(QMenu* Menu, TRun Run) : FRun(std::move(Run)) {
  FUndo = Add(Menu, tr("&Undo"), "EditUndo", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, tr("Undo"),
              [](TFormDocument& D) { D.Undo(); });
  FRedo = Add(Menu, tr("&Redo"), "EditRedo",
              {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
              tr("Redo"), [](TFormDocument& D) { D.Redo(); });
  Menu->addSeparator();
  FCut = Add(Menu, tr("Cu&t"), "EditCut",
             StandardKeys(QKeySequence::Cut, {QKeySequence(Qt::SHIFT | Qt::Key_Delete)}), tr("Cut"),
             [](TFormDocument& D) { CopySelection(D, true); });
  FCopy = Add(Menu, tr("&Copy"), "EditCopy",
              StandardKeys(QKeySequence::Copy, {QKeySequence(Qt::CTRL | Qt::Key_Insert)}),
              tr("Copy"), [](TFormDocument& D) { CopySelection(D, false); });
  FPaste = Add(Menu, tr("&Paste"), "EditPaste",
               StandardKeys(QKeySequence::Paste, {QKeySequence(Qt::SHIFT | Qt::Key_Insert)}),
               tr("Paste"), [](TFormDocument& D) { PasteClipboard(D); });
  FDelete = Add(Menu, tr("&Delete"), "EditDelete", StandardKeys(QKeySequence::Delete), tr("Delete"),
                [](TFormDocument& D) { D.DeleteComponents(D.SelectedComponents()); });
  Menu->addSeparator();
  FSelectAll = Add(Menu, tr("Select &All"), "EditSelectAll", StandardKeys(QKeySequence::SelectAll),
                   tr("Select All"), [](TFormDocument& D) { D.SelectAll(); });
  // Nothing is bound yet, so this disables every action until the first Bind.
  Update();
}

QAction* TEditActions::Add(QMenu* Menu, const QString& Text, const char* Name,
                           QList<QKeySequence> Keys, const QString& What,
                           std::function<void(TFormDocument&)> Fn) {
  QAction* A = Menu->addAction(Text);
  A->setObjectName(QString::fromLatin1(Name));
  A->setShortcuts(Keys);
  // FDocument is read when the action fires, not when it is added, so a later Bind redirects it;
  // with no document a trigger does nothing.
  QObject::connect(A, &QAction::triggered, A, Guarded([this, What, Fn = std::move(Fn)] {
                     if (FDocument) FRun(What, [this, &Fn] { Fn(*FDocument); });
                   }));
  return A;
}

void TEditActions::Bind(TFormDocument* Document) {
  // Deleting the watch cuts the connection to the former stack, whose signals would otherwise
  // still reach Update. A document must stay alive while it is bound, since Update reads it
  // through FDocument.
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
  // Only the undo stack is watched here, so a change of selection reaches these three when the
  // owner calls Update.
  const bool Selected = FDocument && !FDocument->SelectedComponents().empty();
  FCut->setEnabled(Selected);
  FCopy->setEnabled(Selected);
  FDelete->setEnabled(Selected);
  FPaste->setEnabled(FDocument != nullptr);
  FSelectAll->setEnabled(FDocument != nullptr);
}
