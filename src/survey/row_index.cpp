#include "survey/row_index.h"

#include <algorithm>

namespace px {

void RowIndex::Clear() {
  group_of_key_.clear();
  groups_.clear();
  added_rows_.clear();
  added_groups_.clear();
  rows_.clear();
  copies_.clear();
  built_ = false;
}

void RowIndex::Add(std::string_view key, int row) {
  auto [found, added] = group_of_key_.try_emplace(key, static_cast<int>(groups_.size()));
  if (added) groups_.emplace_back();
  ++groups_[found->second].count;
  added_rows_.push_back(row);
  added_groups_.push_back(found->second);
}

void RowIndex::AddCopy(std::string key, int row) {
  copies_.push_back(std::move(key));
  Add(copies_.back(), row);
}

void RowIndex::MarkBuilt() {
  // Counted while added, placed now: one array for every row instead of a vector per key.
  int start = 0;
  for (Group& group : groups_) {
    group.start = start;
    start += group.count;
    group.count = 0;
  }
  rows_.resize(added_rows_.size());
  for (size_t i = 0; i < added_rows_.size(); ++i) {
    Group& group = groups_[added_groups_[i]];
    rows_[group.start + group.count++] = added_rows_[i];
  }
  std::vector<int>().swap(added_rows_);
  std::vector<int>().swap(added_groups_);
  built_ = true;
}

RowIndex::Rows RowIndex::Find(std::string_view key) const {
  if (!built_) return {nullptr, nullptr};
  auto found = group_of_key_.find(key);
  if (found == group_of_key_.end()) return {nullptr, nullptr};
  const Group& group = groups_[found->second];
  const int* first = rows_.data() + group.start;
  return {first, first + group.count};
}

int RowIndex::Find(std::string_view key, int first_row) const {
  Rows rows = Find(key);
  const int* it = std::lower_bound(rows.begin, rows.end, first_row);
  return it == rows.end ? -1 : *it;
}

}  // namespace px
