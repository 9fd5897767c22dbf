// The files a user kept under the program's former name, "designer": its
// recovery copies and its recent files move to the program's own folders
// when the window starts for a user, so none of them is left where nothing
// looks any more.
#pragma once

class TRecoveryStore;

// Moves the recent files, and into Recovery (when the designer keeps
// recovery copies in this run) the old folder's unsaved forms, where the
// start's offer finds them. Failures leave the old files where they are,
// for the next start.
void AdoptLegacyFiles(TRecoveryStore* Recovery);
