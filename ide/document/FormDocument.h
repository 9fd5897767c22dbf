// One form file open in the designer: the designed components, the file they
// came from, the selection and the modified state. It is the IDesigner the
// package's editors talk to.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "designide/DesignIntf.h"
#include "ide/document/FormHistory.h"

class TFormDocument : public IDesigner {
 public:
  // What the window wants to hear about. Every callback may be empty.
  struct TListener {
    std::function<void(bool Modified)> ModifiedChanged;
    std::function<void()> SelectionChanged;
    // Something changed a designed object: the window refreshes what it shows.
    std::function<void()> ObjectsChanged;
    std::function<void(TCollection* Collection, const String& PropertyPath)> EditCollection;
    std::function<void(TPersistent* Instance, const String& EventName)> ShowMethod;
  };

  // Reads FileName with the text form reader; the classes come from the class
  // registry. Raises EFOpenError for a file that cannot be opened (or is no
  // regular file, or is too large), EInOutError for a read error, and the
  // reader's EReadError or EClassNotFound for a damaged form; nothing stays
  // half-built.
  static std::unique_ptr<TFormDocument> Open(const String& FileName);
  // The form of FileName as a recovery copy's Text has it, with unsaved
  // changes; the file itself is not read. Fails as Open does for a damaged text.
  static std::unique_ptr<TFormDocument> Restore(const String& FileName, const String& Text);
  // An empty form with no file yet: FileName is empty until SaveAs.
  static std::unique_ptr<TFormDocument> CreateEmpty();
  ~TFormDocument() override;

  const String& FileName() const { return FFileName; }
  bool IsModified() const { return FModified; }
  void SetListener(TListener Listener) { FListener = std::move(Listener); }

  // Writes the form to FileName (Save) or to another file (SaveAs, which then
  // becomes the document's file). The text goes to a temporary file in the
  // target's folder, renamed over the target only once complete, so a failed
  // save never damages the file; a text the reader would refuse is never
  // written. Raises EFCreateError naming the file and the reason.
  void Save();
  void SaveAs(const String& FileName);

  // The form's undo history; Modified records into it (FormHistory.h).
  TFormHistory& History() { return *FHistory; }
  // Undo and redo one change, keeping the selection on the same objects by
  // their paths. Raise what could not be put back.
  void Undo();
  void Redo();

  const std::vector<TPersistent*>& Selection() const { return FSelection; }
  void SetSelection(std::vector<TPersistent*> Objects);

  // IDesigner
  void Modified() override;
  TComponent* GetRoot() const override { return FRoot.get(); }
  void SelectComponent(TPersistent* Instance) override;
  void EditCollection(TCollection* Collection, const String& PropertyPath) override;
  void ShowMethod(TPersistent* Instance, const String& EventName) override;
  String GetComponentName(TComponent* Component) const override;
  TComponent* GetComponent(const String& Name) const override;

 private:
  TFormDocument(String FileName, std::unique_ptr<TComponent> Root);
  static std::unique_ptr<TFormDocument> FromText(const String& FileName, const String& Text,
                                                 bool Modified);
  void SetModified(bool Value);
  void WatchHistory();
  String FFileName;
  std::unique_ptr<TComponent> FRoot;
  std::unique_ptr<TFormHistory> FHistory;  // refers to FRoot, so goes first
  // The selection while undo works: each object's path and where its
  // component was in the form's list.
  std::vector<std::pair<String, int>> FSelectionPaths;
  std::vector<TPersistent*> FSelection;
  bool FModified = false;
  TListener FListener;
};

// The folder part of a file name, as the data sets of a form resolve their
// relative database names against it.
String FolderOf(const String& FileName);
