// The designer's main window: the component palette, the component tree of
// the open form and the Object Inspector beside the design surface, the undo
// history docked beside them, the File, Edit, Arrange, View and Component
// menus, and the panes' context menus.
#pragma once

#include <QCoreApplication>
#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <vector>

#include "ide/document/FormDocument.h"
#include "ide/document/PagePreview.h"
#include "ide/packages/FrameworkEditors.h"
#include "ide/packages/PackageLoader.h"
#include "ide/tree/ComponentTree.h"
#include "ide/window/RecentFiles.h"
#include "vcl/Forms.h"

class TInspectorView;
class TCollectionEditor;
class TErrorReports;
class TRecoveryKeeper;
class TRecoveryStore;
class TDesignSurface;
class TComponentPalette;
class TEditActions;
class TArrangeActions;
class TContextMenus;
class QAction;
class QDockWidget;
class QMenu;
class QUndoView;

// While the window exists, errors that handlers raise during the user's
// input (in an editor's dialog, say) are shown in a message box over the
// window or the dialog that was in use.
class TDesignerWindow : public QMainWindow {
  Q_DECLARE_TR_FUNCTIONS(TDesignerWindow)

 public:
  explicit TDesignerWindow(TPackageLoader& Loader, QWidget* Parent = nullptr);
  ~TDesignerWindow() override;

  // Replaces the open form by FileName; the failure of the reader propagates
  // and leaves the open form as it was.
  void OpenForm(const String& FileName);
  // Opens the form of FileName as a recovery copy's Text has it, with its
  // unsaved changes (and a fresh recovery copy of them at once); a form with
  // no file keeps the untitled name it had, Untitled (older copies had none).
  void RestoreForm(const String& FileName, const String& Text, const String& Untitled = String());
  // Where the open form's recovery copies go; null (the default) keeps none.
  // The store outlives the window.
  void SetRecoveryStore(TRecoveryStore* Store);
  // Replaces the open form by an empty one with no file yet (File > New),
  // named "Untitled" and a number that neither this window nor a recovery
  // copy uses.
  void NewForm();
  // Closes the open form without asking.
  void CloseForm();
  // Save and Save As; false (after telling the user) when the file could not
  // be written, which leaves the file on disk as it was.
  bool SaveForm();
  bool SaveFormAs(const String& FileName);

  TFormDocument* Document() const { return FDocument.get(); }
  TComponentTree* ComponentTree() const { return FTree; }
  TInspectorView* Inspector() const { return FInspector; }
  TDesignSurface* Surface() const { return FSurface; }
  TComponentPalette* Palette() const { return FPalette; }
  // The collection editor open on Collection, or null.
  TCollectionEditor* CollectionEditorFor(const TCollection* Collection) const;
  void ShowPackages();
  // The Edit menu, and File's Save and Recent.
  const TEditActions& EditActions() const { return *FEdit; }
  // The Arrange menu, and the panes' context menus that share its actions.
  const TArrangeActions& ArrangeActions() const { return *FArrange; }
  TContextMenus* ContextMenus() const { return FContextMenus; }
  // The undo history's list, docked beside the surface (View > Undo History).
  QUndoView* UndoHistory() const { return FUndoView; }
  QDockWidget* UndoHistoryDock() const { return FUndoDock; }
  QAction* SaveAction() const { return FSave; }
  QAction* SaveAsAction() const { return FSaveAs; }
  // File > Refresh Data (F5): every component's design data read again.
  QAction* RefreshDataAction() const { return FRefreshData; }
  void RefreshData();
  // File > Preview in Browser (F9): the open web form's page in the user's
  // browser, written where a confined browser can read it (PagePreview.h).
  QAction* PreviewAction() const { return FPreviewAction; }
  void PreviewInBrowser();
  QMenu* RecentMenu() const { return FRecentMenu; }
  TRecentFiles& RecentFiles() { return FRecent; }

 protected:
  void closeEvent(QCloseEvent* Event) override;

 private:
  void CreateMenus();
  void UpdateTitle();
  void OpenCollectionEditor(TCollection* Collection, const String& PropertyPath);
  void FileOpen();
  void FileSaveAs();
  void OpenRecent(const QString& File);
  void UpdateRecentMenu();
  void UpdateFileActions();
  void AttachDocument(std::unique_ptr<TFormDocument> Next);
  void CloseCollectionEditors();
  void DocumentChanged(const TFormUpdate& Update);
  // Tells, in the status bar, what went wrong with reading design data,
  // when it is news or when Always.
  void ShowDataMessages(bool Always);
  bool MayDiscard();
  String NextUntitledName();
  // The open form as the user knows it: its file's name (Full: its path), or
  // its untitled name.
  QString FormName(bool Full) const;
  void ReportError(const QString& What, const std::exception& E);
  TPackageLoader& FLoader;
  // Registered while the window lives, before any form is inspected.
  TFrameworkEditors FFrameworkEditors;
  std::unique_ptr<TFormDocument> FDocument;
  TRecoveryStore* FRecoveryStore = nullptr;
  std::unique_ptr<TRecoveryKeeper> FRecovery;  // of FDocument
  std::unique_ptr<TErrorReports> FReports;
  TComponentTree* FTree;
  TInspectorView* FInspector;
  TDesignSurface* FSurface;
  TComponentPalette* FPalette;
  std::vector<QPointer<TCollectionEditor>> FCollectionEditors;
  std::unique_ptr<TEditActions> FEdit;
  std::unique_ptr<TArrangeActions> FArrange;
  TContextMenus* FContextMenus = nullptr;  // a child of the window
  QUndoView* FUndoView = nullptr;
  QDockWidget* FUndoDock = nullptr;
  QAction* FSave = nullptr;
  QAction* FSaveAs = nullptr;
  QAction* FRefreshData = nullptr;
  QString FShownDataMessages;
  QAction* FPreviewAction = nullptr;
  // The pages shown, removed with the window.
  std::unique_ptr<TPagePreview> FPreview;
  QMenu* FRecentMenu = nullptr;
  TRecentFiles FRecent;
  int FUntitledCount = 0;  // untitled names given so far
  // The application's error reporter before this window put its own in.
  TExceptionEvent FPreviousOnException;
};
