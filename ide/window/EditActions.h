// The Edit menu for the open form: Undo and Redo, named after the change
// they take back or make again ("Undo Header.Color"), with Ctrl+Z,
// Ctrl+Shift+Z and Ctrl+Y; Cut, Copy, Paste and Delete of the selected
// components, with the platform's keys and Shift+Del, Ctrl+Ins, Shift+Ins
// besides; Select All (Ctrl+A). Their keys work in whichever pane of the
// window has the focus, unless an edit field there takes them for its text.
// Each is enabled when it has something to work on.
#pragma once

#include <QCoreApplication>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <functional>

class QAction;
class QMenu;
class QString;
class TFormDocument;

// The platform's keys for Standard, with those of Extra it lacks (a platform
// may have none for Save As, or no Ctrl+Ins for Copy).
QList<QKeySequence> StandardKeys(QKeySequence::StandardKey Standard,
                                 const QList<QKeySequence>& Extra = {});

class TEditActions {
  Q_DECLARE_TR_FUNCTIONS(TEditActions)

 public:
  // Adds the actions to Menu. Each runs through Run, which reports what
  // fails (a state that no longer reads, a refused paste) under What.
  using TRun = std::function<void(const QString& What, const std::function<void()>& Fn)>;
  TEditActions(QMenu* Menu, TRun Run);
  // The form the actions work on, or null.
  void Bind(TFormDocument* Document);
  // The form's selection or content changed: which actions apply now.
  void Update();
  QAction* Undo() const { return FUndo; }
  QAction* Redo() const { return FRedo; }
  QAction* Cut() const { return FCut; }
  QAction* Copy() const { return FCopy; }
  QAction* Paste() const { return FPaste; }
  QAction* Delete() const { return FDelete; }
  QAction* SelectAll() const { return FSelectAll; }

 private:
  QAction* Add(QMenu* Menu, const QString& Text, const char* Name, QList<QKeySequence> Keys,
               const QString& What, std::function<void(TFormDocument&)> Fn);
  QAction *FUndo, *FRedo, *FCut, *FCopy, *FPaste, *FDelete, *FSelectAll;
  TFormDocument* FDocument = nullptr;
  QObject* FWatch = nullptr;  // the connections to the bound form's stack
  TRun FRun;
};
