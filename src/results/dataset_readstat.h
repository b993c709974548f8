// The dataset as a Stata (.dta, version 118, UTF-8) or SPSS (.sav) file,
// written through ReadStat with variable and value labels. Both formats need
// the number of rows and each text variable's width before the first row, so
// the dataset is measured first (NeedsMeasures).
#ifndef PXVIEW_RESULTS_DATASET_READSTAT_H_
#define PXVIEW_RESULTS_DATASET_READSTAT_H_

#include <cstdio>
#include <string>
#include <vector>

#include "results/dataset_table.h"

struct readstat_writer_s;
struct readstat_variable_s;
struct readstat_string_ref_s;

namespace px {

enum class StatFormat { kStata, kSpss };

class DatasetReadStatWriter : public DatasetWriter {
 public:
  // `path`: the file to write (UTF-8 name), replaced when it exists.
  DatasetReadStatWriter(StatFormat format, std::string path) : format_(format), path_(std::move(path)) {}
  ~DatasetReadStatWriter() override;

  bool NeedsMeasures() const override { return true; }
  void SetTextWidths(const std::vector<size_t>& widths) override;
  // Stata texts longer than its str2045 are strL: ReadStat must hold each
  // of them before the file begins (so memory holds those texts).
  bool CollectsTexts() const override;
  Status CollectTexts(const std::vector<DatasetValue>& values) override;
  Status Begin(const std::vector<DatasetColumn>& columns, long long rows) override;
  Status Row(const std::vector<DatasetValue>& values) override;
  Status Finish() override;

  // Texts longer than the format holds (SPSS: 32767 bytes) cut to fit.
  long long cut_texts() const { return cut_texts_; }

 private:
  Status Failed(int error, const char* doing);
  void Close();

  StatFormat format_;
  std::string path_;
  std::vector<size_t> widths_;
  std::vector<DatasetColumn> columns_;
  std::vector<readstat_variable_s*> variables_;
  std::vector<bool> long_text_;  // Stata strL: written as string references
  std::vector<readstat_string_ref_s*> refs_;  // row by row, column by column
  size_t next_ref_ = 0;
  readstat_writer_s* writer_ = nullptr;
  std::FILE* file_ = nullptr;
  long long cut_texts_ = 0;
};

}  // namespace px

#endif  // PXVIEW_RESULTS_DATASET_READSTAT_H_
