/*
 * Parses an upload file line by line into calls on an UploadVisitor, and writes such tables out as
 * CSV or JSON text. ReadTables skips the selection lines, then runs ReadSection for the value
 * table and after it for the time table. One LineReader carries the position through all of this,
 * so after a failure it still stands at the offending line and supplies the place for the Status.
 * UploadWriter is itself a visitor: it can be fed straight from a stream or, through Visit, from
 * tables in memory, and its text is complete only after Finish.
 */
#include "results/upload_reader.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "platform/json_text.h"
#include "platform/text.h"
#include "results/upload_template.h"

namespace px {
namespace {

// Also limits the selection pairs. With a record count of at most 2147483647, it keeps the size
// product in ReadSection near 4.3e12, well within a long long.
constexpr int kMaxColumns = 1000;

// Hands out CR LF-ended lines and knows where each one starts.
class LineReader {
 public:
  explicit LineReader(std::istream& in) : in_(in) {}

  // False at the end of the stream or on a line without CR LF (`error` set).
  bool Next(std::string* line, std::string* error) {
    // The position moves before the read, so a missing line is reported at the place where it
    // should have begun.
    line_start_ = next_byte_;
    ++line_number_;
    if (!std::getline(in_, *line)) {
      return Fail("expected another line, found the end of the file", error);
    }
    // getline drops the LF but keeps the CR: "ab\r\n" arrives as three characters and the next
    // line starts 4 bytes on.
    next_byte_ += line->size() + 1;
    // End of stream after a successful getline means the text stopped without an LF, so the byte
    // counted for it above is taken back.
    if (in_.eof() || line->empty() || line->back() != '\r') {
      next_byte_ -= in_.eof() ? 1 : 0;
      return Fail("expected the line to end with CR LF", error);
    }
    line->pop_back();
    return true;
  }

  bool AtEnd() { return in_.peek() == std::char_traits<char>::eof(); }

  // The bytes after the current line, or -1 when the stream cannot tell.
  long long RemainingBytes() {
    std::streampos here = in_.tellg();
    if (here < 0 || !in_.seekg(0, std::ios::end)) {
      in_.clear();
      return -1;
    }
    std::streampos end = in_.tellg();
    // Goes back to where reading stopped; line number and byte counters are untouched, so the
    // count line remains the current one for an error.
    in_.seekg(here);
    return end < here ? -1 : static_cast<long long>(end - here);
  }

  // Sets `error` to what went wrong; where is asked of the reader afterwards.
  bool Fail(const std::string& what, std::string* error) const {
    *error = what;
    return false;
  }

  int line_number() const { return static_cast<int>(std::min<size_t>(line_number_, INT_MAX)); }
  long long line_start() const { return static_cast<long long>(line_start_); }

  // Where the next line would start, for the message about trailing data.
  void Advance() {
    line_start_ = next_byte_;
    ++line_number_;
  }

