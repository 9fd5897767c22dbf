/*
 * Joins the base folder that UserFolder finds, a slash and Name, unchecked here.
 */
#include "ide/document/UserFolders.h"

#include "ide/document/FileAccess.h"

String ConfigFolder(const char* Name) {
  return UserFolder("XDG_CONFIG_HOME", ".config") + "/" + Name;
}

String StateFolder(const char* Name) {
  return UserFolder("XDG_STATE_HOME", ".local/state") + "/" + Name;
}
