// The paradata log of one interview as a file: JSON Lines in UTF-8, a header
// line that names the interview, then one line per event in the order they
// happened, for example
//
//   {"paradata":1,"device":"00A1B2","company":"PX","survey":"DEMO1","survey_name":"Baeckerei",
//    "member":"00A1B2_1","start":1797415200000,"values":false,"positions":false}
//   {"t":1797415200000,"event":"started"}
//   {"t":1797415200000,"event":"page_shown","page":1,"name":"Willkommen"}
//   {"t":1797415203000,"event":"page_left","page":1,"name":"Willkommen","via":"next","to":2}
//
// (the header is one line in the file). Times are milliseconds since
// 1970-01-01 UTC.
#ifndef PXVIEW_RESULTS_PARADATA_JSON_H_
#define PXVIEW_RESULTS_PARADATA_JSON_H_

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "results/paradata_event.h"

namespace px {

struct ParadataHeader {
  std::u16string device;       // the device identifier
  std::u16string company;      // the survey's keys
  std::u16string survey;
  std::u16string survey_name;
  std::u16string member;       // the member id the interview was saved as; empty when it was not
  int64_t start = 0;           // the interview's start, milliseconds since 1970-01-01 UTC
  bool values = false;         // answer events carry their values
  bool positions = false;      // the position was logged at page changes

  bool operator==(const ParadataHeader& o) const;
};

struct ParadataFile {
  ParadataHeader header;
  std::vector<ParadataEvent> events;
};

// One event as a line of JSON, without the line end; it holds no line break.
std::string ParadataEventLine(const ParadataEvent& event);
// Reads such a line back; false with `problem` saying what is wrong.
bool ParseParadataEvent(std::string_view line, ParadataEvent* event, std::string* problem);

// The header line, ended by "\n".
std::string ParadataHeaderLine(const ParadataHeader& header);
// The whole file: the header line, then the events, each line ended by "\n".
std::string ParadataFileText(const ParadataFile& file);

// Reads a paradata file from `in`. A failure names `file_name` and the line
// (and leaves `file` unchanged): a line that is not JSON, a header or event of
// another shape, an unknown event, a line longer than any log writes.
Status ReadParadataFile(std::istream& in, const std::u16string& file_name, ParadataFile* file);

}  // namespace px

#endif  // PXVIEW_RESULTS_PARADATA_JSON_H_
