#include "ide/window/DesignerWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileDialog>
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
#include "ide/inspector/InspectorView.h"
#include "ide/packages/PackagesDialog.h"
#include "ide/palette/ComponentPalette.h"
#include "ide/surface/DesignSurface.h"
#include "ide/tree/ComponentTree.h"
#include "ide/window/ArrangeActions.h"
#include "ide/window/ContextMenus.h"
#include "ide/window/EditActions.h"
#include "ide/window/ErrorReports.h"
#include "ide/window/WarningBox.h"
#include "vcl/QtEntry.h"

TDesignerWindow::TDesignerWindow(TPackageLoader& Loader, QWidget* Parent)
    : QMainWindow(Parent), FLoader(Loader), FReports(std::make_unique<TErrorReports>(this)) {
  setObjectName(QStringLiteral("DesignerWindow"));
  FTree = new TComponentTree;
  FInspector = new TInspectorView;
  FPalette = new TComponentPalette;
  FSurface = new TDesignSurface;
  auto* Splitter = new QSplitter(Qt::Vertical);
  Splitter->addWidget(FPalette);
  Splitter->addWidget(FTree);
  Splitter->addWidget(FInspector);
  Splitter->setStretchFactor(0, 1);
  Splitter->setStretchFactor(1, 1);
  Splitter->setStretchFactor(2, 3);
  auto* SurfaceArea = new QScrollArea;
  SurfaceArea->setWidget(FSurface);
  SurfaceArea->setAccessibleName(tr("Form"));
  SurfaceArea->setAccessibleDescription(tr("The design surface of the open form."));
  SurfaceArea->setBackgroundRole(QPalette::Dark);
  auto* Sides = new QSplitter(Qt::Horizontal);
  Sides->addWidget(Splitter);
  Sides->addWidget(SurfaceArea);
  Sides->setStretchFactor(1, 1);
  Sides->setSizes({400, 700});
  setCentralWidget(Sides);
  FPalette->OnChoose = [this](TClass C) { FSurface->SetPlacementClass(C); };
  FSurface->OnPlacementDone = [this] { FPalette->ClearChoice(); };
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
  CreateMenus();

  FInspector->SetErrorHandler([this](const QString& Message) {
    statusBar()->showMessage(Message, 10000);
    FReports->Report(tr("Object Inspector"), Message);
  });
  FitToScreen(this, QSize(1000, 720));
  UpdateTitle();
  FPreviousOnException = Application->OnException;
  Application->OnException = [this](TObject*, const Exception& E) {
    FReports->Report(tr("Designer"), QString::fromStdString(E.Message));
  };
}

TDesignerWindow::~TDesignerWindow() {
  Application->OnException = FPreviousOnException;
  CloseForm();
}

void TDesignerWindow::CreateMenus() {
  QMenu* File = menuBar()->addMenu(tr("&File"));
  File->addAction(tr("&New"), QKeySequence::New, this, Guarded([this] {
                    if (MayDiscard()) NewForm();
                  }));
  File->addAction(tr("&Open..."), QKeySequence::Open, this, Guarded([this] { FileOpen(); }));
  FRecentMenu = File->addMenu(tr("Open &Recent"));
  FRecentMenu->setObjectName(QStringLiteral("RecentMenu"));
  // Each entry's full path shows when the pointer rests on it.
  FRecentMenu->setToolTipsVisible(true);
  FSave = File->addAction(tr("&Save"), QKeySequence::Save, this, Guarded([this] { SaveForm(); }));
  FSaveAs = File->addAction(tr("Save &As..."), this, Guarded([this] { FileSaveAs(); }));
  FSaveAs->setShortcuts(
      StandardKeys(QKeySequence::SaveAs, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}));
  File->addSeparator();
  FRefreshData = File->addAction(tr("Re&fresh Data"), QKeySequence(Qt::Key_F5), this,
                                 Guarded([this] { RefreshData(); }));
  File->addSeparator();
  FPreviewAction = File->addAction(tr("Preview in &Browser"), QKeySequence(Qt::Key_F9), this,
                                   Guarded([this] { PreviewInBrowser(); }));
  File->addSeparator();
  QAction* Exit = File->addAction(tr("E&xit"), this, Guarded([this] { close(); }));
  Exit->setShortcuts(StandardKeys(QKeySequence::Quit, {QKeySequence(Qt::CTRL | Qt::Key_Q)}));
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
  FContextMenus = new TContextMenus(*this, *FEdit, *FArrange, Run);
  QMenu* View = menuBar()->addMenu(tr("&View"));
  View->addAction(FUndoDock->toggleViewAction());
  QMenu* Component = menuBar()->addMenu(tr("&Component"));
  Component->addAction(tr("&Packages..."), this, Guarded([this] { ShowPackages(); }));
  UpdateRecentMenu();
  UpdateFileActions();
}

