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
  // One picture per size, each in a folder named after its size.
  for (const QString& Size : QDir(QStringLiteral(":/icons")).entryList(QDir::Dirs))
    Icon.addFile(QStringLiteral(":/icons/%1/%2.png").arg(Size, Name));
  QApplication::setWindowIcon(Icon);
}
