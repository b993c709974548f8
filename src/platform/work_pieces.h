// Large work split into pieces that run on several cores at once. The pieces
// are contiguous ranges numbered in order, so a caller that keeps each
// piece's results apart and joins them by number gets the same outcome
// whatever the scheduling, and the same as on one thread.
#ifndef PXVIEW_PLATFORM_WORK_PIECES_H_
#define PXVIEW_PLATFORM_WORK_PIECES_H_

#include <atomic>
#include <cstddef>
#include <functional>

namespace px {

// The number of pieces ForEachPiece makes of `count` items: one when the
// work is small (fewer than two pieces of `min_piece` items) or only one
// thread may be used, else at most the thread limit.
int PieceCount(size_t count, size_t min_piece);

// The least piece of some work: `fallback`, measured for it, until a test
// sets another (0 restores the fallback), so that small inputs take the path
// of many pieces. May be read while another thread sets it.
class PieceMinimum {
 public:
  explicit constexpr PieceMinimum(size_t fallback) : fallback_(fallback) {}
  size_t Get() const {
    const size_t set = set_.load(std::memory_order_relaxed);
    return set > 0 ? set : fallback_;
  }
  void Set(size_t size) { set_.store(size, std::memory_order_relaxed); }

 private:
  const size_t fallback_;
  std::atomic<size_t> set_{0};
};

// Runs `work(piece, begin, end)` for each of PieceCount(count, min_piece)
// pieces that cover [0, count) in order, the calling thread taking piece 0,
// and returns when all are done. A piece whose thread cannot be started runs
// on the calling thread after its own. An exception from a piece is thrown
// again here once all pieces ended (the one of the lowest piece number).
void ForEachPiece(size_t count, size_t min_piece, const std::function<void(int, size_t, size_t)>& work);

// The most threads a ForEachPiece uses, the calling thread included: the
// cores the system reports, at most 6. Opening a large survey is no faster
// on 8 than on 6, but each thread's own heap adds to the peak memory, which
// then varies from run to run; phones have 4 to 8 cores, and the interface
// keeps one. `limit` 0 restores that; tests set small limits so that small
// inputs take the path of many pieces.
int WorkThreadLimit();
void SetWorkThreadLimit(int limit);

}  // namespace px

#endif  // PXVIEW_PLATFORM_WORK_PIECES_H_
