/*
 * Boils paradata logs down to one row of figures each. ParadataFilesIn turns the given files and
 * folders into a list, SummarizeParadataFiles reads them one by one and hands each summary to a
 * callback, and SummarizeParadata gets the figures in a single pass over the events.
 * ParadataColumns and ParadataRow then describe and fill the table; only their order ties them
 * together, so a new column must go into both at the same place. Times stay in milliseconds until
 * ParadataRow turns the duration and page times into seconds.
 */
#include "results/paradata_summary.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "platform/files.h"
#include "platform/input_file.h"
#include "platform/text.h"

namespace px {
namespace {

namespace fs = std::filesystem;

// Needs at least one value. Takes its own copy because nth_element reorders it.
double Median(std::vector<int64_t> values) {
  const size_t middle = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + middle, values.end());
  const double upper = static_cast<double>(values[middle]);
  if (values.size() % 2 == 1) return upper;
  // After nth_element the smaller half stands before `middle`, so its maximum is the other middle
  // value. For 5, 1, 9, 3 the upper is 5 and the lower 3, which gives 4.
  const int64_t lower = *std::max_element(values.begin(), values.begin() + middle);
  return (static_cast<double>(lower) + upper) / 2;
}

bool IsParadataFileName(const fs::path& path) {
  return MatchesPattern(TextFromPath(path.filename()), u"*.jsonl");
}

}  // namespace

double DistanceMetres(double latitude1, double longitude1, double latitude2, double longitude2) {
  constexpr double kEarthRadius = 6371008.8;  // the mean radius, metres
  constexpr double kRadians = 3.14159265358979323846 / 180;
  const double dlat = (latitude2 - latitude1) * kRadians;
  const double dlon = (longitude2 - longitude1) * kRadians;
  // The haversine formula, which stays accurate for the short distances between positions of one
  // interview. A step of 0.001 degrees of latitude gives about 111.2 metres.
  const double a = std::sin(dlat / 2) * std::sin(dlat / 2) +
                   std::cos(latitude1 * kRadians) * std::cos(latitude2 * kRadians) * std::sin(dlon / 2) *
                       std::sin(dlon / 2);
  // Rounding can lift the root slightly above 1 for opposite points of the globe, where asin would
  // give NaN.
  return 2 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(a)));
}

ParadataSummary SummarizeParadata(const ParadataFile& log, const std::u16string& file_name) {
  ParadataSummary s;
  s.file = file_name;
  s.device = log.header.device;
  s.company = log.header.company;
  s.survey = log.header.survey;
  s.member = log.header.member;
  s.start = log.header.start;
  std::vector<int64_t> page_times;
  // These pointers lead into `log.events`, which stays unchanged during the call.
  const ParadataEvent* shown = nullptr;  // the open visit
  const ParadataEvent* first_position = nullptr;
  const ParadataEvent* last_position = nullptr;
  int64_t end = log.header.start;
  for (const ParadataEvent& e : log.events) {
    // The latest time counts, not the last event's, so a clock set back during the interview does
    // not shorten the duration.
    end = std::max(end, e.time);
    switch (e.kind) {
      case ParadataEventKind::kPageShown:
        ++s.pages_shown;
        shown = &e;
        break;
      case ParadataEventKind::kPageLeft:
        // A visit counts only when the page left is the one shown last. Shown at 1797415200000 and
        // left at 1797415203000 gives 3000; a clock set back in between gives 0, not a negative
        // time.
        if (shown && shown->page == e.page) page_times.push_back(std::max<int64_t>(0, e.time - shown->time));
        shown = nullptr;
        if (e.how == kLeftByBack) ++s.backs;
        break;
      case ParadataEventKind::kResumed:
        ++s.resumes;
        // Drops the visit that was open before the interruption, so the pause is not taken for
        // time on a page.
        shown = nullptr;
        break;
      case ParadataEventKind::kRefused: ++s.refusals; break;
      case ParadataEventKind::kAnswerChanged: s.answer_changes += e.revised ? 1 : 0; break;
      case ParadataEventKind::kPosition:
        if (!first_position) first_position = &e;
        last_position = &e;
        break;
      case ParadataEventKind::kSaved: s.ended = u"saved"; break;
      case ParadataEventKind::kCancelled: s.ended = u"cancelled"; break;
      default: break;
    }
  }
  s.duration = std::max<int64_t>(0, end - log.header.start);
  if (!page_times.empty()) {
    // Has to come before the median, which moves the vector away.
    s.min_page = *std::min_element(page_times.begin(), page_times.end());
    s.median_page = Median(std::move(page_times));
  }
  // A single position is both first and last and gives a distance of 0; no position at all leaves
  // the distance missing.
  if (first_position) {
    s.distance = DistanceMetres(first_position->latitude, first_position->longitude, last_position->latitude,
                                last_position->longitude);
  }
  return s;
}

