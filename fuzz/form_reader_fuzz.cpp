// Feeds arbitrary bytes to the form reader. Whatever it accepts must write
// out as text that reads back to the same text; whatever it refuses must be
// refused with the platform's exception, leaving no component behind.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FormTestClasses.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const bool Registered = (RegisterFormTestClasses(), true);
  (void)Registered;
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  ReadIntoExistingRoot(Text);
  ReadNewRootAndWriteIt(Text);
  return 0;
}
