// At start-up: the forms a designer that ended abnormally left unsaved.
#pragma once

class TDesignerWindow;
class TRecoveryStore;

// Asks about each recovery copy left in Store, newest first, each naming its
// form (its file, or the untitled name it went by): Restore opens it in
// Window with its unsaved changes, in a tab of its own or in the place of
// its form's tab (one named on the command line), and removes the old copy;
// Discard removes it, Later keeps it for the next start. Returns how many
// were restored.
int OfferRecovery(TDesignerWindow& Window, TRecoveryStore& Store);
