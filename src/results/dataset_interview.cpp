/*
 * Defines the leading columns of a dataset row and fills them from one interview; the two lists
 * run in parallel by position, so a change to one needs the same change in the other.
 */
#include "results/dataset_interview.h"

#include "platform/text.h"

namespace px {
namespace {

DatasetColumn Column(const char16_t* name, const char16_t* label, ColumnType type) {
  DatasetColumn column;
  column.name = name;
  column.question = label;
  column.type = type;
  return column;
}

}  // namespace

// The first kInterviewKeyColumns entries must stay the ones that identify an interview, as the
// long CSV form repeats exactly those.
std::vector<DatasetColumn> InterviewColumns() {
  return {
      Column(u"company_id", u"Company id", ColumnType::kText),
      Column(u"survey_id", u"Survey id", ColumnType::kText),
      Column(u"member_id", u"Member id of the interview", ColumnType::kText),
      Column(u"variant", u"1, or 2, 3, ... for further different interviews under the same member id",
             ColumnType::kInteger),
      Column(u"device_id", u"Device id", ColumnType::kText),
      Column(u"start_time", u"Start of the interview (UTC)", ColumnType::kDateTime),
      Column(u"duration", u"Duration of the interview in seconds", ColumnType::kNumber),
      Column(u"source_file", u"Upload file the interview was read from", ColumnType::kText),
  };
}

// `interview.read` must be set, as it is dereferenced at once.
void AppendInterviewCells(const DatasetInterview& interview, std::vector<DatasetValue>* cells) {
  const UploadInterview& read = *interview.read;
  cells->push_back(read.company_id);
  cells->push_back(read.survey_id);
  cells->push_back(read.member_id);
  cells->push_back(static_cast<int64_t>(interview.variant));
  cells->push_back(DeviceIdOf(read.member_id));
  cells->push_back(WholeNumberValue(read.aufrufzeit));
  // The recorded duration is in milliseconds: 83500 becomes 83.5 seconds. What is not a whole
  // number becomes a missing cell.
  DatasetValue duration = WholeNumberValue(read.dauer);
  if (auto* ms = std::get_if<int64_t>(&duration)) {
    cells->push_back(static_cast<double>(*ms) / 1000.0);
  } else {
    cells->push_back(std::monostate());
  }
  cells->push_back(interview.source_file);
}

std::u16string DeviceIdOf(const std::u16string& member_id) {
  // Only the last "_" splits, so "a_b_7" gives "a_b".
  size_t underscore = member_id.rfind(u'_');
  return underscore == std::u16string::npos ? member_id : member_id.substr(0, underscore);
}

}  // namespace px
