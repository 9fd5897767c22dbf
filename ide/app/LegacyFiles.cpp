#include "ide/app/LegacyFiles.h"

#include <unistd.h>

#include "ide/document/RecoveryStore.h"
#include "ide/document/UserFolders.h"
#include "ide/window/RecentFiles.h"

void AdoptLegacyFiles(TRecoveryStore* Recovery) {
  TRecentFiles::AdoptLegacy();
  if (!Recovery) return;
  try {
    const String Old = StateFolder(LegacyFolderName);
    Recovery->AdoptOrphans(Old + "/recovery");
    rmdir(Old.c_str());  // only once nothing else is left in it
  } catch (const Exception&) {
    // No home folder: there is nothing to take over either.
  }
}
