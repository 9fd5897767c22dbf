// The window a collection property opens: the items by display name, with
// add (Insert), delete (Delete) and reordering, each one undoable change.
// Selecting an item makes it the designer's selection, so the Object
// Inspector shows it.
#pragma once

#include <QCoreApplication>
#include <QDialog>

#include "ide/document/FormDocument.h"

class QListWidget;
class QPushButton;

class TCollectionEditor : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(TCollectionEditor)

 public:
  TCollectionEditor(TFormDocument& Document, TCollection* Collection, const String& PropertyPath,
                    QWidget* Parent = nullptr);

  TCollection* Collection() const { return FCollection; }
  // Where the collection sits in the form ("Planner1.Items").
  const String& PropertyPath() const { return FPath; }
  QListWidget* ItemList() const { return FList; }
  // Re-reads the display names, keeping the current row where it can.
  void Refresh();

  void AddItem();
  void DeleteItem();
  void MoveItem(int Delta);

 private:
  void CurrentRowChanged(int Row);
  void UpdateButtons();
  TFormDocument& FDocument;
  TCollection* FCollection;
  String FPath;
  QListWidget* FList;
  QPushButton* FAdd;
  QPushButton* FDelete;
  QPushButton* FUp;
  QPushButton* FDown;
};
