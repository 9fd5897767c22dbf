// The Edit menu's Undo and Redo for the open form: named after the change
// they take back or make again ("Undo Header.Color"), enabled when there is
// one, with Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y.
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <functional>

class QAction;
class QMenu;
class TFormDocument;

class TEditActions {
  Q_DECLARE_TR_FUNCTIONS(TEditActions)

 public:
  // Adds the actions to Menu. Undo and Redo run through Run, which reports
  // what fails (a state that no longer reads, say).
  TEditActions(QMenu* Menu, std::function<void(const std::function<void()>&)> Run);
  // The form the actions work on, or null.
  void Bind(TFormDocument* Document);
  QAction* Undo() const { return FUndo; }
  QAction* Redo() const { return FRedo; }

 private:
  void Update();
  QAction* FUndo;
  QAction* FRedo;
  TFormDocument* FDocument = nullptr;
  QObject* FWatch = nullptr;  // the connections to the bound form's stack
  std::function<void(const std::function<void()>&)> FRun;
};
