#include "platform/work_pieces.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/process_memory.h"

namespace px {
namespace {

constexpr int kMostThreads = 6;

// Each thread allocates from a heap of its own, made on its first allocation
// and kept for the next thread: made wide, it need not grow a page at a time
// while the pieces run (a later ForEachPiece's threads take the same heaps).
constexpr size_t kHeapStep = size_t{16} << 20;

std::atomic<int> set_limit{0};

int DefaultLimit() {
  static const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores, 1, kMostThreads);
}

}  // namespace

int WorkThreadLimit() {
  const int limit = set_limit.load(std::memory_order_relaxed);
  return limit > 0 ? limit : DefaultLimit();
}

void SetWorkThreadLimit(int limit) { set_limit.store(std::max(limit, 0), std::memory_order_relaxed); }

int PieceCount(size_t count, size_t min_piece) {
  const size_t fitting = count / std::max<size_t>(min_piece, 1);
  return static_cast<int>(std::clamp<size_t>(fitting, 1, static_cast<size_t>(WorkThreadLimit())));
}

void ForEachPiece(size_t count, size_t min_piece, const std::function<void(int, size_t, size_t)>& work) {
  const int pieces = PieceCount(count, min_piece);
  std::vector<std::exception_ptr> failures(pieces);
  auto run = [&](int piece) {
    const size_t begin = count * piece / pieces;
    const size_t end = count * (piece + 1) / pieces;
    try {
      work(piece, begin, end);
    } catch (...) {
      failures[piece] = std::current_exception();
    }
  };
  std::optional<WideHeapGrowth> growth;
  if (pieces > 1) growth.emplace(kHeapStep);
  std::vector<std::thread> threads;
  std::vector<int> left_over;  // pieces whose thread could not start
  threads.reserve(pieces - 1);
  for (int piece = 1; piece < pieces; ++piece) {
    try {
      threads.emplace_back(run, piece);
    } catch (const std::system_error&) {
      left_over.push_back(piece);
    }
  }
  run(0);
  for (int piece : left_over) run(piece);
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace px
