// RowIndex: rows of a table grouped by the text of one key column, so that
// finding the next row with a given key costs a hash look-up and a binary
// search instead of a scan over every row.
#ifndef PXVIEW_SURVEY_ROW_INDEX_H_
#define PXVIEW_SURVEY_ROW_INDEX_H_

#include <string>
#include <unordered_map>
#include <vector>

namespace px {

class RowIndex {
 public:
  // Forgets every row; the index is then not built.
  void Clear();
  bool built() const { return built_; }
  // Adds `row` under `key`; rows must come in ascending order.
  void Add(const std::u16string& key, int row);
  void MarkBuilt() { built_ = true; }
  // The first row at or after `first_row` filed under `key`, -1 if none.
  int Find(const std::u16string& key, int first_row) const;

 private:
  std::unordered_map<std::u16string, std::vector<int>> rows_;
  bool built_ = false;
};

}  // namespace px

#endif  // PXVIEW_SURVEY_ROW_INDEX_H_
