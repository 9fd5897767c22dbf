// The designer's form files on disk: what Open accepts and what Save
// writes are held to the same rules.
#pragma once

#include "rtl/SysUtils.h"

// A form file is refused above this size before any of it is read. It
// leaves room for the largest binary value the reader takes, written as
// hexadecimal text with its line breaks, and the rest of a form.
constexpr size_t MaxFormFileSize = size_t{256} << 20;

// The text of a form file: only a regular file, at most MaxFormFileSize
// (EFOpenError otherwise, EInOutError for a read error; see ReadWholeFile).
String ReadFormFile(const String& FileName);

// Writes Text, a form as the writer made it, to FileName, but only once the
// reader has taken it back whole: a text that Open would refuse raises
// EFCreateError with the reader's reason and never replaces the file.
void SaveFormFile(const String& FileName, const String& Text);
