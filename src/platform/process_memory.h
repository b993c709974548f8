// How the process takes memory from the system and gives it back. Every
// program (PXView, pxsurvey) sets it first thing in main, before it
// allocates much, so that all of its memory follows the same rules.
#ifndef PXVIEW_PLATFORM_PROCESS_MEMORY_H_
#define PXVIEW_PLATFORM_PROCESS_MEMORY_H_

#include <cstddef>

namespace px {

// Blocks smaller than this come from the heap; larger ones, unless the heap
// has free room for them, are mapped apart and go back to the system when
// freed. It was chosen for a survey table's storage blocks, whose memory the
// heap then handed on to the pages' items; the table now maps its blocks
// apart itself (CCsvTable::NewBlock), since the items of several threads
// could not reuse it. Measured since: glibc's own 128 KiB opens 200k rows as
// fast with about 1 MB less peak memory; whether anything else gains from
// 4 MiB has not been measured.
constexpr size_t kLargestHeapBlock = size_t{4} << 20;

// Applies the setting above to the C library's allocator. False when the
// allocator is not one that takes it (another C library, a sanitizer's
// allocator); the process then runs with that allocator's own rules.
bool UseProcessMemorySettings();

// Gives the free room inside the heap back to the system. Opening a survey
// frees its table and row index once the pages are built; that room would
// otherwise stay with the process for the whole interview, unused unless
// another survey opens. Cheap: it walks the heap's free room only.
void ReturnFreeHeapRoom();

// While one lives, every heap grows by at least `bytes` at a time, and by
// glibc's 128 KiB again after. Threads that each make many small objects at
// once (the pages of a large survey) grow heaps of their own, and each
// growth waits for the page faults of all threads: in small steps they
// spend more time waiting than building. Nothing is taken before it is used.
class WideHeapGrowth {
 public:
  explicit WideHeapGrowth(size_t bytes);
  ~WideHeapGrowth();
  WideHeapGrowth(const WideHeapGrowth&) = delete;
  WideHeapGrowth& operator=(const WideHeapGrowth&) = delete;
};

}  // namespace px

#endif  // PXVIEW_PLATFORM_PROCESS_MEMORY_H_
