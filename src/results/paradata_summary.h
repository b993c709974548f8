// What a supervisor reads from the paradata logs: one row per interview with
// the figures that point to a rushed or made-up interview (pages answered in
// a second, whole interviews done in minutes, every interview at one spot).
#ifndef PXVIEW_RESULTS_PARADATA_SUMMARY_H_
#define PXVIEW_RESULTS_PARADATA_SUMMARY_H_

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/status.h"
#include "results/dataset_table.h"
#include "results/paradata_json.h"

namespace px {

struct ParadataSummary {
  std::u16string file;         // the log's file name, as given
  std::u16string device;
  std::u16string company;
  std::u16string survey;
  std::u16string member;       // empty when the interview was not saved
  std::u16string ended;        // "saved", "cancelled", or empty when the log has no end
  int64_t start = 0;           // milliseconds since 1970-01-01 UTC
  int64_t duration = 0;        // milliseconds from the start to the end (or the last event)
  int pages_shown = 0;
  // Time on a page: from being shown to being left. A visit that a crash
  // broke off has no known end and does not count.
  std::optional<double> median_page;  // milliseconds
  std::optional<int64_t> min_page;    // milliseconds
  int backs = 0;
  int refusals = 0;
  int answer_changes = 0;      // answers replaced after they were given
  int resumes = 0;
  std::optional<double> distance;  // metres between the first and the last position
};

ParadataSummary SummarizeParadata(const ParadataFile& log, const std::u16string& file_name);

// The great-circle distance in metres between two positions in degrees.
double DistanceMetres(double latitude1, double longitude1, double latitude2, double longitude2);

// The paradata files under `paths`: a file is taken as it is, a folder gives
// its ".jsonl" files and those of its subfolders, in name order. A path that
// is neither is told to `unreadable` with the reason.
std::vector<std::filesystem::path> ParadataFilesIn(
    const std::vector<std::filesystem::path>& paths,
    const std::function<void(const Status&)>& unreadable);

// Reads and summarises each file in turn; a file that cannot be read is told
// to `unreadable` (its file and line) and the others are still read.
void SummarizeParadataFiles(const std::vector<std::filesystem::path>& files,
                            const std::function<void(const ParadataSummary&)>& summary,
                            const std::function<void(const Status&)>& unreadable);

// The columns of a summary row: file, device, survey, member_id, ended,
// start_time, duration, pages_shown, median_page, min_page (seconds), backs,
// refusals, answer_changes, resumes, distance (metres) and speeding.
std::vector<DatasetColumn> ParadataColumns();
// The values of a row. `speeding_seconds`: speeding is 1 when the median time
// per page stayed below it, else 0; missing without a limit or page times.
std::vector<DatasetValue> ParadataRow(const ParadataSummary& summary, std::optional<double> speeding_seconds);

}  // namespace px

#endif  // PXVIEW_RESULTS_PARADATA_SUMMARY_H_
