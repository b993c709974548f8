#include "results/upload_interviews.h"

#include <fstream>
#include <map>
#include <tuple>

#include "platform/files.h"
#include "platform/strings.h"
#include "results/upload_reader.h"

namespace px {
namespace {

// The keys that tie a participation's records together.
using Key = std::tuple<std::u16string, std::u16string, std::u16string>;  // company, survey, member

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

std::u16string Field(const std::vector<std::u16string>& fields, int i) {
  return i >= 0 && i < static_cast<int>(fields.size()) ? fields[i] : std::u16string();
}

// Reads the tables and groups the value records into runs of one member id.
class Grouping : public UploadVisitor {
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
  void Record(const std::vector<std::u16string>& fields) override {
    if (in_times_) {
      TimeRecord(fields);
      return;
    }
    Key key{Field(fields, values_.company), Field(fields, values_.survey), Field(fields, values_.member)};
    if (!open_ || key != key_) {
      CloseRun();
      key_ = key;
      open_ = true;
    }
    ValueRecord(fields);
  }
  void Finish() { CloseRun(); }

  const std::u16string& problem() const { return problem_; }

 protected:
  virtual void TimeRecord(const std::vector<std::u16string>& fields) {}
  virtual void ValueRecord(const std::vector<std::u16string>& fields) {}
  virtual void RunClosed() {}

  Key key_;
  Columns values_, times_;

 private:
  void CloseRun() {
    if (open_) RunClosed();
    open_ = false;
  }

  int tables_ = 0;
  bool in_times_ = false;
  bool open_ = false;
  std::u16string problem_;
};

// First reading: the runs and the time records, matched.
class Survey : public Grouping {
 public:
  struct Time {
    Key key;
    std::u16string start, duration;
  };
  std::vector<Key> runs;
  std::vector<Time> times;

  // For each run the time record it belongs to, -1 for none. Both tables
  // list the participations in the same order; a participation without
  // answers has a time record and no run, a run no time record claims is
  // passed over.
  std::vector<int> Match() const {
    std::map<Key, int> ahead;
    for (const Time& t : times) ++ahead[t.key];
    std::vector<int> match(runs.size(), -1);
    size_t r = 0;
    for (size_t t = 0; t < times.size(); ++t) {
      while (r < runs.size() && runs[r] != times[t].key && ahead[runs[r]] == 0) ++r;
      if (r < runs.size() && runs[r] == times[t].key) match[r++] = static_cast<int>(t);
      --ahead[times[t].key];
    }
    return match;
  }

 protected:
  void TimeRecord(const std::vector<std::u16string>& f) override {
    times.push_back({{Field(f, times_.company), Field(f, times_.survey), Field(f, times_.member)},
                     Field(f, times_.start),
                     Field(f, times_.duration)});
  }
  void RunClosed() override { runs.push_back(key_); }
};

// Second reading: the value records, handed out per interview.
class Handout : public Grouping {
 public:
  Handout(const Survey& survey, const std::function<void(const UploadInterview&)>& each, UploadInterviewsRead* read)
      : survey_(survey), match_(survey.Match()), each_(each), read_(read) {}

  // The time records not handed out yet, up to (not including) `limit`.
  void TimesUpTo(size_t limit) {
    for (; next_time_ < limit && next_time_ < survey_.times.size(); ++next_time_) {
      UploadInterview alone;
      Fill(survey_.times[next_time_], &alone);
      Give(alone);
    }
  }
  bool changed() const { return changed_; }

 protected:
  void ValueRecord(const std::vector<std::u16string>& f) override {
    interview_.values.emplace_back(Field(f, values_.node), Field(f, values_.value));
  }
  void RunClosed() override {
    if (run_ >= match_.size() || survey_.runs[run_] != key_) {
      changed_ = true;
      interview_.values.clear();
      return;
    }
    int time = match_[run_++];
    if (time >= 0) {
      TimesUpTo(static_cast<size_t>(time));
      Fill(survey_.times[time], &interview_);
      next_time_ = static_cast<size_t>(time) + 1;
    } else {
      std::tie(interview_.company_id, interview_.survey_id, interview_.member_id) = key_;
      if (read_) ++read_->unmatched_groups;
    }
    Give(interview_);
    interview_ = UploadInterview();
  }

 private:
  static void Fill(const Survey::Time& time, UploadInterview* interview) {
    std::tie(interview->company_id, interview->survey_id, interview->member_id) = time.key;
    interview->aufrufzeit = time.start;
    interview->dauer = time.duration;
  }
  void Give(const UploadInterview& interview) {
    if (read_) ++read_->interviews;
    each_(interview);
  }

  const Survey& survey_;
  std::vector<int> match_;
  const std::function<void(const UploadInterview&)>& each_;
  UploadInterviewsRead* read_;
  UploadInterview interview_;
  size_t run_ = 0;
  size_t next_time_ = 0;
  bool changed_ = false;
};

}  // namespace

Status ReadUploadInterviews(const std::filesystem::path& path,
                            const std::function<void(const UploadInterview&)>& each, UploadInterviewsRead* read) {
  const std::u16string name = TextFromPath(path);
  std::ifstream in(path, std::ios::binary);
  std::u16string reason = UnreadableFileReason(path.string());
  if (!in || (!reason.empty() && FileSize(path.string()) != 0)) {
    return Status::Error(reason.empty() ? u"cannot be opened" : reason, name);
  }
  Survey survey;
  Status status = ReadUploadTables(in, &survey);
  if (!status.ok()) return status.InFile(name);
  survey.Finish();
  if (!survey.problem().empty()) return Status::Error(survey.problem(), name);
  in.clear();
  in.seekg(0);
  if (read) *read = UploadInterviewsRead();
  Handout handout(survey, each, read);
  status = ReadUploadTables(in, &handout);
  if (!status.ok()) return status.InFile(name);
  handout.Finish();
  if (handout.changed()) return Status::Error(u"the file changed while it was read", name);
  handout.TimesUpTo(survey.times.size());
  return Status();
}

}  // namespace px
