#include "items/item_pool.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>

#include "platform/poisoned_memory.h"

namespace px {
namespace {

size_t Steps(size_t bytes) { return std::max<size_t>(1, (bytes + ItemPool::kStep - 1) / ItemPool::kStep); }

uintptr_t PageSize() {
  static const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  return page;
}

// The whole pages of [begin, end) taken from the system in one call instead
// of a page fault each; where it cannot, they fault in as used.
void TakePages(char* begin, char* end) {
#ifdef MADV_POPULATE_WRITE
  const uintptr_t page = PageSize();
  const uintptr_t first = (reinterpret_cast<uintptr_t>(begin) + page - 1) / page * page;
  const uintptr_t last = reinterpret_cast<uintptr_t>(end) / page * page;
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#endif
}

// Frees the chain of blocks from `block` on.
template <typename Block>
void FreeBlocks(Block* block) {
  while (block != nullptr) {
    Block* next = block->previous;
    UnpoisonMemory(block, block->bytes);
    ::operator delete(block);
    block = next;
  }
}

}  // namespace

ItemPool::~ItemPool() {
  FreeBlocks(last_);
  FreeBlocks(spare_);
}

ItemPool& ItemPool::Items() {
  static ItemPool* items = new ItemPool;
  return *items;
}

void* ItemPool::Allocate(size_t bytes) {
  if (bytes > kLargestPooled) return ::operator new(bytes);
  const size_t steps = Steps(bytes);
  std::lock_guard<std::mutex> lock(mutex_);
  void* piece;
  if (FreeSlot* slot = free_[steps]) {
    UnpoisonMemory(slot, steps * kStep);
    free_[steps] = slot->next;
    ++counts_.reused;
    piece = slot;
  } else {
    piece = Carve(steps * kStep);
  }
  ++counts_.live;
  return piece;
}

void ItemPool::Free(void* piece, size_t bytes) noexcept {
  if (piece == nullptr) return;
  if (bytes > kLargestPooled) {
    ::operator delete(piece);
    return;
  }
  const size_t steps = Steps(bytes);
  std::lock_guard<std::mutex> lock(mutex_);
  free_[steps] = new (piece) FreeSlot{free_[steps]};
  PoisonMemory(piece, steps * kStep);
  if (--counts_.live == 0) StartOver();
}

ItemPool::Counts ItemPool::GetCounts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return counts_;
}

void* ItemPool::Carve(size_t bytes) {
  if (bytes > left_) {
    if (spare_ != nullptr) {
      Block* block = spare_;
      spare_ = block->previous;
      block->previous = last_;
      last_ = block;
    } else {
      const size_t size = next_block_;
      next_block_ = std::min(size * 2, kLargestBlock);
      last_ = new (::operator new(size)) Block{last_, size};
      counts_.block_bytes += size;
    }
    const size_t size = last_->bytes;
    cursor_ = reinterpret_cast<char*>(last_ + 1);
    left_ = size - sizeof(Block);
    taken_ = cursor_;
    PoisonMemory(cursor_, left_);
  }
  void* piece = cursor_;
  UnpoisonMemory(piece, bytes);
  cursor_ += bytes;
  left_ -= bytes;
  // Items fill a block from its start within moments: its pages are taken
  // ahead of them, a piece at a time (a tenth of opening a large survey
  // went to page faults), and no further, so a small survey holds no more.
  if (cursor_ > taken_) {
    const uintptr_t ahead = (reinterpret_cast<uintptr_t>(cursor_) + kTakenAhead) / PageSize() * PageSize();
    char* end = std::min(cursor_ + left_, reinterpret_cast<char*>(ahead));
    TakePages(taken_, end);
    taken_ = end;
  }
  return piece;
}

void ItemPool::StartOver() noexcept {
  free_.fill(nullptr);
  if (last_ == nullptr) return;
  // All blocks in their order: the chain turned round, then the spare ones.
  Block* first = spare_;
  while (last_ != nullptr) {
    Block* previous = last_->previous;
    last_->previous = first;
    first = last_;
    last_ = previous;
  }
  size_t kept = first->bytes;
  Block* tail = first;  // the last one kept
  while (tail->previous != nullptr && kept + tail->previous->bytes <= kKeptBytes) {
    tail = tail->previous;
    kept += tail->bytes;
  }
  FreeBlocks(tail->previous);
  tail->previous = nullptr;
  for (Block* block = first; block != nullptr; block = block->previous) {
    PoisonMemory(block + 1, block->bytes - sizeof(Block));
  }
  counts_.block_bytes = kept;
  next_block_ = std::min(tail->bytes * 2, kLargestBlock);
  spare_ = first->previous;
  first->previous = nullptr;
  last_ = first;
  cursor_ = reinterpret_cast<char*>(first + 1);
  left_ = first->bytes - sizeof(Block);
  taken_ = cursor_;
}

}  // namespace px
