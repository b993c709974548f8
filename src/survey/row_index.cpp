#include "survey/row_index.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "survey/field_key.h"

namespace px {

namespace {

// FNV-1a: keys are a few bytes, where it is as good as any and cheap.
size_t HashKey(std::string_view key) {
  uint64_t hash = 14695981039346656037ull;
  for (char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return static_cast<size_t>(hash ^ (hash >> 29));
}

// The hash bits a slot keeps beside its group (the slot's place uses the low
// ones), so that most probes of a missing key end without reading a group.
uint32_t HashTag(size_t hash) { return static_cast<uint32_t>(static_cast<uint64_t>(hash) >> 32); }

// The two bits of the filter that stand for `hash`, mixed anew so that they
// do not follow the slot's place.
std::pair<size_t, size_t> FilterBits(size_t hash, size_t mask) {
  const uint64_t mixed = static_cast<uint64_t>(hash) * 0x9E3779B97F4A7C15ull;
  return {static_cast<size_t>(mixed >> 40) & mask, static_cast<size_t>(mixed >> 16) & mask};
}

}  // namespace

void RowIndex::Clear() {
  // Gives the memory back: the survey drops its index once the pages are built.
  *this = RowIndex();
}

int RowIndex::FindGroup(std::string_view key, size_t hash, size_t* slot) const {
  if (slots_.empty()) return -1;
  const size_t mask = slots_.size() - 1;
  const uint32_t tag = HashTag(hash);
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& probe = slots_[at];
    if (probe.group < 0 || (probe.tag == tag && KeysEqual(KeyOf(groups_[probe.group]), key))) {
      *slot = at;
      return probe.group;
    }
  }
}

void RowIndex::GrowSlots(size_t size) {
  std::vector<Slot> slots(size);
  const size_t mask = slots.size() - 1;
  for (size_t group = 0; group < groups_.size(); ++group) {
    const size_t hash = HashKey(KeyOf(groups_[group]));
    size_t at = hash & mask;
    while (slots[at].group >= 0) at = (at + 1) & mask;
    slots[at] = {HashTag(hash), static_cast<int>(group)};
  }
  slots_ = std::move(slots);
}

int RowIndex::GroupOf(std::string_view key, size_t hash) {
  // At most half the slots taken keeps probes short and one slot always free.
  if (2 * (groups_.size() + 1) > slots_.size()) GrowSlots(slots_.empty() ? 64 : 2 * slots_.size());
  size_t slot = 0;
  int group = FindGroup(key, hash, &slot);
  if (group >= 0) return group;
  // Keys are placed by 32-bit offsets (a table holds at most 4 GiB, but formed keys are larger).
  if (keys_.size() + key.size() > UINT32_MAX) throw std::length_error("row index keys");
  group = static_cast<int>(groups_.size());
  groups_.push_back({static_cast<uint32_t>(keys_.size()), static_cast<uint32_t>(key.size()), 0, 0});
  keys_.append(key);
  slots_[slot] = {HashTag(hash), group};
  return group;
}

int RowIndex::Add(std::string_view key, int row) { return Add(key, HashKey(key), row); }

int RowIndex::Add(std::string_view key, size_t hash, int row) {
  const int group = GroupOf(key, hash);
  AddToGroup(group, row);
  return group;
}

void RowIndex::AddToGroup(int group, int row) {
  ++groups_[group].count;
  added_rows_.push_back(row);
  added_groups_.push_back(group);
}

void RowIndex::ReserveKeys(size_t count, size_t bytes) {
  size_t size = slots_.empty() ? 64 : slots_.size();
  while (2 * (groups_.size() + count + 1) > size) size *= 2;
  if (size > slots_.size()) GrowSlots(size);
  groups_.reserve(groups_.size() + count);
  keys_.reserve(keys_.size() + bytes);
}

void RowIndex::Reserve(size_t count) {
  added_rows_.reserve(count);
  added_groups_.reserve(count);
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
  // Grown by doubling while added, kept while the survey is built.
  groups_.shrink_to_fit();
  keys_.shrink_to_fit();
  BuildFilter();
  built_ = true;
}

void RowIndex::BuildFilter() {
  // Sixteen bits a key, two of them set: about one look-up in a hundred of a
  // key not filed passes.
  size_t bits = 512;
  while (bits < 16 * groups_.size()) bits *= 2;
  filter_.assign(bits / 64, 0);
  for (const Group& group : groups_) {
    const auto [first, second] = FilterBits(HashKey(KeyOf(group)), bits - 1);
    filter_[first / 64] |= uint64_t{1} << (first % 64);
    filter_[second / 64] |= uint64_t{1} << (second % 64);
  }
}

bool RowIndex::Filtered(size_t hash) const {
  if (filter_.empty()) return true;
  const auto [first, second] = FilterBits(hash, 64 * filter_.size() - 1);
  return !((filter_[first / 64] >> (first % 64)) & (filter_[second / 64] >> (second % 64)) & 1);
}

size_t RowIndex::Hash(std::string_view key) { return HashKey(key); }

bool RowIndex::MayHold(size_t hash) const {
  if (!built_ || slots_.empty() || Filtered(hash)) return false;
  const size_t mask = slots_.size() - 1;
  const uint32_t tag = HashTag(hash);
  for (size_t at = hash & mask; slots_[at].group >= 0; at = (at + 1) & mask) {
    if (slots_[at].tag == tag) return true;
  }
  return false;
}

RowIndex::Rows RowIndex::Find(std::string_view key) const {
  if (!built_) return {nullptr, nullptr};
  const size_t hash = HashKey(key);
  size_t slot = 0;
  int found = Filtered(hash) ? -1 : FindGroup(key, hash, &slot);
  if (found < 0) return {nullptr, nullptr};
  const Group& group = groups_[found];
  const int* first = rows_.data() + group.start;
  return {first, first + group.count};
}

int RowIndex::Find(std::string_view key, int first_row) const {
  Rows rows = Find(key);
  const int* it = std::lower_bound(rows.begin, rows.end, first_row);
  return it == rows.end ? -1 : *it;
}

}  // namespace px
