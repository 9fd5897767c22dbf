/*
 * Puts a filter box above a palette and lets the keyboard work the palette from that box. Each
 * change of the text goes to SetFilter, while eventFilter sees the box's key presses before the
 * box does and turns some of them into palette actions; the others go on to the box.
 */
#include "ide/palette/PalettePane.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "vcl/QtEntry.h"

TPalettePane::TPalettePane(TComponentPalette* Palette, QWidget* Parent)
    : QWidget(Parent), FPalette(Palette), FFilter(new QLineEdit) {
  setObjectName(QStringLiteral("PalettePane"));
  FFilter->setObjectName(QStringLiteral("PaletteFilter"));
  FFilter->setPlaceholderText(tr("Filter components"));
  FFilter->setAccessibleName(tr("Filter components"));
  FFilter->setAccessibleDescription(
      tr("Shows only the components whose class name contains the text."));
  FFilter->setClearButtonEnabled(true);
  FFilter->installEventFilter(this);
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(2);
  Layout->addWidget(FFilter);
  Layout->addWidget(FPalette);
  setFocusProxy(FFilter);
  connect(FFilter, &QLineEdit::textChanged, this,
          Guarded([this](const QString& Text) { FPalette->SetFilter(Text); }));
}

bool TPalettePane::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched != FFilter || Event->type() != QEvent::KeyPress) return false;
  const int Key = static_cast<QKeyEvent*>(Event)->key();
  return GuardQtEntry(false, [&] {
    if (Key == Qt::Key_Escape && !FFilter->text().isEmpty()) {
      // Clearing the text sends textChanged, which also resets the palette's filter.
      FFilter->clear();
      return true;
    }
    if (Key == Qt::Key_Escape && FPalette->Chosen()) {
      FPalette->Disarm();
      return true;
    }
    QTreeWidgetItem* First = FPalette->FirstShown();
    if (!First) return false;
    if (Key == Qt::Key_Down) {
      FPalette->setCurrentItem(First);
      FPalette->setFocus();
      return true;
    }
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
      FPalette->setCurrentItem(First);
      // Runs the handler the palette connected to this signal, so Enter here chooses the class as
      // it does in the list, and the focus stays in the box.
      emit FPalette->itemActivated(First, 0);
      return true;
    }
    return false;
  });
}
