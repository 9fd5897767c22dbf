/*
 * Builds a two-level tree, library above class, from the registered classes and remembers one
 * class as chosen for placing. A class row carries its TClass as data and a library row carries
 * none, which is how the handlers tell them apart. Clicks and activations lead to Choose, which
 * marks the row and calls OnChoose; Escape and double-clicks lead to Disarm, and a double-click
 * then calls OnPlace. Fill drops the choice, makes the rows anew and applies the stored filter to
 * them.
 */
#include "ide/palette/ComponentPalette.h"

#include <dlfcn.h>

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <filesystem>
#include <map>
#include <utility>

#include "ide/document/FormEdits.h"
#include "vcl/QtEntry.h"

namespace {

constexpr int ClassRole = Qt::UserRole;

// Null for a null item and for a library row too, since an unset variant converts to a null
// pointer.
TClass ClassOf(const QTreeWidgetItem* Item) {
  return Item ? static_cast<TClass>(Item->data(0, ClassRole).value<const void*>()) : nullptr;
}

// A tile with the class's initials on a colour of its own, the same for a
// name wherever it is drawn: the hue comes from the name.
QPixmap InitialsTile(const String& ClassName, int Size) {
  // A 32-bit FNV-1a hash: the unsigned product wraps by definition, and reading the name as
  // unsigned char keeps bytes above 127 from being sign-extended.
  uint32_t Hash = 2166136261u;
  for (unsigned char C : ClassName) Hash = (Hash ^ C) * 16777619u;
  QPixmap Tile(Size, Size);
  Tile.fill(Qt::transparent);
  QPainter P(&Tile);
  P.setRenderHint(QPainter::Antialiasing);
  P.setPen(Qt::NoPen);
  P.setBrush(QColor::fromHsv(static_cast<int>(Hash % 360), 150, 170));
  P.drawRoundedRect(QRectF(0, 0, Size, Size), Size / 6.0, Size / 6.0);
  QFont Font = P.font();
  Font.setPixelSize(Size * 9 / 16);
  Font.setBold(true);
  P.setFont(Font);
  P.setPen(Qt::white);
  P.drawText(QRect(0, 0, Size, Size), Qt::AlignCenter,
             QString::fromStdString(ClassInitials(ClassName)));
  return Tile;
}

}  // namespace

String PackageOfClass(TClass Class) {
  Dl_info Info{};
  if (!dladdr(Class, &Info) || !Info.dli_fname) return "(unknown)";
  std::filesystem::path File(Info.dli_fname);
  // A file "libfoo.so" gives "libfoo", but "libfoo.so.2" has the extension ".2" and so keeps its
  // full name.
  return File.extension() == ".so" ? File.stem().string() : File.filename().string();
}

TComponentPalette::TComponentPalette(QWidget* Parent) : QTreeWidget(Parent) {
  setObjectName(QStringLiteral("ComponentPalette"));
  setHeaderLabel(tr("Palette"));
  setAccessibleName(tr("Component palette"));
  setAccessibleDescription(
      tr("The components the loaded packages offer, grouped by "
         "package. Choose one, then click on the form where it "
         "goes; a double-click places one in the middle of the form."));
  setRootIsDecorated(true);
  connect(this, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* Item) { GuardQtEntry([&] { Choose(Item); }); });
  connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* Item) {
    if (!FInDoubleClick) GuardQtEntry([&] { Choose(Item); });
  });
  connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* Item) {
    GuardQtEntry([&] {
      const TClass C = ClassOf(Item);
      if (!C) return;
      // The click before it chose the class; placing ends that.
      Disarm();
      // Comes after Disarm, so a listener hears null from OnChoose before it is asked to place.
      if (OnPlace) OnPlace(C);
    });
  });
  Fill();
}

QIcon TComponentPalette::IconOf(const String& ClassName) {
  auto It = FIcons.find(ClassName);
  if (It == FIcons.end()) {
    QIcon Icon;
    for (int Size : {16, 32}) Icon.addPixmap(InitialsTile(ClassName, Size));
    It = FIcons.emplace(ClassName, Icon).first;
  }
  return It->second;
}

