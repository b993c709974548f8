/*
 * Groups row numbers by key text and answers "next row" queries on each group.
 */
#include "survey/row_index.h"

#include <algorithm>

namespace px {

void RowIndex::Clear() {
  rows_.clear();
  built_ = false;
}

void RowIndex::Add(const std::u16string& key, int row) { rows_[key].push_back(row); }

int RowIndex::Find(const std::u16string& key, int first_row) const {
  auto found = rows_.find(key);
  if (found == rows_.end()) return -1;
  const std::vector<int>& rows = found->second;
  // With rows 2, 5, 9 under the key, first_row 6 gives 9, first_row 10 gives -1.
  auto it = std::lower_bound(rows.begin(), rows.end(), first_row);
  return it == rows.end() ? -1 : *it;
}

}  // namespace px
