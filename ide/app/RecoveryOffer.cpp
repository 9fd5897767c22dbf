/*
 * Asks the user, one modal box at a time, what to do with each unsaved form an ended designer left
 * in the recovery store. Restoring opens the copy in the window and then discards it; the return
 * value counts the forms restored this way.
 */
#include "ide/app/RecoveryOffer.h"

#include <QMessageBox>
#include <QPushButton>

#include "ide/document/RecoveryStore.h"
#include "ide/window/DesignerWindow.h"

int OfferRecovery(TDesignerWindow& Window, TRecoveryStore& Store) {
  int Restored = 0;
  for (const TRecoveryStore::TCopy& Copy : Store.Orphans()) {
    // A form with a file goes by its path, one never saved by its Untitled name if it has one.
    const QString Form =
        Copy.FormFile.empty()
            ? (Copy.Untitled.empty() ? TDesignerWindow::tr("a new form")
                                     : TDesignerWindow::tr("the new form %1")
                                           .arg(QString::fromStdString(Copy.Untitled)))
            : QString::fromStdString(Copy.FormFile);
    QMessageBox Box(QMessageBox::Warning, TDesignerWindow::tr("Designer"),
                    TDesignerWindow::tr("The designer ended without saving %1.\n\n"
                                        "Restore the unsaved changes?")
                        .arg(Form),
                    QMessageBox::NoButton, &Window);
    Box.setObjectName(QStringLiteral("RecoveryOffer"));
    QPushButton* Restore = Box.addButton(TDesignerWindow::tr("&Restore"), QMessageBox::AcceptRole);
    QPushButton* Discard =
        Box.addButton(TDesignerWindow::tr("&Discard"), QMessageBox::DestructiveRole);
    // No branch below handles this button, so the copy is left for another start. As the only
    // button with the reject role it also answers Escape and the closing of the box.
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
        // Skips both the discarding and the count, then goes on to the next copy.
        continue;
      }
      // Must follow RestoreForm(): until that returns, the copy may be the only record of the
      // changes.
      TRecoveryStore::Discard(Copy);
      ++Restored;
    }
  }
  return Restored;
}
