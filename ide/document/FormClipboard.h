// The Edit menu's clipboard commands on the open form: the selected
// components go to the clipboard as form text, and form text on it is
// pasted into the form, through the document's own copy and paste
// (FormEdits.h).
#pragma once

#include "ide/document/FormDocument.h"

// Puts the selected components on the clipboard as form text; Cut deletes
// them as well, as one change. Nothing happens while only the form itself is
// selected.
void CopySelection(TFormDocument& Document, bool Cut);
// Pastes the clipboard's text into the form; raises what PasteComponents
// refuses, leaving the form as it was. An empty clipboard pastes nothing.
void PasteClipboard(TFormDocument& Document);
