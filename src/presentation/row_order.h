// The order in which a page shows its rows: random orders of question
// children and table rows, and the repeated table header.
//
// An order maps positions to rows: order[i] is the row (or child) shown in
// place i. Random placement draws from the C library's generator, which the
// main view seeds once; `draw` stands in for it in tests and must return
// non-negative numbers.
#ifndef PXVIEW_PRESENTATION_ROW_ORDER_H_
#define PXVIEW_PRESENTATION_ROW_ORDER_H_

#include <cstdlib>
#include <functional>
#include <vector>

namespace px {

using RandomDraw = std::function<int()>;

// Whether `order` holds each of 0 ... n − 1 exactly once: an order of n
// places (rows, or blocks of pages) that some draw could have given.
bool IsOrderOf(const std::vector<int>& order, int n);

// The shown order of a question's n children with random rows on and fixed
// count `fixed`: fixed ≥ 0 keeps the first `fixed` children in place and
// places the others at random; fixed < 0 keeps the last −fixed in place and
// shuffles the rest among the first places. Children are placed in
// ascending order, each at place draw() mod m (m = the number of places
// taking part), drawing again while that place is taken.
std::vector<int> RandomQuestionOrder(int n, int fixed, const RandomDraw& draw = std::rand);

// The shown order of a table's rows (row 0 is the header) with random rows
// on: rows 0 to `fixed` keep their places (a negative count keeps only the
// header), and so does the last row when `keep_last` (it starts with a
// checkbox that has an attached field). The other rows are placed in
// ascending order at place draw() mod rows, drawing again while that place is
// 0 or taken.
std::vector<int> RandomTableRowOrder(int rows, int fixed, bool keep_last,
                                     const RandomDraw& draw = std::rand);

// The rows a table shows for `order` with the header (row 0) opening every
// block of `interval` rows, itself included, and never after the last row.
// 0 means no repetition; so does 1, which would repeat the header without
// end, and so does any negative interval.
std::vector<int> RowsWithRepeatedHeader(const std::vector<int>& order, int interval);

}  // namespace px

#endif  // PXVIEW_PRESENTATION_ROW_ORDER_H_
