// The designer's own settings file ($XDG_CONFIG_HOME/planner-designer/recent,
// private to the user, never written through a link): one entry a line, a
// key, a tab and the value, with backslashes and line breaks escaped. The
// recent forms and the preferences each keep their keys in it and leave the
// others' alone. Every change is made under a lock on the file as it is at
// that moment, so designers running side by side keep each other's entries.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "rtl/System.h"

struct TSettingsEntry {
  String Key;
  QString Value;
};
using TSettingsEntries = std::vector<TSettingsEntry>;

// The name of the settings file in Folder.
String SettingsFileIn(const String& Folder);
// The entries of a settings text, each line that has a key.
TSettingsEntries ParseSettings(const String& Text);
// The text of a settings file, at most the size one may have; raises what
// reading it raises.
String ReadSettingsFile(const String& File);
// The entries on disk; missing, unreadable or damaged settings are none.
TSettingsEntries LoadSettings();
// Reads the entries, lets Edit change them and writes them back, all under
// the lock. The settings are a convenience: a failure to keep them never
// stops the work they were kept for, so it is dropped without a word;
// false then.
bool ChangeSettings(const std::function<void(TSettingsEntries&)>& Edit);
