// The Object Inspector's row menu and what it offers: resetting a property
// to the default its class declares.
#include <QContextMenuEvent>
#include <QMenu>

#include "ide/inspector/InspectorView.h"
#include "vcl/QtEntry.h"

bool TInspectorView::ResetRow(int Row) {
  if (Row < 0 || Row >= FModel.RowCount()) return false;
  const String Label =
      tr("Reset %1").arg(QString::fromStdString(FModel.Row(Row).Path)).toStdString();
  const TInspectorResult Result = Act(Label, [&] { return FModel.ResetToDefault(Row); });
  if (!Result.Ok) Report(Result.Message);
  return Result.Ok;
}

void TInspectorView::contextMenuEvent(QContextMenuEvent* Event) {
  GuardQtEntry([&] {
    QTreeWidgetItem* Item = currentItem();
    QPoint Global = Event->globalPos();
    if (Event->reason() == QContextMenuEvent::Mouse) {
      Item = itemAt(Event->pos());
      if (Item) setCurrentItem(Item, 0);
    } else if (Item) {
      Global = viewport()->mapToGlobal(visualItemRect(Item).bottomLeft());
    }
    ShowRowMenu(Item, Global);
  });
  Event->accept();
}

void TInspectorView::ShowRowMenu(QTreeWidgetItem* Item, const QPoint& Global) {
  const int Row = RowOfItem(Item);
  if (Row < 0 || Row >= FModel.RowCount()) return;
  const String Path = FModel.Row(Row).Path;
  QMenu Menu(this);
  Menu.setObjectName(QStringLiteral("InspectorRowMenu"));
  Menu.setAccessibleName(tr("Property %1").arg(QString::fromStdString(Path)));
  QAction* Reset = Menu.addAction(tr("&Reset to Default"));
  Reset->setObjectName(QStringLiteral("ResetToDefault"));
  Reset->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  Reset->setEnabled(FModel.CanResetToDefault(Row));
  if (Menu.exec(Global) != Reset) return;
  // The menu ran an event loop of its own: the rows may have been read again.
  if (const int Now = FModel.FindRow(Path); Now >= 0) ResetRow(Now);
}
