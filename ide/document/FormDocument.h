// One form file open in the designer: the designed components, the file they
// came from, the selection and the modified state. It is the IDesigner the
// package's editors talk to.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "designide/DesignIntf.h"
#include "ide/document/DesignData.h"
#include "ide/document/DiskStamp.h"
#include "ide/document/FormAlignment.h"
#include "ide/document/FormEdits.h"
#include "ide/document/FormHistory.h"
#include "ide/document/FormUpdate.h"
#include "rtl/Streaming.h"

class TFormDocument : public IDesigner {
 public:
  // What the window wants to hear about. Every callback may be empty.
  struct TListener {
    std::function<void(bool Modified)> ModifiedChanged;
    // The form or the selection changed: once per closed change, undo, redo
    // or Modified outside a change, saying what changed (FormUpdate.h).
    std::function<void(const TFormUpdate& Update)> Changed;
    std::function<void(TCollection* Collection, const String& PropertyPath)> EditCollection;
    std::function<void(TPersistent* Instance, const String& EventName)> ShowMethod;
  };

  // Reads FileName, a text or binary form file; the classes come from the
  // class registry, and what the designer has no class or property for is
  // kept (ReadForm). Raises EFOpenError for a file that cannot be opened (or
  // is no regular file, or is too large), EInOutError for a read error, and
  // the reader's EReadError for a damaged form; nothing stays half-built.
  static std::unique_ptr<TFormDocument> Open(const String& FileName);
  // The form of FileName as a recovery copy's Text has it, with unsaved
  // changes. The file itself, when it still reads, is only what saving
  // compares against, so that unchanged parts keep its bytes. Fails as Open
  // does for a damaged text.
  static std::unique_ptr<TFormDocument> Restore(const String& FileName, const String& Text);
  // An empty form with no file yet: FileName is empty until SaveAs.
  static std::unique_ptr<TFormDocument> CreateEmpty();
  ~TFormDocument() override;

  // The form's file, as an absolute path; empty for a form with none yet.
  const String& FileName() const { return FFileName; }
  // The name a form with no file yet goes by ("Untitled2": in the title, the
  // save prompt, its recovery copy), given by whoever made it.
  const String& UntitledName() const { return FUntitledName; }
  void SetUntitledName(String Name) { FUntitledName = std::move(Name); }
  // The file was a binary form file; it is saved as text.
  bool WasBinary() const { return FWasBinary; }
  // The text Save would write now: unchanged parts keep the bytes of the
  // file as last read or saved.
  String FormText() const;
  bool IsModified() const { return FModified; }
  // Whether the form's file on disk is no longer what the designer last read
  // or wrote (someone else saved it meanwhile); false for a form with no
  // file and for a file that is gone, which a save simply makes again.
  bool ChangedOnDisk() const;
  // The file as it is now on disk is the one the user has decided about
  // (kept their version): it no longer counts as changed.
  void AcceptDiskState() { FDiskStamp = DiskStampOf(FFileName); }
  void SetListener(TListener Listener) { FListener = std::move(Listener); }

  // Writes the form to FileName (Save) or to another file (SaveAs, which then
  // becomes the document's file). The text goes to a temporary file in the
  // target's folder, renamed over the target only once complete, so a failed
  // save never damages the file; a text the reader would refuse is never
  // written. Raises EFCreateError naming the file and the reason.
  void Save();
  void SaveAs(const String& FileName);

  // Has every component drop the design data it shows (DesignData.h), to be
  // read again when next drawn. A change does it by itself for what it may
  // have changed, before the listener hears of it; so does a save into
  // another folder, where relative database names point elsewhere.
  void RefreshData();
  // What went wrong with the design data's last reads (DesignData.h).
  std::vector<String> DesignDataMessages() const;

  // The form's undo history; changes and Modified record into it
  // (FormHistory.h).
  TFormHistory& History() { return *FHistory; }
  // Opens a change named Label that expects to touch Scope (see
  // TFormHistory::BeginChange); a change already open absorbs it. Inside a
  // change Modified and SetSelection only record; when the outermost change
  // closes it becomes one command and the listener hears once what changed.
  // Use TFormChange rather than calling these two.
  void BeginChange(const String& Label, const std::vector<TPersistent*>& Scope = {},
                   const String& MergeKey = String());
  // Raises what the history could not compare; the listener is told anyway.
  void EndChange();
  bool InChange() const { return FDepth > 0; }
  // Undo and redo one change, keeping the selection on the same objects by
  // their paths; the listener hears once what changed. Raise what could not
  // be put back (the form then shows what it holds).
  void Undo();
  void Redo();

  const std::vector<TPersistent*>& Selection() const { return FSelection; }
  void SetSelection(std::vector<TPersistent*> Objects);

