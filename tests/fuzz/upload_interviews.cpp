// The interviews of an upload file as pxsurvey dataset puts them together,
// each filled into answer variables and written as CSV cells.
#include <string>

#include "fuzz/fuzz_target.h"
#include "results/dataset_csv.h"
#include "results/dataset_interview.h"
#include "results/dataset_schema.h"
#include "results/interview_index.h"
#include "results/upload_interviews.h"

namespace {

// Node ids N1 ... N4: an option, a checkbox, a number, a text.
const px::DatasetSchema& Schema() {
  static const px::DatasetSchema schema = [] {
    px::DatasetSchema s;
    const px::ColumnType types[] = {px::ColumnType::kInteger, px::ColumnType::kInteger, px::ColumnType::kNumber,
                                    px::ColumnType::kText};
    const px::AnswerSource::Rule rules[] = {px::AnswerSource::kCode, px::AnswerSource::kFlag,
                                            px::AnswerSource::kValue, px::AnswerSource::kFileName};
    for (int i = 0; i < 4; ++i) {
      px::DatasetColumn c;
      c.type = types[i];
      c.answer = true;
      s.AddSource(u"N" + std::u16string(1, u'1' + i), {s.AddColumn(c, i / 2), rules[i], 7});
    }
    return s;
  }();
  return schema;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto path = px::fuzz::Scratch().Write("upload.txt", px::fuzz::Bytes(data, size));
  const std::vector<px::DatasetColumn> interview_columns = px::InterviewColumns();
  px::ReadUploadInterviews(path, [&](const px::UploadInterview& interview) {
    px::FingerprintOf(interview);
    std::vector<px::DatasetValue> cells;
    px::AppendInterviewCells({&interview, 1, u"upload.txt"}, &cells);
    for (size_t i = 0; i < cells.size(); ++i) px::CsvCell(interview_columns[i], cells[i]);
    px::AnswerCells answers;
    px::FillAnswers(Schema(), interview.values, &answers);
    for (size_t i = 0; i < answers.cells.size(); ++i) px::CsvCell(Schema().columns[i], answers.cells[i]);
  });
  return 0;
}
