/*
 * Puts one modal question for each orphaned copy and acts on the answer before going on to the
 * next. The store supplies the copies and the window rebuilds a form from a copy's text. A copy is
 * discarded by the Discard button, or after a restore that raised nothing.
 */
#include "ide/app/RecoveryOffer.h"

#include <QMessageBox>
#include <QPushButton>

#include "ide/document/RecoveryStore.h"
#include "ide/window/DesignerWindow.h"

bool OfferRecovery(TDesignerWindow& Window, TRecoveryStore& Store) {
  for (const TRecoveryStore::TCopy& Copy : Store.Orphans()) {
    const QString Form = Copy.FormFile.empty() ? QStringLiteral("a new form")
                                               : QString::fromStdString(Copy.FormFile);
    QMessageBox Box(QMessageBox::Warning, QStringLiteral("Designer"),
                    QStringLiteral("The designer ended without saving %1.\n\n"
                                   "Restore the unsaved changes?")
                        .arg(Form),
                    QMessageBox::NoButton, &Window);
    Box.setObjectName(QStringLiteral("RecoveryOffer"));
    QPushButton* Restore = Box.addButton(QStringLiteral("&Restore"), QMessageBox::AcceptRole);
    QPushButton* Discard = Box.addButton(QStringLiteral("&Discard"), QMessageBox::DestructiveRole);
    Box.addButton(QStringLiteral("&Later"), QMessageBox::RejectRole);
    Box.setDefaultButton(Restore);
    Box.exec();
    // Later matches neither branch, so its copy is kept and the loop asks about the next one.
    if (Box.clickedButton() == Discard) {
      TRecoveryStore::Discard(Copy);
    } else if (Box.clickedButton() == Restore) {
      try {
        Window.RestoreForm(Copy.FormFile, Copy.Text);
      } catch (const std::exception& E) {
        // The copy stays: nothing of it is lost by a failed attempt.
        QMessageBox::warning(
            &Window, QStringLiteral("Designer"),
            QStringLiteral("%1 could not be restored: %2").arg(Form, QString::fromUtf8(E.what())));
        continue;
      }
      TRecoveryStore::Discard(Copy);
      // Copies not yet asked about stay in the store, as if Later had been chosen for them.
      return true;
    }
  }
  return false;
}
