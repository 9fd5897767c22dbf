#include "ide/window/RecentFiles.h"

#include <QDir>
#include <QFileInfo>

#include "ide/document/FileAccess.h"

namespace {

// The settings live in a file of the designer's own, private to the user
// and never written through a link: the forms a user opened are nobody
// else's business. One entry a line, "folder" or "file", a tab, the path
// with backslashes and line breaks escaped.
constexpr size_t MaxSettingsSize = 64 * 1024;

struct TStored {
  QString Folder;
  QStringList Files;
};

String SettingsFolder() { return UserFolder("XDG_CONFIG_HOME", ".config") + "/designer"; }
String SettingsFile() { return SettingsFolder() + "/recent"; }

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

// Missing, unreadable or damaged settings are no settings.
TStored Load() {
  TStored Stored;
  String Text;
  try {
    Text = ReadWholeFile(SettingsFile(), {"settings file", MaxSettingsSize, false});
  } catch (const Exception&) {
    return Stored;
  }
  size_t Start = 0;
  while (Start < Text.size()) {
    size_t End = Text.find('\n', Start);
    if (End == String::npos) End = Text.size();
    const String Line = Text.substr(Start, End - Start);
    Start = End + 1;
    const size_t Tab = Line.find('\t');
    if (Tab == String::npos) continue;
    const String Key = Line.substr(0, Tab);
    const QString Value = Unescape(Line.substr(Tab + 1));
    if (Value.isEmpty()) continue;
    if (Key == "folder")
      Stored.Folder = Value;
    else if (Key == "file")
      Stored.Files << Value;
  }
  return Stored;
}

// The list is a convenience: a failure to keep it never stops the work it
// was kept for, so it is dropped without a word.
void Store(const TStored& Stored) {
  String Text;
  if (!Stored.Folder.isEmpty()) Text += "folder\t" + Escape(Stored.Folder) + "\n";
  for (const QString& F : Stored.Files) Text += "file\t" + Escape(F) + "\n";
  try {
    EnsurePrivateFolder(SettingsFolder(), "settings folder");
    WriteWholeFile(SettingsFile(), Text, "settings file", 0600, true);
  } catch (const Exception&) {
  }
}

}  // namespace

QStringList TRecentFiles::Files() const { return Load().Files.mid(0, MaxCount); }

void TRecentFiles::Add(const QString& File) {
  const QString Absolute = QFileInfo(File).absoluteFilePath();
  TStored Stored = Load();
  Stored.Files.removeAll(Absolute);
  Stored.Files.prepend(Absolute);
  Stored.Files = Stored.Files.mid(0, MaxCount);
  Stored.Folder = QFileInfo(Absolute).absolutePath();
  Store(Stored);
}

void TRecentFiles::Remove(const QString& File) {
  TStored Stored = Load();
  Stored.Files.removeAll(QFileInfo(File).absoluteFilePath());
  Store(Stored);
}

QString TRecentFiles::LastFolder() const {
  const QString Folder = Load().Folder;
  return !Folder.isEmpty() && QFileInfo(Folder).isDir() ? Folder : QDir::homePath();
}

void TRecentFiles::SetLastFolder(const QString& Folder) {
  TStored Stored = Load();
  Stored.Folder = Folder;
  Store(Stored);
}
