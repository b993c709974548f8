#include "results/dataset_csv.h"

#include "platform/json_value.h"
#include "results/dataset_interview.h"
#include "results/upload_reader.h"

namespace px {
namespace {

const std::u16string* LabelOf(const DatasetColumn& column, const DatasetValue& value) {
  const int64_t* v = std::get_if<int64_t>(&value);
  if (!v) return nullptr;
  for (const ValueLabel& label : column.value_labels) {
    if (label.value == *v) return &label.label;
  }
  return nullptr;
}

}  // namespace

std::string CsvCell(const DatasetColumn& column, const DatasetValue& value) {
  if (const int64_t* v = std::get_if<int64_t>(&value)) {
    return column.type == ColumnType::kDateTime ? CsvField(UtcTimeText(*v)) : std::to_string(*v);
  }
  if (const double* v = std::get_if<double>(&value)) return JsonNumber(*v);
  if (const std::u16string* v = std::get_if<std::u16string>(&value)) return CsvField(*v);
  return "";
}

Status DatasetCsvWriter::Begin(const std::vector<DatasetColumn>& columns, long long rows) {
  columns_ = columns;
  line_.clear();
  if (long_form_) {
    for (int i = 0; i < kInterviewKeyColumns; ++i) line_ += CsvField(columns_[i].name) + ",";
    line_ += "variable,value,value_label\n";
  } else {
    for (size_t i = 0; i < columns_.size(); ++i) line_ += (i ? "," : "") + CsvField(columns_[i].name);
    line_ += "\n";
  }
  out_ << line_;
  return Written();
}

Status DatasetCsvWriter::Row(const std::vector<DatasetValue>& values) {
  line_.clear();
  if (long_form_) {
    std::string key;
    for (int i = 0; i < kInterviewKeyColumns; ++i) key += CsvCell(columns_[i], values[i]) + ",";
    for (size_t i = 0; i < columns_.size() && i < values.size(); ++i) {
      if (!columns_[i].answer || std::holds_alternative<std::monostate>(values[i])) continue;
      const std::u16string* label = LabelOf(columns_[i], values[i]);
      line_ += key + CsvField(columns_[i].name) + "," + CsvCell(columns_[i], values[i]) + "," +
               (label ? CsvField(*label) : "") + "\n";
    }
  } else {
    for (size_t i = 0; i < columns_.size() && i < values.size(); ++i) {
      line_ += (i ? "," : "") + CsvCell(columns_[i], values[i]);
    }
    line_ += "\n";
  }
  out_ << line_;
  return Written();
}

Status DatasetCsvWriter::Finish() {
  out_.flush();
  return Written();
}

Status DatasetCsvWriter::Written() {
  if (out_) return Status();
  return Status::Error(u"the CSV file cannot be written (disk full?)");
}

}  // namespace px
