// The palette with its filter box above it: typing narrows the palette to
// the classes whose names hold the text, Escape empties the box (or, when
// it is empty, drops the class chosen), Down goes to the first class shown
// and Enter chooses it.
#pragma once

#include <QCoreApplication>
#include <QLineEdit>
#include <QWidget>

#include "ide/palette/ComponentPalette.h"

class TPalettePane : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(TPalettePane)

 public:
  // Palette becomes the pane's own.
  explicit TPalettePane(TComponentPalette* Palette, QWidget* Parent = nullptr);
  QLineEdit* FilterBox() const { return FFilter; }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  TComponentPalette* FPalette;
  QLineEdit* FFilter;
};
