// One saved interview as the upload file records it: the participation with its
// member id and times, its value records, and the text of both kinds of record.
#ifndef PXVIEW_RESULTS_PARTICIPATION_H_
#define PXVIEW_RESULTS_PARTICIPATION_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "xml/name_value.h"

namespace px {

struct CParticipation {
  std::u16string survey_id;
  std::u16string company_id;
  std::u16string member_id;
  FileTime start = 0;
  FileTime end = 0;
};

// Value records: name = the answering item's node id, value = its text.
using ValueRecords = std::vector<CNameValue>;

// A text as one line of the line-based upload file: CR and LF take their
// export form ("&#13;", "&#10;"), everything else stays.
std::u16string RecordField(std::u16string_view text);

// What every member id of a device begins with: "<device id>_".
std::u16string MemberIdPrefix(const std::u16string& device_id);

// "<device id>_<counter>", e.g. 00A1B2 and 5 give "00A1B2_5"; the device id
// as a record field, never cut however long.
std::u16string MemberId(const std::u16string& device_id, int counter);

// The start as milliseconds since 1970-01-01 00:00 UTC, signed decimal.
std::u16string AufrufzeitText(FileTime start);

// The duration in whole milliseconds; 0 when the end lies before the start
// (the clock was set back during the interview).
std::u16string DauerText(FileTime start, FileTime end);

// Five CR LF-ended lines: survey id, company id, node id, member id, value,
// each as a record field. Never cut, however long the value.
std::u16string FormatValueRecord(const CParticipation& owner, const CNameValue& record);

// Five CR LF-ended lines, each as a record field: company id, survey id,
// member id, aufrufzeit, dauer.
std::u16string FormatTimeRecord(const CParticipation& participation);

}  // namespace px

#endif  // PXVIEW_RESULTS_PARTICIPATION_H_
