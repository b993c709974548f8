/*
 * Turns the value records of one interview into a row of cells, finding each record's column
 * through its node id. The schema is filled first with AddColumn and AddSource; FillAnswers only
 * reads it and resets the caller's AnswerCells on every call. Cells start as missing, the records
 * fill them, and a last pass settles the checkboxes nobody ticked.
 */
#include "results/dataset_schema.h"

#include <algorithm>
#include <utility>

#include "platform/strings.h"
#include "platform/text.h"
#include "presentation/markup.h"

namespace px {
namespace {

DatasetValue ValueOf(const DatasetColumn& column, std::u16string text) {
  switch (column.type) {
    case ColumnType::kInteger:
    case ColumnType::kDateTime: return WholeNumberValue(text);
    case ColumnType::kNumber: return NumberValue(text);
    case ColumnType::kText: break;
  }
  return DatasetValue(std::move(text));
}

}  // namespace

int DatasetSchema::AddColumn(DatasetColumn column, int group) {
  columns.push_back(std::move(column));
  groups.push_back(group);
  group_count = std::max(group_count, group + 1);
  return static_cast<int>(columns.size()) - 1;
}

// `source.column` must be an index AddColumn returned, since FillAnswers uses it unchecked.
void DatasetSchema::AddSource(const std::u16string& node_id, const AnswerSource& source) {
  sources[node_id] = source;
  if (source.rule == AnswerSource::kFlag) flag_columns.push_back(source.column);
}

std::u16string AnswerText(std::u16string_view recorded) {
  if (recorded.find_first_of(u"&<") == std::u16string_view::npos) return std::u16string(recorded);
  std::u16string text(recorded);
  // Comes before the decoding, so that a "<br>" which only appears once references are decoded
  // stays text.
  ReplaceAll(text, u"<br>", u"\n");
  return MarkupDecode(text);
}

void FillAnswers(const DatasetSchema& schema,
                 const std::vector<std::pair<std::u16string, std::u16string>>& records, AnswerCells* out) {
  out->cells.assign(schema.columns.size(), std::monostate());
  out->unknown = 0;
  out->first_unknown.clear();
  std::vector<char>& answered_groups = out->answered_groups;
  answered_groups.assign(schema.group_count, 0);
  for (const auto& [node_id, recorded] : records) {
    auto found = schema.sources.find(node_id);
    if (found == schema.sources.end()) {
      if (out->unknown++ == 0) out->first_unknown = node_id;
      continue;
    }
    const AnswerSource& source = found->second;
    const DatasetColumn& column = schema.columns[source.column];
    DatasetValue& cell = out->cells[source.column];
    // Marked even if the cell ends up missing, as when a number column gets unreadable text.
    answered_groups[schema.groups[source.column]] = 1;
    switch (source.rule) {
      case AnswerSource::kCode: cell = static_cast<int64_t>(source.code); break;
      case AnswerSource::kFlag: cell = int64_t{1}; break;
      case AnswerSource::kValue: cell = ValueOf(column, AnswerText(recorded)); break;
      case AnswerSource::kFileName: {
        std::u16string text = AnswerText(recorded);
        size_t slash = text.find_last_of(u"\\/");
        cell = slash == std::u16string::npos ? text : text.substr(slash + 1);
        break;
      }
    }
  }
  // Waits until all records are read, as their order is open. With flag columns 3 and 4 in one
  // group and a record for 3 only, 3 holds 1 and 4 gets 0; with no record in the group both stay
  // missing.
  for (int column : schema.flag_columns) {
    DatasetValue& cell = out->cells[column];
    if (std::holds_alternative<std::monostate>(cell) && answered_groups[schema.groups[column]]) {
      cell = int64_t{0};
    }
  }
}

}  // namespace px
