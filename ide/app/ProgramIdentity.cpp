#include "ide/app/ProgramIdentity.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include "ide/app/IconFiles.h"

void SetProgramIdentity() {
  const QString Name = QStringLiteral(PD_PROGRAM_NAME);
  QApplication::setApplicationName(Name);
  QApplication::setApplicationVersion(QStringLiteral(PD_VERSION));
  // The window system matches the window to packaging/planner-designer.desktop
  // by this name, for its launcher and its icon.
  QGuiApplication::setDesktopFileName(Name);
  // One picture per size, each in a folder named after its size, decoded
  // when the window system first asks for a size.
  auto* Files = new TIconFiles;
  for (const QString& Size : QDir(QStringLiteral(":/icons")).entryList(QDir::Dirs))
    Files->AddFile(Size.toInt(), QStringLiteral(":/icons/%1/%2.png").arg(Size, Name));
  const QIcon Icon(Files);
  QApplication::setWindowIcon(Icon);
}
