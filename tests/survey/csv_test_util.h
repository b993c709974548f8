// Helpers shared by the table reader tests.
#ifndef PXVIEW_TESTS_SURVEY_CSV_TEST_UTIL_H_
#define PXVIEW_TESTS_SURVEY_CSV_TEST_UTIL_H_

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "survey/csv_table.h"

namespace px {

using CsvRows = std::vector<std::vector<std::string>>;

// Every row as its present fields (a row's fields end at its first absent one).
inline CsvRows DumpRows(const CCsvTable& table) {
  CsvRows rows;
  for (int r = 0; r < table.GetRowCount(); ++r) {
    std::vector<std::string> fields;
    for (int c = 0; const char* field = table.GetField(r, c); ++c) fields.emplace_back(field);
    rows.push_back(fields);
  }
  return rows;
}

inline std::filesystem::path CsvFixture(const std::string& name) {
  return std::filesystem::path(PX_TEST_DATA_DIR) / "csv" / name;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::filesystem::path WriteTempFile(const std::string& name, const std::string& bytes) {
  std::filesystem::path path = std::filesystem::temp_directory_path() / ("pxview_csv_test_" + name);
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

}  // namespace px

#endif  // PXVIEW_TESTS_SURVEY_CSV_TEST_UTIL_H_
