/*
 * Couples a line edit to the inspector view below it: a text change goes straight to the view's
 * SetFilter, with no separate apply step. An event filter on the box takes the keys that clear it
 * or lead to the rows before the line edit sees them. A shortcut action brings the focus back.
 */
#include "ide/inspector/InspectorPane.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ide/inspector/InspectorView.h"
#include "vcl/QtEntry.h"

TInspectorPane::TInspectorPane(TInspectorView* View, QWidget* Parent)
    : QWidget(Parent), FView(View), FFilterBox(new QLineEdit) {
  setObjectName(QStringLiteral("ObjectInspectorPane"));
  FFilterBox->setObjectName(QStringLiteral("PropertyFilter"));
  FFilterBox->setPlaceholderText(tr("Filter properties (Ctrl+F)"));
  FFilterBox->setClearButtonEnabled(true);
  FFilterBox->setAccessibleName(tr("Property filter"));
  FFilterBox->setAccessibleDescription(
      tr("Shows only the properties whose name, or a sub-property's, holds the text. Escape "
         "clears it; Down or Enter goes to the properties; Ctrl+F comes back here."));
  FFilterBox->installEventFilter(this);
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(2);
  Layout->addWidget(FFilterBox);
  Layout->addWidget(FView, 1);
  connect(FFilterBox, &QLineEdit::textChanged, this,
          [this](const QString& Text) { GuardQtEntry([&] { FView->SetFilter(Text); }); });
  auto* Find = new QAction(this);
  Find->setShortcut(QKeySequence::Find);
  // Fires only while the focus is in the pane or a child of it, leaving Ctrl+F elsewhere alone.
  Find->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(Find, &QAction::triggered, this, [this] {
    FFilterBox->setFocus(Qt::ShortcutFocusReason);
    FFilterBox->selectAll();
  });
  addAction(Find);
}

bool TInspectorPane::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched != FFilterBox || Event->type() != QEvent::KeyPress)
    return QWidget::eventFilter(Watched, Event);
  bool Taken = false;
  GuardQtEntry([&] {
    const auto* Key = static_cast<QKeyEvent*>(Event);
    // Clearing emits textChanged, which also lifts the view's filter; with the box already empty,
    // Escape passes on untaken.
    if (Key->key() == Qt::Key_Escape && !FFilterBox->text().isEmpty()) {
      FFilterBox->clear();
      Taken = true;
    } else if (Key->key() == Qt::Key_Down || Key->key() == Qt::Key_Return ||
               Key->key() == Qt::Key_Enter) {
      // The view's own key handling needs a current row, so the first is chosen when there is
      // none.
      if (FView->CurrentRow() < 0) FView->SetCurrentRow(0);
      FView->setFocus(Qt::TabFocusReason);
      Taken = true;
    }
  });
  return Taken;
}
