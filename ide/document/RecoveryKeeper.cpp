#include "ide/document/RecoveryKeeper.h"

#include "ide/document/DocumentText.h"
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
    const String Name = FDocument.FileName();
    const String Untitled = Name.empty() ? FDocument.UntitledName() : String();
    FStore.Write(Name, FDocument.FormText(), Untitled);
    // Save As moved the form: the copy under its old name is stale.
    if (FWritten && (FWrittenFor != Name || FWrittenUntitled != Untitled))
      FStore.Remove(FWrittenFor, FWrittenUntitled);
    FWritten = true;
    FWrittenFor = Name;
    FWrittenUntitled = Untitled;
    FFailing = false;
  } catch (const Exception& E) {
    if (!FFailing && FOnError)
      FOnError(
          FillText(TDocumentText::tr("The recovery copy could not be written: %1"), {E.Message}));
    FFailing = true;
  }
}

// A form with no file has a copy too: what it was written for may be empty.
void TRecoveryKeeper::RemoveCopy() {
  if (!FWritten) return;
  FStore.Remove(FWrittenFor, FWrittenUntitled);
  FWritten = false;
  FWrittenFor.clear();
  FWrittenUntitled.clear();
}
