// The random row order of the page being laid out: drawn for each visit, or
// the one kept from before a break when an interrupted interview continues.
#ifndef PXVIEW_PRESENTATION_PAGE_ROW_ORDER_H_
#define PXVIEW_PRESENTATION_PAGE_ROW_ORDER_H_

#include <functional>
#include <vector>

namespace px {

class CItemPage;

// The places a page's random order spans: a question's children, a table's
// rows; 0 for a page without random rows.
int RowOrderLength(const CItemPage& page);

// The order `page` shows its rows in now (it has random rows): the order it
// keeps when that fits its rows, else a new one from `draw`. The page
// remembers what it shows.
std::vector<int> PageRowOrder(CItemPage& page, const std::function<std::vector<int>()>& draw);

}  // namespace px

#endif  // PXVIEW_PRESENTATION_PAGE_ROW_ORDER_H_
