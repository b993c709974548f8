#include "survey/row_pieces.h"

#include "platform/work_pieces.h"

namespace px {
namespace {

// Filing a row in the parent index takes some 35 ns on one core, so 16,384
// rows are about ten times a thread's start: two pieces of 10,000 rows gain
// nothing that stands out from the noise of a loaded machine, 50,000 rows
// in pieces take half the time.
PieceMinimum rows_per_piece(16384);
// Checking a row's order takes about 9 ns.
PieceMinimum rows_per_check_piece(65536);

}  // namespace

size_t RowsPerPiece() { return rows_per_piece.Get(); }

size_t RowsPerCheckPiece() { return rows_per_check_piece.Get(); }

void SetRowsPerPiece(size_t rows) {
  rows_per_piece.Set(rows);
  rows_per_check_piece.Set(rows);
}

}  // namespace px
