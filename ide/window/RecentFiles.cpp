#include "ide/window/RecentFiles.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <functional>

#include "ide/document/FileAccess.h"
#include "ide/document/UserFolders.h"

namespace {

// The settings live in a file of the designer's own, private to the user
// and never written through a link: the forms a user opened are nobody
// else's business. One entry a line, "folder" or "file", a tab, the path
// with backslashes and line breaks escaped.
constexpr size_t MaxSettingsSize = 64 * 1024;
constexpr int LockWait = 5000;  // milliseconds

struct TStored {
  QString Folder;
  QStringList Files;
};

constexpr const char* SettingsName = "recent";

String SettingsFolder() { return ConfigFolder(); }
String SettingsFile() { return SettingsFolder() + "/" + SettingsName; }

String Escape(const QString& Text) {
  String Result;
  for (char C : Text.toStdString()) {
    if (C == '\\')
      Result += "\\\\";
    else if (C == '\n')
      Result += "\\n";
    else
      Result += C;
  }
  return Result;
}

QString Unescape(const String& Text) {
  String Result;
  for (size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] == '\\' && I + 1 < Text.size()) {
      ++I;
      Result += Text[I] == 'n' ? '\n' : Text[I];
    } else {
      Result += Text[I];
    }
  }
  return QString::fromStdString(Result);
}

// The entries of a settings text; false when a line is not one of ours.
bool Parse(const String& Text, TStored& Stored) {
  bool Ours = true;
  size_t Start = 0;
  while (Start < Text.size()) {
    size_t End = Text.find('\n', Start);
    if (End == String::npos) End = Text.size();
    const String Line = Text.substr(Start, End - Start);
    Start = End + 1;
    const size_t Tab = Line.find('\t');
    const String Key = Tab == String::npos ? Line : Line.substr(0, Tab);
    const QString Value = Tab == String::npos ? QString() : Unescape(Line.substr(Tab + 1));
    if (Key == "folder" && !Value.isEmpty())
      Stored.Folder = Value;
    else if (Key == "file" && !Value.isEmpty())
      Stored.Files << Value;
    else
      Ours = false;
  }
  return Ours;
}

// Missing, unreadable or damaged settings are no settings.
TStored Load() {
  TStored Stored;
  try {
    Parse(ReadWholeFile(SettingsFile(), {"settings file", MaxSettingsSize, false}), Stored);
  } catch (const Exception&) {
  }
  return Stored;
}

// Changes the list as it is on disk now: under a lock, read, edited and
// written back, so that designers changing it at the same time each keep
// the others' entries. The list is a convenience: a failure to keep it
// never stops the work it was kept for, so it is dropped without a word;
// false then.
bool Change(const std::function<void(TStored&)>& Edit) {
  try {
    EnsurePrivateFolder(SettingsFolder(), "settings folder");
    QLockFile Lock(QString::fromStdString(SettingsFile() + ".lock"));
    // A designer holds it for one read and one write; one that died left a
    // lock QLockFile sees is stale.
    if (!Lock.tryLock(LockWait)) return false;
    TStored Stored = Load();
    Edit(Stored);
    String Text;
    if (!Stored.Folder.isEmpty()) Text += "folder\t" + Escape(Stored.Folder) + "\n";
    for (const QString& F : Stored.Files) Text += "file\t" + Escape(F) + "\n";
    WriteWholeFile(SettingsFile(), Text, "settings file", 0600, true);
    return true;
  } catch (const Exception&) {
    return false;
  }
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
    File = Folder + "/" + SettingsName;
    // Only a file of our own format: the folder's name is a common word.
    if (!Parse(ReadWholeFile(File, {"settings file", MaxSettingsSize, false}), Old)) return;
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
