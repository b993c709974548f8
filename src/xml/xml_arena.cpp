#include "xml/xml_arena.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "platform/poisoned_memory.h"

namespace px {
namespace {

// At least one: even an empty piece has an address of its own.
size_t Steps(size_t bytes, size_t step) { return std::max<size_t>(1, (bytes + step - 1) / step); }

// Blocks of released trees, kept for the next tree: loading one file after
// another then reuses the same pages instead of taking fresh ones from the
// system, which costs a page fault per page (past a few MB, a third of a
// load). At most kSpareBytes are kept; blocks are matched by exact size, and
// the arena's sizes are few (powers of two).
class SpareBlocks {
 public:
  static constexpr size_t kSpareBytes = size_t{32} << 20;

  void* Take(size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (size_t i = 0; i < blocks_.size(); ++i) {
      if (blocks_[i].second != bytes) continue;
      void* block = blocks_[i].first;
      blocks_[i] = blocks_.back();
      blocks_.pop_back();
      held_ -= bytes;
      return block;
    }
    return nullptr;
  }

  // False when keeping it would pass the bound (or the list cannot grow);
  // the caller frees it then. Called while a tree is destroyed: never throws.
  bool Keep(void* block, size_t bytes) noexcept {
    if ((bytes & (bytes - 1)) != 0) return false;  // an odd size would rarely be asked for again
    std::lock_guard<std::mutex> lock(mutex_);
    if (bytes > kSpareBytes - held_) return false;
    try {
      blocks_.emplace_back(block, bytes);
    } catch (const std::bad_alloc&) {
      return false;
    }
    held_ += bytes;
    return true;
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<void*, size_t>> blocks_;
  size_t held_ = 0;
};

// Never destroyed: a document may be released while the program exits.
SpareBlocks& Spares() {
  static SpareBlocks* spares = new SpareBlocks;
  return *spares;
}

}  // namespace

void XmlArena::Release() {
  free_.fill(nullptr);
  names_.clear();
  while (last_ != nullptr) {
    Block* previous = last_->previous;
    const size_t bytes = last_->bytes;
    last_->~Block();
    // Poisoned before it is kept: once kept, another thread's tree may take it.
    PoisonMemory(last_, bytes);
    if (!Spares().Keep(last_, bytes)) {
      UnpoisonMemory(last_, bytes);
      ::operator delete(last_);
    }
    last_ = previous;
  }
  cursor_ = nullptr;
  left_ = 0;
  next_block_ = kFirstBlock;
}

void* XmlArena::Carve(size_t bytes) {
  if (bytes > left_) {
    const size_t size = std::max(next_block_, bytes + sizeof(Block));
    next_block_ = std::min(size * 2, kLargestBlock);
    void* block = Spares().Take(size);
    if (block == nullptr) block = ::operator new(size);
    UnpoisonMemory(block, sizeof(Block));
    last_ = new (block) Block{last_, size};
    cursor_ = reinterpret_cast<char*>(last_ + 1);
    left_ = size - sizeof(Block);
    PoisonMemory(cursor_, left_);
  }
  void* piece = cursor_;
  UnpoisonMemory(piece, bytes);
  cursor_ += bytes;
  left_ -= bytes;
  return piece;
}

void* XmlArena::do_allocate(size_t bytes, size_t alignment) {
  // Rare and large, or oddly aligned: the system's, freed as soon as given back.
  if (alignment > kStep || bytes > kReusedUpTo) return ::operator new(bytes, std::align_val_t(alignment));
  const size_t steps = Steps(bytes, kStep);
  if (steps < free_.size() && free_[steps] != nullptr) {
    FreePiece* piece = free_[steps];
    UnpoisonMemory(piece, steps * kStep);
    free_[steps] = piece->next;
    return piece;
  }
  return Carve(steps * kStep);
}

void XmlArena::do_deallocate(void* piece, size_t bytes, size_t alignment) {
  if (alignment > kStep || bytes > kReusedUpTo) {
    ::operator delete(piece, std::align_val_t(alignment));
    return;
  }
  const size_t steps = Steps(bytes, kStep);
  free_[steps] = new (piece) FreePiece{free_[steps]};
  PoisonMemory(piece, steps * kStep);
}

}  // namespace px
