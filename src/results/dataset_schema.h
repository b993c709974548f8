// The answer variables of a survey's dataset and how the value records of an
// interview fill them. Built from the survey's items (document/), applied
// here to the records of each interview.
#ifndef PXVIEW_RESULTS_DATASET_SCHEMA_H_
#define PXVIEW_RESULTS_DATASET_SCHEMA_H_

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "results/dataset_table.h"

namespace px {

// What one node id's value record puts into its column.
struct AnswerSource {
  enum Rule {
    kCode,      // an option: the column takes `code`
    kFlag,      // a checkbox: 1 (0 when its group has another answer and it none)
    kValue,     // an input field: the value as a number or text, by the column's type
    kFileName,  // a media field: the file name after the last "\" or "/"
  };
  int column = 0;  // index into DatasetSchema::columns
  Rule rule = kValue;
  int code = 0;
};

struct DatasetSchema {
  // The survey's keys: an upload file holds the interviews of every survey
  // its device ran, and only this survey's belong to the dataset (empty: all).
  std::u16string company_id;
  std::u16string survey_id;
  std::vector<DatasetColumn> columns;  // the answer variables, in page order
  std::unordered_map<std::u16string, AnswerSource> sources;  // node id -> its column
  // Per column: its group (the question or table it belongs to); a flag
  // column of a group with some answer and none of its own gets 0.
  std::vector<int> groups;
  int group_count = 0;            // groups are numbered 0 ... group_count - 1
  std::vector<int> flag_columns;  // the columns a kFlag source fills

  // Adds a column of `group` (from 0) and returns its index.
  int AddColumn(DatasetColumn column, int group);
  // Lets the value records of `node_id` fill a column.
  void AddSource(const std::u16string& node_id, const AnswerSource& source);
};

// An answer text as the interviewer entered it, from its form in the upload
// file: references and "&amp;" decoded, "<br>" (a line break) as LF.
std::u16string AnswerText(std::u16string_view recorded);

// The cells of one interview's answers. `unknown` counts the records whose
// node id the schema does not know (the survey was changed meanwhile); the
// first such node id is kept in `first_unknown`.
struct AnswerCells {
  std::vector<DatasetValue> cells;
  int unknown = 0;
  std::u16string first_unknown;
  std::vector<char> answered_groups;  // kept between interviews, so no allocation per row
};
void FillAnswers(const DatasetSchema& schema,
                 const std::vector<std::pair<std::u16string, std::u16string>>& records, AnswerCells* out);

}  // namespace px

#endif  // PXVIEW_RESULTS_DATASET_SCHEMA_H_
