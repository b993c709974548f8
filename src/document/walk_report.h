// The walk tester's report as survey authors read it: a JSON file for tools
// and a short summary for the terminal.
#ifndef PXVIEW_DOCUMENT_WALK_REPORT_H_
#define PXVIEW_DOCUMENT_WALK_REPORT_H_

#include <string>

#include "document/survey_walk.h"

namespace px {

// One JSON object: runs, completed, pages (name, visits), never_reached,
// moves (from, to, count, jump; "to" empty at the end of an interview),
// script_failures (page, script, status, count), dead_ends, endless_routes,
// messages and route_lengths. The same report gives the same bytes.
std::string WalkReportJson(const WalkReport& report);

// A few lines in UTF-8: the counts and every finding, page by page.
std::string WalkSummary(const WalkReport& report);

}  // namespace px

#endif  // PXVIEW_DOCUMENT_WALK_REPORT_H_
