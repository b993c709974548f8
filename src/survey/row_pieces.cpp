#include "survey/row_pieces.h"

#include <atomic>

namespace px {
namespace {

// Reading a row for the index takes some 20 ns: 8,192 rows are about ten
// times a thread's start.
constexpr size_t kDefaultRows = 8192;

std::atomic<size_t> set_rows{0};

}  // namespace

size_t RowsPerPiece() {
  const size_t rows = set_rows.load(std::memory_order_relaxed);
  return rows > 0 ? rows : kDefaultRows;
}

void SetRowsPerPiece(size_t rows) { set_rows.store(rows, std::memory_order_relaxed); }

}  // namespace px