std::vector<fs::path> ParadataFilesIn(const std::vector<fs::path>& paths,
                                      const std::function<void(const Status&)>& unreadable) {
  std::vector<fs::path> files;
  for (const fs::path& path : paths) {
    // A file named directly is taken whatever its extension; the ".jsonl" test applies only inside
    // folders.
    if (!IsFolder(path)) {
      const std::u16string reason = UnreadableFileReason(path);
      if (reason.empty()) {
        files.push_back(path);
      } else {
        unreadable(Status::Error(reason, TextFromPath(path)));
      }
      continue;
    }
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      if (IsParadataFileName(it->path()) && it->is_regular_file(ec)) found.push_back(it->path());
    }
    // Also covers a folder that could not be opened at all. The files found before the error are
    // still returned.
    if (ec) unreadable(Status::Error(u"the folder cannot be read to its end", TextFromPath(path)));
    // Directory iteration has no set order. Sorting folder by folder makes the result repeatable
    // and keeps the order of `paths` between them.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  }
  return files;
}

void SummarizeParadataFiles(const std::vector<fs::path>& files,
                            const std::function<void(const ParadataSummary&)>& summary,
                            const std::function<void(const Status&)>& unreadable) {
  for (const fs::path& path : files) {
    const std::u16string name = TextFromPath(path);
    InputFile in(path);
    if (!in.is_open()) {
      unreadable(Status::Error(u"it cannot be read", name));
      continue;
    }
    // Declared inside the loop, so only one log is held in memory at a time.
    ParadataFile log;
    const Status read = ReadParadataFile(in, name, &log);
    if (!read.ok()) {
      unreadable(read);
      continue;
    }
    summary(SummarizeParadata(log, name));
  }
}

std::vector<DatasetColumn> ParadataColumns() {
  struct Column {
    const char16_t* name;
    const char16_t* question;
    ColumnType type;
  };
  static const Column kColumns[] = {
      {u"file", u"Paradata file", ColumnType::kText},
      {u"device", u"Device", ColumnType::kText},
      {u"survey", u"Survey", ColumnType::kText},
      {u"member_id", u"Member id", ColumnType::kText},
      {u"ended", u"How the interview ended (saved, cancelled)", ColumnType::kText},
      {u"start_time", u"Start (UTC)", ColumnType::kDateTime},
      {u"duration", u"Duration (seconds)", ColumnType::kNumber},
      {u"pages_shown", u"Pages shown", ColumnType::kInteger},
      {u"median_page", u"Median time per page (seconds)", ColumnType::kNumber},
      {u"min_page", u"Shortest time on a page (seconds)", ColumnType::kNumber},
      {u"backs", u"Steps back", ColumnType::kInteger},
      {u"refusals", u"Pages refused by a check", ColumnType::kInteger},
      {u"answer_changes", u"Answers changed after they were given", ColumnType::kInteger},
      {u"resumes", u"Resumed after an interruption", ColumnType::kInteger},
      {u"distance", u"Distance between first and last position (metres)", ColumnType::kNumber},
      {u"speeding", u"Median time per page below the limit", ColumnType::kInteger},
  };
  std::vector<DatasetColumn> columns;
  for (const Column& c : kColumns) {
    DatasetColumn column;
    column.name = c.name;
    column.question = c.question;
    column.type = c.type;
    columns.push_back(std::move(column));
  }
  // The labels belong to speeding, which must therefore stay the last column.
  columns.back().value_labels = {{0, u"no"}, {1, u"yes"}};
  return columns;
}

std::vector<DatasetValue> ParadataRow(const ParadataSummary& s, std::optional<double> speeding_seconds) {
  const auto seconds = [](double milliseconds) -> DatasetValue { return milliseconds / 1000; };
  const auto whole = [](int n) -> DatasetValue { return int64_t{n}; };
  const auto text = [](const std::u16string& t) -> DatasetValue { return t; };
  DatasetValue speeding;
  // The limit is in seconds and the median in milliseconds. With a limit of 2, a median of 1999
  // gives 1 and one of exactly 2000 gives 0. Without a limit or a median the cell stays empty.
  if (speeding_seconds && s.median_page) speeding = int64_t{*s.median_page < *speeding_seconds * 1000 ? 1 : 0};
  // The cells follow the order of ParadataColumns. The start stays in milliseconds, and the
  // distance is rounded to a tenth of a metre: 12.34 becomes 12.3. A missing figure is an empty
  // cell, not 0.
  return {text(s.file),
          text(s.device),
          text(s.survey),
          text(s.member),
          text(s.ended),
          DatasetValue(s.start),
          seconds(static_cast<double>(s.duration)),
          whole(s.pages_shown),
          s.median_page ? seconds(*s.median_page) : DatasetValue(),
          s.min_page ? seconds(static_cast<double>(*s.min_page)) : DatasetValue(),
          whole(s.backs),
          whole(s.refusals),
          whole(s.answer_changes),
          whole(s.resumes),
          s.distance ? DatasetValue(std::round(*s.distance * 10) / 10) : DatasetValue(),
          speeding};
}

}  // namespace px
