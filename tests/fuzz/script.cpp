// The script evaluator. Each input byte becomes one UTF-16 unit of the text,
// run from an exact-size buffer so a read past its end is caught. The
// language has no loop, so a run takes time in proportion to its text; the
// size bound only keeps single runs quick.
#include <string_view>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "script/script.h"

namespace {

constexpr size_t kMaxScript = 4096;

int CountCalls(const std::u16string& argument, void* user_data) {
  return ++*static_cast<int*>(user_data) + static_cast<int>(argument.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxScript) return 0;
  std::vector<char16_t> text(data, data + size);
  int calls = 0;
  px::CScript script;
  script.Register(u"GetCheck", CountCalls, &calls);
  script.Register(u"SetCheck", CountCalls, &calls);
  script.Register(u"NoData", CountCalls, nullptr);
  int result = 0;
  script.Run(std::u16string_view(text.data(), text.size()), &result);
  return 0;
}
