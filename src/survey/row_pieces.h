// The size of the pieces in which the passes over a survey table's rows
// (the parent index, the order check and sort of the rows) and over its
// pages (their numbers) run on several cores: a piece is worth a thread only
// when its rows take much longer to read than the thread takes to start.
#ifndef PXVIEW_SURVEY_ROW_PIECES_H_
#define PXVIEW_SURVEY_ROW_PIECES_H_

#include <cstddef>

namespace px {

// The fewest rows (or pages) a piece holds (see px::ForEachPiece).
size_t RowsPerPiece();
// The same for a pass that only compares each row with the next, which
// costs a quarter of filing a row.
size_t RowsPerCheckPiece();
// Tests set a few rows for both, so that small tables take the path of many
// pieces; 0 restores the defaults.
void SetRowsPerPiece(size_t rows);

}  // namespace px

#endif  // PXVIEW_SURVEY_ROW_PIECES_H_
