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

TFormDocument::TFormDocument(String FileName, TFormFile File)
    : FFileName(std::move(FileName)),
      FRoot(std::move(File.Root)),
      FSource(std::move(File.Source)),
      FWasBinary(File.Binary) {}

TFormDocument::~TFormDocument() {
  // Editors and views hold raw pointers into the selection; they must be gone
  // before the components are.
  FSelection.clear();
}

std::unique_ptr<TFormDocument> TFormDocument::Open(const String& FileName) {
  const String Bytes = ReadWholeFile(FileName);
  TFormFile File = ReadFormFile(Bytes, FileName);
  File.Root->SetDesigning(true);
  SetFormBaseDirectory(File.Root.get(), FolderOf(FileName));
  return std::unique_ptr<TFormDocument>(new TFormDocument(FileName, std::move(File)));
}

String TFormDocument::FormText() const { return WriteFormFile(FRoot.get(), FSource.get()); }

// The file now holds Text: the next save compares against it.
void TFormDocument::Written(const String& Text) {
  FSource = MakeFormSource(Text, FRoot.get(), FFileName);
}

void TFormDocument::Save() {
  const String Text = FormText();
  WriteWholeFile(FFileName, Text);
  Written(Text);
  SetModified(false);
}

void TFormDocument::SaveAs(const String& FileName) {
  const String Text = FormText();
  WriteWholeFile(FileName, Text);
  FFileName = FileName;
  Written(Text);
  SetFormBaseDirectory(FRoot.get(), FolderOf(FileName));
  SetModified(false);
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
  SetModified(true);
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
