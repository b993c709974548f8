/*
 * Turns an upload file into visitor calls, and such calls into CSV or JSON text. ReadTables skips
 * the selection pairs, reads the value section and then the time section, and requires the file to
 * end there; ReadSection checks a table's header and counts before it calls Table and then Record.
 * Collector gathers these calls into UploadTables, while UploadWriter appends them to out_ and
 * hands that to its sink. A writer needs Table before the records and Finish after the last one,
 * which closes the text and flushes the rest.
 */
#include "results/upload_reader.h"

#include "platform/json_text.h"
#include "platform/text.h"
#include "results/upload_lines.h"
#include "results/upload_template.h"

namespace px {
namespace {

// Caps the selection pairs too. With at most 2147483647 records it keeps count * columns * 2 in
// ReadSection below 4.3 * 10^12, well within a long long.
constexpr int kMaxColumns = 1000;

// Line breaks become the visible escapes \r and \n, so an error message stays on one line.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\r' || c == '\n') {
      out += c == '\r' ? "\\r" : "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

// A count line: decimal digits only, at most `limit`.
bool ReadCount(UploadLines& lines, const std::string& what, long long limit, long long* count, std::string* error) {
  std::string_view line;
  if (!lines.Next(&line, error)) return false;
  // Ten digits hold any number up to the largest limit used, 2147483647, and cannot overflow the
  // sum below; 2147483648 passes here and is refused by the limit.
  bool digits = !line.empty() && line.size() <= 10 && line.find_first_not_of("0123456789") == std::string::npos;
  long long value = 0;
  for (char c : digits ? line : std::string_view()) value = value * 10 + (c - '0');
  if (!digits || value > limit) return lines.Fail("expected " + what + ", found " + Quoted(line), error);
  *count = value;
  return true;
}

// A section is its name, the column count, a name and a width line per column, the record count,
// then one line per field. Whatever is kept from `line` must be copied before the following Next,
// which may overwrite it.
bool ReadSection(UploadLines& lines, const std::string& name, UploadVisitor* visitor, std::string* error) {
  std::string_view line;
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
  // Three records of five columns need at least 3 * 5 * 2 = 30 bytes, so 29 remaining bytes refuse
  // them. With an unknown length (-1) only the check for no columns applies.
  if ((columns == 0 && count > 0) || (remaining >= 0 && count * columns * 2 > remaining)) {
    return lines.Fail("expected a record count of " + name + " that the " +
                          (remaining >= 0 ? std::to_string(remaining) + " following bytes" : "file") +
                          " can hold (" + std::to_string(columns) + " columns), found " + std::to_string(count),
                      error);
  }
  if (visitor) visitor->Table(table);
  // Records nobody reads are only checked, not copied.
  const bool wanted = visitor && visitor->WantsRecords();
  // One row serves all records and its strings are overwritten by the next one, so a visitor must
  // copy what it wants to keep.
  std::vector<std::string> row(static_cast<size_t>(columns));
  for (long long r = 0; r < count; ++r) {
    for (long long i = 0; i < columns; ++i) {
      if (!lines.Next(&line, error)) {
        *error += " (record " + std::to_string(r + 1) + " of " + std::to_string(count) + " in " + name + ")";
        return false;
      }
      if (wanted) row[i].assign(line.data(), line.size());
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
    // The first Table call finds current_ null and selects values; the next selects times. This
    // relies on ReadTables reading the value section first.
    current_ = current_ ? &tables_->times : &tables_->values;
    *current_ = table;
  }
  void Record(const std::vector<std::string>& fields) override {
    std::vector<std::u16string>& row = current_->rows.emplace_back();
    for (const std::string& field : fields) row.push_back(AnsiToUtf16(field));
  }

 private:
  UploadTables* tables_;
  UploadTable* current_ = nullptr;
};

// A whole number or decimal with an optional sign, as numeric answers and
// positions are written ("-5", "48.117300").
bool IsPlainNumber(std::string_view text) {
  // Digits are required after the sign and on both sides of a point, so "-", ".5" and "5." are not
  // plain numbers.
  size_t at = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
  const size_t digits = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  if (at == digits) return false;
  if (at < text.size() && text[at] == '.') {
    const size_t fraction = ++at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == fraction) return false;
  }
  return at == text.size();
}

bool IsFormulaStart(char c) { return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r'; }

bool NeedsCsvQuotes(std::string_view text) {
  for (char c : text) {
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
  }
  return false;
}

// Turns the UTF-8 text `out[from...]` into its CSV field form in place. A
// spreadsheet runs a field that begins so as a formula (a typed answer
// "=HYPERLINK(...)" would become a live link): a leading apostrophe keeps it
// text. Plain numbers stay numbers.
void MakeCsvField(std::string* out, size_t from) {
  const std::string_view text(out->data() + from, out->size() - from);
  const bool formula = !text.empty() && IsFormulaStart(text[0]) && !IsPlainNumber(text);
  if (!NeedsCsvQuotes(text)) {
    if (formula) out->insert(from, 1, '\'');
    return;
  }
  // The copy is needed because `text` points into `out`, which is cut back and rewritten from
  // here. The field =A,"b" ends up as "'=A,""b""", with the apostrophe inside the quotes.
  const std::string field(text);
  out->resize(from);
  *out += formula ? "\"'" : "\"";
  for (char c : field) {
    if (c == '"') *out += '"';
    *out += c;
  }
  *out += '"';
}

bool ReadTables(UploadLines& lines, UploadVisitor* visitor, std::string* error) {
  long long pairs = 0;
  if (!ReadCount(lines, "the number of selection pairs", kMaxColumns, &pairs, error)) return false;
  std::string_view line;
  for (long long i = 0; i < 2 * pairs; ++i) {
    if (!lines.Next(&line, error)) return false;
  }
  const UploadTemplate& t = GetUploadTemplate();
  // The template's header spans several lines; the section name is the first of them.
  auto name_of = [](std::string_view header) { return std::string(header.substr(0, header.find("\r\n"))); };
  if (!ReadSection(lines, name_of(t.value_header), visitor, error) ||
      !ReadSection(lines, name_of(t.time_header), visitor, error)) {
    return false;
  }
  if (!lines.AtEnd()) {
    // Without this the message would give the number and byte of the last good line instead of the
    // place where the extra bytes start.
    lines.Advance();
    return lines.Fail("expected the end of the file after the last time record", error);
  }
  return true;
}

}  // namespace

Status ReadUploadTables(std::istream& in, UploadVisitor* visitor, size_t piece_size) {
  UploadLines lines(in, piece_size);
  std::string error;
  if (ReadTables(lines, visitor, &error)) return Status();
  return Status::Error(Utf8ToUtf16(error), u"", lines.line_number()).AtByte(lines.line_start());
}

Status ReadUploadTables(std::istream& in, UploadTables* tables) {
  // Reading into a local first is what leaves the caller's tables untouched when the file proves
  // damaged halfway.
  UploadTables read;
  Collector collector(&read);
  Status status = ReadUploadTables(in, &collector);
  if (status.ok()) *tables = std::move(read);
  return status;
}

UploadWriter::UploadWriter(UploadFormat format, Sink sink) : format_(format), sink_(std::move(sink)) {}

void UploadWriter::Table(const UploadTable& table) {
  // Must come before records_ is reset, as the closing bracket depends on whether the previous
  // table had records.
  CloseTable();
  records_ = 0;
  if (format_ == UploadFormat::kCsv) {
    if (tables_) out_ += '\n';
    out_ += CsvField(table.name) + "\n";
    for (size_t i = 0; i < table.columns.size(); ++i) out_ += (i ? "," : "") + CsvField(table.columns[i]);
    out_ += '\n';
  } else {
    out_ += (tables_ ? ",\n" : "{") + JsonString(table.name) + ": [";
    // Keys are escaped once per table, not once per record; WriteRecord pairs them with the fields
    // by position.
    json_keys_.clear();
    for (const auto& column : table.columns) json_keys_.push_back(JsonString(column) + ": ");
  }
  ++tables_;
}

void UploadWriter::Record(const std::vector<std::string>& fields) {
  WriteRecord(fields.size(), [&](size_t i) {
    if (format_ == UploadFormat::kCsv) {
      // The field is converted straight onto the end of out_, and MakeCsvField then reworks only
      // the part from `at` on.
      const size_t at = out_.size();
      AppendAnsiAsUtf8(fields[i], &out_);
      MakeCsvField(&out_, at);
    } else {
      out_ += JsonString(AnsiToUtf16(fields[i]));
    }
  });
}

void UploadWriter::Record(const std::vector<std::u16string>& fields) {
  WriteRecord(fields.size(), [&](size_t i) {
    if (format_ == UploadFormat::kCsv) {
      AppendCsvField(fields[i], &out_);
    } else {
      out_ += JsonString(fields[i]);
    }
  });
}

// Shared by both Record forms, which differ only in how append_field adds field i. CSV writes
// every field it is given; JSON stops at the shorter of keys and fields, since a value needs a
// key.
template <typename AppendField>
void UploadWriter::WriteRecord(size_t fields, const AppendField& append_field) {
  if (format_ == UploadFormat::kCsv) {
    for (size_t i = 0; i < fields; ++i) {
      if (i) out_ += ',';
      append_field(i);
    }
    out_ += '\n';
  } else {
    out_ += records_ ? ",\n  {" : "\n  {";
    for (size_t i = 0; i < json_keys_.size() && i < fields; ++i) {
      if (i) out_ += ", ";
      out_ += json_keys_[i];
      append_field(i);
    }
    out_ += '}';
  }
  ++records_;
  // Checked only after a whole record, so a piece can exceed kPieceSize by the last record and any
  // table header before it.
  if (out_.size() >= kPieceSize) Flush();
}

void UploadWriter::Flush() {
  // The sink gets a view of out_, which is cleared right after, so it must use or copy the text
  // during the call.
  if (!out_.empty()) sink_(out_);
  out_.clear();
}

void UploadWriter::CloseTable() {
  // An empty table closes as [] on one line; after records the bracket gets its own line.
  if (format_ == UploadFormat::kJson && tables_ > 0) out_ += records_ ? "\n]" : "]";
}

void UploadWriter::Finish() {
  CloseTable();
  if (format_ == UploadFormat::kJson) out_ += "}\n";
  // Reset only after CloseTable has read it; a later Table call then starts a new text without a
  // leading separator.
  tables_ = 0;
  Flush();
}

namespace {

std::string WriteAll(const UploadTables& tables, UploadFormat format) {
  std::string out;
  UploadWriter writer(format, [&out](std::string_view text) { out += text; });
  for (const UploadTable* table : {&tables.values, &tables.times}) {
    // Passes the name and columns without the rows, which would otherwise be copied only to be
    // ignored; they follow through Record.
    writer.Table(UploadTable{table->name, table->columns, {}});
    for (const auto& row : table->rows) writer.Record(row);
  }
  writer.Finish();
  return out;
}

}  // namespace

void AppendCsvField(std::u16string_view text, std::string* out) {
  const size_t at = out->size();
  AppendUtf16AsUtf8(text, out);
  MakeCsvField(out, at);
}

std::string CsvField(const std::u16string& text) {
  std::string field;
  AppendCsvField(text, &field);
  return field;
}

std::string UploadTablesToCsv(const UploadTables& tables) { return WriteAll(tables, UploadFormat::kCsv); }

std::string UploadTablesToJson(const UploadTables& tables) { return WriteAll(tables, UploadFormat::kJson); }

}  // namespace px
