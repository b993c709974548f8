/*
 * Turns a list of inputs into upload files and merges their interviews into one dataset.
 * BuildDataset runs one to three passes over the same files: one to measure and one to collect
 * texts if the writer asks for them, then the one that writes. Each pass filters, detects repeats
 * and builds the cells in the same way, so the row count and widths found first fit the rows
 * written last. The writer is called in a fixed order: widths, texts, Begin, rows, Finish. Only
 * the writing pass counts into the summary and reports findings.
 */
#include "results/dataset_build.h"

#include <algorithm>
#include <system_error>

#include "platform/files.h"
#include "platform/strings.h"
#include "platform/text.h"
#include "results/dataset_interview.h"
#include "results/dataset_names.h"
#include "results/interview_index.h"
#include "results/upload_interviews.h"

namespace px {
namespace {

bool IsTxt(const std::filesystem::path& path) {
  return EqualsNoCase(TextFromPath(path.extension()), u".txt");
}

// A value that is not a whole number gives words that still fit after "started ".
std::u16string StartText(const std::u16string& aufrufzeit) {
  DatasetValue ms = WholeNumberValue(aufrufzeit);
  if (auto* v = std::get_if<int64_t>(&ms)) return UtcTimeText(*v);
  return u"at an unknown time";
}

std::u16string ConflictText(const UploadInterview& interview, const std::u16string& file, int variant,
                            const std::vector<InterviewIndex::Seen>& others) {
  std::u16string text = u"conflict: member " + interview.member_id + u" (company " + interview.company_id +
                        u", survey " + interview.survey_id + u"): the interview started " +
                        StartText(interview.aufrufzeit) + u" in " + file + u" (variant " +
                        Utf8ToUtf16(std::to_string(variant)) + u") differs from ";
  for (size_t i = 0; i < others.size(); ++i) {
    text += (i ? u", " : u"") + std::u16string(u"the one started ") + StartText(others[i].start) + u" in " +
            others[i].file + u" (variant " + Utf8ToUtf16(std::to_string(others[i].variant)) + u")";
  }
  return text + u"; all are kept";
}

// Counts the bytes the text takes in UTF-8 without converting it: "a" 1, U+00E4 2, U+20AC 3. A
// surrogate pair is one character of 4 bytes, so its second half is skipped; a lone surrogate
// counts 3.
size_t Utf8Length(const std::u16string& text) {
  size_t bytes = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c < 0x80) {
      bytes += 1;
    } else if (c < 0x800) {
      bytes += 2;
    } else if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      bytes += 4;
      ++i;
    } else {
      bytes += 3;
    }
  }
  return bytes;
}

// One reading of all files: every interview once, handed to `row`.
class Pass {
 public:
  // Keeps the schema by reference and the other two as pointers, so all must outlive the pass.
  Pass(const DatasetSchema& schema, const DatasetEvents* events, DatasetSummary* summary)
      : schema_(schema), events_(events), summary_(summary) {}

  // `events` null: a silent pass that only measures.
  Status Run(const std::vector<std::filesystem::path>& files, uint64_t* done, uint64_t total,
             const DatasetEvents& progress_events, const std::function<Status(const std::vector<DatasetValue>&)>& row) {
    // The index belongs to the pass and must start empty: one carried over from measuring would
    // make each interview a duplicate and leave no rows to write.
    Status status = index_.Open();
    if (!status.ok()) return status;
    for (const auto& file : files) {
      const std::u16string name = TextFromPath(file);
      int file_id = 0;
      if (!(status = index_.AddFile(name, &file_id)).ok()) return status;
      Status failure;
      UploadInterviewsRead read;
      Status reading = ReadUploadInterviews(
          file,
          [&](const UploadInterview& interview) {
            // The callback cannot stop the reader, so after a failed row the file's remaining
            // interviews are passed over. Such a failure ends the run, whereas a reading error
            // only marks the file as damaged.
            if (failure.ok()) failure = Interview(interview, name, file_id, row);
          },
          &read);
      if (!failure.ok()) return failure;
      if (events_) {
        ++summary_->files;
        summary_->unmatched_groups += read.unmatched_groups;
        if (!reading.ok()) {
          ++summary_->damaged_files;
          if (events_->damaged_file) events_->damaged_file(reading);
        } else if (read.unmatched_groups && events_->note) {
          events_->note(name + u": " + Utf8ToUtf16(std::to_string(read.unmatched_groups)) +
                        u" groups of value records have no time record; they are kept without start and duration");
        }
      }
      std::error_code ec;
      uint64_t size = std::filesystem::file_size(file, ec);
      *done += ec ? 0 : size;
      // A file may have grown since its size was first added up, so the report is capped at the
      // total.
      if (progress_events.progress) progress_events.progress(std::min(*done, total), total);
    }
    return Status();
  }

