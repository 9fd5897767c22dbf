// The document's side of undo: the modified mark follows the history's saved
// point, the selection survives objects being put back, and components that
// come back become the selection.
#include <QObject>
#include <unordered_map>

#include "db/SQLiteDataSet.h"
#include "ide/document/ComponentState.h"
#include "ide/document/FormDocument.h"
#include "vcl/QtEntry.h"

void TFormDocument::WatchHistory() {
  QObject::connect(&FHistory->Stack(), &QUndoStack::cleanChanged,
                   [this](bool Clean) { GuardQtEntry([&] { SetModified(!Clean); }); });
  FHistory->BeforeApply = [this] {
    FSelectionPaths.clear();
    // A large selection finds its components' places in one pass over the
    // form rather than a search of the form for each.
    std::unordered_map<const TComponent*, int> Places;
    if (FSelection.size() > 16) {
      Places.reserve(static_cast<size_t>(FRoot->ComponentCount()));
      for (int I = 0; I < FRoot->ComponentCount(); ++I) Places.emplace(FRoot->Components(I), I);
    }
    const auto PlaceOf = [&](const TComponent* Top) {
      if (!Top) return -1;
      const auto It = Places.find(Top);
      return It != Places.end() ? It->second : Top->ComponentIndex();
    };
    for (TPersistent* P : FSelection) {
      // The root is found again by what it is, not by a name undo may change.
      if (P == FRoot.get()) {
        FSelectionPaths.push_back({String(), -1});
        continue;
      }
      FSelectionPaths.push_back({ObjectPath(P, FRoot.get()), PlaceOf(FHistory->TopLevel(P))});
    }
    FSelection.clear();
    FReselecting = true;
  };
  FHistory->MovedElsewhere = [this](const String& Error) { HistoryMoved(Error); };
  FHistory->Recorded = [this](const TFormHistory::TTouched& Touched) { Note(Touched); };
  FHistory->Applied = [this](bool ComponentsMade, const TFormHistory::TTouched& Touched) {
    // A data set back from deletion resolves its database beside the form
    // again.
    if (ComponentsMade && !FFileName.empty())
      SetFormBaseDirectory(FRoot.get(), FolderOf(FFileName));
    Reselect();
    // What comes back onto the form is what the user looks for next, as
    // after placing or pasting it.
    if (!Touched.Came.empty()) {
      FSelection.assign(Touched.Came.begin(), Touched.Came.end());
      FPending.Note(fuSelection);
    }
    Note(Touched);
  };
}

void TFormDocument::Note(const TFormHistory::TTouched& Touched) {
  FPending.Note(fuProperties,
                std::vector<TPersistent*>(Touched.Components.begin(), Touched.Components.end()));
  if (Touched.Root) FPending.Note(fuProperties, {FRoot.get()});
  if (Touched.Membership) FPending.NoteMembership(Touched.Came, Touched.Went, Touched.Rearranged);
  std::vector<TPersistent*> Whole(Touched.Whole.begin(), Touched.Whole.end());
  if (Touched.Root) Whole.push_back(FRoot.get());
  FPending.NoteItems(Touched.Items, Whole);
}

// The selection found again by the paths BeforeApply kept.
void TFormDocument::Reselect() {
  if (!FReselecting) return;
  FReselecting = false;
  std::vector<TPersistent*> Found;
  for (const auto& [Path, Index] : FSelectionPaths)
    if (Path.empty())
      Found.push_back(FRoot.get());
    else if (TPersistent* P = FindObjectPath(Path, FRoot.get(), Index))
      Found.push_back(P);
  FSelectionPaths.clear();
  FSelection = std::move(Found);
  FPending.Note(fuSelection);
}

// An undo that fails half way leaves the form as far as it got: the views
// show that, everything of it, before the failure is reported.
void TFormDocument::Step(bool Back) {
  try {
    Back ? FHistory->Undo() : FHistory->Redo();
  } catch (...) {
    NoteFailedStep();
    Notify();
    throw;
  }
  Notify();
}

void TFormDocument::NoteFailedStep() {
  if (!FReselecting) return;
  Reselect();
  FPending.Note(fuProperties, {FRoot.get()});
  FPending.NoteMembership({}, {}, true);
}

// The history's list (a click on an entry) moved the stack by itself, over
// one command or several: told like an undo.
void TFormDocument::HistoryMoved(const String& Error) {
  if (!Error.empty()) NoteFailedStep();
  Notify();
  if (!Error.empty()) throw EComponentError(Error);
}

void TFormDocument::Undo() { Step(true); }
void TFormDocument::Redo() { Step(false); }
