// Reads an upload file in full, as the back office would: both tables with
// their columns and records. Used by `pxsurvey export`; the program itself only
// validates, rescans and appends.
#ifndef PXVIEW_RESULTS_UPLOAD_READER_H_
#define PXVIEW_RESULTS_UPLOAD_READER_H_

#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "results/upload_lines.h"

namespace px {

struct UploadTable {
  std::u16string name;
  std::vector<std::u16string> columns;
  std::vector<std::vector<std::u16string>> rows;  // one per record, in file order
};

struct UploadTables {
  UploadTable values;  // SURVEY_VALUE_TABLE
  UploadTable times;   // teilnahmezeit
};

// Receives an upload file's tables while they are read: each table's name
// and columns (its rows empty), then its records one by one, each field as
// the file holds it (bytes of the ANSI code page; AnsiToUtf16 gives the text).
class UploadVisitor {
 public:
  virtual ~UploadVisitor() = default;
  virtual void Table(const UploadTable& table) = 0;
  virtual void Record(const std::vector<std::string>& fields) = 0;
  // Asked after each Table: false lets the records of that table be checked
  // without being converted or handed over.
  virtual bool WantsRecords() const { return true; }
};

// Reads the whole stream, handing what it reads to `visitor` (null: only
// checks). On a damaged file fails with the line and byte where it went
// wrong and what was expected, as text
// `line 18 (byte 177): expected the record count of SURVEY_VALUE_TABLE, found "x"`
// (the status names no file: the caller knows it); the visitor may have
// seen part of the file by then. Memory does not grow with the file: it is
// read `piece_size` bytes at a time.
Status ReadUploadTables(std::istream& in, UploadVisitor* visitor, size_t piece_size = UploadLines::kPieceSize);

// Reads the whole stream into `tables` (unchanged on a damaged file).
Status ReadUploadTables(std::istream& in, UploadTables* tables);

// The text forms of the tables, UTF-8:
//  - CSV, meant for spreadsheets: per table a line with its name, a header
//    line with the column names and one line per record, a blank line between
//    the tables. A field that begins with "=", "+", "-", "@", tab or CR gets a
//    leading "'" (a spreadsheet would run it as a formula) unless it is a
//    plain number such as -5 or 48.117300. Fields with a comma, quote or line
//    break are quoted.
//  - JSON: one object, table name -> array of records, each record an object
//    of column name -> text, every text as the file holds it.
enum class UploadFormat { kCsv, kJson };

// Writes the tables it visits in `format`, handing the text to `sink` in
// pieces of about 256 KB; Finish hands over the rest and ends the text.
class UploadWriter : public UploadVisitor {
 public:
  using Sink = std::function<void(std::string_view text)>;
  UploadWriter(UploadFormat format, Sink sink);

  void Table(const UploadTable& table) override;
  // A record as the file holds it: a code page that reads ASCII as itself
  // and each byte as one character goes to UTF-8 through a table.
  void Record(const std::vector<std::string>& fields) override;
  // A record of texts held in memory.
  void Record(const std::vector<std::u16string>& fields);
  void Finish();

 private:
  static constexpr size_t kPieceSize = 256 * 1024;

  template <typename AppendField>
  void WriteRecord(size_t fields, const AppendField& append_field);
  void CloseTable();
  void Flush();

  UploadFormat format_;
  Sink sink_;
  std::string out_;                     // text not handed to the sink yet
  std::vector<std::string> json_keys_;  // the open table's columns, as JSON keys
  int tables_ = 0;
  long long records_ = 0;  // of the open table
};

std::string UploadTablesToCsv(const UploadTables& tables);

// A text as one CSV field in UTF-8: quoted (quotes doubled) when it holds a
// comma, a quote or a line break; a text a spreadsheet would run as a formula
// (leading =, +, -, @, tab or CR, other than a plain number) gets a leading
// apostrophe.
std::string CsvField(const std::u16string& text);
// The same, appended to `out`.
void AppendCsvField(std::u16string_view text, std::string* out);
std::string UploadTablesToJson(const UploadTables& tables);

}  // namespace px

#endif  // PXVIEW_RESULTS_UPLOAD_READER_H_
