/*
 * Builds the main window and carries out opening, restoring and saving of forms, reporting of
 * failures and the windows for editing collections. The constructor makes the panes, tabs and undo
 * dock first, then the menus that act on them, and last puts its own handler in the application's
 * OnException, which the destructor gives back. Menu commands look up the current tab when they
 * run, so one set of actions serves every open form. Opening and restoring let exceptions pass to
 * their caller, while Save As catches its own and answers false.
 */
#include "ide/window/DesignerWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QUndoView>

#include "ide/dialogs/CollectionEditor.h"
#include "ide/dialogs/ScreenFit.h"
#include "ide/document/RecoveryKeeper.h"
#include "ide/document/RecoveryStore.h"
#include "ide/inspector/InspectorPane.h"
#include "ide/inspector/InspectorView.h"
#include "ide/packages/PackagesDialog.h"
#include "ide/palette/ComponentPalette.h"
#include "ide/palette/PalettePane.h"
#include "ide/surface/DesignSurface.h"
#include "ide/tree/ComponentTree.h"
#include "ide/window/ArrangeActions.h"
#include "ide/window/ContextMenus.h"
#include "ide/window/EditActions.h"
#include "ide/window/ErrorReports.h"
#include "ide/window/FormFileDialog.h"
#include "ide/window/FormTab.h"
#include "ide/window/WarningBox.h"
#include "ide/window/ZoomActions.h"
#include "vcl/QtEntry.h"

TDesignerWindow::TDesignerWindow(TPackageLoader& Loader, QWidget* Parent)
    : QMainWindow(Parent), FLoader(Loader), FReports(std::make_unique<TErrorReports>(this)) {
  setObjectName(QStringLiteral("DesignerWindow"));
  FTree = new TComponentTree;
  FInspector = new TInspectorView;
  FPalette = new TComponentPalette;
  auto* Splitter = new QSplitter(Qt::Vertical);
  Splitter->addWidget(new TPalettePane(FPalette));
  Splitter->addWidget(FTree);
  Splitter->addWidget(new TInspectorPane(FInspector));
  Splitter->setStretchFactor(0, 1);
  Splitter->setStretchFactor(1, 1);
  Splitter->setStretchFactor(2, 3);
  FTabs = MakeFormTabs();
  auto* Sides = new QSplitter(Qt::Horizontal);
  Sides->addWidget(Splitter);
  Sides->addWidget(FTabs);
  // Only the tabs have a stretch factor, so they take the width gained when the window grows and
  // the panes on the left keep theirs.
  Sides->setStretchFactor(1, 1);
  Sides->setSizes({400, 700});
  setCentralWidget(Sides);
  ConnectPalette();
  statusBar()->setAccessibleName(tr("Status"));
  statusBar()->setAccessibleDescription(tr("What the last action did, or why it failed."));
  // The undo history, one entry per change; a click on one takes the form
  // back or forward to it.
  FUndoView = new QUndoView;
  FUndoView->setObjectName(QStringLiteral("UndoHistory"));
  FUndoView->setEmptyLabel(tr("<opened>"));
  FUndoDock = new QDockWidget(tr("Undo History"), this);
  FUndoDock->setObjectName(QStringLiteral("UndoHistoryDock"));
  FUndoDock->setWidget(FUndoView);
  addDockWidget(Qt::RightDockWidgetArea, FUndoDock);
  FUndoDock->hide();
  // CreateMenus reads FUndoDock for the View menu's toggle and asks for the current document, so
  // the dock and the tabs must exist by now.
  CreateMenus();

  FInspector->SetErrorHandler([this](const QString& Message) {
    statusBar()->showMessage(Message, 10000);
    FReports->Report(tr("Object Inspector"), Message);
  });
  FitToScreen(this, QSize(1000, 720));
  UpdateTitle();
  // The earlier handler is kept before it is replaced, since the destructor has to put it back.
  FPreviousOnException = Application->OnException;
  Application->OnException = [this](TObject*, const Exception& E) {
    FReports->Report(tr("Designer"), QString::fromStdString(E.Message));
  };
}

// The handler captures this window, so it is taken out before anything is torn down. The forms are
// then closed here, while the panes and the other members still exist. The loop ends only because
// CloseTab takes its tab out of FForms.
TDesignerWindow::~TDesignerWindow() {
  Application->OnException = FPreviousOnException;
  while (!FForms.empty()) CloseTab(*FForms.back());
}

