// What every fuzz target shares: the libFuzzer entry point and a scratch
// folder for the readers that take a path.
#ifndef PXVIEW_TESTS_FUZZ_FUZZ_TARGET_H_
#define PXVIEW_TESTS_FUZZ_FUZZ_TARGET_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "testing/temp_folder.h"

// Called once per input, by libFuzzer in the fuzz build and by the replay
// program in the test build. Returns 0; any fault shows as a crash or a
// sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace px::fuzz {

inline std::string_view Bytes(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

// One temporary folder per process, removed at a normal exit; inputs are
// written over the same names there, so a long run leaves no growing trail.
inline const testing::TempFolder& Scratch() {
  static const testing::TempFolder folder;
  return folder;
}

}  // namespace px::fuzz

#endif  // PXVIEW_TESTS_FUZZ_FUZZ_TARGET_H_
