#include "results/interview_index.h"

#include <algorithm>

namespace px {
namespace {

// FNV-1a and a second, differently mixed hash; together 128 bits.
struct Hasher {
  uint64_t a = 1469598103934665603ULL;
  uint64_t b = 0x9E3779B97F4A7C15ULL;
  void Add(const std::u16string& text) {
    for (char16_t c : text) Unit(c);
    Unit(0xFFFF);  // ends the field, so ("ab","c") differs from ("a","bc")
  }
  void Unit(uint32_t unit) {
    a = (a ^ unit) * 1099511628211ULL;
    b = (b ^ (unit + 0x632BE59BD9B4E019ULL)) * 0xFF51AFD7ED558CCDULL;
    b ^= b >> 29;
  }
};

}  // namespace

InterviewFingerprint FingerprintOf(const UploadInterview& interview) {
  Hasher h;
  h.Add(interview.aufrufzeit);
  h.Add(interview.dauer);
  for (const auto& [node, value] : interview.values) {
    h.Add(node);
    h.Add(value);
  }
  return {h.a, h.b};
}

Status InterviewIndex::Open() {
  Status status = db_.Open("");
  if (!status.ok()) return status;
  // A small page cache: the index lives on disk, not in memory.
  for (const char* sql : {"PRAGMA cache_size = -2048", "PRAGMA journal_mode = OFF", "PRAGMA synchronous = OFF",
                          "CREATE TABLE files (id INTEGER PRIMARY KEY, path TEXT)",
                          // Looked up by a hash of the keys (a number compares
                          // fast); the keys themselves decide.
                          "CREATE TABLE seen (kh INTEGER, variant INTEGER, company TEXT, survey TEXT, "
                          "member TEXT, fa INTEGER, fb INTEGER, file INTEGER, start TEXT, "
                          "PRIMARY KEY (kh, variant)) WITHOUT ROWID",
                          "BEGIN"}) {
    if (!(status = db_.Exec(sql)).ok()) return status;
  }
  add_file_ = db_.Prepare("INSERT INTO files (path) VALUES (?) RETURNING id", &status);
  if (!status.ok()) return status;
  find_ = db_.Prepare(
      "SELECT s.variant, s.fa, s.fb, f.path, s.start FROM seen s JOIN files f ON f.id = s.file "
      "WHERE s.kh = ? AND s.company = ? AND s.survey = ? AND s.member = ? ORDER BY s.variant",
      &status);
  if (!status.ok()) return status;
  insert_ = db_.Prepare("INSERT INTO seen VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)", &status);
  return status;
}

Status InterviewIndex::AddFile(const std::u16string& path, int* id) {
  add_file_.Reset();
  add_file_.BindText(1, path);
  if (!add_file_.Step()) return db_.Error("noting a file");
  *id = static_cast<int>(add_file_.ColumnInt(0));
  while (add_file_.Step()) {
  }
  return Status();
}

Status InterviewIndex::See(const UploadInterview& interview, int file_id, Verdict* verdict) {
  const InterviewFingerprint fp = FingerprintOf(interview);
  *verdict = Verdict();
  Hasher keys;
  keys.Add(interview.company_id);
  keys.Add(interview.survey_id);
  keys.Add(interview.member_id);
  const auto key_hash = static_cast<int64_t>(keys.a);
  // Keys never seen need no look-up: most interviews are new.
  const uint64_t bit = keys.b % (kFilterWords * 64);
  uint64_t& word = filter_[bit / 64];
  const uint64_t mask = uint64_t{1} << (bit % 64);
  const bool maybe_seen = word & mask;
  word |= mask;
  if (maybe_seen) {
    Status status = Look(interview, key_hash, fp, verdict);
    if (!status.ok() || verdict->kind == Verdict::kDuplicate) return status;
  }
  return Insert(interview, key_hash, fp, file_id, verdict->variant);
}

Status InterviewIndex::Look(const UploadInterview& interview, int64_t key_hash, const InterviewFingerprint& fp,
                            Verdict* verdict) {
  find_.Reset();
  find_.BindInt(1, key_hash);
  find_.BindText(2, interview.company_id);
  find_.BindText(3, interview.survey_id);
  find_.BindText(4, interview.member_id);
  int variants = 0;
  while (find_.Step()) {
    Seen seen{static_cast<int>(find_.ColumnInt(0)), find_.ColumnText(3), find_.ColumnText(4)};
    variants = std::max(variants, seen.variant);
    if (static_cast<uint64_t>(find_.ColumnInt(1)) == fp.a && static_cast<uint64_t>(find_.ColumnInt(2)) == fp.b) {
      verdict->kind = Verdict::kDuplicate;
      verdict->variant = seen.variant;
      verdict->others = {seen};
      return Status();
    }
    verdict->others.push_back(seen);
  }
  if (!find_.Done()) return db_.Error("looking an interview up");
  verdict->kind = variants == 0 ? Verdict::kNew : Verdict::kConflict;
  verdict->variant = variants + 1;
  return Status();
}

Status InterviewIndex::Insert(const UploadInterview& interview, int64_t key_hash, const InterviewFingerprint& fp,
                              int file_id, int variant) {
  insert_.Reset();
  insert_.BindInt(1, key_hash);
  insert_.BindInt(2, variant);
  insert_.BindText(3, interview.company_id);
  insert_.BindText(4, interview.survey_id);
  insert_.BindText(5, interview.member_id);
  insert_.BindInt(6, static_cast<int64_t>(fp.a));
  insert_.BindInt(7, static_cast<int64_t>(fp.b));
  insert_.BindInt(8, file_id);
  insert_.BindText(9, interview.aufrufzeit);
  insert_.Step();
  if (!insert_.Done()) return db_.Error("noting an interview");
  return Status();
}

}  // namespace px
