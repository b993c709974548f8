#include "platform/process_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

// The allocator's own figures tell where memory came from: glibc's.
#if defined(__GLIBC__)
#include <malloc.h>

namespace px {
namespace {

constexpr size_t kTableBlock = size_t{1} << 20;

std::unique_ptr<char[]> Touched(size_t size) {
  std::unique_ptr<char[]> block(new char[size]);
  std::memset(block.get(), 1, size);
  return block;
}

TEST(ProcessMemory, AFreedTableBlockStaysWithTheHeapForTheItemsBuiltAfterIt) {
  if (!UseProcessMemorySettings()) GTEST_SKIP() << "this allocator takes no settings";
  std::vector<std::unique_ptr<char[]>> items;
  items.reserve(kTableBlock / 128);
  std::unique_ptr<char[]> block = Touched(kTableBlock);
  // An item built while the table was still read keeps the block off the heap's top.
  items.push_back(Touched(112));
  const size_t heap = mallinfo2().arena;
  block.reset();
  for (size_t taken = 0; taken < kTableBlock * 3 / 4; taken += 128) items.push_back(Touched(112));
  // The items found room in the heap as it was; a block mapped apart would
  // have gone back to the system, and the heap grown for them.
  EXPECT_LE(mallinfo2().arena, heap);
}

TEST(ProcessMemory, OnlyBlocksAboveTheLargestHeapBlockAreMappedApart) {
  if (!UseProcessMemorySettings()) GTEST_SKIP() << "this allocator takes no settings";
  // The heap hands out what free room it has whatever the size, so the
  // large case is larger than all of that room together.
  const size_t beyond_free_room = kLargestHeapBlock + mallinfo2().fordblks;
  struct Case {
    size_t size;
    bool mapped;
  };
  const Case cases[] = {
      {kTableBlock, false},
      {kLargestHeapBlock - 4096, false},
      {beyond_free_room, true},
  };
  for (const Case& c : cases) {
    const size_t mapped_before = mallinfo2().hblkhd;
    std::unique_ptr<char[]> block = Touched(c.size);
    EXPECT_EQ(mallinfo2().hblkhd >= mapped_before + c.size, c.mapped) << c.size;
    block.reset();
    // A mapped block goes back to the system at once.
    EXPECT_EQ(mallinfo2().hblkhd, mapped_before) << c.size;
  }
}

}  // namespace
}  // namespace px

#endif
