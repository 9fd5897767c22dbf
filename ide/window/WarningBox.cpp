#include "ide/window/WarningBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

// Room in a title bar beside its text: the window's icon and buttons.
constexpr int TitleBarRoom = 160;

}  // namespace

void ShowWarning(QWidget* Parent, const QString& Title, const QString& Message) {
  QMessageBox Box(QMessageBox::Warning, Title, Message, QMessageBox::Ok, Parent);
  Box.setObjectName(QStringLiteral("Warning"));
  // A title bar's font is the window system's, often bold: the widest of the
  // application's font made bold is a fair guess at it.
  QFont TitleFont = QApplication::font();
  TitleFont.setBold(true);
  const int Width = QFontMetrics(TitleFont).horizontalAdvance(Title) + TitleBarRoom;
  // The box sizes itself to its layout, so the room goes into the layout.
  if (auto* Grid = qobject_cast<QGridLayout*>(Box.layout()))
    Grid->addItem(new QSpacerItem(Width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  Grid->rowCount(), 0, 1, Grid->columnCount());
  Box.exec();
}
