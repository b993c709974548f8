// The columns every dataset row begins with: who, when and where from. They
// are kept here, in one place, so further interview columns are added once.
#ifndef PXVIEW_RESULTS_DATASET_INTERVIEW_H_
#define PXVIEW_RESULTS_DATASET_INTERVIEW_H_

#include <string>
#include <vector>

#include "results/dataset_table.h"
#include "results/upload_interviews.h"

namespace px {

// One interview of the dataset: read from `source_file`; `variant` tells
// apart different interviews under the same keys and member id (1, 2, ...).
struct DatasetInterview {
  const UploadInterview* read = nullptr;
  int variant = 1;
  std::u16string source_file;
};

// The first columns, which together tell an interview apart.
constexpr int kInterviewKeyColumns = 4;

// company_id, survey_id, member_id, variant, device_id (the member id up
// to its last "_"), start_time (UTC), duration (seconds), source_file.
std::vector<DatasetColumn> InterviewColumns();

// The cells of InterviewColumns for `interview`, appended to `cells`.
void AppendInterviewCells(const DatasetInterview& interview, std::vector<DatasetValue>* cells);

// The device id within a member id: the text before its last "_" (all of it without one).
std::u16string DeviceIdOf(const std::u16string& member_id);

}  // namespace px

#endif  // PXVIEW_RESULTS_DATASET_INTERVIEW_H_
