/*
 * Feeds dataset rows to ReadStat, which encodes them and hands the bytes back through WriteBytes
 * to file_. The calls must come in order: SetTextWidths, CollectTexts for each row if
 * CollectsTexts is true, Begin, Row for the same rows in the same order, and Finish. Column i ties
 * together widths_, long_text_, columns_ and variables_, while refs_ is a queue that CollectTexts
 * fills and Row uses up. An error passed to Failed closes the file and frees the writer, after
 * which Row and Finish answer "not started".
 */
#include "results/dataset_readstat.h"

#include <readstat.h>

#include <algorithm>

#include "platform/text.h"

namespace px {
namespace {

constexpr size_t kStataMaxStr = 2045;        // longer texts become strL
constexpr size_t kSpssMaxString = 32767;
constexpr size_t kStataVariableLabel = 80;   // characters
constexpr size_t kSpssVariableLabel = 256;
constexpr size_t kSpssValueLabelBytes = 120;
// Both offsets move times away from the 1970 epoch, but Stata counts milliseconds and SPSS
// seconds: 3653 days of 86400000 ms, and 141428 days of 86400 s.
constexpr double kStataEpochMs = 315619200000.0;    // from 1960-01-01 to 1970-01-01
constexpr double kSpssEpochSeconds = 12219379200.0;  // 1582-10-14 to 1970-01-01

// At most `bytes` of UTF-8, never half a character.
std::string CutUtf8(std::string text, size_t bytes) {
  if (text.size() <= bytes) return text;
  // text[end] is the first byte dropped. While it continues a character, the cut moves back: "aä"
  // is 61 C3 A4, so a limit of 2 steps from A4 to C3 and keeps "a".
  size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

// `context` is the file_ given when writing begins. A short write, as on a full disk, returns -1
// so that ReadStat stops with an error.
ssize_t WriteBytes(const void* data, size_t length, void* context) {
  auto* self = static_cast<std::FILE*>(context);
  return std::fwrite(data, 1, length, self) == length ? static_cast<ssize_t>(length) : -1;
}

}  // namespace

DatasetReadStatWriter::~DatasetReadStatWriter() { Close(); }

// Can be called again, as both pointers are cleared. Freeing the writer also frees the variables
// and string references it made, so variables_ and refs_ must not be used afterwards.
void DatasetReadStatWriter::Close() {
  if (writer_) readstat_writer_free(writer_);
  writer_ = nullptr;
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

Status DatasetReadStatWriter::Failed(int error, const char* doing) {
  std::string message = std::string("ReadStat failed ") + doing + ": " +
                        readstat_error_message(static_cast<readstat_error_t>(error));
  Close();
  return Status::Error(Utf8ToUtf16(message), Utf8ToUtf16(path_));
}

void DatasetReadStatWriter::SetTextWidths(const std::vector<size_t>& widths) {
  widths_ = widths;
  long_text_.assign(widths_.size(), false);
  if (format_ != StatFormat::kStata) return;
  // A width of 2045 still fits a fixed-width string; 2046 makes the column strL.
  for (size_t i = 0; i < widths_.size(); ++i) long_text_[i] = widths_[i] > kStataMaxStr;
}

bool DatasetReadStatWriter::CollectsTexts() const {
  return std::find(long_text_.begin(), long_text_.end(), true) != long_text_.end();
}

Status DatasetReadStatWriter::CollectTexts(const std::vector<DatasetValue>& values) {
  // String references belong to the writer, so it is made here already, and Begin goes on with the
  // same one.
  if (!writer_ && !(writer_ = readstat_writer_init())) return Failed(READSTAT_ERROR_MALLOC, "starting");
  for (size_t i = 0; i < long_text_.size(); ++i) {
    if (!long_text_[i]) continue;
    const std::u16string* text = i < values.size() ? std::get_if<std::u16string>(&values[i]) : nullptr;
    // A missing text still gets a reference, to "", so every row adds one per long column. With
    // two such columns, row 3 (from 0) uses refs_[6] and refs_[7].
    readstat_string_ref_t* ref = readstat_add_string_ref(writer_, text ? Utf16ToUtf8(*text).c_str() : "");
    if (!ref) return Failed(READSTAT_ERROR_MALLOC, "keeping a long text");
    refs_.push_back(ref);
  }
  return Status();
}

Status DatasetReadStatWriter::Begin(const std::vector<DatasetColumn>& columns, long long rows) {
  columns_ = columns;
  file_ = std::fopen(path_.c_str(), "wb");
  if (!file_) return Status::Error(u"cannot be written", Utf8ToUtf16(path_));
  if (!writer_ && !(writer_ = readstat_writer_init())) return Failed(READSTAT_ERROR_MALLOC, "starting");
  readstat_set_data_writer(writer_, WriteBytes);
  const bool stata = format_ == StatFormat::kStata;
  variables_.clear();
  long_text_.resize(columns_.size(), false);
  for (size_t i = 0; i < columns_.size(); ++i) {
    const DatasetColumn& c = columns_[i];
    const std::string name = Utf16ToUtf8(c.name);
    readstat_type_t type = READSTAT_TYPE_DOUBLE;
    size_t width = 0;
    if (long_text_[i]) {
      type = READSTAT_TYPE_STRING_REF;
    } else if (c.type == ColumnType::kText) {
      // At least 1, since a column whose texts are all empty still needs a text variable of some
      // width.
      width = std::max<size_t>(1, i < widths_.size() ? widths_[i] : 1);
      type = READSTAT_TYPE_STRING;
      if (!stata) width = std::min(width, kSpssMaxString);
    } else if (!c.value_labels.empty()) {
      type = READSTAT_TYPE_INT32;  // codes are whole numbers; labels need them
    }
    readstat_variable_t* variable = readstat_add_variable(writer_, name.c_str(), type, width);
    std::string label = Utf16ToUtf8(ColumnLabel(c, stata ? kStataVariableLabel : kSpssVariableLabel));
    readstat_variable_set_label(variable, label.c_str());
    // Without a format a time would show as a bare count of milliseconds or seconds.
    if (c.type == ColumnType::kDateTime) readstat_variable_set_format(variable, stata ? "%tc" : "DATETIME20");
    if (c.type == ColumnType::kNumber && !stata) readstat_variable_set_format(variable, "F16.3");
    if (!c.value_labels.empty()) {
      // Each labelled variable has a set of its own under its own name, so column names must be
      // unique.
      readstat_label_set_t* set = readstat_add_label_set(writer_, READSTAT_TYPE_INT32, name.c_str());
      for (const ValueLabel& l : c.value_labels) {
        std::string text = Utf16ToUtf8(l.label);
        if (!stata) text = CutUtf8(text, kSpssValueLabelBytes);
        readstat_label_int32_value(set, l.value, text.c_str());
      }
      readstat_variable_set_label_set(variable, set);
    }
    variables_.push_back(variable);
  }
  readstat_error_t error = READSTAT_OK;
  if (stata) {
    readstat_writer_set_file_format_version(writer_, 118);
    // ReadStat needs the exact count here: readstat_end_writing fails when a different number of
    // rows was written.
    error = readstat_begin_writing_dta(writer_, file_, rows);
  } else {
    error = readstat_begin_writing_sav(writer_, file_, rows);
  }
  if (error != READSTAT_OK) return Failed(error, "starting the file");
  // Checked after the begin call, which sets the rules of the chosen format, so that an unfit
  // variable is named before any row is written.
  if ((error = readstat_validate_metadata(writer_)) != READSTAT_OK) return Failed(error, "checking the file");
  for (readstat_variable_t* variable : variables_) {
    if ((error = readstat_validate_variable(writer_, variable)) != READSTAT_OK) {
      return Failed(error, ("checking variable " + std::string(readstat_variable_get_name(variable))).c_str());
    }
  }
  return Status();
}

Status DatasetReadStatWriter::Row(const std::vector<DatasetValue>& values) {
  if (!writer_) return Status::Error(u"not started", Utf8ToUtf16(path_));
  readstat_error_t error = readstat_begin_row(writer_);
  const bool stata = format_ == StatFormat::kStata;
  for (size_t i = 0; i < columns_.size() && error == READSTAT_OK; ++i) {
    const DatasetColumn& c = columns_[i];
    readstat_variable_t* variable = variables_[i];
    const DatasetValue& value = i < values.size() ? values[i] : DatasetValue();
    if (long_text_[i]) {
      if (next_ref_ >= refs_.size()) return Status::Error(u"the files changed while they were read", Utf8ToUtf16(path_));
      error = readstat_insert_string_ref(writer_, variable, refs_[next_ref_++]);
    } else if (const std::u16string* text = std::get_if<std::u16string>(&value)) {
      std::string utf8 = Utf16ToUtf8(*text);
      // The width counts bytes, so it is compared with the UTF-8 form and not with the UTF-16
      // length.
      size_t width = readstat_variable_get_storage_width(variable);
      if (utf8.size() > width) {
        utf8 = CutUtf8(utf8, width);
        ++cut_texts_;
      }
      error = readstat_insert_string_value(writer_, variable, utf8.c_str());
    } else if (const int64_t* v = std::get_if<int64_t>(&value)) {
      if (c.type == ColumnType::kDateTime) {
        // 1970-01-02 00:00 is 86400000 ms, which gives 315705600000 for Stata and 12219465600 for
        // SPSS.
        double time = stata ? static_cast<double>(*v) + kStataEpochMs
                            : static_cast<double>(*v) / 1000.0 + kSpssEpochSeconds;
        error = readstat_insert_double_value(writer_, variable, time);
      } else if (readstat_variable_get_type(variable) == READSTAT_TYPE_INT32) {
        error = readstat_insert_int32_value(writer_, variable, static_cast<int32_t>(*v));
      } else {
        error = readstat_insert_double_value(writer_, variable, static_cast<double>(*v));
      }
    } else if (const double* v = std::get_if<double>(&value)) {
      error = readstat_insert_double_value(writer_, variable, *v);
    } else if (c.type == ColumnType::kText) {
      // A text variable takes an empty string where nothing was given; the numeric ones have a
      // missing value of their own.
      error = readstat_insert_string_value(writer_, variable, "");
    } else {
      error = readstat_insert_missing_value(writer_, variable);
    }
  }
  if (error == READSTAT_OK) error = readstat_end_row(writer_);
  if (error != READSTAT_OK) return Failed(error, "writing a row");
  return Status();
}

Status DatasetReadStatWriter::Finish() {
  if (!writer_) return Status::Error(u"not started", Utf8ToUtf16(path_));
  readstat_error_t error = readstat_end_writing(writer_);
  if (error != READSTAT_OK) return Failed(error, "ending the file");
  // The C library may still hold bytes, so a full disk can show only at this flush. It must come
  // before Close, which clears file_.
  bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
  Close();
  if (!flushed) return Status::Error(u"cannot be written (disk full?)", Utf8ToUtf16(path_));
  return Status();
}

}  // namespace px
