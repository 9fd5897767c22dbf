/*
 * Loads and stores form text under one size limit; saving parses the text first, so a refusal is
 * thrown before the write begins.
 */
#include "ide/document/FormFile.h"

#include <memory>

#include "ide/document/DocumentText.h"
#include "ide/document/FileAccess.h"
#include "rtl/Streaming.h"

String ReadFormFile(const String& FileName) {
  return ReadWholeFile(FileName,
                       {QT_TRANSLATE_NOOP("TFormDocument", "form file"), MaxFormFileSize, true});
}

void SaveFormFile(const String& FileName, const String& Text) {
  auto Refuse = [&](const String& Why) {
    throw EFCreateError(
        FillText(TDocumentText::tr("Cannot save form file %1: it would not open again: %2"),
                 {FileName, Why}));
  };
  // Tested before the costlier parse; exactly 268435456 bytes still passes, and the shift shows
  // that limit as 256.
  if (Text.size() > MaxFormFileSize)
    Refuse(FillText(TDocumentText::tr("the form is larger than the %1 MiB a form file may have"),
                    {std::to_string(MaxFormFileSize >> 20)}));
  try {
    // Read back as Open reads it, keeping what the designer has no class for.
    const TFormFile Check = ReadForm(Text, FileName);
  } catch (const Exception& E) {
    // Throwing from the handler leaves this try for good; only the reader's message is kept, not
    // its exception class.
    Refuse(E.Message);
  }
  WriteWholeFile(FileName, Text, QT_TRANSLATE_NOOP("TFormDocument", "form file"));
}
