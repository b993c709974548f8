#include "survey/survey_rows.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/work_pieces.h"
#include "survey/csv_table.h"
#include "survey/field_key.h"
#include "survey/row_index.h"
#include "survey/row_pieces.h"

namespace px {
namespace {

// A row's link, as the pass on several cores leaves it: one of these, or
// the number of an earlier row of its piece whose key is the same.
constexpr int kNotFiled = -1;
constexpr int kToConvert = -2;  // a field must be converted to tell: left to the pass in row order
constexpr int kNewKey = -3;     // filed, its key unlike those of the rows just before

enum class Told { kNo, kYes, kToConvert };

// Whether the field's key is `key`, as far as its bytes tell.
Told KeyIs(const CCsvTable& table, std::string_view field, std::string_view key) {
  if (!FieldBytesAreKey(table, field)) return Told::kToConvert;
  return KeysEqual(field, key) ? Told::kYes : Told::kNo;
}

}  // namespace

SurveyRows::SurveyRows(const CCsvTable& table, int company_column, const std::u16string& company_id,
                       int survey_column, const std::u16string& survey_id)
    : table_(table),
      company_column_(company_column),
      survey_column_(survey_column),
      company_key_(TextKey(company_id)),
      survey_key_(TextKey(survey_id)) {}

bool SurveyRows::HasKeys(int row) const {
  return FieldMatches(table_, row, survey_column_, survey_key_) &&
         FieldMatches(table_, row, company_column_, company_key_);
}

void SurveyRows::FillParentIndex(int parent_column, int node_column, RowIndex* index,
                                 std::vector<size_t>* node_hashes) const {
  const int count = table_.GetRowCount();
  index->Reserve(count);
  if (node_hashes) node_hashes->assign(count, 0);
  // Made here, not on the threads: memory a thread takes stays in its own
  // malloc arena, where the items built next could not use it.
  std::vector<int> links(count);
  // A piece's new keys go in turn from its first row's place on; left
  // uninitialised, so that the places no piece reaches are never touched.
  std::unique_ptr<NewKey[]> new_keys(new NewKey[count]);
  std::vector<Piece> pieces(PieceCount(count, RowsPerPiece()));
  ForEachPiece(count, RowsPerPiece(), [&](int piece, size_t begin, size_t end) {
    pieces[piece].begin = begin;
    LinkRows(end, parent_column, node_column, &links, new_keys.get() + begin, node_hashes, &pieces[piece]);
  });
  size_t keys = 0;
  size_t bytes = 0;
  for (const Piece& piece : pieces) {
    keys += piece.new_keys;
    bytes += piece.key_bytes;
  }
  index->ReserveKeys(keys, bytes);
  // Filed in row order; a link then becomes the row's group.
  std::string formed;
  for (size_t piece = 0; piece < pieces.size(); ++piece) {
    const NewKey* new_key = new_keys.get() + pieces[piece].begin;
    const int end = piece + 1 < pieces.size() ? static_cast<int>(pieces[piece + 1].begin) : count;
    for (int row = static_cast<int>(pieces[piece].begin); row < end; ++row) {
      int& link = links[row];
      if (link >= 0) {
        link = links[link];
        index->AddToGroup(link, row);
      } else if (link == kNewKey) {
        link = index->Add(new_key->key(), new_key->hash, row);
        ++new_key;
      } else if (link == kToConvert && HasKeys(row)) {
        link = index->Add(FieldKey(table_, row, parent_column, &formed), row);
        if (node_hashes) (*node_hashes)[row] = RowIndex::Hash(FieldKey(table_, row, node_column, &formed));
      }
    }
  }
  index->MarkBuilt();
}

void SurveyRows::LinkRows(size_t end, int parent_column, int node_column, std::vector<int>* links,
                          NewKey* new_keys, std::vector<size_t>* node_hashes, Piece* piece) const {
  // The rows of one parent mostly come together, and a page's row between
  // its children's: the last two keys seen find most rows' links.
  struct Seen {
    std::string_view key;
    int row = -1;
  };
  Seen recent[2];
  // Counted here, not in `piece`, which shares a cache line with the others.
  size_t new_count = 0;
  size_t key_bytes = 0;
  for (size_t at = piece->begin; at < end; ++at) {
    const int row = static_cast<int>(at);
    int& link = (*links)[row];
    const Told survey = KeyIs(table_, table_.GetFieldBytes(row, survey_column_), survey_key_);
    const Told company =
        survey == Told::kYes ? KeyIs(table_, table_.GetFieldBytes(row, company_column_), company_key_) : survey;
    const std::string_view parent = table_.GetFieldBytes(row, parent_column);
    const std::string_view node = table_.GetFieldBytes(row, node_column);
    if (company == Told::kNo) {
      link = kNotFiled;
    } else if (company == Told::kToConvert || !FieldBytesAreKey(table_, parent) ||
               (node_hashes && !FieldBytesAreKey(table_, node))) {
      link = kToConvert;
    } else {
      if (node_hashes) (*node_hashes)[row] = RowIndex::Hash(node);
      if (recent[0].row >= 0 && KeysEqual(recent[0].key, parent)) {
        link = recent[0].row;
      } else if (recent[1].row >= 0 && KeysEqual(recent[1].key, parent)) {
        link = recent[1].row;
        std::swap(recent[0], recent[1]);
      } else {
        link = kNewKey;
        NewKey& key = new_keys[new_count++];
        key.hash = RowIndex::Hash(parent);
        key.bytes = parent.data();
        key.size = static_cast<uint32_t>(parent.size());
        if (parent.size() <= sizeof key.copy) std::copy(parent.begin(), parent.end(), key.copy);
        key_bytes += parent.size();
        recent[1] = recent[0];
        recent[0] = {parent, row};
      }
    }
  }
  piece->new_keys = new_count;
  piece->key_bytes = key_bytes;
}

}  // namespace px
