/*
 * Lists a loader's packages in a dialog and shows below them what the selected one states of
 * itself. A row's position is the link between the two: rows are added in the order of
 * Loader.Packages(), and ShowDetails uses the row number as an index into that same sequence. The
 * loader is kept by reference, so it has to outlive the dialog, and its packages must keep their
 * order while the dialog is open.
 */
#include "ide/packages/PackagesDialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <sstream>

#include "ide/packages/PackageCommands.h"
#include "vcl/QtEntry.h"

TPackagesDialog::TPackagesDialog(const TPackageLoader& Loader, QWidget* Parent)
    : QDialog(Parent), FLoader(Loader) {
  setWindowTitle(tr("Installed Packages"));
  setObjectName(QStringLiteral("PackagesDialog"));
  FList = new QTreeWidget(this);
  FList->setColumnCount(3);
  FList->setHeaderLabels({tr("Package"), tr("Description"), tr("File")});
  FList->setRootIsDecorated(false);
  FList->setAccessibleName(tr("Installed packages"));
  FList->setAccessibleDescription(
      tr("The packages loaded into the designer: name, description and file."));
  for (const auto& P : Loader.Packages()) {
    auto* Item = new QTreeWidgetItem(FList);
    Item->setText(0, QString::fromStdString(P->Identity().Name));
    Item->setText(1, QString::fromStdString(P->Identity().Description));
    Item->setText(2, QString::fromStdString(P->FileName()));
  }
  FList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  FDetails = new QPlainTextEdit(this);
  FDetails->setReadOnly(true);
  FDetails->setAccessibleName(tr("Package information"));
  FDetails->setAccessibleDescription(
      tr("What the selected package says of itself: its name, description, flags, "
         "required packages and units."));
  FDetails->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(FList, 1);
  Layout->addWidget(FDetails, 2);
  Layout->addWidget(Buttons);
  // Connected before the first row is made current below, so that this first selection already
  // fills the details.
  connect(FList, &QTreeWidget::currentItemChanged, this,
          Guarded([this] { ShowDetails(FList->indexOfTopLevelItem(FList->currentItem())); }));
  if (FList->topLevelItemCount() > 0) FList->setCurrentItem(FList->topLevelItem(0));
  resize(640, 480);
}

void TPackagesDialog::ShowDetails(int Index) {
  // With no current row the tree answers -1 as the index, which lands here and empties the details
  // instead of reading outside the packages.
  if (Index < 0 || Index >= static_cast<int>(FLoader.Packages().size())) {
    FDetails->clear();
    return;
  }
  std::ostringstream Text;
  WriteIdentity(FLoader.Packages()[Index]->Identity(), Text);
  FDetails->setPlainText(QString::fromStdString(Text.str()));
}
