// The designer window's File commands beyond opening and saving one file:
// New, Recent, Save As's dialog, Refresh Data, Preview in Browser, which
// commands a form enables, and passing each change of the form (undo
// included) to the rooms that show it.
#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QStatusBar>
#include <QUrl>

#include "ide/dialogs/CollectionEditor.h"
#include "ide/document/ComponentState.h"
#include "ide/document/PagePreview.h"
#include "ide/document/RecoveryKeeper.h"
#include "ide/document/RecoveryStore.h"
#include "ide/inspector/InspectorView.h"
#include "ide/surface/DesignSurface.h"
#include "ide/tree/ComponentTree.h"
#include "ide/window/DesignerWindow.h"
#include "ide/window/EditActions.h"
#include "ide/window/FormFileDialog.h"
#include "ide/window/FormTab.h"
#include "ide/window/RecentLabels.h"
#include "iwcolor/IWForm.h"
#include "vcl/QtEntry.h"

void TDesignerWindow::NewForm() {
  std::unique_ptr<TFormDocument> Doc = TFormDocument::CreateEmpty();
  Doc->SetUntitledName(NextUntitledName());
  AddForm(std::move(Doc));
}

String TDesignerWindow::NextUntitledName() {
  String Name;
  do Name = UntitledName(++FUntitledCount);
  while (FRecoveryStore && FRecoveryStore->UntitledNameTaken(Name));
  return Name;
}

QString TDesignerWindow::FormName(bool Full, const TFormDocument* Doc) const {
  if (!Doc) Doc = Document();
  if (!Doc) return QString();
  if (Doc->FileName().empty()) {
    const String& Untitled = Doc->UntitledName();
    return Untitled.empty() ? tr("Untitled") : QString::fromStdString(Untitled);
  }
  const QFileInfo File(QString::fromStdString(Doc->FileName()));
  return Full ? File.absoluteFilePath() : File.fileName();
}

void TDesignerWindow::FileSaveAs() {
  if (!Document()) return;
  const QString Start = FRecent.LastFolder() + QLatin1Char('/') + FormName(false) +
                        (Document()->FileName().empty() ? QStringLiteral(".dfm") : QString());
  const QString Name =
      AskFormFileToSave(this, tr("Save Form As"), Start, tr("Form files (*.dfm);;All files (*)"));
  if (!Name.isEmpty()) SaveFormAs(Name.toStdString());
}

void TDesignerWindow::OpenRecent(const QString& File) {
  try {
    OpenForm(File.toStdString());
  } catch (const std::exception& E) {
    // A file that cannot be opened any more leaves the list.
    FRecent.Remove(File);
    UpdateRecentMenu();
    ReportError(tr("Open"), E);
  }
}

void TDesignerWindow::UpdateRecentMenu() {
  FRecentMenu->clear();
  const QStringList Files = FRecent.Files();
  const QStringList Labels = RecentLabels(Files);
  for (int I = 0; I < Files.size(); ++I) {
    // Numbered 1 to 8, each number its entry's mnemonic; an ampersand of a
    // name is shown, not taken for one.
    QString Label = Labels[I];
    const QString Text =
        QStringLiteral("&%1 %2").arg(I + 1).arg(Label.replace('&', QStringLiteral("&&")));
    QAction* A =
        FRecentMenu->addAction(Text, this, Guarded([this, F = Files[I]] { OpenRecent(F); }));
    A->setToolTip(Files[I]);
    A->setStatusTip(Files[I]);
    A->setData(Files[I]);
  }
  FRecentMenu->setEnabled(!Files.isEmpty());
}

void TDesignerWindow::UpdateFileActions() {
  const TFormDocument* Doc = Document();
  for (QAction* A : {FSave, FSaveAs, FSaveAll, FClose, FRefreshData})
    if (A) A->setEnabled(Doc != nullptr);
  // A data module has no page.
  if (FPreviewAction) FPreviewAction->setEnabled(Doc && dynamic_cast<TIWWebForm*>(Doc->GetRoot()));
}

void TDesignerWindow::RefreshData() {
  if (!Document()) return;
  Document()->RefreshData();
  Surface()->Refresh();
  ShowDataMessages(true);
}

void TDesignerWindow::ShowDataMessages(bool Always) {
  QStringList Lines;
  if (const TFormDocument* Doc = Document())
    for (const String& Line : Doc->DesignDataMessages()) Lines << QString::fromStdString(Line);
  const QString Text = Lines.join(QStringLiteral("; "));
  if (!Always && Text == FShownDataMessages) return;
  FShownDataMessages = Text;
  if (!Text.isEmpty())
    statusBar()->showMessage(Text, 10000);
  else if (Always)
    statusBar()->showMessage(tr("Data read again"), 5000);
}

void TDesignerWindow::PreviewInBrowser() {
  const TFormDocument* Doc = Document();
  if (!Doc || !dynamic_cast<TIWWebForm*>(Doc->GetRoot())) return;
  try {
    if (!FPreview) FPreview = std::make_unique<TPagePreview>(TPagePreview::DefaultFolder());
    const String Page =
        FPreview->Write(Doc->GetRoot()->GetName(), FormPage(Doc->GetRoot(), "The form"));
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(Page))))
      throw EInOutError("No browser could be started to show " + Page +
                        "; the desktop has no program set for web pages");
  } catch (const std::exception& E) {
    ReportError(tr("Preview in Browser"), E);
  }
}

// After a change to a form: its recovery copy is due and its surface shows
// what changed; when it is the current form, each view shows what it shows
// of the change, and an Items editor whose collection went with its
// component closes.
void TDesignerWindow::DocumentChanged(TFormTab& Tab, const TFormUpdate& Update) {
  const bool Content = Update.Has(fuProperties) || Update.Has(fuComponents) || Update.Has(fuBounds);
  if (Content && Tab.Recovery) Tab.Recovery->Changed();
  Tab.Surface->DocumentChanged(Update);
  TFormDocument* Doc = Tab.Document.get();
  if (Doc != FShown) return;
  FEdit->Update();
  FTree->DocumentChanged(Update);
  if (Content) ShowDataMessages(false);
  // Components that came or went may be what the inspector holds: it takes
  // the selection afresh.
  if (Update.Has(fuSelection) || Update.Has(fuComponents))
    FInspector->Inspect(Doc->Selection(), Doc);
  else
    FInspector->DocumentChanged(Update);
  if (!Content) return;
  TComponent* Root = Doc->GetRoot();
  for (auto& E : FCollectionEditors) {
    if (!E) continue;
    if (FindObjectPath(E->PropertyPath(), Root) != E->Collection())
      delete E.data();
    else
      E->DocumentChanged(Update);
  }
}
