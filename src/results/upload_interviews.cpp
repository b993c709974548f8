#include "results/upload_interviews.h"

#include <map>
#include <tuple>

#include "platform/files.h"
#include "platform/input_file.h"
#include "platform/strings.h"
#include "platform/text.h"
#include "results/upload_reader.h"

namespace px {
namespace {

// The keys that tie a participation's records together.
using Key = std::tuple<std::u16string, std::u16string, std::u16string>;  // company, survey, member
// The same keys where they stand, to look up without copies.
using KeyView = std::tuple<const std::u16string&, const std::u16string&, const std::u16string&>;

// Where a table's columns stand, found by name as the back office finds them.
struct Columns {
  int company = -1, survey = -1, member = -1, node = -1, value = -1, start = -1, duration = -1;
};

int ColumnOf(const UploadTable& table, std::u16string_view name) {
  for (size_t i = 0; i < table.columns.size(); ++i) {
    if (EqualsNoCase(table.columns[i], name)) return static_cast<int>(i);
  }
  return -1;
}

// A field as the file holds it (bytes of the code page).
const std::string& Field(const std::vector<std::string>& fields, int i) {
  static const std::string kNone;
  return i >= 0 && i < static_cast<int>(fields.size()) ? fields[i] : kNone;
}

std::u16string Text(const std::vector<std::string>& fields, int i) { return AnsiToUtf16(Field(fields, i)); }

// Finds the columns of both tables by name.
class TableColumns : public UploadVisitor {
 public:
  void Table(const UploadTable& table) override {
    in_times_ = tables_++ > 0;
    Columns& c = in_times_ ? times_ : values_;
    c.company = ColumnOf(table, u"company_id");
    c.survey = ColumnOf(table, u"survey_id");
    c.member = ColumnOf(table, in_times_ ? u"member_id" : u"notes_id");
    c.node = ColumnOf(table, u"node_id");
    c.value = ColumnOf(table, u"wert");
    c.start = ColumnOf(table, u"aufrufzeit");
    c.duration = ColumnOf(table, u"dauer");
    bool complete = c.company >= 0 && c.survey >= 0 && c.member >= 0 &&
                    (in_times_ ? c.start >= 0 && c.duration >= 0 : c.node >= 0 && c.value >= 0);
    if (!complete && problem_.empty()) {
      problem_ = (in_times_ ? u"the time table lacks one of the columns company_id, survey_id, member_id, "
                              u"aufrufzeit, dauer"
                            : u"the value table lacks one of the columns SURVEY_ID, COMPANY_ID, NODE_ID, "
                              u"NOTES_ID, WERT");
    }
  }
  const std::u16string& problem() const { return problem_; }

 protected:
  bool in_times_ = false;
  Columns values_, times_;

 private:
  int tables_ = 0;
  std::u16string problem_;
};

struct Time {
  Key key;
  std::u16string start, duration;
};

// First reading: the time records (the value records are only checked).
class TimeRecords : public TableColumns {
 public:
  std::vector<Time> times;

  bool WantsRecords() const override { return in_times_; }
  void Record(const std::vector<std::string>& f) override {
    times.push_back({{Text(f, times_.company), Text(f, times_.survey), Text(f, times_.member)},
                     Text(f, times_.start),
                     Text(f, times_.duration)});
  }
};

// Second reading: the value records, a run of one member id at a time, each
// run handed out with its time record. Both tables list the participations
// in the same order: a time record that the next run does not match had no
// answers; a run whose keys no later time record has belongs to none.
class Handout : public TableColumns {
 public:
  Handout(const std::vector<Time>& times, const std::function<void(const UploadInterview&)>& each,
          UploadInterviewsRead* read)
      : times_list_(times), each_(each), read_(read) {
    for (const Time& t : times_list_) ++ahead_[t.key];
  }

