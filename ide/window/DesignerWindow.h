// The designer's main window: the component palette, the component tree of
// the current form and the Object Inspector beside the open forms' design
// surfaces, one tab each, the undo history docked beside them, the File,
// Edit, Arrange, View, Component and Tools menus, and the panes' context
// menus. The tree, the inspector, the undo history and the Edit menu follow
// the current tab.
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
class QTabWidget;
class QUndoView;

// While the window exists, errors that handlers raise during the user's
// input (in an editor's dialog, say) are shown in a message box over the
// window or the dialog that was in use.
class TDesignerWindow : public QMainWindow {
  Q_DECLARE_TR_FUNCTIONS(TDesignerWindow)

 public:
  explicit TDesignerWindow(TPackageLoader& Loader, QWidget* Parent = nullptr);
  ~TDesignerWindow() override;

  // Opens FileName in a tab of its own and makes it current; a form already
  // open (the same file by any name) is only made current. The first form
  // opened takes the place of an untitled form nobody has touched. The
  // failure of the reader propagates and leaves the tabs as they were.
  void OpenForm(const String& FileName);
  // Opens the form of FileName as a recovery copy's Text has it, with its
  // unsaved changes (and a fresh recovery copy of them at once), in a tab of
  // its own, or in the place of FileName's own tab when that has no changes
  // (EInOutError when it has: they are not thrown away for the copy's). A
  // form with no file keeps the untitled name it had, Untitled (older copies
  // had none).
  void RestoreForm(const String& FileName, const String& Text, const String& Untitled = String());
  // Where the open form's recovery copies go; null (the default) keeps none.
  // The store outlives the window.
  void SetRecoveryStore(TRecoveryStore* Store);
  // Opens an empty form with no file yet in a new tab (File > New), named
  // "Untitled" and a number that neither this window nor a recovery copy
  // uses.
  void NewForm();
  // Closes the current form without asking.
  void CloseForm();
  // File > Close (Ctrl+W): closes the current form, asking first when it has
  // unsaved changes; false when the user kept it.
  bool CloseCurrentForm();
  // Save and Save As of the current form; false (after telling the user)
  // when the file could not be written, which leaves the file on disk as it
  // was. Save asks first when someone else changed the file since the form
  // was read or saved (Overwrite, Reload, Cancel).
  bool SaveForm();
  bool SaveFormAs(const String& FileName);
  // File > Save All: every form with unsaved changes, each form with no file
  // yet through the Save As dialog; false when one was not saved.
  bool SaveAll();

  // The current form's document and surface; null while no form is open.
  TFormDocument* Document() const;
  TComponentTree* ComponentTree() const { return FTree; }
  TInspectorView* Inspector() const { return FInspector; }
  TDesignSurface* Surface() const;
  // The open forms, one tab each; the current tab is the current form.
  QTabWidget* FormTabs() const { return FTabs; }
  int FormCount() const { return static_cast<int>(FForms.size()); }
  TFormDocument* DocumentAt(int Index) const;
  TDesignSurface* SurfaceAt(int Index) const;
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
  QAction* SaveAllAction() const { return FSaveAll; }
  QAction* CloseAction() const { return FClose; }
  // File > Refresh Data (F5): every component's design data read again.
  QAction* RefreshDataAction() const { return FRefreshData; }
  void RefreshData();
  // File > Preview in Browser (F9): the open web form's page in the user's
  // browser, written where a confined browser can read it (PagePreview.h).
  QAction* PreviewAction() const { return FPreviewAction; }
  void PreviewInBrowser();
  QMenu* RecentMenu() const { return FRecentMenu; }
  // Tools > Options...: the grid and the undo memory (Preferences.h).
  QAction* PreferencesAction() const { return FPreferencesAction; }
  void ShowPreferences();
  TRecentFiles& RecentFiles() { return FRecent; }

 protected:
  void closeEvent(QCloseEvent* Event) override;
  // The window coming to the front: forms whose files changed meanwhile are
  // offered to be read again.
  void changeEvent(QEvent* Event) override;