void TComponentPalette::Fill() {
  // The map sorts the groups by library name; within a group the classes keep the order in which
  // they were enumerated.
  std::map<String, std::vector<TClass>> Groups;
  EnumRegisteredClasses([&](TClass C) {
    if (IsPlaceableClass(C)) Groups[PackageOfClass(C)].push_back(C);
  });
  // A choice does not outlive the list it was made in (its package may be
  // gone): whoever armed for it hears that it ended.
  const bool WasArmed = FChosen;
  // Holds back the tree's signals to the end of the method. OnChoose is a plain function, so the
  // call at the end still gets through.
  const QSignalBlocker Block(this);
  clear();
  FChosen = nullptr;
  for (const auto& [Package, Classes] : Groups) {
    auto* Group = new QTreeWidgetItem(this, {QString::fromStdString(Package)});
    // Without the selectable flag a library row can be opened and closed but not selected.
    Group->setFlags(Qt::ItemIsEnabled);
    for (TClass C : Classes) {
      auto* Item = new QTreeWidgetItem(Group, {QString::fromStdString(C->ClassName)});
      Item->setData(0, ClassRole, QVariant::fromValue(static_cast<const void*>(C)));
      Item->setIcon(0, IconOf(C->ClassName));
    }
  }
  expandAll();
  // New rows start out visible, so the filter has to be applied to them again.
  SetFilter(FFilter);
  if (WasArmed && OnChoose) OnChoose(nullptr);
}

void TComponentPalette::SetFilter(const QString& Text) {
  FFilter = Text;
  // Blanks at the ends are ignored in matching alone: Filter() still gives the text as typed, and
  // a text of spaces matches every class.
  const QString Wanted = Text.trimmed();
  for (int G = 0; G < topLevelItemCount(); ++G) {
    QTreeWidgetItem* Group = topLevelItem(G);
    bool Any = false;
    for (int I = 0; I < Group->childCount(); ++I) {
      QTreeWidgetItem* Item = Group->child(I);
      const bool Shown = Item->text(0).contains(Wanted, Qt::CaseInsensitive);
      Item->setHidden(!Shown);
      Any = Any || Shown;
    }
    Group->setHidden(!Any);
  }
}

QTreeWidgetItem* TComponentPalette::FirstShown() const {
  for (int G = 0; G < topLevelItemCount(); ++G)
    for (int I = 0; I < topLevelItem(G)->childCount(); ++I)
      if (QTreeWidgetItem* Item = topLevelItem(G)->child(I);
          !Item->isHidden() && !Item->parent()->isHidden())
        return Item;
  return nullptr;
}

// The armed entry stands out until the choice is dropped, whatever the
// selection does meanwhile.
void TComponentPalette::Mark(QTreeWidgetItem* Item, bool Armed) {
  // ItemOf may find no row for the class chosen before.
  if (!Item) return;
  QFont Font = Item->font(0);
  Font.setBold(Armed);
  Item->setFont(0, Font);
  Item->setBackground(0, Armed ? palette().brush(QPalette::Highlight) : QBrush());
  Item->setForeground(0, Armed ? palette().brush(QPalette::HighlightedText) : QBrush());
}

void TComponentPalette::Choose(QTreeWidgetItem* Item) {
  const TClass C = ClassOf(Item);
  if (!C) return;
  // The old mark goes before the new one is set, so choosing the same class twice leaves it
  // marked.
  if (FChosen) Mark(ItemOf(FChosen->ClassName), false);
  FChosen = C;
  Mark(Item, true);
  if (OnChoose) OnChoose(C);
}

// Does not tell OnChoose; Disarm is the way that does, and it reads FChosen before this call
// resets it.
void TComponentPalette::ClearChoice() {
  if (FChosen) Mark(ItemOf(FChosen->ClassName), false);
  FChosen = nullptr;
  const QSignalBlocker Block(this);
  clearSelection();
}

void TComponentPalette::Disarm() {
  const bool Armed = FChosen;
  ClearChoice();
  if (Armed && OnChoose) OnChoose(nullptr);
}

void TComponentPalette::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Escape && FChosen) {
    GuardQtEntry([&] { Disarm(); });
    return;
  }
  QTreeWidget::keyPressEvent(Event);
}

void TComponentPalette::mouseDoubleClickEvent(QMouseEvent* Event) {
  // This flag lasts until the button is released, while FInDoubleClick covers just the base
  // class's handling below.
  FEndingDoubleClick = true;
  FInDoubleClick = true;
  QTreeWidget::mouseDoubleClickEvent(Event);
  FInDoubleClick = false;
}

void TComponentPalette::mouseReleaseEvent(QMouseEvent* Event) {
  if (!std::exchange(FEndingDoubleClick, false)) return QTreeWidget::mouseReleaseEvent(Event);
  // The base class still has to see the release to finish its own mouse handling, so its signals
  // are blocked rather than the event dropped.
  const QSignalBlocker Quiet(this);
  QTreeWidget::mouseReleaseEvent(Event);
}

QTreeWidgetItem* TComponentPalette::ItemOf(const String& ClassName) const {
  const auto Found =
      findItems(QString::fromStdString(ClassName), Qt::MatchExactly | Qt::MatchRecursive);
  // A library row may bear the same text as a class; having no class, it is passed over.
  for (QTreeWidgetItem* Item : Found)
    if (ClassOf(Item)) return Item;
  return nullptr;
}
