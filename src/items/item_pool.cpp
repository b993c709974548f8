#include "items/item_pool.h"

#include <sanitizer/asan_interface.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace px {
namespace {

size_t Steps(size_t bytes) { return std::max<size_t>(1, (bytes + ItemPool::kStep - 1) / ItemPool::kStep); }

// Under AddressSanitizer a freed or not yet carved slot is poisoned, so a use
// after free of an item is still found although the slot stays in the pool.
void Poison(void* bytes, size_t size) { ASAN_POISON_MEMORY_REGION(bytes, size); }
void Unpoison(void* bytes, size_t size) { ASAN_UNPOISON_MEMORY_REGION(bytes, size); }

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

}  // namespace

ItemPool::~ItemPool() {
  while (last_ != nullptr) {
    Block* previous = last_->previous;
    Unpoison(last_, last_->bytes);
    ::operator delete(last_);
    last_ = previous;
  }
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
    Unpoison(slot, steps * kStep);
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
  Poison(piece, steps * kStep);
  if (--counts_.live == 0) StartOver();
}

ItemPool::Counts ItemPool::GetCounts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return counts_;
}

void* ItemPool::Carve(size_t bytes) {
  if (bytes > left_) {
    const size_t size = next_block_;
    next_block_ = std::min(size * 2, kLargestBlock);
    last_ = new (::operator new(size)) Block{last_, size};
    counts_.block_bytes += size;
    cursor_ = reinterpret_cast<char*>(last_ + 1);
    left_ = size - sizeof(Block);
    taken_ = cursor_;
    Poison(cursor_, left_);
  }
  void* piece = cursor_;
  Unpoison(piece, bytes);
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
  while (last_->previous != nullptr) {
    Block* previous = last_->previous;
    counts_.block_bytes -= last_->bytes;
    Unpoison(last_, last_->bytes);
    ::operator delete(last_);
    last_ = previous;
  }
  cursor_ = reinterpret_cast<char*>(last_ + 1);
  left_ = last_->bytes - sizeof(Block);
  taken_ = cursor_ + left_;  // smaller than a step ahead: its first piece took all its pages
  next_block_ = std::min(last_->bytes * 2, kLargestBlock);
  Poison(cursor_, left_);
}

}  // namespace px
