// A form that is not a file yet (File > New): an empty web page.
#include "ide/document/FormDocument.h"
#include "iwcolor/IWForm.h"

std::unique_ptr<TFormDocument> TFormDocument::CreateEmpty() {
  TFormFile File;
  File.Root = std::make_unique<TIWWebForm>(nullptr);
  File.Root->SetName("IWForm1");
  File.Root->SetDesigning(true);
  return std::unique_ptr<TFormDocument>(new TFormDocument(String(), std::move(File), nullptr));
}