 private:
  std::istream& in_;
  size_t line_number_ = 0;
  size_t line_start_ = 0;
  size_t next_byte_ = 0;
};

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    // Escaped so that a stray line break in the file cannot split the message.
    if (c == '\r' || c == '\n') {
      out += c == '\r' ? "\\r" : "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

// A count line: decimal digits only, at most `limit`.
bool ReadCount(LineReader& lines, const std::string& what, long long limit, long long* count, std::string* error) {
  std::string line;
  if (!lines.Next(&line, error)) return false;
  // Ten digits suffice for the largest limit and keep std::stoll from throwing. Signs and blanks
  // are refused, leading zeros pass.
  bool digits = !line.empty() && line.size() <= 10 && line.find_first_not_of("0123456789") == std::string::npos;
  if (!digits || std::stoll(line) > limit) {
    return lines.Fail("expected " + what + ", found " + Quoted(line), error);
  }
  *count = std::stoll(line);
  return true;
}

bool ReadSection(LineReader& lines, const std::string& name, UploadVisitor* visitor, std::string* error) {
  std::string line;
  if (!lines.Next(&line, error)) return false;
  if (line != name) return lines.Fail("expected the section " + Quoted(name) + ", found " + Quoted(line), error);
  UploadTable table;
  table.name = AnsiToUtf16(line);
  long long columns = 0;
  if (!ReadCount(lines, "the number of columns of " + name, kMaxColumns, &columns, error)) return false;
  for (long long i = 0; i < columns; ++i) {
    if (!lines.Next(&line, error)) return false;
    table.columns.push_back(AnsiToUtf16(line));
    if (!lines.Next(&line, error)) return false;  // the column width
  }
  long long count = 0;
  if (!ReadCount(lines, "the record count of " + name, 2147483647LL, &count, error)) return false;
  // A record is `columns` lines of at least CR LF each. A count the following
  // bytes cannot hold is damage, refused before it costs memory or time; a
  // record of no columns takes no bytes, so a table without columns holds none.
  long long remaining = lines.RemainingBytes();
  // For 5 columns and 3 records at least 30 bytes must follow. This is only a lower bound, since
  // field text and any later section count as following bytes too. When the stream cannot tell its
  // size, the byte check is skipped.
  if ((columns == 0 && count > 0) || (remaining >= 0 && count * columns * 2 > remaining)) {
    return lines.Fail("expected a record count of " + name + " that the " +
                          (remaining >= 0 ? std::to_string(remaining) + " following bytes" : "file") +
                          " can hold (" + std::to_string(columns) + " columns), found " + std::to_string(count),
                      error);
  }
  if (visitor) visitor->Table(table);
  // Records nobody reads are only checked, not converted.
  const bool wanted = visitor && visitor->WantsRecords();
  // One row is reused for all records, so a visitor must copy what it keeps beyond the call.
  std::vector<std::u16string> row(static_cast<size_t>(columns));
  for (long long r = 0; r < count; ++r) {
    for (long long i = 0; i < columns; ++i) {
      if (!lines.Next(&line, error)) {
        *error += " (record " + std::to_string(r + 1) + " of " + std::to_string(count) + " in " + name + ")";
        return false;
      }
      if (wanted) row[i] = AnsiToUtf16(line);
    }
    if (wanted) visitor->Record(row);
  }
  return true;
}

// Keeps what it visits.
class Collector : public UploadVisitor {
 public:
  explicit Collector(UploadTables* tables) : tables_(tables) {}
  void Table(const UploadTable& table) override {
    // The first table visited is the values, the next one the times, which relies on the order in
    // ReadTables and Visit.
    current_ = current_ ? &tables_->times : &tables_->values;
    *current_ = table;
  }
  void Record(const std::vector<std::u16string>& fields) override { current_->rows.push_back(fields); }

 private:
  UploadTables* tables_;
  UploadTable* current_ = nullptr;
};

// Plays tables held in memory to a visitor.
void Visit(const UploadTables& tables, UploadVisitor* visitor) {
  for (const UploadTable* table : {&tables.values, &tables.times}) {
    visitor->Table(UploadTable{table->name, table->columns, {}});
    for (const auto& row : table->rows) visitor->Record(row);
  }
}

std::string CsvLine(const std::vector<std::u16string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + CsvField(fields[i]);
  return line + "\n";
}

bool ReadTables(LineReader& lines, UploadVisitor* visitor, std::string* error) {
  long long pairs = 0;
  if (!ReadCount(lines, "the number of selection pairs", kMaxColumns, &pairs, error)) return false;
  std::string line;
  // Each pair takes two lines; their content is not examined, only their line ends.
  for (long long i = 0; i < 2 * pairs; ++i) {
    if (!lines.Next(&line, error)) return false;
  }
  const UploadTemplate& t = GetUploadTemplate();
  // The first line of a template header is the section name. Column names are taken from the file
  // and not compared with the template.
  auto name_of = [](std::string_view header) { return std::string(header.substr(0, header.find("\r\n"))); };
  if (!ReadSection(lines, name_of(t.value_header), visitor, error) ||
      !ReadSection(lines, name_of(t.time_header), visitor, error)) {
    return false;
  }
  if (!lines.AtEnd()) {
    // Without this step the error would point at the last good line instead of the first surplus
    // byte.
    lines.Advance();
    return lines.Fail("expected the end of the file after the last time record", error);
  }
  return true;
}

}  // namespace

Status ReadUploadTables(std::istream& in, UploadVisitor* visitor) {
  LineReader lines(in);
  std::string error;
  if (ReadTables(lines, visitor, &error)) return Status();
  return Status::Error(Utf8ToUtf16(error), u"", lines.line_number()).AtByte(lines.line_start());
}

Status ReadUploadTables(std::istream& in, UploadTables* tables) {
  // Filled separately and moved over only on success, so a failure halfway leaves the caller's
  // tables alone.
  UploadTables read;
  Collector collector(&read);
  Status status = ReadUploadTables(in, &collector);
  if (status.ok()) *tables = std::move(read);
  return status;
}

void UploadWriter::Table(const UploadTable& table) {
  // Must come before records_ is reset, because the closing bracket depends on the count of the
  // table being closed.
  CloseTable();
  columns_ = table.columns;
  records_ = 0;
  std::string text;
  if (format_ == UploadFormat::kCsv) {
    text = (tables_ ? "\n" : "") + CsvField(table.name) + "\n" + CsvLine(table.columns);
  } else {
    text = (tables_ ? ",\n" : "{") + JsonString(table.name) + ": [";
  }
  ++tables_;
  sink_(text);
}

void UploadWriter::Record(const std::vector<std::u16string>& fields) {
  if (format_ == UploadFormat::kCsv) {
    sink_(CsvLine(fields));
  } else {
    std::string out = records_ ? ",\n  {" : "\n  {";
    // JSON pairs names with fields and stops at the shorter list, while CSV writes every field.
    for (size_t i = 0; i < columns_.size() && i < fields.size(); ++i) {
      out += (i ? ", " : "") + JsonString(columns_[i]) + ": " + JsonString(fields[i]);
    }
    sink_(out + "}");
  }
  ++records_;
}

void UploadWriter::CloseTable() {
  // An empty table closes on its own line as "[]"; after records the bracket gets a new line.
  if (format_ == UploadFormat::kJson && tables_ > 0) sink_(records_ ? "\n]" : "]");
}

void UploadWriter::Finish() {
  CloseTable();
  if (format_ == UploadFormat::kJson) sink_("}\n");
  // The next Table then starts a new text, without a separator before it.
  tables_ = 0;
}

namespace {

std::string WriteAll(const UploadTables& tables, UploadFormat format) {
  std::string out;
  UploadWriter writer(format, [&out](std::string_view text) { out += text; });
  Visit(tables, &writer);
  writer.Finish();
  return out;
}

}  // namespace

std::string CsvField(const std::u16string& text) {
  std::string utf8 = Utf16ToUtf8(text);
  // Searching bytes is enough, as UTF-8 uses no ASCII byte inside a longer character. For example,
  // a"b becomes "a""b".
  if (utf8.find_first_of(",\"\r\n") == std::string::npos) return utf8;
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string UploadTablesToCsv(const UploadTables& tables) { return WriteAll(tables, UploadFormat::kCsv); }

std::string UploadTablesToJson(const UploadTables& tables) { return WriteAll(tables, UploadFormat::kJson); }

}  // namespace px
