#include "ide/palette/ComponentPalette.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>

#include "ide/document/FormEdits.h"
#include "vcl/QtEntry.h"

namespace {

constexpr int ClassRole = Qt::UserRole;

TClass ClassOf(const QTreeWidgetItem* Item) {
  return Item ? static_cast<TClass>(Item->data(0, ClassRole).value<const void*>()) : nullptr;
}

}  // namespace

String PackageOfClass(TClass Class) {
  Dl_info Info{};
  if (!dladdr(Class, &Info) || !Info.dli_fname) return "(unknown)";
  std::filesystem::path File(Info.dli_fname);
  return File.extension() == ".so" ? File.stem().string() : File.filename().string();
}

TComponentPalette::TComponentPalette(QWidget* Parent) : QTreeWidget(Parent) {
  setObjectName(QStringLiteral("ComponentPalette"));
  setHeaderLabel(tr("Palette"));
  setAccessibleName(tr("Component palette"));
  setAccessibleDescription(
      tr("The components the loaded packages offer, grouped by "
         "package. Choose one, then click on the form where it "
         "goes."));
  setRootIsDecorated(true);
  connect(this, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* Item) { GuardQtEntry([&] { Choose(Item); }); });
  connect(this, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* Item) { GuardQtEntry([&] { Choose(Item); }); });
  Fill();
}

void TComponentPalette::Fill() {
  std::map<String, std::vector<TClass>> Groups;
  EnumRegisteredClasses([&](TClass C) {
    if (IsPlaceableClass(C)) Groups[PackageOfClass(C)].push_back(C);
  });
  const QSignalBlocker Block(this);
  clear();
  FChosen = nullptr;
  for (const auto& [Package, Classes] : Groups) {
    auto* Group = new QTreeWidgetItem(this, {QString::fromStdString(Package)});
    Group->setFlags(Qt::ItemIsEnabled);
    for (TClass C : Classes) {
      auto* Item = new QTreeWidgetItem(Group, {QString::fromStdString(C->ClassName)});
      Item->setData(0, ClassRole, QVariant::fromValue(static_cast<const void*>(C)));
    }
  }
  expandAll();
}

void TComponentPalette::Choose(QTreeWidgetItem* Item) {
  const TClass C = ClassOf(Item);
  if (!C) return;
  FChosen = C;
  if (OnChoose) OnChoose(C);
}

void TComponentPalette::ClearChoice() {
  FChosen = nullptr;
  const QSignalBlocker Block(this);
  clearSelection();
}

QTreeWidgetItem* TComponentPalette::ItemOf(const String& ClassName) const {
  const auto Found =
      findItems(QString::fromStdString(ClassName), Qt::MatchExactly | Qt::MatchRecursive);
  for (QTreeWidgetItem* Item : Found)
    if (ClassOf(Item)) return Item;
  return nullptr;
}