 private:
  Status Interview(const UploadInterview& interview, const std::u16string& file, int file_id,
                   const std::function<Status(const std::vector<DatasetValue>&)>& row) {
    // A schema without a survey id accepts interviews of any survey. Foreign ones are dropped
    // before they reach the index.
    if (!schema_.survey_id.empty() &&
        (interview.survey_id != schema_.survey_id || interview.company_id != schema_.company_id)) {
      if (events_) ++summary_->other_surveys;
      return Status();
    }
    InterviewIndex::Verdict verdict;
    Status status = index_.See(interview, file_id, &verdict);
    if (!status.ok()) return status;
    if (events_) ++summary_->interviews_read;
    // A repeat ends here without a row. A conflicting interview goes on and gets a row of its own,
    // told apart by its variant.
    if (verdict.kind == InterviewIndex::Verdict::kDuplicate) {
      if (events_) ++summary_->duplicates;
      return Status();
    }
    // `events_` guards only counting and messages, not which interviews get a row; otherwise the
    // measured row count would no longer match the rows written.
    if (verdict.kind == InterviewIndex::Verdict::kConflict && events_) {
      ++summary_->conflicts;
      if (events_->conflict) events_->conflict(ConflictText(interview, file, verdict.variant, verdict.others));
    }
    cells_.clear();
    AppendInterviewCells({&interview, verdict.variant, file}, &cells_);
    FillAnswers(schema_, interview.values, &answers_);
    // The order, interview cells and then answers, must be that of DatasetColumns. Moving empties
    // the texts in `answers_`, so FillAnswers has to set them anew for the next interview.
    cells_.insert(cells_.end(), std::make_move_iterator(answers_.cells.begin()),
                  std::make_move_iterator(answers_.cells.end()));
    if (events_ && answers_.unknown) {
      // Tested before the count is raised, so the note appears once per run, for the first
      // interview with such values.
      if (summary_->unknown_values == 0 && events_->note) {
        events_->note(file + u": member " + interview.member_id + u" has values of node " + answers_.first_unknown +
                      u", which the survey does not have; such values are left out");
      }
      summary_->unknown_values += answers_.unknown;
    }
    if (events_) ++summary_->rows;
    return row(cells_);
  }

  const DatasetSchema& schema_;
  const DatasetEvents* events_;
  DatasetSummary* summary_;
  InterviewIndex index_;
  // Reused for each interview; `row` gets a reference to it that holds its values only during the
  // call.
  std::vector<DatasetValue> cells_;
  AnswerCells answers_;
};

}  // namespace

// Appends to `files` without clearing it, so earlier inputs stay in it after a failure. A file
// named directly is taken whatever its extension.
Status ListUploadFiles(const std::vector<std::filesystem::path>& inputs, std::vector<std::filesystem::path>* files) {
  for (const auto& input : inputs) {
    std::error_code ec;
    if (std::filesystem::is_directory(input, ec)) {
      // Collected apart so that sorting affects this folder alone and the order of the inputs is
      // kept.
      std::vector<std::filesystem::path> found;
      std::filesystem::recursive_directory_iterator it(input, ec), end;
      if (ec) return Status::Error(u"cannot list the folder: " + Utf8ToUtf16(ec.message()), TextFromPath(input));
      for (; it != end; it.increment(ec)) {
        if (ec) return Status::Error(u"cannot list the folder: " + Utf8ToUtf16(ec.message()), TextFromPath(input));
        std::error_code kind;
        if (it->is_regular_file(kind) && IsTxt(it->path())) found.push_back(it->path());
      }
      std::sort(found.begin(), found.end());
      files->insert(files->end(), found.begin(), found.end());
    } else if (std::filesystem::exists(input, ec)) {
      files->push_back(input);
    } else {
      return Status::Error(u"no such file or folder", TextFromPath(input));
    }
  }
  return Status();
}

