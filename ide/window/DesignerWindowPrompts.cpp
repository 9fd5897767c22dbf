// The designer window's questions before work could be lost: unsaved
// changes of forms about to close, all in one prompt, and files that another
// program changed since the designer read or wrote them, noticed when the
// window comes to the front and before a save.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

#include "ide/window/DesignerWindow.h"
#include "ide/window/FormTab.h"
#include "vcl/QtEntry.h"

bool TDesignerWindow::MayDiscard(const std::vector<TFormTab*>& Tabs) {
  std::vector<TFormTab*> Modified;
  QStringList Names;
  for (TFormTab* T : Tabs)
    if (T->Document->IsModified()) {
      Modified.push_back(T);
      Names << FormName(true, T->Document.get());
    }
  if (Modified.empty()) return true;
  const bool One = Modified.size() == 1;
  QMessageBox Box(QMessageBox::Question, tr("Designer"),
                  One ? tr("Save changes to %1?").arg(Names.front())
                      : tr("Save changes to these forms?\n\n%1").arg(Names.join(QLatin1Char('\n'))),
                  QMessageBox::NoButton, this);
  Box.setObjectName(QStringLiteral("SaveChangesPrompt"));
  QPushButton* Save = Box.addButton(One ? tr("&Save") : tr("Save &All"), QMessageBox::AcceptRole);
  QPushButton* Discard = Box.addButton(tr("&Discard"), QMessageBox::DestructiveRole);
  QPushButton* Cancel = Box.addButton(tr("&Cancel"), QMessageBox::RejectRole);
  Box.setDefaultButton(Save);
  Box.setEscapeButton(Cancel);
  Box.exec();
  if (Box.clickedButton() == Save) {
    // A form that could not be saved keeps everything open.
    for (TFormTab* T : Modified)
      if (!SaveTab(*T)) return false;
    return true;
  }
  return Box.clickedButton() == Discard;
}

bool TDesignerWindow::SaveTab(TFormTab& Tab) {
  TFormDocument* Doc = Tab.Document.get();
  if (Doc->FileName().empty()) {
    // Save As works on the current form, and the user sees which it is.
    FTabs->setCurrentIndex(IndexOf(Tab));
    FileSaveAs();
    return !Doc->FileName().empty() && !Doc->IsModified();
  }
  if (Doc->ChangedOnDisk() && !MayOverwrite(Tab)) return false;
  try {
    Doc->Save();
  } catch (const std::exception& E) {
    ReportError(tr("Save"), E);
    return false;
  }
  statusBar()->showMessage(tr("Saved %1").arg(QString::fromStdString(Doc->FileName())), 5000);
  return true;
}

bool TDesignerWindow::SaveAll() {
  bool Saved = true;
  for (TFormTab* T : TabsInOrder())
    if (T->Document->IsModified() && !SaveTab(*T)) Saved = false;
  return Saved;
}

bool TDesignerWindow::MayOverwrite(TFormTab& Tab) {
  const TFormDocument& Doc = *Tab.Document;
  QMessageBox Box(
      QMessageBox::Warning, tr("Designer"),
      tr("%1 was changed on disk since it was opened or last saved.").arg(FormName(true, &Doc)),
      QMessageBox::NoButton, this);
  Box.setObjectName(QStringLiteral("OverwritePrompt"));
  Box.setInformativeText(
      Doc.IsModified()
          ? tr("Overwrite it with your version, or reload it and lose your unsaved changes?")
          : tr("Overwrite it with this form, or reload it?"));
  QPushButton* Overwrite = Box.addButton(tr("&Overwrite"), QMessageBox::DestructiveRole);
  QPushButton* Reload = Box.addButton(tr("&Reload"), QMessageBox::ActionRole);
  QPushButton* Cancel = Box.addButton(tr("&Cancel"), QMessageBox::RejectRole);
  Box.setDefaultButton(Cancel);
  Box.setEscapeButton(Cancel);
  Box.exec();
  if (Box.clickedButton() == Overwrite) return true;
  if (Box.clickedButton() == Reload) this->Reload(Tab);
  return false;
}

// Each form whose file changed is shown and asked about in turn; the
// answer holds until the file changes again.
void TDesignerWindow::CheckDiskChanges() {
  if (FCheckingDisk) return;
  FCheckingDisk = true;
  struct TDone {
    bool& Flag;
    ~TDone() { Flag = false; }
  } Done{FCheckingDisk};
  for (TFormTab* T : TabsInOrder()) {
    if (!T->Document->ChangedOnDisk()) continue;
    FTabs->setCurrentIndex(IndexOf(*T));
    const bool Modified = T->Document->IsModified();
    QMessageBox Box(
        QMessageBox::Question, tr("Designer"),
        tr("%1 was changed on disk by another program.").arg(FormName(true, T->Document.get())),
        QMessageBox::NoButton, this);
    Box.setObjectName(QStringLiteral("ChangedOnDiskPrompt"));
    Box.setInformativeText(
        Modified ? tr("Reload it and lose your unsaved changes, or keep your version?")
                 : tr("Reload it, or keep the form as it is here?"));
    QPushButton* Reload = Box.addButton(tr("&Reload"), QMessageBox::AcceptRole);
    QPushButton* Keep = Box.addButton(tr("&Keep My Version"), QMessageBox::RejectRole);
    Box.setDefaultButton(Modified ? Keep : Reload);
    Box.setEscapeButton(Keep);
    Box.exec();
    if (Box.clickedButton() == Reload)
      this->Reload(*T);
    else
      T->Document->AcceptDiskState();
  }
}

// The user chose to drop what the tab holds for what the file holds now; a
// file that no longer reads leaves the form as it is.
void TDesignerWindow::Reload(TFormTab& Tab) {
  const String File = Tab.Document->FileName();
  try {
    AddForm(TFormDocument::Open(File), &Tab);
  } catch (const std::exception& E) {
    Tab.Document->AcceptDiskState();
    ReportError(tr("Reload"), E);
    return;
  }
  statusBar()->showMessage(tr("Reloaded %1").arg(QString::fromStdString(File)), 5000);
}

// Coming back from another window (not from a box of the designer's own) is
// when someone else may have changed a file. The check waits until the
// activation is over, since it may ask.
void TDesignerWindow::changeEvent(QEvent* Event) {
  QMainWindow::changeEvent(Event);
  if (Event->type() != QEvent::ActivationChange) return;
  if (!isActiveWindow()) {
    // The box takes the activation before it counts as the modal widget.
    const QWidget* Now = QApplication::activeWindow();
    FLeftForPrompt = Now && Now->windowModality() != Qt::NonModal;
    return;
  }
  if (FLeftForPrompt) {
    FLeftForPrompt = false;
    return;
  }
  QTimer::singleShot(0, this, Guarded([this] { CheckDiskChanges(); }));
}