void TDesignerWindow::OpenForm(const String& FileName) {
  AttachDocument(TFormDocument::Open(FileName));
  FRecent.Add(QString::fromStdString(FileName));
  UpdateRecentMenu();
}

void TDesignerWindow::RestoreForm(const String& FileName, const String& Text,
                                  const String& Untitled) {
  std::unique_ptr<TFormDocument> Doc = TFormDocument::Restore(FileName, Text);
  if (FileName.empty())
    Doc->SetUntitledName(IsUntitledName(Untitled) ? Untitled : NextUntitledName());
  AttachDocument(std::move(Doc));
  if (FRecovery) FRecovery->WriteNow();
}

void TDesignerWindow::SetRecoveryStore(TRecoveryStore* Store) { FRecoveryStore = Store; }

// The views go from the old form straight to the new one, each reading it
// once; the old form goes only when nothing shows it any more.
void TDesignerWindow::AttachDocument(std::unique_ptr<TFormDocument> Next) {
  CloseCollectionEditors();
  FRecovery.reset();
  std::unique_ptr<TFormDocument> Old = std::move(FDocument);
  if (Old) Old->SetListener({});
  FDocument = std::move(Next);
  // Selected before anyone listens, so that each view starts with it.
  FDocument->SelectComponent(FDocument->GetRoot());
  TFormDocument::TListener L;
  L.ModifiedChanged = [this](bool) {
    UpdateTitle();
    if (FRecovery) FRecovery->Changed();
  };
  L.Changed = [this](const TFormUpdate& Update) { DocumentChanged(Update); };
  L.EditCollection = [this](TCollection* C, const String& Path) { OpenCollectionEditor(C, Path); };
  L.ShowMethod = [this](TPersistent*, const String& EventName) {
    statusBar()->showMessage(
        tr("Event %1 has no code to show here").arg(QString::fromStdString(EventName)), 5000);
  };
  FDocument->SetListener(std::move(L));
  if (FRecoveryStore)
    FRecovery = std::make_unique<TRecoveryKeeper>(
        *FDocument, *FRecoveryStore, [this](const String& Message) {
          statusBar()->showMessage(QString::fromStdString(Message), 10000);
        });
  FEdit->Bind(FDocument.get());
  FUndoView->setStack(&FDocument->History().Stack());
  FTree->SetDocument(FDocument.get());
  FSurface->SetDocument(FDocument.get());
  FInspector->Inspect(FDocument->Selection(), FDocument.get());
  Old.reset();
  UpdateTitle();
  UpdateFileActions();
  FShownDataMessages.clear();
  ShowDataMessages(false);
}

void TDesignerWindow::CloseCollectionEditors() {
  for (auto& E : FCollectionEditors)
    if (E) delete E.data();
  FCollectionEditors.clear();
}

void TDesignerWindow::CloseForm() {
  CloseCollectionEditors();
  FInspector->Inspect({}, nullptr);
  FRecovery.reset();
  FSurface->SetDocument(nullptr);
  FTree->SetDocument(nullptr);
  if (FEdit) FEdit->Bind(nullptr);
  FUndoView->setStack(nullptr);
  FDocument.reset();
  UpdateTitle();
  UpdateFileActions();
}

void TDesignerWindow::UpdateTitle() {
  if (!FDocument) {
    setWindowTitle(tr("Designer"));
    setWindowModified(false);
    return;
  }
  const QString Name = FormName(false);
  setWindowTitle(FDocument->WasBinary() ? tr("%1 (binary, saved as text)[*] - Designer").arg(Name)
                                        : tr("%1[*] - Designer").arg(Name));
  setWindowModified(FDocument->IsModified());
}

