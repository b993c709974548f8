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
  if (ThreadCache* cache = ThreadCache::Of(this)) return cache->Allocate(steps);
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
  if (ThreadCache* cache = ThreadCache::Of(this)) return cache->Free(piece, steps);
  std::lock_guard<std::mutex> lock(mutex_);
  free_[steps] = new (piece) FreeSlot{free_[steps]};
  PoisonMemory(piece, steps * kStep);
  if (--counts_.live == 0) StartOver();
}

ItemPool::Counts ItemPool::GetCounts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return counts_;
}

void ItemPool::NextBlock() {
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

void* ItemPool::Carve(size_t bytes) {
  if (bytes > left_) NextBlock();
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

char* ItemPool::CarveRun(size_t* bytes) {
  if (left_ < kRunBytes / 4) NextBlock();
  char* run = cursor_;
  *bytes = std::min(left_, kRunBytes);
  cursor_ += *bytes;
  left_ -= *bytes;
  taken_ = std::max(taken_, cursor_);
  return run;
}

void ItemPool::Uncarve(char* end, size_t bytes) {
  if (end != cursor_ || bytes == 0) return;
  cursor_ -= bytes;
  left_ += bytes;
  PoisonMemory(cursor_, bytes);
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

namespace {

thread_local ItemPool::ThreadCache* thread_cache = nullptr;

}  // namespace

ItemPool::ThreadCache::ThreadCache(ItemPool& pool) : pool_(pool), outer_(thread_cache) {
  std::lock_guard<std::mutex> lock(pool_.mutex_);
  ++pool_.counts_.live;  // keeps the pool from starting over under the cache's run
  thread_cache = this;
}

ItemPool::ThreadCache::~ThreadCache() {
  thread_cache = outer_;
  std::lock_guard<std::mutex> lock(pool_.mutex_);
  pool_.Uncarve(cursor_ + left_, left_);
  for (size_t steps = 0; steps < free_.size(); ++steps) {
    while (FreeSlot* slot = free_[steps]) {
      UnpoisonMemory(slot, sizeof(FreeSlot));
      free_[steps] = slot->next;
      slot->next = pool_.free_[steps];
      pool_.free_[steps] = slot;
      PoisonMemory(slot, steps * kStep);
    }
  }
  // Both counts are joined modulo their width: items allocated before the
  // cache and freed under it count below zero here.
  pool_.counts_.reused += counts_.reused;
  pool_.counts_.live += counts_.live - 1;
  if (pool_.counts_.live == 0) pool_.StartOver();
}

ItemPool::ThreadCache* ItemPool::ThreadCache::Of(const ItemPool* pool) {
  ThreadCache* cache = thread_cache;
  return cache != nullptr && &cache->pool_ == pool ? cache : nullptr;
}

void* ItemPool::ThreadCache::Allocate(size_t steps) {
  const size_t bytes = steps * kStep;
  bool fresh = false;
  if (free_[steps] == nullptr && left_ < bytes) {
    // The pool's freed slots of the size first, as the pool itself would use them.
    std::lock_guard<std::mutex> lock(pool_.mutex_);
    for (int taken = 0; taken < kSlotsTaken && pool_.free_[steps] != nullptr; ++taken) {
      FreeSlot* slot = pool_.free_[steps];
      UnpoisonMemory(slot, sizeof(FreeSlot));
      pool_.free_[steps] = slot->next;
      slot->next = free_[steps];
      free_[steps] = slot;
      PoisonMemory(slot, bytes);
    }
    if (free_[steps] == nullptr) {
      pool_.Uncarve(cursor_ + left_, left_);
      cursor_ = pool_.CarveRun(&left_);
      fresh = true;
    }
  }
  if (fresh) TakePages(cursor_, cursor_ + left_);  // outside the lock, which the other threads wait for
  ++counts_.live;
  if (FreeSlot* slot = free_[steps]) {
    UnpoisonMemory(slot, bytes);
    free_[steps] = slot->next;
    ++counts_.reused;
    return slot;
  }
  void* piece = cursor_;
  UnpoisonMemory(piece, bytes);
  cursor_ += bytes;
  left_ -= bytes;
  return piece;
}

void ItemPool::ThreadCache::Free(void* piece, size_t steps) noexcept {
  free_[steps] = new (piece) FreeSlot{free_[steps]};
  PoisonMemory(piece, steps * kStep);
  --counts_.live;
}

}  // namespace px
