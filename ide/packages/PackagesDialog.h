// Component > Packages: the packages the designer has loaded, with the
// identity each states about itself.
#pragma once

#include <QCoreApplication>
#include <QDialog>

#include "ide/packages/PackageLoader.h"

class QTreeWidget;
class QPlainTextEdit;

class TPackagesDialog : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(TPackagesDialog)

 public:
  explicit TPackagesDialog(const TPackageLoader& Loader, QWidget* Parent = nullptr);

  QTreeWidget* PackageList() const { return FList; }
  QPlainTextEdit* Details() const { return FDetails; }

 private:
  void ShowDetails(int Index);
  const TPackageLoader& FLoader;
  QTreeWidget* FList;
  QPlainTextEdit* FDetails;
};
