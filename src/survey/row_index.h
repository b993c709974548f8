// RowIndex: rows of a table grouped by the key of one column, so that the
// rows with a given key cost a hash look-up instead of a scan over every row.
// Keys are bytes (see survey/field_key.h); the index keeps a copy of each
// key once, so the table's storage may go while the index still answers.
#ifndef PXVIEW_SURVEY_ROW_INDEX_H_
#define PXVIEW_SURVEY_ROW_INDEX_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace px {

class RowIndex {
 public:
  // The rows filed under one key, ascending.
  struct Rows {
    const int* begin;
    const int* end;
  };

  // Forgets every row and gives back its memory; the index is then not built.
  void Clear();
  // Room for `count` rows, so that adding them grows no array on the way.
  void Reserve(size_t count);
  bool built() const { return built_; }
  // Files `row` under `key`, whose bytes need stay valid during the call
  // only; rows must come in ascending order. Returns the key's group.
  int Add(std::string_view key, int row);
  // The same with the key's Hash taken already (on another thread, say).
  int Add(std::string_view key, size_t hash, int row);
  // Files `row` in `group`, as Add returned it for an earlier row: so a
  // caller that knows two rows' keys equal need not hand the key again.
  void AddToGroup(int group, int row);
  // Room for `count` keys of `bytes` bytes in all, so that filing them
  // grows no table on the way.
  void ReserveKeys(size_t count, size_t bytes);
  // Groups the rows added; the index answers from then on.
  void MarkBuilt();
  // The rows filed under `key` (none before MarkBuilt).
  Rows Find(std::string_view key) const;
  // The hash the index places `key` by.
  static size_t Hash(std::string_view key);
  // False when no key of hash `hash` is filed (MarkBuilt done): told from
  // the filter and the slots, without reading any key.
  bool MayHold(size_t hash) const;
  // The first row at or after `first_row` filed under `key`, -1 if none.
  int Find(std::string_view key, int first_row) const;

 private:
  // Small, so that a look-up's few cache lines hold many groups.
  struct Group {
    uint32_t key_at;    // into keys_
    uint32_t key_size;
    int start;  // into rows_
    int count;
  };
  std::string_view KeyOf(const Group& group) const { return std::string_view(keys_).substr(group.key_at, group.key_size); }
  // The group of `key` (of hash `hash`), or -1; `slot` receives where it
  // is or would go in slots_.
  int FindGroup(std::string_view key, size_t hash, size_t* slot) const;
  void GrowSlots(size_t size);
  // The group of `key`, made when it has none.
  int GroupOf(std::string_view key, size_t hash);
  // Most look-ups are of keys not filed (options without children), and the
  // slots are too many to stay in a cache: a small bit filter tells most of
  // them apart first.
  void BuildFilter();
  // True when no key of hash `hash` is filed, as the filter tells.
  bool Filtered(size_t hash) const;

  // Open addressing over the groups: a survey's keys are short ids and most
  // look-ups miss (options without children), so a probe of one array beats
  // a node per key.
  struct Slot {
    uint32_t tag = 0;  // high bits of the group's hash
    int group = -1;    // -1 for free
  };
  std::vector<Slot> slots_;  // a power of two long
  std::vector<Group> groups_;
  // Until MarkBuilt: the rows added and their groups, in the order added.
  std::vector<int> added_rows_;
  std::vector<int> added_groups_;
  std::vector<int> rows_;  // grouped by key, ascending within a group
  std::string keys_;       // every group's key, one after another
  std::vector<uint64_t> filter_;  // once built
  bool built_ = false;
};

}  // namespace px

#endif  // PXVIEW_SURVEY_ROW_INDEX_H_
