/*
 * Widens each row of a dataset with the figures of its interview's log before handing it to
 * another writer. The constructor turns the summaries into a map from company, survey, member id
 * and start to ready-made cells, so that a row costs one lookup. Column names, text widths and
 * cells are all extended at the end and in the same column order, which keeps them aligned. A row
 * can pass through twice, once to collect texts and once to be written, and only the writing marks
 * its log as used.
 */
#include "results/paradata_join.h"

#include <algorithm>

#include "platform/text.h"
#include "results/dataset_interview.h"

namespace px {
namespace {

// Whether a summary column joins the row: not the keys the row holds
// already, nor the speeding flag, which needs a limit the dataset has not.
bool Joins(const DatasetColumn& column) {
  for (const char16_t* name : {u"device", u"survey", u"member_id", u"start_time", u"speeding"}) {
    if (column.name == name) return false;
  }
  return true;
}

}  // namespace

ParadataJoinWriter::ParadataJoinWriter(DatasetWriter& inner, const std::vector<ParadataSummary>& summaries)
    : inner_(inner) {
  for (const DatasetColumn& column : ParadataColumns()) {
    if (Joins(column)) added_.push_back(column);
    // Kept for the left-out columns too, so that a cell of ParadataRow can be tested by its
    // position.
    joins_.push_back(Joins(column));
  }
  extra_widths_.assign(added_.size(), 0);
  // Every dataset row begins with the interview's columns; a writer may see
  // the rows (CollectTexts) before Begin names the columns.
  FindKeyColumns(InterviewColumns());
  for (const ParadataSummary& s : summaries) {
    // Only saved interviews are in a dataset; a cancelled one has no member id.
    if (s.member.empty()) continue;
    Entry entry;
    const std::vector<DatasetValue> row = ParadataRow(s, std::nullopt);
    for (size_t c = 0; c < row.size(); ++c) {
      if (!joins_[c]) continue;
      if (const auto* text = std::get_if<std::u16string>(&row[c])) {
        // The number of cells stored so far is this cell's index among the added columns. Widths
        // are counted in UTF-8 bytes, so "saved" needs 5.
        size_t& width = extra_widths_[entry.values.size()];
        width = std::max(width, Utf16ToUtf8(*text).size());
      }
      entry.values.push_back(row[c]);
    }
    // Of two summaries with the same key the later one's cells stay, while the widths cover both.
    logs_[{s.company, s.survey, s.member, s.start}] = std::move(entry);
  }
}

void ParadataJoinWriter::FindKeyColumns(const std::vector<DatasetColumn>& columns) {
  const char16_t* keys[4] = {u"company_id", u"survey_id", u"member_id", u"start_time"};
  for (int k = 0; k < 4; ++k) {
    for (size_t c = 0; c < columns.size(); ++c) {
      // A key that is not among the columns keeps the index it had, which is -1 at first.
      if (columns[c].name == keys[k]) key_columns_[k] = static_cast<int>(c);
    }
  }
}

Status ParadataJoinWriter::Begin(const std::vector<DatasetColumn>& columns, long long rows) {
  FindKeyColumns(columns);
  std::vector<DatasetColumn> joined = columns;
  // Taken by value, so the prefix does not get into `added_`.
  for (DatasetColumn column : added_) {
    column.name = u"paradata_" + column.name;
    column.question = u"Paradata: " + column.question;
    joined.push_back(std::move(column));
  }
  return inner_.Begin(joined, rows);
}

void ParadataJoinWriter::SetTextWidths(const std::vector<size_t>& widths) {
  std::vector<size_t> joined = widths;
  joined.insert(joined.end(), extra_widths_.begin(), extra_widths_.end());
  inner_.SetTextWidths(joined);
}

std::vector<DatasetValue> ParadataJoinWriter::Joined(const std::vector<DatasetValue>& values, bool take) {
  std::vector<DatasetValue> joined = values;
  const auto text = [&](int k) {
    const int c = key_columns_[k];
    const auto* v = c >= 0 && c < static_cast<int>(values.size()) ? std::get_if<std::u16string>(&values[c]) : nullptr;
    return v ? *v : std::u16string();
  };
  const int start_column = key_columns_[3];
  const auto* start = start_column >= 0 && start_column < static_cast<int>(values.size())
                          ? std::get_if<int64_t>(&values[start_column])
                          : nullptr;
  // Without a start there is no lookup. A missing member cell gives an empty text, which matches
  // nothing because the constructor stores no such key.
  auto found = start ? logs_.find({text(0), text(1), text(2), *start}) : logs_.end();
  if (found == logs_.end()) {
    // The empty cells keep the row as wide as the columns announced in Begin.
    joined.resize(joined.size() + added_.size());
    return joined;
  }
  joined.insert(joined.end(), found->second.values.begin(), found->second.values.end());
  // Two rows with the same key both raise `joined_`, but they use up one log.
  if (take) {
    found->second.used = true;
    ++joined_;
  }
  return joined;
}

Status ParadataJoinWriter::CollectTexts(const std::vector<DatasetValue>& values) {
  return inner_.CollectTexts(Joined(values, false));
}

Status ParadataJoinWriter::Row(const std::vector<DatasetValue>& values) { return inner_.Row(Joined(values, true)); }

long long ParadataJoinWriter::logs_unused() const {
  return std::count_if(logs_.begin(), logs_.end(), [](const auto& entry) { return !entry.second.used; });
}

}  // namespace px
