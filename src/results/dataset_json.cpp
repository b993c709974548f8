/*
 * Writes the dataset as one JSON array, which Begin opens, each Row extends by an object and
 * Finish closes, with rows_ deciding where commas and line breaks go.
 */
#include "results/dataset_json.h"

#include <string>

#include "platform/json_text.h"
#include "platform/json_value.h"

namespace px {
namespace {

std::string JsonCell(const DatasetColumn& column, const DatasetValue& value) {
  if (const int64_t* v = std::get_if<int64_t>(&value)) {
    return column.type == ColumnType::kDateTime ? JsonString(UtcTimeText(*v)) : std::to_string(*v);
  }
  if (const double* v = std::get_if<double>(&value)) return JsonNumber(*v);
  if (const std::u16string* v = std::get_if<std::u16string>(&value)) return JsonString(*v);
  return "null";
}

}  // namespace

Status DatasetJsonWriter::Written() {
  return out_ ? Status() : Status::Error(u"the dataset could not be written");
}

Status DatasetJsonWriter::Begin(const std::vector<DatasetColumn>& columns, long long rows) {
  columns_ = columns;
  out_ << "[";
  return Written();
}

Status DatasetJsonWriter::Row(const std::vector<DatasetValue>& values) {
  // The comma goes before each object but the first, so a row need not know whether another
  // follows.
  std::string line = rows_++ ? ",\n  {" : "\n  {";
  for (size_t i = 0; i < columns_.size(); ++i) {
    // Every object names every column; a row shorter than the columns gets null for the rest.
    line += (i ? ", " : "") + JsonString(columns_[i].name) + ": " +
            JsonCell(columns_[i], i < values.size() ? values[i] : DatasetValue());
  }
  out_ << line << "}";
  return Written();
}

Status DatasetJsonWriter::Finish() {
  // Without rows the whole output is "[]" and a line end.
  out_ << (rows_ ? "\n]\n" : "]\n");
  out_.flush();
  return Written();
}

}  // namespace px
