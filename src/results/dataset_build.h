// Many upload files into one dataset: every interview once, a row each, its
// answers in the survey's variables. Files are read one after the other and
// rows written as they are complete, so memory is bounded by the survey and
// one interview (plus a short record per interview of the file being read).
#ifndef PXVIEW_RESULTS_DATASET_BUILD_H_
#define PXVIEW_RESULTS_DATASET_BUILD_H_

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/status.h"
#include "results/dataset_schema.h"
#include "results/dataset_table.h"

namespace px {

// The upload files named by `inputs`: a file stands for itself, a folder for
// the ".txt" files in it and below it (sorted by path, symbolic links to
// folders not followed). A name that is neither fails with a status.
Status ListUploadFiles(const std::vector<std::filesystem::path>& inputs, std::vector<std::filesystem::path>* files);

// The dataset's columns: the interview's, then the schema's answer
// variables, all named validly and uniquely (interview columns keep theirs).
std::vector<DatasetColumn> DatasetColumns(const DatasetSchema& schema);

struct DatasetSummary {
  int files = 0;
  int damaged_files = 0;
  long long interviews_read = 0;  // of this survey in all files, repeats included
  long long other_surveys = 0;    // interviews of other surveys, left out
  long long rows = 0;             // interviews in the dataset
  long long duplicates = 0;       // repeats left out
  long long conflicts = 0;        // further different interviews under keys and member id already seen
  long long unknown_values = 0;   // value records of node ids the survey does not have
  long long unmatched_groups = 0; // value records without a time record
};

// What happens while the dataset is built; all optional.
struct DatasetEvents {
  std::function<void(const Status& damaged)> damaged_file;  // the file is left out
  std::function<void(const std::u16string& text)> conflict;  // one line, no line end
  std::function<void(const std::u16string& text)> note;      // one line, no line end
  std::function<void(uint64_t done_bytes, uint64_t total_bytes)> progress;
};

// Reads `files` and writes the dataset to `writer` (twice through the files
// when the writer needs the number of rows and the text widths first, three
// times when it must also see long texts before the first row).
// Damaged files are told and left out; the others are still merged. The
// status fails only when the dataset could not be written.
Status BuildDataset(const DatasetSchema& schema, const std::vector<std::filesystem::path>& files,
                    DatasetWriter& writer, const DatasetEvents& events, DatasetSummary* summary);

}  // namespace px

#endif  // PXVIEW_RESULTS_DATASET_BUILD_H_
