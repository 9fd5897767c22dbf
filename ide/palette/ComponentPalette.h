// The component palette: every registered component class that can stand on
// a form (IsPlaceableClass), grouped by the package (library) that registered it,
// each with an icon of its own. Choosing a class (click, or Enter on it)
// arms the design surface to place one; the chosen entry stays marked until
// the surface has placed it or Escape drops the choice. A double-click
// places one in the middle of the form at once. A filter (PalettePane.h)
// narrows the list to the classes whose names hold its text.
#pragma once

#include <QCoreApplication>
#include <QIcon>
#include <QTreeWidget>
#include <functional>
#include <unordered_map>

#include "rtl/Classes.h"

class TComponentPalette : public QTreeWidget {
  Q_DECLARE_TR_FUNCTIONS(TComponentPalette)

 public:
  explicit TComponentPalette(QWidget* Parent = nullptr);

  // Lists the classes registered now; call it after packages come or go.
  // A choice made before ends (OnChoose hears null).
  void Fill();
  // The class chosen for placing, or null.
  TClass Chosen() const { return FChosen; }
  void ClearChoice();
  // Drops the choice as Escape does, telling OnChoose when there was one.
  void Disarm();
  // Told when the user chooses a class, and with null when Escape drops the
  // choice.
  std::function<void(TClass Class)> OnChoose;
  // Told when the user double-clicks a class: place one now.
  std::function<void(TClass Class)> OnPlace;

  // Shows only the classes whose names contain Text, letter case ignored,
  // and the packages that have one of them; an empty text shows them all.
  void SetFilter(const QString& Text);
  const QString& Filter() const { return FFilter; }
  // The first class the filter leaves, or null.
  QTreeWidgetItem* FirstShown() const;

  // The item of a class, or null when the palette does not list it.
  QTreeWidgetItem* ItemOf(const String& ClassName) const;
  // The icon shown for a class.
  QIcon IconOf(const String& ClassName);

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  void Choose(QTreeWidgetItem* Item);
  void Mark(QTreeWidgetItem* Item, bool Armed);
  TClass FChosen = nullptr;
  // A double-click places at once: the activation it also gives, and the
  // release that ends it, are no choice.
  bool FInDoubleClick = false;
  bool FEndingDoubleClick = false;
  QString FFilter;
  std::unordered_map<String, QIcon> FIcons;  // made once per class name
};

// The name of the library that holds Class's code, without its folder and
// ".so" (the package that registered it).
String PackageOfClass(TClass Class);
