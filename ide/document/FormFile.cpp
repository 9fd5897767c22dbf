/*
 * Loads form text under a size limit, and saves it only after a trial parse, so both checks finish
 * before WriteWholeFile touches the disk.
 */
#include "ide/document/FormFile.h"

#include <memory>

#include "ide/document/FileAccess.h"
#include "rtl/Streaming.h"

String ReadFormFile(const String& FileName) {
  return ReadWholeFile(FileName, {"form file", MaxFormFileSize, true});
}

void SaveFormFile(const String& FileName, const String& Text) {
  const String Refused = "Cannot save form file " + FileName + ": it would not open again: ";
  // A text of exactly the limit passes; the shift turns its bytes back into 256 for the message.
  if (Text.size() > MaxFormFileSize)
    throw EFCreateError(Refused + "the form is larger than the " +
                        std::to_string(MaxFormFileSize >> 20) + " MiB a form file may have");
  try {
    // Read back as Open reads it, keeping what the designer has no class for.
    const TFormFile Check = ReadForm(Text, FileName);
  } catch (const Exception& E) {
    throw EFCreateError(Refused + E.Message);
  }
  WriteWholeFile(FileName, Text, "form file");
}
