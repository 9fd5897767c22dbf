#include "ide/document/FormDocument.h"

#include <filesystem>

#include "db/SQLiteDataSet.h"
#include "ide/document/DataModule.h"
#include "ide/document/DesignData.h"
#include "ide/document/DocumentText.h"
#include "ide/document/FormFile.h"
#include "rtl/Streaming.h"

namespace {

// The root class of the designer's form files, known to the reader for as
// long as the designer runs.
struct TDesignRootRegistration {
  TDesignRootRegistration() { RegisterClass(TDataModule::StaticClass()); }
  ~TDesignRootRegistration() { UnRegisterClass(TDataModule::StaticClass()); }
} DesignRootRegistration;

}  // namespace

String FolderOf(const String& FileName) {
  return std::filesystem::absolute(FileName).parent_path().string();
}

namespace {

// A form keeps its file by its whole path: the name it was given may be
// relative to a folder the process is no longer in when it saves or asks.
String AbsoluteName(const String& FileName) {
  return FileName.empty() ? FileName : std::filesystem::absolute(FileName).string();
}

}  // namespace

TFormDocument::TFormDocument(String FileName, TFormFile File,
                             std::shared_ptr<const TFormSource> Read)
    : FFileName(AbsoluteName(FileName)),
      FRoot(std::move(File.Root)),
      FSource(std::move(File.Source)),
      FWasBinary(File.Binary),
      FHistory(std::make_unique<TFormHistory>(FRoot.get(), std::move(Read))) {
  WatchHistory();
}

TFormDocument::~TFormDocument() {
  // Editors and views hold raw pointers into the selection; they must be gone
  // before the components are.
  FSelection.clear();
}

// The stamp is taken before the read: a file written while it is read then
// counts as changed, never the other way round.
std::unique_ptr<TFormDocument> TFormDocument::Open(const String& FileName) {
  const TDiskStamp Stamp = DiskStampOf(FileName);
  return FromText(FileName, ReadFormFile(FileName), false, Stamp);
}

std::unique_ptr<TFormDocument> TFormDocument::Restore(const String& FileName, const String& Text) {
  return FromText(FileName, Text, true, DiskStampOf(FileName));
}

std::unique_ptr<TFormDocument> TFormDocument::FromText(const String& FileName, String Text,
                                                       bool Modified, const TDiskStamp& Stamp) {
  TFormFile File = ReadFormKeeping(std::move(Text), FileName);
  std::shared_ptr<const TFormSource> Read = File.Source;
  if (Modified && !FileName.empty()) {
    // What the file holds, when it still reads, is what a save compares
    // against; the restored components are what it writes.
    try {
      File.Source = ReadForm(ReadFormFile(FileName), FileName).Source;
    } catch (const Exception&) {
      // A missing or damaged file: the save writes the restored form afresh.
      File.Source.reset();
    }
  }
  if (!FileName.empty()) SetFormBaseDirectory(File.Root.get(), FolderOf(FileName));
  std::unique_ptr<TFormDocument> Doc(new TFormDocument(FileName, std::move(File), std::move(Read)));
  Doc->FDiskStamp = Stamp;
  // A restored form differs from its file until it is saved, so no undo or
  // redo may bring the modified mark back to clean before then.
  if (Modified) Doc->FHistory->Stack().resetClean();
  return Doc;
}

String TFormDocument::FormText() const { return WriteForm(FRoot.get(), FSource.get(), FEarlier); }

// The file now holds Text: the next save compares against it, and against
// what was saved before for what that held and Text lacks.
void TFormDocument::Written(const String& Text) {
  std::shared_ptr<const TFormSource> Now = MakeFormSource(Text, FRoot.get(), FFileName);
  if (FSource && HoldsBlocksMissingFrom(*FSource, *Now)) FEarlier.push_back(std::move(FSource));
  FSource = std::move(Now);
}

void TFormDocument::Save() {
  if (FFileName.empty())
    throw EFCreateError(
        FillText(TDocumentText::tr("The form has no file yet; save it with Save As")));
  const String Text = FormText();
  SaveFormFile(FFileName, Text);
  FDiskStamp = DiskStampOf(FFileName);
  Written(Text);
  FHistory->Stack().setClean();
}

bool TFormDocument::ChangedOnDisk() const {
  if (FFileName.empty()) return false;
  const TDiskStamp Now = DiskStampOf(FFileName);
  return Now.Exists && Now != FDiskStamp;
}

void TFormDocument::SaveAs(const String& FileName) {
  const String Text = FormText();
  SaveFormFile(FileName, Text);
  FFileName = AbsoluteName(FileName);
  FDiskStamp = DiskStampOf(FFileName);
  Written(Text);
  SetFormBaseDirectory(FRoot.get(), FolderOf(FileName));
  ReloadAllDesignData(FRoot.get());
  FHistory->Stack().setClean();
}

void TFormDocument::SetSelection(std::vector<TPersistent*> Objects) {
  if (Objects == FSelection) return;
  FSelection = std::move(Objects);
  FPending.Note(fuSelection);
  Notify();
}

void TFormDocument::BeginChange(const String& Label, const std::vector<TPersistent*>& Scope,
                                const String& MergeKey) {
  ++FDepth;
  FHistory->BeginChange(Label, Scope, MergeKey);
}

void TFormDocument::EndChange() {
  if (FDepth == 0) return;
  try {
    FHistory->EndChange();
  } catch (...) {
    --FDepth;
    Notify();
    throw;
  }
  --FDepth;
  Notify();
}

// What is pending goes to the listener once no change is open any more.
void TFormDocument::Notify() {
  if (FDepth > 0 || FPending.Parts.Empty()) return;
  TFormUpdate Update = std::move(FPending);
  FPending = TFormUpdate();
  ReloadDesignData(FRoot.get(), FDataShowers, Update);
  if (FListener.Changed) FListener.Changed(Update);
}

void TFormDocument::RefreshData() { ReloadAllDesignData(FRoot.get()); }

std::vector<String> TFormDocument::DesignDataMessages() const {
  return ::DesignDataMessages(FRoot.get(), FDataShowers);
}

void TFormDocument::SetModified(bool Value) {
  if (FModified == Value) return;
  FModified = Value;
  if (FListener.ModifiedChanged) FListener.ModifiedChanged(Value);
}

// Inside a change the history waits for its end; outside it records now.
// Either way the views hear of it once no change is open.
void TFormDocument::Modified() { Modified(FSelection); }

void TFormDocument::Modified(const std::vector<TPersistent*>& Objects) {
  if (FHistory->IsApplying()) return;
  FPending.Note(fuProperties, Objects);
  FHistory->Changed(Objects);
  Notify();
}

void TFormDocument::SelectComponent(TPersistent* Instance) {
  SetSelection(Instance ? std::vector<TPersistent*>{Instance} : std::vector<TPersistent*>{});
}

void TFormDocument::EditCollection(TCollection* Collection, const String& PropertyPath) {
  if (FListener.EditCollection) FListener.EditCollection(Collection, PropertyPath);
}

void TFormDocument::ShowMethod(TPersistent* Instance, const String& EventName) {
  if (FListener.ShowMethod) FListener.ShowMethod(Instance, EventName);
}

String TFormDocument::GetComponentName(TComponent* Component) const {
  return Component ? Component->GetName() : String();
}

TComponent* TFormDocument::GetComponent(const String& Name) const {
  if (Name.empty()) return nullptr;
  if (SameText(FRoot->GetName(), Name)) return FRoot.get();
  return FRoot->FindComponent(Name);
}
