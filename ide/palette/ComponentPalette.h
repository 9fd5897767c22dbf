// The component palette: every registered component class that can stand on
// a form (IsPlaceableClass), grouped by the package (library) that registered it. Choosing a
// class (click, or Enter on it) arms the design surface to place one; the
// choice is dropped once the surface has placed it.
#pragma once

#include <QCoreApplication>
#include <QTreeWidget>
#include <functional>

#include "rtl/Classes.h"

class TComponentPalette : public QTreeWidget {
  Q_DECLARE_TR_FUNCTIONS(TComponentPalette)

 public:
  explicit TComponentPalette(QWidget* Parent = nullptr);

  // Lists the classes registered now; call it after packages come or go.
  void Fill();
  // The class chosen for placing, or null.
  TClass Chosen() const { return FChosen; }
  void ClearChoice();
  // Told when the user chooses a class.
  std::function<void(TClass Class)> OnChoose;

  // The item of a class, or null when the palette does not list it.
  QTreeWidgetItem* ItemOf(const String& ClassName) const;

 private:
  void Choose(QTreeWidgetItem* Item);
  TClass FChosen = nullptr;
};

// The name of the library that holds Class's code, without its folder and
// ".so" (the package that registered it).
String PackageOfClass(TClass Class);
