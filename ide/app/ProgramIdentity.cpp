#include "ide/app/ProgramIdentity.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

void SetProgramIdentity() {
  const QString Name = QStringLiteral(PD_PROGRAM_NAME);
  QApplication::setApplicationName(Name);
  QApplication::setApplicationVersion(QStringLiteral(PD_VERSION));
  // The window system matches the window to packaging/planner-designer.desktop
  // by this name, for its launcher and its icon.
  QGuiApplication::setDesktopFileName(Name);
  QIcon Icon;
  // One picture per size, each in a folder named after its size. Given with
  // its size, a picture is decoded only when that size is asked for.
  for (const QString& Size : QDir(QStringLiteral(":/icons")).entryList(QDir::Dirs)) {
    const int Pixels = Size.toInt();
    Icon.addFile(QStringLiteral(":/icons/%1/%2.png").arg(Size, Name), QSize(Pixels, Pixels));
  }
  QApplication::setWindowIcon(Icon);
}
