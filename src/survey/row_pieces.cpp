#include "survey/row_pieces.h"

#include <atomic>

namespace px {
namespace {

// Filing a row in the parent index takes some 35 ns on one core, so 16,384
// rows are about ten times a thread's start: two pieces of 10,000 rows gain
// nothing that stands out from the noise of a loaded machine, 50,000 rows
// in pieces take half the time.
constexpr size_t kDefaultRows = 16384;
// Checking a row's order takes about 9 ns.
constexpr size_t kDefaultCheckRows = 65536;

std::atomic<size_t> set_rows{0};

}  // namespace

size_t RowsPerPiece() {
  const size_t rows = set_rows.load(std::memory_order_relaxed);
  return rows > 0 ? rows : kDefaultRows;
}

size_t RowsPerCheckPiece() {
  const size_t rows = set_rows.load(std::memory_order_relaxed);
  return rows > 0 ? rows : kDefaultCheckRows;
}

void SetRowsPerPiece(size_t rows) { set_rows.store(rows, std::memory_order_relaxed); }

}  // namespace px