bool TDesignerWindow::SaveForm() {
  if (!FDocument) return false;
  if (FDocument->FileName().empty()) {
    FileSaveAs();
    return !FDocument->FileName().empty() && !FDocument->IsModified();
  }
  try {
    FDocument->Save();
  } catch (const std::exception& E) {
    ReportError(tr("Save"), E);
    return false;
  }
  statusBar()->showMessage(tr("Saved %1").arg(QString::fromStdString(FDocument->FileName())), 5000);
  return true;
}

bool TDesignerWindow::SaveFormAs(const String& FileName) {
  if (!FDocument) return false;
  try {
    FDocument->SaveAs(FileName);
  } catch (const std::exception& E) {
    ReportError(tr("Save As"), E);
    return false;
  }
  FRecent.Add(QString::fromStdString(FileName));
  UpdateRecentMenu();
  UpdateTitle();
  // Relative database names may point elsewhere from the new folder.
  FSurface->Refresh();
  statusBar()->showMessage(tr("Saved %1").arg(QString::fromStdString(FileName)), 5000);
  ShowDataMessages(false);
  return true;
}

void TDesignerWindow::FileOpen() {
  if (!MayDiscard()) return;
  const QString Name = QFileDialog::getOpenFileName(this, tr("Open Form"), FRecent.LastFolder(),
                                                    tr("Form files (*.dfm);;All files (*)"));
  if (Name.isEmpty()) return;
  try {
    OpenForm(Name.toStdString());
  } catch (const std::exception& E) {
    ReportError(tr("Open"), E);
  }
}

bool TDesignerWindow::MayDiscard() {
  if (!FDocument || !FDocument->IsModified()) return true;
  QMessageBox Box(QMessageBox::Question, tr("Designer"),
                  tr("Save changes to %1?").arg(FormName(true)), QMessageBox::NoButton, this);
  Box.setObjectName(QStringLiteral("SaveChangesPrompt"));
  QPushButton* Save = Box.addButton(tr("&Save"), QMessageBox::AcceptRole);
  QPushButton* Discard = Box.addButton(tr("&Discard"), QMessageBox::DestructiveRole);
  QPushButton* Cancel = Box.addButton(tr("&Cancel"), QMessageBox::RejectRole);
  Box.setDefaultButton(Save);
  Box.setEscapeButton(Cancel);
  Box.exec();
  if (Box.clickedButton() == Save) return SaveForm();
  return Box.clickedButton() == Discard;
}

// A failure while asking keeps the window open: nothing is discarded unasked.
void TDesignerWindow::closeEvent(QCloseEvent* Event) {
  const bool Close = GuardQtEntry(false, [this] { return MayDiscard(); });
  if (Close)
    Event->accept();
  else
    Event->ignore();
}

void TDesignerWindow::ReportError(const QString& What, const std::exception& E) {
  statusBar()->showMessage(QString::fromUtf8(E.what()), 10000);
  ShowWarning(this, What, QString::fromUtf8(E.what()));
}

TCollectionEditor* TDesignerWindow::CollectionEditorFor(const TCollection* Collection) const {
  for (const auto& E : FCollectionEditors)
    if (E && E->Collection() == Collection) return E.data();
  return nullptr;
}

void TDesignerWindow::OpenCollectionEditor(TCollection* Collection, const String& PropertyPath) {
  TCollectionEditor* Editor = CollectionEditorFor(Collection);
  if (!Editor) {
    Editor = new TCollectionEditor(*FDocument, Collection, PropertyPath, this);
    Editor->setAttribute(Qt::WA_DeleteOnClose);
    FCollectionEditors.emplace_back(Editor);
    // Its own window: Ctrl+Z and Ctrl+Y reach the form's undo there too.
    Editor->addActions({FEdit->Undo(), FEdit->Redo()});
    PlaceBeside(Editor, this, FInspector);
  }
  Editor->show();
  Editor->raise();
  Editor->activateWindow();
}

void TDesignerWindow::ShowPackages() {
  TPackagesDialog Dialog(FLoader, this);
  Dialog.exec();
  FPalette->Fill();
}
