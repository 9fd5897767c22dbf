// The pages the designer shows in the user's browser. A browser the user
// installed confined (a snap or a flatpak) cannot read the runtime folder,
// /tmp (it has its own) or hidden folders, but every one of them may read
// the user's download folder; so the pages go into a folder of the user's
// own there that nobody else may enter, one page per form and designer,
// replaced atomically on each preview and removed with the folder when the
// designer ends.
#pragma once

#include <vector>

#include "rtl/Classes.h"
#include "rtl/SysUtils.h"

// The page of the form whose root is Root, as its run time serves it.
// Raises EInOutError when the root is no web form (a data module has no
// page), naming What (the form's file) in the message.
String FormPage(const TComponent* Root, const String& What);

class TPagePreview {
 public:
  // Folder: where the pages go; made (0700) at the first Write.
  explicit TPagePreview(String Folder);
  // Removes every page written and the folder, once it is empty.
  ~TPagePreview();
  TPagePreview(const TPagePreview&) = delete;
  TPagePreview& operator=(const TPagePreview&) = delete;

  // The folder in the user's download folder ($XDG_DOWNLOAD_DIR as the
  // user's folder settings give it, else ~/Downloads).
  static String DefaultFolder();

  // Writes Page as the page of the form named FormName (a component name;
  // empty for a form without one), replacing the last one atomically, 0600.
  // Returns the page's full path. Raises EInOutError or EFCreateError with
  // the system's reason when the folder cannot be used or the page cannot
  // be written; a page written before stays.
  String Write(const String& FormName, const String& Page);

 private:
  String FFolder;
  std::vector<String> FWritten;
};