 private:
  struct TFormTab;
  void CreateMenus();
  void ConnectPalette();  // WindowPalette.cpp
  void PlacementDone();
  void AddPreferencesAction(QMenu* Menu);
  void UpdateTitle();
  void OpenCollectionEditor(TCollection* Collection, const String& PropertyPath);
  void FileOpen();
  void FileSaveAs();
  void OpenRecent(const QString& File);
  void UpdateRecentMenu();
  void UpdateFileActions();
  // Puts Doc in a new tab, or in the place of Into's document (at once, the
  // old one going when nothing shows it any more), and makes it current.
  TFormTab& AddForm(std::unique_ptr<TFormDocument> Doc, TFormTab* Into = nullptr);
  void Listen(TFormTab& Tab);
  void CloseTab(TFormTab& Tab);
  TFormTab* Current() const;
  TFormTab* TabOfFile(const String& FileName) const;
  // The tab an opened file takes instead of a new one: an untitled form
  // nobody has touched, or null.
  TFormTab* Replaceable() const;
  int IndexOf(const TFormTab& Tab) const;
  std::vector<TFormTab*> TabsInOrder() const;
  // The tree, the inspector, the undo history and the Edit menu to the
  // current tab's form.
  void CurrentChanged();
  void UpdateTabLabel(TFormTab& Tab);
  void UpdateTabLabels();
  QString TabName(const TFormTab& Tab) const;
  void CloseCollectionEditors();
  void DocumentChanged(TFormTab& Tab, const TFormUpdate& Update);
  // Asks about the forms of Tabs with unsaved changes, all in one prompt,
  // and saves them when asked; false when the user cancelled or a save
  // failed, so nothing is to be closed.
  bool MayDiscard(const std::vector<TFormTab*>& Tabs);
  bool SaveTab(TFormTab& Tab);
  // Files changed on disk: noticed when the window comes to the front, and
  // before a save.
  void CheckDiskChanges();
  // Save's question for a file changed on disk: true to go on and write.
  bool MayOverwrite(TFormTab& Tab);
  void Reload(TFormTab& Tab);
  QTabWidget* MakeFormTabs();
  // Tells, in the status bar, what went wrong with reading design data,
  // when it is news or when Always.
  void ShowDataMessages(bool Always);
  String NextUntitledName();
  // A form as the user knows it: its file's name (Full: its path), or its
  // untitled name; the current form's when Doc is null.
  QString FormName(bool Full, const TFormDocument* Doc = nullptr) const;
  void ReportError(const QString& What, const std::exception& E);
  TPackageLoader& FLoader;
  // Registered while the window lives, before any form is inspected.
  TFrameworkEditors FFrameworkEditors;
  TRecoveryStore* FRecoveryStore = nullptr;
  std::unique_ptr<TErrorReports> FReports;
  TComponentTree* FTree;
  TInspectorView* FInspector;
  TComponentPalette* FPalette;
  QTabWidget* FTabs;
  std::vector<std::unique_ptr<TFormTab>> FForms;  // in no particular order; FTabs orders them
  TFormDocument* FShown = nullptr;                // what the tree and the inspector show
  bool FCheckingDisk = false;
  bool FLeftForPrompt = false;  // the window gave way to a box of its own
  std::vector<QPointer<TCollectionEditor>> FCollectionEditors;
  std::unique_ptr<TEditActions> FEdit;
  std::unique_ptr<TArrangeActions> FArrange;
  TContextMenus* FContextMenus = nullptr;  // a child of the window
  QUndoView* FUndoView = nullptr;
  QDockWidget* FUndoDock = nullptr;
  QAction* FSave = nullptr;
  QAction* FSaveAs = nullptr;
  QAction* FSaveAll = nullptr;
  QAction* FClose = nullptr;
  QAction* FRefreshData = nullptr;
  QString FShownDataMessages;
  QAction* FPreviewAction = nullptr;
  QAction* FPreferencesAction = nullptr;
  // The pages shown, removed with the window.
  std::unique_ptr<TPagePreview> FPreview;
  QMenu* FRecentMenu = nullptr;
  TRecentFiles FRecent;
  int FUntitledCount = 0;  // untitled names given so far
  // The application's error reporter before this window put its own in.
  TExceptionEvent FPreviousOnException;
};
