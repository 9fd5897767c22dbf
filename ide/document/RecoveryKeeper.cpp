#include "ide/document/RecoveryKeeper.h"

#include "vcl/QtEntry.h"

TRecoveryKeeper::TRecoveryKeeper(TFormDocument& Document, TRecoveryStore& Store,
                                 std::function<void(const String&)> OnError, int DelayMs)
    : FDocument(Document), FStore(Store), FOnError(std::move(OnError)) {
  FTimer.setSingleShot(true);
  FTimer.setInterval(DelayMs);
  QObject::connect(&FTimer, &QTimer::timeout, Guarded([this] { WriteNow(); }));
}

TRecoveryKeeper::~TRecoveryKeeper() { RemoveCopy(); }

void TRecoveryKeeper::Changed() {
  // The delay runs from the first change the copy lacks, so steady typing
  // cannot put the copy off for ever.
  if (FDocument.IsModified()) {
    if (!FTimer.isActive()) FTimer.start();
    return;
  }
  FTimer.stop();
  RemoveCopy();
}

void TRecoveryKeeper::WriteNow() {
  FTimer.stop();
  if (!FDocument.IsModified()) return;
  try {
    const String& Name = FDocument.FileName();
    FStore.Write(Name, FDocument.FormText());
    // Save As moved the form: the copy under its old name is stale.
    if (!FWrittenFor.empty() && FWrittenFor != Name) FStore.Remove(FWrittenFor);
    FWrittenFor = Name;
    FFailing = false;
  } catch (const Exception& E) {
    if (!FFailing && FOnError) FOnError("The recovery copy could not be written: " + E.Message);
    FFailing = true;
  }
}

void TRecoveryKeeper::RemoveCopy() {
  if (FWrittenFor.empty()) return;
  FStore.Remove(FWrittenFor);
  FWrittenFor.clear();
}
