#include "platform/process_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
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

// The process's resident bytes, as the system counts them.
size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0;
  size_t resident = 0;
  statm >> pages >> resident;
  return resident * 4096;
}

TEST(ProcessMemory, RoomFreedInsideTheHeapGoesBackToTheSystem) {
  if (!UseProcessMemorySettings()) GTEST_SKIP() << "this allocator takes no settings";
  // A table's worth of rows freed while some built among them stay: the
  // room lies inside the heap, below its top, where no free reaches.
  constexpr size_t kRows = 4096;
  constexpr size_t kKeptEvery = 64;
  std::vector<std::unique_ptr<char[]>> rows(kRows);
  for (auto& row : rows) row = Touched(4000);
  for (size_t i = 0; i < kRows; ++i) {
    if (i % kKeptEvery != kKeptEvery - 1) rows[i].reset();
  }
  const size_t before = ResidentBytes();
  ReturnFreeHeapRoom();
  EXPECT_LE(ResidentBytes() + kRows * 4000 / 2, before);
}

}  // namespace
}  // namespace px

#endif
