// The interviews of one upload file, each with its time record and value
// records, as the back office puts them together: the value records of one
// participation stand together and carry its member id, and the two tables
// list the participations in the same order (newest first).
#ifndef PXVIEW_RESULTS_UPLOAD_INTERVIEWS_H_
#define PXVIEW_RESULTS_UPLOAD_INTERVIEWS_H_

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/status.h"

namespace px {

struct UploadInterview {
  std::u16string company_id;
  std::u16string survey_id;
  std::u16string member_id;
  std::u16string aufrufzeit;  // as written: milliseconds since 1970, or empty
  std::u16string dauer;       // as written: milliseconds, or empty
  // (node id, value as written), in the file's order.
  std::vector<std::pair<std::u16string, std::u16string>> values;
};

struct UploadInterviewsRead {
  int interviews = 0;
  // Value records that no time record claims (a file edited by hand): they
  // are handed out as interviews without times and counted here.
  int unmatched_groups = 0;
};

// Reads the file twice: first whole, to check it and keep its time records;
// then its value records, handing each interview to `each` as soon as its
// records are complete. A damaged file fails (file, line, byte) before any
// interview is handed out. Memory: one interview, plus the time records of
// the file (a few dozen bytes each).
Status ReadUploadInterviews(const std::filesystem::path& path,
                            const std::function<void(const UploadInterview&)>& each,
                            UploadInterviewsRead* read = nullptr);

}  // namespace px

#endif  // PXVIEW_RESULTS_UPLOAD_INTERVIEWS_H_
