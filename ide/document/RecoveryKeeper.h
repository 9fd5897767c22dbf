// Keeps the recovery copy of one open form up to date: written a few seconds
// after a change while the form has unsaved changes, removed once it is
// saved or closed.
#pragma once

#include <QTimer>
#include <functional>

#include "ide/document/FormDocument.h"
#include "ide/document/RecoveryStore.h"

class TRecoveryKeeper {
 public:
  // OnError hears of a copy that could not be written, once until one is
  // written again; the form itself is untouched by such a failure.
  TRecoveryKeeper(TFormDocument& Document, TRecoveryStore& Store,
                  std::function<void(const String& Message)> OnError, int DelayMs = 2000);
  // A normal close: the copy goes.
  ~TRecoveryKeeper();
  TRecoveryKeeper(const TRecoveryKeeper&) = delete;
  TRecoveryKeeper& operator=(const TRecoveryKeeper&) = delete;

  // The form changed or its modified state did: with unsaved changes the
  // copy is written once the delay has passed since the first change it
  // lacks; without them (saved) the copy goes at once.
  void Changed();
  // Writes the copy now when the form has unsaved changes.
  void WriteNow();
  bool Pending() const { return FTimer.isActive(); }

 private:
  void RemoveCopy();
  TFormDocument& FDocument;
  TRecoveryStore& FStore;
  std::function<void(const String&)> FOnError;
  QTimer FTimer;
  // What the current copy was written for: the form file, or the untitled
  // name of a form with none.
  bool FWritten = false;
  String FWrittenFor, FWrittenUntitled;
  bool FFailing = false;
};
