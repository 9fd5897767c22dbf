#include "ide/document/FormDocument.h"

#include <QSaveFile>
#include <QString>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "db/SQLiteDataSet.h"
#include "ide/document/DataModule.h"
#include "rtl/Streaming.h"

namespace {

// The root class of the designer's form files, known to the reader for as
// long as the designer runs.
struct TDesignRootRegistration {
  TDesignRootRegistration() { RegisterClass(TDataModule::StaticClass()); }
  ~TDesignRootRegistration() { UnRegisterClass(TDataModule::StaticClass()); }
} DesignRootRegistration;

String ReadWholeFile(const String& FileName) {
  std::ifstream In(FileName, std::ios::binary);
  if (!In) throw EFOpenError("Cannot open form file " + FileName);
  std::ostringstream Text;
  Text << In.rdbuf();
  if (In.bad()) throw EFOpenError("Cannot read form file " + FileName);
  return Text.str();
}

// QSaveFile writes next to the target and renames only on commit, so the
// old file stays as it was until the new text is completely on disk.
void WriteWholeFile(const String& FileName, const String& Text) {
  QSaveFile File(QString::fromStdString(FileName));
  // Unbuffered, so that a short write (a full disk, a size limit) shows in
  // write's result; a buffered write reports the whole text as taken, and
  // the flush inside commit would not stop the rename of a cut file.
  if (!File.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    throw EFCreateError("Cannot save form file " + FileName + ": " +
                        File.errorString().toStdString());
  const auto Size = static_cast<qint64>(Text.size());
  if (File.write(Text.data(), Size) != Size || !File.commit())
    throw EFCreateError("Cannot save form file " + FileName + ": " +
                        File.errorString().toStdString());
}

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
  const String Text = ReadWholeFile(FileName);
  std::unique_ptr<TComponent> Root(ReadComponent(Text, nullptr, FileName));
  Root->SetDesigning(true);
  SetFormBaseDirectory(Root.get(), FolderOf(FileName));
  return std::unique_ptr<TFormDocument>(new TFormDocument(FileName, std::move(Root)));
}

void TFormDocument::Save() {
  WriteWholeFile(FFileName, WriteComponent(FRoot.get()));
  FHistory->Stack().setClean();
}

void TFormDocument::SaveAs(const String& FileName) {
  WriteWholeFile(FileName, WriteComponent(FRoot.get()));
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
