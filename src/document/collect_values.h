// The value records of a finished interview, read from the survey's visited
// pages, and the interview as the upload file takes it.
#ifndef PXVIEW_DOCUMENT_COLLECT_VALUES_H_
#define PXVIEW_DOCUMENT_COLLECT_VALUES_H_

#include "results/participation.h"
#include "results/upload_file.h"
#include "survey/position_values.h"

namespace px {

class CUmfrage;

// Walks the history oldest first; question and table pages contribute their
// saved children as stored (no hiding or random order), checkboxes and
// options by the choice rule, edit-class items by the edit rule; then the
// position values.
ValueRecords CollectValueRecords(CUmfrage& survey, const PositionValues& positions);

// The survey's keys, name, times and value records.
Interview InterviewOf(CUmfrage& survey, const PositionValues& positions);

}  // namespace px

#endif  // PXVIEW_DOCUMENT_COLLECT_VALUES_H_
