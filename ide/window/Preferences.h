// The designer's preferences kept in its settings file (SettingsFile.h) as
// "grid-size", "snap-to-grid" and "undo-memory-mib", and put to work: the
// surfaces' grid and the undo histories' memory.
#pragma once

#include "ide/dialogs/PreferencesDialog.h"

// The stored preferences; a missing or unreadable value is the default.
TPreferences LoadPreferences();
// False when they could not be stored (they still hold for this run).
bool SavePreferences(const TPreferences& Preferences);
// The preferences at work now.
TPreferences CurrentPreferences();
// Puts them to work at once, for every form.
void ApplyPreferences(const TPreferences& Preferences);
