#include "ide/document/FormDocument.h"

#include <filesystem>

#include "db/SQLiteDataSet.h"
#include "ide/document/DataModule.h"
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

TFormDocument::TFormDocument(String FileName, std::unique_ptr<TComponent> Root)
    : FFileName(std::move(FileName)),
      FRoot(std::move(Root)),
      FHistory(std::make_unique<TFormHistory>(FRoot.get())) {
  WatchHistory();
}

TFormDocument::~TFormDocument() {
  // Editors and views hold raw pointers into the selection; they must be gone
  // before the components are.
  FSelection.clear();
}

std::unique_ptr<TFormDocument> TFormDocument::Open(const String& FileName) {
  return FromText(FileName, ReadFormFile(FileName), false);
}

std::unique_ptr<TFormDocument> TFormDocument::Restore(const String& FileName, const String& Text) {
  return FromText(FileName, Text, true);
}

std::unique_ptr<TFormDocument> TFormDocument::FromText(const String& FileName, const String& Text,
                                                       bool Modified) {
  std::unique_ptr<TComponent> Root(ReadComponent(Text, nullptr, FileName));
  Root->SetDesigning(true);
  if (!FileName.empty()) SetFormBaseDirectory(Root.get(), FolderOf(FileName));
  std::unique_ptr<TFormDocument> Doc(new TFormDocument(FileName, std::move(Root)));
  // A restored form differs from its file until it is saved, so no undo or
  // redo may bring the modified mark back to clean before then.
  if (Modified) Doc->FHistory->Stack().resetClean();
  return Doc;
}

void TFormDocument::Save() {
  if (FFileName.empty()) throw EFCreateError("The form has no file yet; save it with Save As");
  SaveFormFile(FFileName, WriteComponent(FRoot.get()));
  FHistory->Stack().setClean();
}

void TFormDocument::SaveAs(const String& FileName) {
  SaveFormFile(FileName, WriteComponent(FRoot.get()));
  FFileName = FileName;
  SetFormBaseDirectory(FRoot.get(), FolderOf(FileName));
  FHistory->Stack().setClean();
}

void TFormDocument::SetSelection(std::vector<TPersistent*> Objects) {
  if (Objects == FSelection) return;
  FSelection = std::move(Objects);
  if (FListener.SelectionChanged) FListener.SelectionChanged();
}

void TFormDocument::SetModified(bool Value) {
  if (FModified == Value) return;
  FModified = Value;
  if (FListener.ModifiedChanged) FListener.ModifiedChanged(Value);
}

void TFormDocument::Modified() {
  if (FHistory->IsApplying()) return;
  FHistory->Changed(FSelection);
  if (FListener.ObjectsChanged) FListener.ObjectsChanged();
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
