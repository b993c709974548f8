// Memory a pool holds but has not handed out (a freed slot, a block's rest)
// is marked for AddressSanitizer, so a use after free is still found although
// the memory stays with the pool. Both calls do nothing without the sanitizer.
#ifndef PXVIEW_PLATFORM_POISONED_MEMORY_H_
#define PXVIEW_PLATFORM_POISONED_MEMORY_H_

#include <sanitizer/asan_interface.h>

#include <cstddef>

namespace px {

inline void PoisonMemory(void* bytes, size_t size) { ASAN_POISON_MEMORY_REGION(bytes, size); }
inline void UnpoisonMemory(void* bytes, size_t size) { ASAN_UNPOISON_MEMORY_REGION(bytes, size); }

}  // namespace px

#endif  // PXVIEW_PLATFORM_POISONED_MEMORY_H_
