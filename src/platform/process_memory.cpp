#include "platform/process_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// A sanitizer brings an allocator of its own, which glibc's settings would
// not reach (ThreadSanitizer's still lets them through to glibc).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PX_OWN_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define PX_OWN_SANITIZER_ALLOCATOR 1
#endif
#endif

namespace px {
bool UseProcessMemorySettings() {
#if defined(__GLIBC__) && !defined(PX_OWN_SANITIZER_ALLOCATOR)
  // A fixed threshold also ends glibc's own raising of it, which would only
  // start after the first mapped block is freed, that is after the first
  // survey has already paid for its fresh pages. The room the heap keeps at
  // its top stays glibc's 128 KiB: 1 MiB kept 1 MB more for an export.
  return mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargestHeapBlock)) == 1;
#else
  return false;
#endif
}

void ReturnFreeHeapRoom() {
#if defined(__GLIBC__) && !defined(PX_OWN_SANITIZER_ALLOCATOR)
  malloc_trim(0);
#endif
}

WideHeapGrowth::WideHeapGrowth(size_t bytes) {
#if defined(__GLIBC__) && !defined(PX_OWN_SANITIZER_ALLOCATOR)
  mallopt(M_TOP_PAD, static_cast<int>(bytes));
#else
  static_cast<void>(bytes);
#endif
}

WideHeapGrowth::~WideHeapGrowth() {
#if defined(__GLIBC__) && !defined(PX_OWN_SANITIZER_ALLOCATOR)
  mallopt(M_TOP_PAD, 128 << 10);  // glibc's own
#endif
}

}  // namespace px
