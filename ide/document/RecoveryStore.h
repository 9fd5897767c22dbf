// Recovery copies: the unsaved state of open forms, kept in the user's state
// folder so that a designer that dies does not take the user's work with it.
//
// Each running designer is a session holding a lock file in the folder; a
// copy names its session. A copy whose session no longer holds its lock was
// left by a designer that ended abnormally, and is offered at the next
// start. The folder is the user's alone (0700), every file in it 0600, and
// nothing in it is followed through a symbolic link.
#pragma once

#include <vector>

#include "rtl/SysUtils.h"

// $XDG_STATE_HOME/planner-designer/recovery, or
// ~/.local/state/planner-designer/recovery when XDG_STATE_HOME is unset or
// not absolute. EInOutError without a home.
String DefaultRecoveryFolder();

// The names untitled forms go by: "Untitled" and a number from 1.
String UntitledName(int Number);
bool IsUntitledName(const String& Name);

class TRecoveryStore {
 public:
  struct TCopy {
    String CopyFile;  // the recovery copy itself
    String FormFile;  // the form it belongs to; empty for one not saved yet
    String Untitled;  // the name of a form not saved yet (empty from older copies)
    String Text;      // the form's text when the copy was written
  };

  // Opens the folder for this session (the process id unless given),
  // creating it private to the user. Raises EInOutError when the folder is a
  // symbolic link, not a folder or not the user's, or cannot be made.
  explicit TRecoveryStore(String Folder, String Session = String());
  ~TRecoveryStore();  // ends the session; its copies stay until removed
  TRecoveryStore(const TRecoveryStore&) = delete;
  TRecoveryStore& operator=(const TRecoveryStore&) = delete;

  const String& Folder() const { return FFolder; }
  // This session's copy of FormFile, replaced atomically; a form with no file
  // yet (FormFile empty) is kept by its Untitled name (IsUntitledName).
  // EFCreateError on failure, the previous copy kept.
  void Write(const String& FormFile, const String& Text, const String& Untitled = String());
  // Removes this session's copy of FormFile (or of Untitled), if any.
  void Remove(const String& FormFile, const String& Untitled = String());
  // Whether a copy in the folder, of any session, is kept under the untitled
  // name Name: a new form is given a name no copy has, so that the forms
  // offered back are told apart.
  bool UntitledNameTaken(const String& Name) const;
  // The copies whose sessions ended without removing them, newest first.
  // A copy that cannot be read is skipped.
  std::vector<TCopy> Orphans() const;
  // Removes a copy Orphans returned.
  static void Discard(const TCopy& Copy);
  // Moves the copies that sessions which ended left in OldFolder (the
  // folder of the program's former name) into this store's folder, where
  // Orphans offers them; a copy whose session still runs stays. Lock files
  // of ended sessions go, and OldFolder too once it is empty. A folder that
  // is a link or someone else's is left alone. Returns how many moved.
  size_t AdoptOrphans(const String& OldFolder);

 private:
  String CopyFileOf(const String& FormFile, const String& Untitled) const;
  String FFolder;
  String FSession;
  int FLock = -1;
};
