#include "ide/app/RecoveryOffer.h"

#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <filesystem>

#include "ide/document/RecoveryStore.h"
#include "ide/window/DesignerWindow.h"

namespace fs = std::filesystem;

namespace {

// Whether Copy is of the form open in Window.
bool OfOpenForm(const TDesignerWindow& Window, const TRecoveryStore::TCopy& Copy) {
  const TFormDocument* Open = Window.Document();
  if (!Open || Open->FileName().empty() || Copy.FormFile.empty()) return false;
  std::error_code Error;
  return fs::equivalent(Open->FileName(), Copy.FormFile, Error);
}

}  // namespace

bool OfferRecovery(TDesignerWindow& Window, TRecoveryStore& Store) {
  QStringList Kept;
  for (const TRecoveryStore::TCopy& Copy : Store.Orphans()) {
    const QString Form =
        Copy.FormFile.empty()
            ? (Copy.Untitled.empty() ? TDesignerWindow::tr("a new form")
                                     : TDesignerWindow::tr("the new form %1")
                                           .arg(QString::fromStdString(Copy.Untitled)))
            : QString::fromStdString(Copy.FormFile);
    // A form the user asked for is open: only its own copy may take its
    // place; the others wait for a start that has room for them.
    if (Window.Document() && !OfOpenForm(Window, Copy)) {
      Kept.append(Form);
      continue;
    }
    QMessageBox Box(QMessageBox::Warning, TDesignerWindow::tr("Designer"),
                    TDesignerWindow::tr("The designer ended without saving %1.\n\n"
                                        "Restore the unsaved changes?")
                        .arg(Form),
                    QMessageBox::NoButton, &Window);
    Box.setObjectName(QStringLiteral("RecoveryOffer"));
    QPushButton* Restore = Box.addButton(TDesignerWindow::tr("&Restore"), QMessageBox::AcceptRole);
    QPushButton* Discard =
        Box.addButton(TDesignerWindow::tr("&Discard"), QMessageBox::DestructiveRole);
    Box.addButton(TDesignerWindow::tr("&Later"), QMessageBox::RejectRole);
    Box.setDefaultButton(Restore);
    Box.exec();
    if (Box.clickedButton() == Discard) {
      TRecoveryStore::Discard(Copy);
    } else if (Box.clickedButton() == Restore) {
      try {
        Window.RestoreForm(Copy.FormFile, Copy.Text, Copy.Untitled);
      } catch (const std::exception& E) {
        // The copy stays: nothing of it is lost by a failed attempt.
        QMessageBox::warning(&Window, TDesignerWindow::tr("Designer"),
                             TDesignerWindow::tr("%1 could not be restored: %2")
                                 .arg(Form, QString::fromUtf8(E.what())));
        continue;
      }
      TRecoveryStore::Discard(Copy);
      return true;
    }
  }
  if (!Kept.isEmpty())
    Window.statusBar()->showMessage(
        TDesignerWindow::tr("Unsaved changes of %1 are kept: start the designer without a form to "
                            "restore them")
            .arg(Kept.join(QStringLiteral(", "))));
  return false;
}
