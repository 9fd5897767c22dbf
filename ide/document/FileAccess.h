// Reading and writing whole files the designer is given or keeps, with the
// system's reason on every failure and without ever blocking on a file that
// is not a regular one.
#pragma once

#include <sys/types.h>

#include "rtl/SysUtils.h"

// How a file is read: What names it in messages ("form file", in English and
// marked with QT_TRANSLATE_NOOP("TFormDocument", ...) where it is written;
// a message translates it, as every What below), Cap bounds
// its size, and FollowLinks says whether a symbolic link in its place is
// followed (files the designer keeps for itself never follow one).
struct TReadRules {
  String What;
  size_t Cap = 0;
  bool FollowLinks = true;
};

// The whole content of FileName. Raises EFOpenError when it cannot be
// opened, is not a regular file (a folder, a pipe, a device: refused by its
// type, without blocking), is a link where links are not followed, or is
// larger than Cap; EInOutError when reading fails, with the system's reason;
// EOutOfMemory ("not enough memory to open FILE") when it cannot be held.
String ReadWholeFile(const String& FileName, const TReadRules& Rules);

// Replaces FileName with Text atomically: the text goes to a new file in the
// same folder, is flushed to disk and then renamed over FileName, so the old
// file stays as it was on any failure (EFCreateError with the system's
// reason: "No space left on device", "File too large"). An existing file
// keeps its permissions and a symbolic link keeps pointing where it did,
// with the new text at its target; a new file gets NewMode (less the umask).
// The target must be a regular file the user may write, or not exist: a
// folder, a device, a pipe or a read-only file is refused with that reason
// and left as it is. With Private set the file is made 0600 and a link in
// its place is replaced, never followed. Temporary files that a designer
// killed while saving left in the folder are removed.
void WriteWholeFile(const String& FileName, const String& Text, const String& What,
                    mode_t NewMode = 0666, bool Private = false);

// Makes Path a folder of the user's own that nobody else may enter (0700),
// every folder made on the way private too, and tightens one that exists.
// Raises EInOutError, naming it as What, when it is a symbolic link, not a
// folder or someone else's, or cannot be made.
void EnsurePrivateFolder(const String& Path, const String& What);

// The user's folder after the XDG conventions: $XdgVariable when it is an
// absolute path, else $HOME/HomeRelative. EInOutError without either.
String UserFolder(const char* XdgVariable, const char* HomeRelative);
