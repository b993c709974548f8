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

// Items fill a block from its start within moments, so its pages are taken
// from the system in one call instead of one page fault each (a tenth of
// opening a large survey). Where the system cannot, they fault in as used.
void TakePages(void* block, size_t size) {
#ifdef MADV_POPULATE_WRITE
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = (reinterpret_cast<uintptr_t>(block) + page - 1) / page * page;
  const auto end = (reinterpret_cast<uintptr_t>(block) + size) / page * page;
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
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
    TakePages(last_, size);
    counts_.block_bytes += size;
    cursor_ = reinterpret_cast<char*>(last_ + 1);
    left_ = size - sizeof(Block);
    Poison(cursor_, left_);
  }
  void* piece = cursor_;
  Unpoison(piece, bytes);
  cursor_ += bytes;
  left_ -= bytes;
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
  next_block_ = std::min(last_->bytes * 2, kLargestBlock);
  Poison(cursor_, left_);
}

}  // namespace px
