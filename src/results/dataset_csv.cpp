#include "results/dataset_csv.h"

#include <charconv>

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

void AppendCsvCell(const DatasetColumn& column, const DatasetValue& value, std::string* out) {
  if (std::holds_alternative<std::monostate>(value)) return;
  if (const int64_t* v = std::get_if<int64_t>(&value)) {
    if (column.type == ColumnType::kDateTime) {
      *out += CsvField(UtcTimeText(*v));
    } else {
      char digits[24];
      const auto end = std::to_chars(digits, digits + sizeof digits, *v).ptr;
      out->append(digits, static_cast<size_t>(end - digits));
    }
  } else if (const double* v = std::get_if<double>(&value)) {
    *out += JsonNumber(*v);
  } else if (const std::u16string* v = std::get_if<std::u16string>(&value)) {
    AppendCsvField(*v, out);
  }
}

std::string CsvCell(const DatasetColumn& column, const DatasetValue& value) {
  std::string cell;
  AppendCsvCell(column, value, &cell);
  return cell;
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
      if (i) line_ += ',';
      AppendCsvCell(columns_[i], values[i], &line_);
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
