// At start-up: the forms a designer that ended abnormally left unsaved.
#pragma once

class TDesignerWindow;
class TRecoveryStore;

// Asks about each recovery copy left in Store, newest first: Restore opens
// it in Window with its unsaved changes and removes the old copy, Discard
// removes it, Later keeps it for the next start. Stops after the first
// restored form; true when one was. While Window holds a form (one named on
// the command line), only a copy of that form is offered, to restore it in
// its place; the others are kept for a later start, as the status bar says.
bool OfferRecovery(TDesignerWindow& Window, TRecoveryStore& Store);
