#include "ide/window/RecentFiles.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <functional>

#include "ide/document/UserFolders.h"
#include "ide/window/SettingsFile.h"

namespace {

// The forms a user opened are nobody else's business: they live in the
// designer's private settings, as "folder" and "file" entries.
struct TStored {
  QString Folder;
  QStringList Files;
};

// The list from a file's entries; false when an entry is not one of the
// list's.
bool Take(const TSettingsEntries& Entries, TStored& Stored) {
  bool Ours = true;
  for (const TSettingsEntry& E : Entries)
    if (E.Key == "folder" && !E.Value.isEmpty())
      Stored.Folder = E.Value;
    else if (E.Key == "file" && !E.Value.isEmpty())
      Stored.Files << E.Value;
    else
      Ours = false;
  return Ours;
}

TStored Load() {
  TStored Stored;
  Take(LoadSettings(), Stored);
  return Stored;
}

// Changes the list as it is on disk now, keeping the other settings.
bool Change(const std::function<void(TStored&)>& Edit) {
  return ChangeSettings([&](TSettingsEntries& Entries) {
    TStored Stored;
    Take(Entries, Stored);
    Edit(Stored);
    TSettingsEntries Kept;
    if (!Stored.Folder.isEmpty()) Kept.push_back({"folder", Stored.Folder});
    for (const QString& F : Stored.Files) Kept.push_back({"file", F});
    for (TSettingsEntry& E : Entries)
      if (E.Key != "folder" && E.Key != "file") Kept.push_back(std::move(E));
    Entries = std::move(Kept);
  });
}

}  // namespace

QStringList TRecentFiles::Files() const { return Load().Files.mid(0, MaxCount); }

void TRecentFiles::Add(const QString& File) {
  if (!FRecording) return;
  const QString Absolute = QFileInfo(File).absoluteFilePath();
  Change([&](TStored& Stored) {
    Stored.Files.removeAll(Absolute);
    Stored.Files.prepend(Absolute);
    Stored.Files = Stored.Files.mid(0, MaxCount);
    Stored.Folder = QFileInfo(Absolute).absolutePath();
  });
}

void TRecentFiles::Remove(const QString& File) {
  if (!FRecording) return;
  const QString Absolute = QFileInfo(File).absoluteFilePath();
  Change([&](TStored& Stored) { Stored.Files.removeAll(Absolute); });
}

QString TRecentFiles::LastFolder() const {
  const QString Folder = Load().Folder;
  return !Folder.isEmpty() && QFileInfo(Folder).isDir() ? Folder : QDir::homePath();
}

void TRecentFiles::SetLastFolder(const QString& Folder) {
  if (!FRecording) return;
  Change([&](TStored& Stored) { Stored.Folder = Folder; });
}

void TRecentFiles::AdoptLegacy() {
  String Folder;
  String File;
  TStored Old;
  try {
    Folder = ConfigFolder(LegacyFolderName);
    File = SettingsFileIn(Folder);
    // Only a file of our own format: the folder's name is a common word.
    if (!Take(ParseSettings(ReadSettingsFile(File)), Old)) return;
  } catch (const Exception&) {
    return;
  }
  const bool Stored = Change([&](TStored& Stored) {
    for (const QString& F : Old.Files)
      if (!Stored.Files.contains(F)) Stored.Files << F;
    Stored.Files = Stored.Files.mid(0, MaxCount);
    if (Stored.Folder.isEmpty()) Stored.Folder = Old.Folder;
  });
  if (!Stored) return;
  unlink(File.c_str());
  rmdir(Folder.c_str());  // only once nothing else is left in it
}
