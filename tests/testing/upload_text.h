// Upload files written by hand for tests and benchmarks of their readers:
// the layout the program writes (selection lines, the value table with the
// newest participation first, then the time table), from plain records.
#ifndef PXVIEW_TESTS_TESTING_UPLOAD_TEXT_H_
#define PXVIEW_TESTS_TESTING_UPLOAD_TEXT_H_

#include <string>
#include <utility>
#include <vector>

namespace px::testing {

struct UploadParticipation {
  std::string company = "C1";
  std::string survey = "S1";
  std::string member;
  std::string start = "1282651200000";
  std::string duration = "95500";
  std::vector<std::pair<std::string, std::string>> values;  // node id, value as written
};

// `participations` oldest first, as they were appended.
inline std::string UploadText(const std::vector<UploadParticipation>& participations,
                              const std::string& device = "00A1B2") {
  std::string values, times;
  size_t value_count = 0;
  for (auto p = participations.rbegin(); p != participations.rend(); ++p) {
    for (const auto& [node, value] : p->values) {
      values += p->survey + "\r\n" + p->company + "\r\n" + node + "\r\n" + p->member + "\r\n" + value + "\r\n";
      ++value_count;
    }
    times += p->company + "\r\n" + p->survey + "\r\n" + p->member + "\r\n" + p->start + "\r\n" + p->duration + "\r\n";
  }
  return "2\r\nteilnahmezeit\r\nMEMBER_ID LIKE '" + device + "%'\r\nSURVEY_VALUE_TABLE\r\nNOTES_ID LIKE '" + device +
         "%'\r\nSURVEY_VALUE_TABLE\r\n5\r\nSURVEY_ID\r\n10\r\nCOMPANY_ID\r\n10\r\nNODE_ID\r\n10\r\nNOTES_ID\r\n10\r\n"
         "WERT\r\n10\r\n" +
         std::to_string(value_count) + "\r\n" + values +
         "teilnahmezeit\r\n5\r\ncompany_id\r\n10\r\nsurvey_id\r\n10\r\nmember_id\r\n10\r\naufrufzeit\r\n10\r\n"
         "dauer\r\n10\r\n" +
         std::to_string(participations.size()) + "\r\n" + times;
}

}  // namespace px::testing

#endif  // PXVIEW_TESTS_TESTING_UPLOAD_TEXT_H_
