// Feeds arbitrary bytes to the form reader. Whatever it accepts must write
// out as text that reads back to the same text; whatever it refuses must be
// refused with the platform's exception and nothing leaked.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FormTestClasses.h"
#include "rtl/Streaming.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const bool Registered = (RegisterFormTestClasses(), true);
  (void)Registered;
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  std::unique_ptr<TComponent> Root;
  try {
    Root.reset(ReadComponent(Text, nullptr, "fuzz.dfm"));
  } catch (const Exception&) {
    return 0;
  }
  const String Written = WriteComponent(Root.get());
  std::unique_ptr<TComponent> Again(ReadComponent(Written, nullptr, "written.dfm"));
  if (WriteComponent(Again.get()) != Written) std::abort();
  return 0;
}
