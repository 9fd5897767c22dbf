/*
 * Converts between lines of text and a list of key and value entries, and rewrites the file as a
 * whole at each change. ChangeSettings reads the list through LoadSettings, hands it to Edit and
 * writes back what Edit left, so an entry dropped there is gone from disk. Failures raised on the
 * way end as an empty list in LoadSettings and as false in ChangeSettings, while ReadSettingsFile
 * lets them through.
 */
#include "ide/window/SettingsFile.h"

#include <QLockFile>

#include "ide/document/FileAccess.h"
#include "ide/document/UserFolders.h"

namespace {

constexpr size_t MaxSettingsSize = 64 * 1024;
constexpr int LockWait = 5000;  // milliseconds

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

// Undoes Escape. Because Escape doubles backslashes, a value holding a backslash and the letter n
// comes back as those two characters, not as a line break. A single backslash at the very end is
// kept.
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

String SettingsFile() { return SettingsFileIn(ConfigFolder()); }

}  // namespace

String SettingsFileIn(const String& Folder) { return Folder + "/recent"; }

String ReadSettingsFile(const String& File) {
  return ReadWholeFile(File, {"settings file", MaxSettingsSize, false});
}

TSettingsEntries ParseSettings(const String& Text) {
  TSettingsEntries Entries;
  size_t Start = 0;
  while (Start < Text.size()) {
    size_t End = Text.find('\n', Start);
    if (End == String::npos) End = Text.size();
    const String Line = Text.substr(Start, End - Start);
    Start = End + 1;
    if (Line.empty()) continue;
    const size_t Tab = Line.find('\t');
    // Only the first tab splits the line, so a value may hold tabs unescaped. A line without one
    // is a key with an empty value.
    Entries.push_back({Tab == String::npos ? Line : Line.substr(0, Tab),
                       Tab == String::npos ? QString() : Unescape(Line.substr(Tab + 1))});
  }
  return Entries;
}

TSettingsEntries LoadSettings() {
  try {
    return ParseSettings(ReadSettingsFile(SettingsFile()));
  } catch (const Exception&) {
    return {};
  }
}

bool ChangeSettings(const std::function<void(TSettingsEntries&)>& Edit) {
  try {
    EnsurePrivateFolder(ConfigFolder(), "settings folder");
    QLockFile Lock(QString::fromStdString(SettingsFile() + ".lock"));
    // A designer holds it for one read and one write; one that died left a
    // lock QLockFile sees is stale.
    if (!Lock.tryLock(LockWait)) return false;
    // Read only once the lock is held: entries read earlier could lack another designer's change,
    // and writing them back would undo it.
    TSettingsEntries Entries = LoadSettings();
    Edit(Entries);
    String Text;
    for (const TSettingsEntry& E : Entries) Text += E.Key + "\t" + Escape(E.Value) + "\n";
    WriteWholeFile(SettingsFile(), Text, "settings file", 0600, true);
    return true;
  } catch (const Exception&) {
    return false;
  }
}