void TDesignerWindow::CreateMenus() {
  QMenu* File = menuBar()->addMenu(tr("&File"));
  File->addAction(tr("&New"), QKeySequence::New, this, Guarded([this] { NewForm(); }));
  File->addAction(tr("&Open..."), QKeySequence::Open, this, Guarded([this] { FileOpen(); }));
  FRecentMenu = File->addMenu(tr("Open &Recent"));
  FRecentMenu->setObjectName(QStringLiteral("RecentMenu"));
  // Each entry's full path shows when the pointer rests on it.
  FRecentMenu->setToolTipsVisible(true);
  FSave = File->addAction(tr("&Save"), QKeySequence::Save, this, Guarded([this] { SaveForm(); }));
  FSaveAs = File->addAction(tr("Save &As..."), this, Guarded([this] { FileSaveAs(); }));
  FSaveAs->setShortcuts(
      StandardKeys(QKeySequence::SaveAs, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}));
  // Ctrl+Shift+S is Save As already.
  FSaveAll = File->addAction(tr("Save A&ll"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S), this,
                             Guarded([this] { SaveAll(); }));
  FClose = File->addAction(tr("&Close"), this, Guarded([this] { CloseCurrentForm(); }));
  FClose->setShortcuts(StandardKeys(QKeySequence::Close, {QKeySequence(Qt::CTRL | Qt::Key_W)}));
  File->addSeparator();
  FRefreshData = File->addAction(tr("Re&fresh Data"), QKeySequence(Qt::Key_F5), this,
                                 Guarded([this] { RefreshData(); }));
  File->addSeparator();
  FPreviewAction = File->addAction(tr("Preview in &Browser"), QKeySequence(Qt::Key_F9), this,
                                   Guarded([this] { PreviewInBrowser(); }));
  File->addSeparator();
  QAction* Exit = File->addAction(tr("E&xit"), this, Guarded([this] { close(); }));
  Exit->setShortcuts(StandardKeys(QKeySequence::Quit, {QKeySequence(Qt::CTRL | Qt::Key_Q)}));
  // Exceptions must not travel through Qt's event handling, so Run stops them here and shows them
  // under the title What. The Edit, Arrange and context menus all get a copy of it, so a failed
  // command is reported alike from each.
  const TEditActions::TRun Run = [this](const QString& What, const std::function<void()>& Fn) {
    try {
      Fn();
    } catch (const std::exception& E) {
      ReportError(What, E);
    }
  };
  FEdit = std::make_unique<TEditActions>(menuBar()->addMenu(tr("&Edit")), Run);
  FArrange = std::make_unique<TArrangeActions>(
      menuBar()->addMenu(tr("&Arrange")), [this] { return Document(); }, Run, this);
  // Takes references to the Edit and Arrange actions, so both must have been made before it.
  FContextMenus = new TContextMenus(*this, *FEdit, *FArrange, Run);
  QMenu* View = menuBar()->addMenu(tr("&View"));
  View->addAction(FUndoDock->toggleViewAction());
  AddZoomActions(View, [this] { return Surface(); });
  QMenu* Component = menuBar()->addMenu(tr("&Component"));
  Component->addAction(tr("&Packages..."), this, Guarded([this] { ShowPackages(); }));
  AddPreferencesAction(menuBar()->addMenu(tr("&Tools")));
  // With no form open yet, this pair fills the recent list and leaves the commands that need a
  // form disabled. Both use actions and menus made above.
  UpdateRecentMenu();
  UpdateFileActions();
}

void TDesignerWindow::OpenForm(const String& FileName) {
  if (TFormTab* Open = TabOfFile(FileName)) {
    FTabs->setCurrentIndex(IndexOf(*Open));
  } else {
    // Open throws before AddForm is entered, so an unreadable file changes no tab and never
    // reaches the recent list below.
    AddForm(TFormDocument::Open(FileName), Replaceable());
  }
  FRecent.Add(QString::fromStdString(FileName));
  UpdateRecentMenu();
}

void TDesignerWindow::RestoreForm(const String& FileName, const String& Text,
                                  const String& Untitled) {
  // A form without a file matches no tab, so Into stays null and the copy goes to a replaceable
  // tab or a new one.
  TFormTab* Into = FileName.empty() ? nullptr : TabOfFile(FileName);
  if (Into && Into->Document->IsModified())
    throw EInOutError(FileName + " is open with unsaved changes of its own");
  // The text is read before any tab is touched: if it fails, the file's own tab stays as it was.
  std::unique_ptr<TFormDocument> Doc = TFormDocument::Restore(FileName, Text);
  // A missing or malformed name from the copy is replaced by the next free untitled name.
  if (FileName.empty())
    Doc->SetUntitledName(IsUntitledName(Untitled) ? Untitled : NextUntitledName());
  TFormTab& Tab = AddForm(std::move(Doc), Into ? Into : Replaceable());
  // Written at once, because otherwise the restored changes would have no copy until the next
  // edit.
  if (Tab.Recovery) Tab.Recovery->WriteNow();
}

void TDesignerWindow::SetRecoveryStore(TRecoveryStore* Store) { FRecoveryStore = Store; }

