// ItemPool: the memory of survey items. A survey holds hundreds of thousands
// of items of a few sizes; the general allocator would add a header of its
// own to each and round it up to 16 bytes. The pool carves items from large
// blocks in steps of 8 bytes and hands a freed item's slot to the next item
// of its size, as the program builds and frees survey after survey.
//
// What it keeps: while any of its items lives, every block it carved (the
// slots of freed items wait for items of their size); when the last item
// goes, its first blocks up to kKeptBytes, which the next survey fills again
// from the start without asking the system, and the rest goes back. Pieces
// larger than kLargestPooled bytes come from the general allocator.
//
// Every CItem comes from ItemPool::Items() (see CItem's operator new). Safe to
// use from several threads; a thread that makes many items at once takes a
// ThreadCache, so that it does not wait on the others for each.
#ifndef PXVIEW_ITEMS_ITEM_POOL_H_
#define PXVIEW_ITEMS_ITEM_POOL_H_

#include <array>
#include <cstddef>
#include <mutex>

namespace px {

class ItemPool {
 public:
  static constexpr size_t kStep = 8;  // every piece is aligned to it
  static constexpr size_t kLargestPooled = 512;
  static constexpr size_t kKeptBytes = size_t{4} << 20;  // for the next survey

  struct Counts {
    size_t live = 0;         // pooled pieces allocated and not freed
    size_t reused = 0;       // allocations served by a freed slot, ever
    size_t block_bytes = 0;  // held in blocks now
  };

  class ThreadCache;

  ItemPool() = default;
  // Gives every block back: no piece may be used afterwards.
  ~ItemPool();
  ItemPool(const ItemPool&) = delete;
  ItemPool& operator=(const ItemPool&) = delete;

  // The pool of the survey items; never destroyed, as items may outlive
  // everything else (a tool leaves them to its exit).
  static ItemPool& Items();

  // At least `bytes`; throws std::bad_alloc when no memory is left.
  void* Allocate(size_t bytes);
  // `bytes` as given to Allocate for this piece.
  void Free(void* piece, size_t bytes) noexcept;
  // The counts of a thread's cache join these when the cache ends; while
  // any cache lives, `live` counts one more.
  Counts GetCounts() const;

 private:
  struct FreeSlot {
    FreeSlot* next;
  };
  struct alignas(std::max_align_t) Block {
    Block* previous;
    size_t bytes;  // with this header
  };
  static constexpr size_t kFirstBlock = size_t{16} << 10;
  static constexpr size_t kLargestBlock = size_t{1} << 20;
  static constexpr size_t kTakenAhead = size_t{64} << 10;

  // What a thread's cache takes from the pool at once: a run of the freed
  // slots of a size, or a run of a block, which is far more than the
  // largest pooled piece.
  static constexpr int kSlotsTaken = 64;
  static constexpr size_t kRunBytes = size_t{64} << 10;

  // Starts the next block: a spare one, else a new one.
  void NextBlock();
  void* Carve(size_t bytes);
  // A run of the current block for a thread's cache, kRunBytes or the
  // block's rest, of which `bytes` receives the size; still poisoned, and
  // its pages not taken: the cache takes them outside the lock.
  char* CarveRun(size_t* bytes);
  // Gives `bytes` at `end` back when they are the last carved, else nothing.
  void Uncarve(char* end, size_t bytes);
  // The blocks up to kKeptBytes are free again, the first one current and
  // the others spare in their order; the rest go.
  void StartOver() noexcept;

  mutable std::mutex mutex_;
  Block* last_ = nullptr;   // the current block; each links the one before
  Block* spare_ = nullptr;  // kept for the next blocks, linked in their order
  char* cursor_ = nullptr;  // the free rest of the last block
  size_t left_ = 0;
  char* taken_ = nullptr;  // the last block's pages are taken from the system up to here
  size_t next_block_ = kFirstBlock;
  std::array<FreeSlot*, kLargestPooled / kStep + 1> free_{};
  Counts counts_;
};

// While it lives, the allocations and frees of the pool made on the thread
// that made it are served from the cache's own run of a block and its own
// freed slots, under no lock; it takes from the pool a piece of a block, or
// a run of the freed slots of a size, at a time, and gives back the freed
// slots and what it did not hand out when it ends. The pool does not start
// over while a cache lives. An item allocated through a cache is freed on
// that thread or after the cache ended. Caches of one thread nest.
class ItemPool::ThreadCache {
 public:
  explicit ThreadCache(ItemPool& pool = Items());
  ~ThreadCache();
  ThreadCache(const ThreadCache&) = delete;
  ThreadCache& operator=(const ThreadCache&) = delete;

 private:
  friend class ItemPool;

  // The cache of this thread for `pool`, or null.
  static ThreadCache* Of(const ItemPool* pool);
  void* Allocate(size_t steps);
  void Free(void* piece, size_t steps) noexcept;

  ItemPool& pool_;
  ThreadCache* outer_;  // the thread's cache before this one
  char* cursor_ = nullptr;  // the free rest of the run
  size_t left_ = 0;
  std::array<FreeSlot*, kLargestPooled / kStep + 1> free_{};
  Counts counts_;  // live counts pieces allocated less those freed here
};

}  // namespace px

#endif  // PXVIEW_ITEMS_ITEM_POOL_H_
