// SurveyRows: the rows of a table that belong to one survey, those whose
// company and survey ids are the survey's (a file may hold rows of others),
// and the index of them by parent id that the page build looks children up in.
#ifndef PXVIEW_SURVEY_SURVEY_ROWS_H_
#define PXVIEW_SURVEY_SURVEY_ROWS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace px {

class CCsvTable;
class RowIndex;

class SurveyRows {
 public:
  // The columns are the table's (-1 when missing: the field then reads as
  // ""); the ids are the survey's.
  SurveyRows(const CCsvTable& table, int company_column, const std::u16string& company_id, int survey_column,
             const std::u16string& survey_id);

  // Whether data row `row` carries the survey's ids.
  bool HasKeys(int row) const;

  // Files every row with the survey's ids in `index` (empty) under the key
  // of its field in `parent_column`, and marks it built. `node_hashes`, when
  // given, receives for each such row the index's hash of its field in
  // `node_column` (0 for the other rows). A large table is read on several
  // cores; the index is the same as one pass in row order makes.
  void FillParentIndex(int parent_column, int node_column, RowIndex* index, std::vector<size_t>* node_hashes) const;

 private:
  // A key first seen in a piece, with its hash, taken while the row is at
  // hand: its bytes are copied when short, as reading them again from the
  // row would cost a cache miss. Trivial, so that an array of them is made
  // without touching its memory.
  struct NewKey {
    size_t hash;
    const char* bytes;
    uint32_t size;
    char copy[12];
    std::string_view key() const { return std::string_view(size <= sizeof copy ? copy : bytes, size); }
  };
  // What a piece found: its first row, and how many keys it saw first and
  // their bytes.
  struct Piece {
    size_t begin = 0;
    size_t new_keys = 0;
    size_t key_bytes = 0;
  };
  // For each row of the piece: whether it is filed and with which row
  // before it in the piece it shares its key, as far as its bytes tell;
  // the keys of rows linked to none go to `new_keys` in turn.
  void LinkRows(size_t end, int parent_column, int node_column, std::vector<int>* links, NewKey* new_keys,
                std::vector<size_t>* node_hashes, Piece* piece) const;

  const CCsvTable& table_;
  int company_column_;
  int survey_column_;
  std::string company_key_;
  std::string survey_key_;
};

}  // namespace px

#endif  // PXVIEW_SURVEY_SURVEY_ROWS_H_