  // The designer's edits, each one change of its own named after it, used by
  // the surface, the tree, the palette and the inspector alike (FormEdits.h
  // for what each does and raises).
  void SetControlBounds(const std::vector<TBoundsChange>& Changes);
  void DeleteComponents(const std::vector<TComponent*>& Components);
  TComponent* PlaceComponent(TClass Class, TPoint At);
  TComponent* PlaceComponent(TClass Class, const TRect& Bounds);
  // Places one as PlaceComponent does, a visual control in the middle of
  // the form's page; the same one change.
  TComponent* PlaceComponentInMiddle(TClass Class);
  String CopyComponents(const std::vector<TComponent*>& Components) const;
  std::vector<TComponent*> PasteComponents(const String& Text);
  // Renames Component (a component of the form or the form itself) as one
  // change. A name that is no identifier, or that another component of the
  // form goes by (letter case ignored), raises EComponentError and changes
  // nothing; the same name changes nothing either.
  void RenameComponent(TComponent* Component, const String& NewName);
  // Moves Component to Order among the components Holder stores (the root,
  // or a component that stores controls: CanStore in ComponentHolder.h), as
  // one change; Order past the last puts it last. Moved into another
  // holder, a control keeps its place on the screen, brought inside the
  // holder where that place is outside it. The form's list keeps
  // what each component stores in the order it is written, so a saved form
  // has the component's block, and nothing else, in its new place. Raises
  // EInvalidOperation, changing nothing, for a holder that cannot store it.
  void MoveComponent(TComponent* Component, TComponent* Holder, int Order);
  // Runs Component's component editor (a double-click on it) as one change.
  void EditComponent(TComponent* Component);
  // A name for a new component: Base followed by the smallest number from 1
  // that no component of the form has (letter case ignored).
  String UniqueName(const String& Base) const;
  // The selection's components of the form, the root left out.
  std::vector<TComponent*> SelectedComponents() const;
  // Selects every component of the form (Select All); the form itself when
  // it has none.
  void SelectAll();

  // The component editor's own verbs for Component (its context menu
  // entries), and running one of them as one change named after it.
  std::vector<String> ComponentVerbs(TComponent* Component);
  void ExecuteVerb(TComponent* Component, int Index);
  // Arranging the selected controls and their stored order (FormAlignment.h).
  // The controls an arrangement works on, and whether it has enough of them.
  std::vector<TComponent*> ArrangedControls() const;
  bool CanArrange(TArrangement What) const;
  void Arrange(TArrangement What);
  void BringToFront(const std::vector<TComponent*>& Components);
  void SendToBack(const std::vector<TComponent*>& Components);
  // Whose controls the tab order dialog lists: the component the first
  // selected one is stored in, or the form when the form is selected.
  TComponent* TabOrderParent() const;
  // The controls stored in Parent whose class has a TabOrder (or, for a
  // class the designer lacks, whose file states one), in their tab order.
  std::vector<TComponent*> TabOrderControls(TComponent* Parent) const;
  // Gives Controls the tab order 0, 1, 2, ... in the order given, as one
  // change; nothing happens when they have it already.
  void SetTabOrder(const std::vector<TComponent*>& Controls);

  // IDesigner
  void Modified() override;
  TComponent* GetRoot() const override { return FRoot.get(); }
  void SelectComponent(TPersistent* Instance) override;
  void EditCollection(TCollection* Collection, const String& PropertyPath) override;
  void ShowMethod(TPersistent* Instance, const String& EventName) override;
  String GetComponentName(TComponent* Component) const override;
  TComponent* GetComponent(const String& Name) const override;

 private:
  // Read is what the reader made of File's components, when it just read
  // them (FormHistory.h).
  TFormDocument(String FileName, TFormFile File, std::shared_ptr<const TFormSource> Read);
  // Stamp is the file as it was before Text was read from it.
  static std::unique_ptr<TFormDocument> FromText(const String& FileName, String Text, bool Modified,
                                                 const TDiskStamp& Stamp);
  void SetModified(bool Value);
  void Restack(const std::vector<TComponent*>& Components, bool Front);
  // Modified for an edit of the designer's own that knows what it changed.
  void Modified(const std::vector<TPersistent*>& Objects);
  void Written(const String& Text);
  void WatchHistory();
  void Step(bool Back);
  void NoteFailedStep();
  void HistoryMoved(const String& Error);
  void Reselect();
  void Note(const TFormHistory::TTouched& Touched);
  void Notify();
  String FFileName;
  String FUntitledName;
  std::unique_ptr<TComponent> FRoot;
  std::shared_ptr<const TFormSource> FSource;
  // Texts saved before, oldest first, each holding blocks a later one lacks:
  // a deleted component that undo brings back is written as it was there.
  std::vector<std::shared_ptr<const TFormSource>> FEarlier;
  bool FWasBinary = false;
  TDiskStamp FDiskStamp;                   // the file as last read or written
  std::unique_ptr<TFormHistory> FHistory;  // refers to FRoot, so goes first
  // The selection while undo works: each object's path and where its
  // component was in the form's list.
  std::vector<std::pair<String, int>> FSelectionPaths;
  bool FReselecting = false;  // BeforeApply kept them and no one has used them yet
  std::vector<TPersistent*> FSelection;
  bool FModified = false;
  TListener FListener;
  int FDepth = 0;
  TFormUpdate FPending;  // what the open change (or the undo at work) did so far
  mutable TDesignDataShowers FDataShowers;
};

// Opens a change on the document on construction and closes it on
// destruction: one command, and one notice to the views, for everything
// changed in between.
class TFormChange {
 public:
  TFormChange(TFormDocument& Document, const String& Label,
              const std::vector<TPersistent*>& Scope = {}, const String& MergeKey = String())
      : FDocument(Document) {
    FDocument.BeginChange(Label, Scope, MergeKey);
  }
  // A change that cannot be compared (a getter that raises while the
  // components are written) is left unrecorded here; saving the form
  // reports the same failure.
  ~TFormChange() {
    try {
      FDocument.EndChange();
    } catch (const Exception&) {
    }
  }
  TFormChange(const TFormChange&) = delete;
  TFormChange& operator=(const TFormChange&) = delete;

 private:
  TFormDocument& FDocument;
};

// The folder part of a file name, as the data sets of a form resolve their
// relative database names against it.
String FolderOf(const String& FileName);
