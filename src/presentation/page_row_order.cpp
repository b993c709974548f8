#include "presentation/page_row_order.h"

#include "items/item_page.h"
#include "items/item_table.h"
#include "presentation/row_order.h"

namespace px {

int RowOrderLength(const CItemPage& page) {
  if (!page.GetRandomRows()) return 0;
  if (page.GetKind() == kItemTable) return static_cast<const CItemTable&>(page).GetRows();
  return page.GetChildCount();
}

std::vector<int> PageRowOrder(CItemPage& page, const std::function<std::vector<int>()>& draw) {
  std::vector<int> order = page.GetShownRowOrder();
  if (!page.KeepsShownRowOrder() || !IsOrderOf(order, RowOrderLength(page))) order = draw();
  page.SetShownRowOrder(order);
  return order;
}

}  // namespace px