std::vector<DatasetColumn> DatasetColumns(const DatasetSchema& schema) {
  std::vector<DatasetColumn> columns = InterviewColumns();
  columns.insert(columns.end(), schema.columns.begin(), schema.columns.end());
  std::vector<std::u16string> wanted;
  for (const DatasetColumn& c : columns) wanted.push_back(c.name);
  // Names are settled over all columns at once, since an answer variable could clash with an
  // interview column as well as with another variable.
  std::vector<std::u16string> names = DatasetNames(wanted);
  for (size_t i = 0; i < columns.size(); ++i) columns[i].name = names[i];
  return columns;
}

Status BuildDataset(const DatasetSchema& schema, const std::vector<std::filesystem::path>& files,
                    DatasetWriter& writer, const DatasetEvents& events, DatasetSummary* summary) {
  *summary = DatasetSummary();
  const std::vector<DatasetColumn> columns = DatasetColumns(schema);
  const bool measure = writer.NeedsMeasures();
  uint64_t total = 0;
  for (const auto& file : files) {
    std::error_code ec;
    uint64_t size = std::filesystem::file_size(file, ec);
    // On an error file_size returns the largest possible number, which would ruin the sum, so such
    // a file counts as 0.
    total += ec ? 0 : size;
  }
  if (measure) total *= 3;  // at most: measuring, collecting long texts, writing
  uint64_t done = 0;
  Status status;
  // Stays -1 when the writer does not ask for measures, as the number of rows is then unknown at
  // Begin.
  long long rows = -1;
  if (measure) {
    // The longest text of each column in UTF-8 bytes; a column without texts stays at 0.
    std::vector<size_t> widths(columns.size(), 0);
    rows = 0;
    DatasetSummary unused;
    // Null events keep this pass silent and `unused` untouched; progress is still reported,
    // through the argument of Run.
    Pass measuring(schema, nullptr, &unused);
    status = measuring.Run(files, &done, total, events, [&](const std::vector<DatasetValue>& cells) {
      ++rows;
      for (size_t i = 0; i < cells.size() && i < widths.size(); ++i) {
        if (auto* text = std::get_if<std::u16string>(&cells[i])) widths[i] = std::max(widths[i], Utf8Length(*text));
      }
      return Status();
    });
    if (!status.ok()) return status;
    writer.SetTextWidths(widths);
    // Asked after the widths are set, so the writer can base its answer on them.
    if (writer.CollectsTexts()) {
      Pass collecting(schema, nullptr, &unused);
      status = collecting.Run(files, &done, total, events,
                              [&](const std::vector<DatasetValue>& cells) { return writer.CollectTexts(cells); });
      if (!status.ok()) return status;
    } else {
      // Takes the collecting pass out of the total: 100 bytes of files were planned as 300, and
      // after measuring the progress goes on from 100 of 200.
      total -= total / 3;
    }
  }
  if (!(status = writer.Begin(columns, rows)).ok()) return status;
  Pass writing(schema, &events, summary);
  status = writing.Run(files, &done, total, events, [&](const std::vector<DatasetValue>& cells) {
    return writer.Row(cells);
  });
  if (!status.ok()) return status;
  if (events.progress && done < total) events.progress(total, total);  // files whose size was unknown
  // Reached only when each row was accepted; after a failed pass the writer is not finished.
  return writer.Finish();
}

}  // namespace px
