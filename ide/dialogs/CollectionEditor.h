// The window a collection property opens: the items by display name, with
// add (Insert), delete (Delete) and reordering, each one undoable change.
// Selecting an item makes it the designer's selection, so the Object
// Inspector shows it.
#pragma once

#include <QCoreApplication>
#include <QDialog>

#include "ide/document/FormDocument.h"

class QListView;
class QPushButton;
class TCollectionItemsModel;

class TCollectionEditor : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(TCollectionEditor)

 public:
  TCollectionEditor(TFormDocument& Document, TCollection* Collection, const String& PropertyPath,
                    QWidget* Parent = nullptr);

  TCollection* Collection() const { return FCollection; }
  // Where the collection sits in the form ("Planner1.Items").
  const String& PropertyPath() const { return FPath; }
  // The list of the items; its model's rows are the items in order.
  QListView* ItemList() const { return FList; }
  // The row of the current item, -1 for none.
  int CurrentRow() const;
  void SetCurrentRow(int Row);
  // Follows a change of the form (the window passes every one on): the rows
  // of the items a step touched, or all of them when the collection changed
  // otherwise, keeping the current row where it can.
  void DocumentChanged(const TFormUpdate& Update);

  void AddItem();
  void DeleteItem();
  void MoveItem(int Delta);

 private:
  void CurrentRowChanged(int Row);
  void UpdateButtons();
  // Runs Change, one change of the form; should the editor not hear of it
  // (it may stand apart from a window), it reads the rows again itself.
  template <typename F>
  void Change(const String& Label, F&& Do);
  void KeepRow(int Row);
  TFormDocument& FDocument;
  TCollection* FCollection;
  String FPath;
  QListView* FList;
  TCollectionItemsModel* FModel;
  int FHeard = 0;  // changes heard of
  QPushButton* FAdd;
  QPushButton* FDelete;
  QPushButton* FUp;
  QPushButton* FDown;
};
