#include "ide/window/RecentLabels.h"

#include <QFileInfo>
#include <QHash>
#include <vector>

namespace {

// Name with the last Depth folders of the path it is in.
QString Label(const QString& Name, const QStringList& Folders, qsizetype Depth) {
  if (Depth == 0) return Name;
  return QStringLiteral("%1 (%2)").arg(Name, Folders.mid(Folders.size() - Depth).join('/'));
}

}  // namespace

QStringList RecentLabels(const QStringList& Files) {
  std::vector<QString> Names;
  std::vector<QStringList> Folders;
  for (const QString& F : Files) {
    const QFileInfo Info(F);
    Names.push_back(Info.fileName());
    Folders.push_back(Info.absolutePath().split('/', Qt::SkipEmptyParts));
  }
  // Entries whose labels are alike show one folder more, until none are
  // alike or their folders run out.
  std::vector<qsizetype> Depth(Files.size(), 0);
  QStringList Labels;
  for (bool Grew = true; Grew;) {
    Labels.clear();
    QHash<QString, int> Count;
    for (qsizetype I = 0; I < Files.size(); ++I) {
      Labels.append(Label(Names[I], Folders[I], Depth[I]));
      ++Count[Labels.back()];
    }
    Grew = false;
    for (qsizetype I = 0; I < Files.size(); ++I)
      if (Count[Labels[I]] > 1 && Depth[I] < Folders[I].size()) {
        ++Depth[I];
        Grew = true;
      }
  }
  return Labels;
}
