#include "ide/window/RecentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

QSettings Settings() { return QSettings(QStringLiteral("designer"), QStringLiteral("designer")); }

const QString FilesKey = QStringLiteral("recentFiles");
const QString FolderKey = QStringLiteral("lastFolder");

}  // namespace

QStringList TRecentFiles::Files() const {
  QStringList List = Settings().value(FilesKey).toStringList();
  List.removeAll(QString());
  return List.mid(0, MaxCount);
}

void TRecentFiles::Add(const QString& File) {
  const QString Absolute = QFileInfo(File).absoluteFilePath();
  QStringList List = Files();
  List.removeAll(Absolute);
  List.prepend(Absolute);
  Settings().setValue(FilesKey, List.mid(0, MaxCount));
  SetLastFolder(QFileInfo(Absolute).absolutePath());
}

void TRecentFiles::Remove(const QString& File) {
  QStringList List = Files();
  List.removeAll(QFileInfo(File).absoluteFilePath());
  Settings().setValue(FilesKey, List);
}

QString TRecentFiles::LastFolder() const {
  const QString Folder = Settings().value(FolderKey).toString();
  return !Folder.isEmpty() && QFileInfo(Folder).isDir() ? Folder : QDir::homePath();
}

void TRecentFiles::SetLastFolder(const QString& Folder) { Settings().setValue(FolderKey, Folder); }
