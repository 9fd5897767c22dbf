// Feeds arbitrary bytes to the form readers: the strict one that resources
// use, the keeping one that opens form files (text or binary) and the one
// that reads pasted text. Whatever they accept must write out again: a form
// file unchanged gives its own text back byte for byte, that text saved again
// gives itself back, and the writer's own text reads back to the same text.
// Whatever they refuse must be refused with the platform's exception, leaving
// no component behind.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FormTestClasses.h"
#include "rtl/FormSource.h"
#include "rtl/Streaming.h"

namespace {

void ReadIntoExistingRoot(std::string_view Text) {
  TTestForm Form(nullptr);
  try {
    ReadRootComponent(Text, &Form, "root.dfm");
  } catch (const Exception&) {
    if (Form.ComponentCount() != 0 || Form.Button1 || Form.Panel1 || Form.Timer1) std::abort();
  }
}

void ReadNewRootAndWriteIt(std::string_view Text) {
  TComponent Owner(nullptr);
  TComponent* Root = nullptr;
  try {
    Root = ReadComponent(Text, &Owner, "fuzz.dfm");
  } catch (const Exception&) {
    if (Owner.ComponentCount() != 0) std::abort();
    return;
  }
  const String Written = WriteComponent(Root);
  std::unique_ptr<TComponent> Again(ReadComponent(Written, nullptr, "written.dfm"));
  if (WriteComponent(Again.get()) != Written) std::abort();
}

void OpenAsFormFile(std::string_view Bytes) {
  TFormFile File;
  try {
    File = ReadForm(Bytes, "file.dfm");
  } catch (const Exception&) {
    return;
  }
  const String Unchanged = WriteForm(File.Root.get(), File.Source.get());
  if (Unchanged != (File.Binary ? File.Source->Text : String(Bytes))) std::abort();
  // The saved file, saved again, stays as it is (a binary file was saved as text).
  TFormFile Resaved = ReadForm(Unchanged, "resaved.dfm");
  if (WriteForm(Resaved.Root.get(), Resaved.Source.get()) != Unchanged) std::abort();
  const String Fresh = WriteComponent(File.Root.get());
  TFormFile Again = ReadForm(Fresh, "fresh.dfm");
  if (WriteComponent(Again.Root.get()) != Fresh) std::abort();
}

void Paste(std::string_view Text) {
  TTestForm Form(nullptr);
  Form.SetName("Form1");
  try {
    ReadFormText(Text, &Form, nullptr, "clipboard");
  } catch (const Exception&) {
    if (Form.ComponentCount() != 0) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const bool Registered = (RegisterFormTestClasses(), true);
  (void)Registered;
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  ReadIntoExistingRoot(Text);
  ReadNewRootAndWriteIt(Text);
  OpenAsFormFile(Text);
  Paste(Text);
  return 0;
}
