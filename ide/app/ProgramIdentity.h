// Who the program is to Qt and to the desktop: its name (which also names
// the folders Qt keeps for it), its desktop entry and its window icon.
#pragma once

// Sets them on the application; call once it exists, before any window.
void SetProgramIdentity();
