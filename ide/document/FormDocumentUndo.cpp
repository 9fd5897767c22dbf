// The document's side of undo: the modified mark follows the history's saved
// point, and the selection survives objects being put back.
#include <QObject>

#include "db/SQLiteDataSet.h"
#include "ide/document/ComponentState.h"
#include "ide/document/FormDocument.h"
#include "vcl/QtEntry.h"

void TFormDocument::WatchHistory() {
  QObject::connect(&FHistory->Stack(), &QUndoStack::cleanChanged,
                   [this](bool Clean) { GuardQtEntry([&] { SetModified(!Clean); }); });
  FHistory->BeforeApply = [this] {
    FSelectionPaths.clear();
    for (TPersistent* P : FSelection) {
      // The root is found again by what it is, not by a name undo may change.
      if (P == FRoot.get()) {
        FSelectionPaths.push_back({String(), -1});
        continue;
      }
      const TComponent* Top = FHistory->TopLevel(P);
      FSelectionPaths.push_back({ObjectPath(P, FRoot.get()), Top ? Top->ComponentIndex() : -1});
    }
    FSelection.clear();
  };
  FHistory->Applied = [this](bool ComponentsMade) {
    // A data set back from deletion resolves its database beside the form
    // again.
    if (ComponentsMade && !FFileName.empty())
      SetFormBaseDirectory(FRoot.get(), FolderOf(FFileName));
    std::vector<TPersistent*> Found;
    for (const auto& [Path, Index] : FSelectionPaths)
      if (Path.empty())
        Found.push_back(FRoot.get());
      else if (TPersistent* P = FindObjectPath(Path, FRoot.get(), Index))
        Found.push_back(P);
    FSelectionPaths.clear();
    FSelection = std::move(Found);
    if (FListener.SelectionChanged) FListener.SelectionChanged();
    if (FListener.ObjectsChanged) FListener.ObjectsChanged();
  };
}

void TFormDocument::Undo() { FHistory->Undo(); }
void TFormDocument::Redo() { FHistory->Redo(); }