void TDesignerWindow::UpdateTitle() {
  const TFormDocument* Doc = Document();
  if (!Doc) {
    setWindowTitle(tr("Designer"));
    setWindowModified(false);
    return;
  }
  const QString Name = FormName(false);
  // Qt shows [*] as an asterisk while the window is marked modified and as nothing otherwise: a
  // changed Main.dfm reads "Main.dfm* - Designer".
  setWindowTitle(Doc->WasBinary() ? tr("%1 (binary, saved as text)[*] - Designer").arg(Name)
                                  : tr("%1[*] - Designer").arg(Name));
  setWindowModified(Doc->IsModified());
}

bool TDesignerWindow::SaveForm() {
  TFormTab* Tab = Current();
  return Tab && SaveTab(*Tab);
}

bool TDesignerWindow::SaveFormAs(const String& FileName) {
  TFormTab* Tab = Current();
  if (!Tab) return false;
  try {
    // One file, one tab: two would each overwrite what the other saved.
    const TFormTab* Open = TabOfFile(FileName);
    // Finding the current tab itself is fine: that is saving a form over its own file.
    if (Open && Open != Tab)
      throw EFCreateError(FileName + " is open in another tab; close it there first");
    // If this throws, the steps after the catch are skipped, so the recent list, title and labels
    // still show the old name.
    Tab->Document->SaveAs(FileName);
  } catch (const std::exception& E) {
    ReportError(tr("Save As"), E);
    return false;
  }
  FRecent.Add(QString::fromStdString(FileName));
  UpdateRecentMenu();
  UpdateTitle();
  UpdateTabLabels();
  // Relative database names may point elsewhere from the new folder.
  Tab->Surface->Refresh();
  statusBar()->showMessage(tr("Saved %1").arg(QString::fromStdString(FileName)), 5000);
  // Comes after the "Saved" message so that new trouble with reading data replaces it; unchanged
  // messages leave it standing.
  ShowDataMessages(false);
  return true;
}

void TDesignerWindow::FileOpen() {
  const QStringList Names = AskFormFilesToOpen(this, tr("Open Form"), FRecent.LastFolder(),
                                               tr("Form files (*.dfm);;All files (*)"));
  for (const QString& Name : Names) {
    // Each file has its own try, so one that fails is reported and the remaining ones still open.
    try {
      OpenForm(Name.toStdString());
    } catch (const std::exception& E) {
      ReportError(tr("Open"), E);
    }
  }
}

// A failure while asking keeps the window open: nothing is discarded unasked.
void TDesignerWindow::closeEvent(QCloseEvent* Event) {
  // All tabs are asked about together. Accepting discards nothing by itself; the forms go when the
  // window is destroyed.
  const bool Close = GuardQtEntry(false, [this] { return MayDiscard(TabsInOrder()); });
  if (Close)
    Event->accept();
  else
    Event->ignore();
}

void TDesignerWindow::ReportError(const QString& What, const std::exception& E) {
  statusBar()->showMessage(QString::fromUtf8(E.what()), 10000);
  ShowWarning(this, What, QString::fromUtf8(E.what()));
}

void TDesignerWindow::CloseCollectionEditors() {
  // Editors the user closed have deleted themselves and left null pointers here, which are
  // skipped.
  for (auto& E : FCollectionEditors)
    if (E) delete E.data();
  FCollectionEditors.clear();
}

TCollectionEditor* TDesignerWindow::CollectionEditorFor(const TCollection* Collection) const {
  for (const auto& E : FCollectionEditors)
    if (E && E->Collection() == Collection) return E.data();
  return nullptr;
}

// Keeps one editor per collection: a second request brings the open one forward. A new editor
// works on the current document, so a form must be open.
void TDesignerWindow::OpenCollectionEditor(TCollection* Collection, const String& PropertyPath) {
  TCollectionEditor* Editor = CollectionEditorFor(Collection);
  if (!Editor) {
    Editor = new TCollectionEditor(*Document(), Collection, PropertyPath, this);
    // Closing deletes the editor, which turns its QPointer in FCollectionEditors null, so the next
    // request makes a new one.
    Editor->setAttribute(Qt::WA_DeleteOnClose);
    FCollectionEditors.emplace_back(Editor);
    // Its own window: Ctrl+Z and Ctrl+Y reach the form's undo there too.
    Editor->addActions({FEdit->Undo(), FEdit->Redo()});
    // Only a new editor is placed; one already open stays where the user moved it.
    PlaceBeside(Editor, this, FInspector);
  }
  Editor->show();
  Editor->raise();
  Editor->activateWindow();
}

void TDesignerWindow::ShowPackages() {
  TPackagesDialog Dialog(FLoader, this);
  Dialog.exec();
  // Filled again however the dialog was closed, since the packages may have changed while it was
  // open.
  FPalette->Fill();
}
