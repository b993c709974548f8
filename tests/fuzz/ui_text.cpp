// The UI text loader on any text data, 8-bit or UTF-16.
#include "fuzz/fuzz_target.h"
#include "presentation/ui_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  px::CUITextTable table;
  if (table.Parse(px::fuzz::Bytes(data, size)) > 0) {
    for (uint32_t id : {0u, 1u, 2u, 0xFFFFFFFFu}) table.Find(id);
  }
  return 0;
}
