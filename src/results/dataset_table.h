// The shape of a dataset as every writer sees it: named, labelled columns and
// rows of values, one row per interview. The interview's own columns (keys,
// times, source) come first, then one column per answer variable.
#ifndef PXVIEW_RESULTS_DATASET_TABLE_H_
#define PXVIEW_RESULTS_DATASET_TABLE_H_

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/status.h"

namespace px {

enum class ColumnType {
  kInteger,
  kNumber,
  kText,
  kDateTime,  // an integer: milliseconds since 1970-01-01 00:00 UTC
};

struct ValueLabel {
  int value = 0;
  std::u16string label;
};

struct DatasetColumn {
  std::u16string name;      // valid for Stata and SPSS, unique (see DatasetNames)
  std::u16string question;  // the label's main text
  std::u16string detail;    // what of the question the column holds; may be empty
  ColumnType type = ColumnType::kText;
  std::vector<ValueLabel> value_labels;
  std::u16string node_id;   // the survey node it answers; empty for interview columns
  bool answer = false;      // an answer variable (else a column of the interview itself)
};

// The label of `column` in at most `max_units` UTF-16 units: "question:
// detail", the question shortened with "..." first so the detail stays
// readable, then the detail itself cut.
std::u16string ColumnLabel(const DatasetColumn& column, size_t max_units);

// A cell: missing, a whole number, a number or a text.
using DatasetValue = std::variant<std::monostate, int64_t, double, std::u16string>;

// A text read as a whole decimal number (blanks around it allowed), or as
// a decimal number with "." as its point; missing when it is none.
DatasetValue WholeNumberValue(const std::u16string& text);
DatasetValue NumberValue(const std::u16string& text);

// Milliseconds since 1970-01-01 00:00 UTC as "2026-12-16T10:00:05Z" (with
// ".250" before the "Z" when there are milliseconds).
std::u16string UtcTimeText(int64_t ms);

// Receives a dataset column by column, then row by row. A failing call
// ends the writing; the status says why.
class DatasetWriter {
 public:
  virtual ~DatasetWriter() = default;
  // `rows` is the number of rows that will follow, or -1 when unknown.
  virtual Status Begin(const std::vector<DatasetColumn>& columns, long long rows) = 0;
  virtual Status Row(const std::vector<DatasetValue>& values) = 0;
  virtual Status Finish() = 0;
  // Whether Begin must be told the number of rows and the longest text of
  // each text column (the dataset is then read twice).
  virtual bool NeedsMeasures() const { return false; }
  // The longest text (in UTF-8 bytes) of each column, before Begin.
  virtual void SetTextWidths(const std::vector<size_t>& widths) {}
  // Whether, after SetTextWidths, the writer must see every row once more
  // before Begin (CollectTexts), as Stata's long texts must be known first.
  virtual bool CollectsTexts() const { return false; }
  virtual Status CollectTexts(const std::vector<DatasetValue>& values) { return Status(); }
};

}  // namespace px

#endif  // PXVIEW_RESULTS_DATASET_TABLE_H_
