// A form that is not a file yet (File > New).
#include "ide/document/DataModule.h"
#include "ide/document/FormDocument.h"

std::unique_ptr<TFormDocument> TFormDocument::CreateEmpty() {
  auto Root = std::make_unique<TDataModule>(nullptr);
  Root->SetName("DataModule1");
  Root->SetDesigning(true);
  TFormFile File;
  File.Root = std::move(Root);
  return std::unique_ptr<TFormDocument>(new TFormDocument(String(), std::move(File)));
}
