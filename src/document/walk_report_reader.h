// Reads back the JSON report `pxsurvey walk` writes, for tools that draw on
// it. Only that report's own shape is accepted.
#ifndef PXVIEW_DOCUMENT_WALK_REPORT_READER_H_
#define PXVIEW_DOCUMENT_WALK_REPORT_READER_H_

#include <string>

#include "document/survey_walk.h"

namespace px {

// Fills `report` with runs, completed, pages and moves of `json`. False with
// `problem` naming the line when the text is not JSON or not shaped as
// WalkReportJson writes it (other keys, other types, negative counts).
bool ReadWalkReportJson(const std::string& json, WalkReport* report, std::string* problem);

}  // namespace px

#endif  // PXVIEW_DOCUMENT_WALK_REPORT_READER_H_
