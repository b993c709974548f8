// Reads an upload file in full, as the back office would: both tables with
// their columns and records. Used by `pxsurvey export`; the program itself only
// validates, rescans and appends.
#ifndef PXVIEW_RESULTS_UPLOAD_READER_H_
#define PXVIEW_RESULTS_UPLOAD_READER_H_

#include <istream>
#include <string>
#include <vector>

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

// Reads the whole stream. On a damaged file returns false and sets `error` to
// one line naming the line and byte where it went wrong and what was expected,
// e.g. `line 18 (byte 177): expected the record count of SURVEY_VALUE_TABLE, found "x"`.
bool ReadUploadTables(std::istream& in, UploadTables* tables, std::string* error);

// The tables as CSV: per table a line with its name, a header line with the
// column names and one line per record, a blank line between the tables.
// Fields with a comma, quote or line break are quoted. UTF-8.
std::string UploadTablesToCsv(const UploadTables& tables);

// The tables as one JSON object: table name -> array of records, each record an
// object of column name -> text. UTF-8.
std::string UploadTablesToJson(const UploadTables& tables);

}  // namespace px

#endif  // PXVIEW_RESULTS_UPLOAD_READER_H_
