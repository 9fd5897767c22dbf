#include "ide/window/FormFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>

#include "ide/dialogs/ScreenFit.h"

namespace {

// Large enough for a file name of forty characters beside its size, type
// and date at the usual font; less on a small screen.
constexpr QSize DialogSize(860, 520);

QStringList Ask(QWidget* Parent, const QString& Caption, const QString& Folder, const QString& Name,
                const QString& Filter, bool Save) {
  QFileDialog Dialog(Parent, Caption, Folder, Filter);
  if (!Name.isEmpty()) Dialog.selectFile(Name);
  Dialog.setObjectName(Save ? QStringLiteral("SaveFormDialog") : QStringLiteral("OpenFormDialog"));
  Dialog.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  Dialog.setFileMode(Save ? QFileDialog::AnyFile : QFileDialog::ExistingFiles);
  Dialog.setViewMode(QFileDialog::Detail);
  // Qt's own dialog keeps the columns at the widths it last had, which cut
  // the type and the date short: the name takes the room left over, the
  // others what their texts need.
  if (auto* Details = Dialog.findChild<QTreeView*>()) {
    QHeaderView* Header = Details->header();
    Header->setStretchLastSection(false);
    Header->setSectionResizeMode(QHeaderView::ResizeToContents);
    Header->setSectionResizeMode(0, QHeaderView::Stretch);
    FitToScreen(&Dialog, DialogSize);
  }
  if (Dialog.exec() != QDialog::Accepted) return {};
  return Dialog.selectedFiles();
}

}  // namespace

QStringList AskFormFilesToOpen(QWidget* Parent, const QString& Caption, const QString& Folder,
                               const QString& Filter) {
  return Ask(Parent, Caption, Folder, QString(), Filter, false);
}

QString AskFormFileToSave(QWidget* Parent, const QString& Caption, const QString& Start,
                          const QString& Filter) {
  const QFileInfo File(Start);
  const QStringList Chosen =
      Ask(Parent, Caption, File.absolutePath(), File.fileName(), Filter, true);
  return Chosen.isEmpty() ? QString() : Chosen.constFirst();
}
