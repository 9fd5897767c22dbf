// The designer's preferences kept in its settings file (SettingsFile.h) as
// "grid-size", "snap-to-grid" and "undo-memory-mib", and put to work: every
// surface's grid and the undo histories' memory.
#pragma once

#include "ide/dialogs/PreferencesDialog.h"

class TDesignSurface;

// The stored preferences; a missing or unreadable value is the default.
TPreferences LoadPreferences();
// False when they could not be stored (they still hold for this run).
bool SavePreferences(const TPreferences& Preferences);
// The preferences at work now.
TPreferences CurrentPreferences();
// Puts them to work: the undo memory at once for every form, the grid for
// the surfaces ApplyGrid is given from now on.
void ApplyPreferences(const TPreferences& Preferences);
// Gives Surface the grid and the snapping at work.
void ApplyGrid(TDesignSurface& Surface);
