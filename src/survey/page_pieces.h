// The pages of a large survey are built in contiguous pieces of its
// top-level rows, one thread a piece (platform/work_pieces.h), and joined in
// order: the pages, their messages and the release of the table's blocks
// come out as on one thread.
#ifndef PXVIEW_SURVEY_PAGE_PIECES_H_
#define PXVIEW_SURVEY_PAGE_PIECES_H_

namespace px {

// The fewest top-level pages a piece holds: a survey of fewer than twice
// as many is built on the calling thread alone. `pages` 0 restores the
// default; tests set small numbers so that small surveys take the path of
// many pieces.
int MinPagesPerPiece();
void SetMinPagesPerPiece(int pages);

}  // namespace px

#endif  // PXVIEW_SURVEY_PAGE_PIECES_H_