  bool WantsRecords() const override { return !in_times_; }
  // The keys are compared as the file holds them and converted only when
  // their bytes change; bytes the code page reads alike still make one run.
  void Record(const std::vector<std::string>& f) override {
    const std::string& company = Field(f, values_.company);
    const std::string& survey = Field(f, values_.survey);
    const std::string& member = Field(f, values_.member);
    if (!open_ || member != run_member_ || company != run_company_ || survey != run_survey_) {
      std::u16string company_id = AnsiToUtf16(company);
      std::u16string survey_id = AnsiToUtf16(survey);
      std::u16string member_id = AnsiToUtf16(member);
      if (!open_ || member_id != interview_.member_id || company_id != interview_.company_id ||
          survey_id != interview_.survey_id) {
        CloseRun();
        interview_.company_id = std::move(company_id);
        interview_.survey_id = std::move(survey_id);
        interview_.member_id = std::move(member_id);
        open_ = true;
      }
      run_company_ = company;
      run_survey_ = survey;
      run_member_ = member;
    }
    interview_.values.emplace_back(Text(f, values_.node), Text(f, values_.value));
  }

  // Ends the last run and hands out the time records left.
  void Finish() {
    CloseRun();
    TimesUntil(nullptr);
  }

 private:
  void CloseRun() {
    if (!open_) return;
    open_ = false;
    const KeyView key{interview_.company_id, interview_.survey_id, interview_.member_id};
    auto later = ahead_.find(key);
    if (later == ahead_.end() || later->second == 0) {
      if (read_) ++read_->unmatched_groups;
    } else {
      TimesUntil(&key);
      const Time& time = times_list_[next_time_++];
      --later->second;
      interview_.aufrufzeit = time.start;
      interview_.dauer = time.duration;
    }
    Give(interview_);
    interview_.aufrufzeit.clear();
    interview_.dauer.clear();
    interview_.values.clear();  // keeps its room for the next run
  }

  // Hands out the time records before the next one of `key` (all: null).
  void TimesUntil(const KeyView* key) {
    for (; next_time_ < times_list_.size() && !(key && times_list_[next_time_].key == *key); ++next_time_) {
      const Time& time = times_list_[next_time_];
      --ahead_[time.key];
      UploadInterview alone;
      std::tie(alone.company_id, alone.survey_id, alone.member_id) = time.key;
      alone.aufrufzeit = time.start;
      alone.dauer = time.duration;
      Give(alone);
    }
  }

  void Give(const UploadInterview& interview) {
    if (read_) ++read_->interviews;
    each_(interview);
  }

  const std::vector<Time>& times_list_;
  const std::function<void(const UploadInterview&)>& each_;
  UploadInterviewsRead* read_;
  std::map<Key, int, std::less<>> ahead_;  // time records of each key not handed out yet
  UploadInterview interview_;
  std::string run_company_, run_survey_, run_member_;  // the open run's keys, as in the file
  size_t next_time_ = 0;
  bool open_ = false;
};

}  // namespace

Status ReadUploadInterviews(const std::filesystem::path& path,
                            const std::function<void(const UploadInterview&)>& each, UploadInterviewsRead* read) {
  const std::u16string name = TextFromPath(path);
  InputFile in(path);
  std::u16string reason = UnreadableFileReason(path.string());
  if (!in || (!reason.empty() && FileSize(path.string()) != 0)) {
    return Status::Error(reason.empty() ? u"cannot be opened" : reason, name);
  }
  TimeRecords first;
  Status status = ReadUploadTables(in, &first);
  if (!status.ok()) return status.InFile(name);
  if (!first.problem().empty()) return Status::Error(first.problem(), name);
  in.clear();
  in.seekg(0);
  if (read) *read = UploadInterviewsRead();
  Handout handout(first.times, each, read);
  status = ReadUploadTables(in, &handout);
  if (!status.ok()) return status.InFile(name);
  handout.Finish();
  return Status();
}

}  // namespace px
