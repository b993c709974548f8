/*
 * Turns the record of a running interview into tab-separated text and back, and finds, writes,
 * reads and puts aside the file that holds it. JournalText and JournalReader are two halves of one
 * format: the tags, field order and field counts in one must match the other. Fields are escaped
 * before lines are joined, so the reader can split at raw line breaks and tabs first and unescape
 * each field afterwards. ReadJournal passes the file's bytes through ParseJournal, which hands
 * over a result only when the text has been read through to its counted end line.
 */
#include "document/interview_journal.h"

#include <algorithm>
#include <charconv>

#include "device/work_folders.h"
#include "platform/files.h"
#include "platform/text.h"
#include "results/paradata_json.h"

namespace px {
namespace {

// Compared as a whole line, so a text with a different version number at its end is refused as no
// journal at all.
constexpr std::string_view kFirstLine = "PXView interview journal 1";

// Works on the UTF-8 bytes. The bytes of a multi-byte character all lie above the ASCII range, so
// none can be mistaken for a tab, line break or backslash.
std::string Escaped(std::u16string_view text) {
  std::string out;
  for (char c : Utf16ToUtf8(text)) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

// Reverses Escaped; `text` is set only when the whole field was well formed.
bool Unescaped(std::string_view field, std::u16string* text) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      out += field[i];
      continue;
    }
    // Steps to the letter after the backslash; a field that ends in a lone backslash is refused.
    if (++i == field.size()) return false;
    switch (field[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return false;
    }
  }
  *text = Utf8ToUtf16(out);
  return true;
}

// The number must fill the whole field: "12x" stops at the x and fails, as do an empty field, a
// leading space and a value too large for Int. A minus sign passes for signed types, so callers
// that need zero or more check that themselves.
template <typename Int>
bool ParseNumber(std::string_view field, Int* value) {
  auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), *value);
  return error == std::errc() && end == field.data() + field.size() && !field.empty();
}

// The result has at least one field, even for an empty line, so callers may look at the first
// without a check. Two tabs in a row give an empty field between them, which keeps empty texts in
// their place.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (size_t tab; (tab = line.find('\t', start)) != std::string_view::npos; start = tab + 1) {
    fields.push_back(line.substr(start, tab - start));
  }
  fields.push_back(line.substr(start));
  return fields;
}

// An empty list gives the tag alone, which the reader takes as a list without numbers.
std::string NumberList(const char* tag, const std::vector<int>& numbers) {
  std::string line = tag;
  for (int n : numbers) line += "\t" + std::to_string(n);
  return line + "\n";
}

// Reads the lines in their fixed order; the first failure names its line.
class JournalReader {
 public:
  explicit JournalReader(std::string_view text) : text_(text) {}

  // Fills `j` while it reads, so after a failure it holds part of a journal; ParseJournal
  // therefore passes a scratch one.
  bool Read(InterviewJournal* j) {
    if (!NextLine() || line_ != kFirstLine) return Fail("not an interview journal");
    if (!TextLine("survey", &j->survey_path) || !TextLine("fingerprint", &j->survey_fingerprint)) return false;
    if (!Tagged("keys", 3) || !Unescaped(fields_[1], &j->company_id) || !Unescaped(fields_[2], &j->survey_id)) {
      return Fail("expected the keys");
    }
    if (!TextLine("member", &j->member_id)) return false;
    if (!Tagged("start", 2) || !ParseNumber(fields_[1], &j->start_time)) return Fail("expected the start time");
    if (!Numbers("blocks", &j->block_order) || !Numbers("history", &j->history)) return false;
    // The last history entry is the page on screen; without one there would be no page to continue
    // on.
    if (j->history.empty()) return Fail("the history is empty");
    while (NextLine()) {
      fields_ = Fields(line_);
      if (fields_[0] == "delivery") {
        if (fields_.size() != 2 || !Unescaped(fields_[1], &j->delivery)) return Fail("expected the delivery file");
        continue;
      }
      if (fields_[0] == "paradata") {
        if (!Paradata(&j->paradata)) return false;
        continue;
      }
      if (fields_[0] == "end") {
        size_t count = 0;
        // Compares with the answers read so far, so a lost answer line shows even when the end
        // line is intact.
        if (fields_.size() != 2 || !ParseNumber(fields_[1], &count) || count != j->answers.size()) {
          return Fail("the answer count does not match");
        }
        if (pos_ != text_.size()) return Fail("text after the end");
        return true;
      }
      if (fields_[0] == "rows") {
        if (!RowOrderLine(j)) return Fail("a bad row order");
        continue;
      }
      JournalAnswer a;
      // Eight fields are the tag and seven values, in the order JournalText writes them; an empty
      // answer text still counts as a field.
      if (fields_[0] != "answer" || fields_.size() != 8 || !ParseNumber(fields_[1], &a.page) ||
          !ParseNumber(fields_[2], &a.position) || !Flag(fields_[3], &a.attached) || !Flag(fields_[4], &a.selected) ||
          !Flag(fields_[5], &a.saved) || !Unescaped(fields_[6], &a.node_id) || !Unescaped(fields_[7], &a.text)) {
        return Fail("expected an answer or the end");
      }
      j->answers.push_back(std::move(a));
    }
    return Fail("the end line is missing (the file is cut off)");
  }

  const std::string& problem() const { return problem_; }

 private:
  // A line counts only with its line break, so an end line that lost its last byte is not
  // accepted. When no line is left, the number stays at the last one read, and that is the line a
  // failure names.
  bool NextLine() {
    size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) return false;
    line_ = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    ++number_;
    return true;
  }
  // `count` includes the tag itself; the split fields stay in `fields_` for the caller.
  bool Tagged(std::string_view tag, size_t count) {
    if (!NextLine()) return false;
    fields_ = Fields(line_);
    return fields_[0] == tag && fields_.size() == count;
  }
  bool TextLine(const char* tag, std::u16string* text) {
    if (!Tagged(tag, 2) || !Unescaped(fields_[1], text)) return Fail(std::string("expected the ") + tag);
    return true;
  }
  bool Numbers(const char* tag, std::vector<int>* numbers) {
    if (!NextLine() || (fields_ = Fields(line_))[0] != tag) return Fail(std::string("expected the ") + tag);
    for (size_t i = 1; i < fields_.size(); ++i) {
      int n = 0;
      if (!ParseNumber(fields_[i], &n) || n < 0) return Fail(std::string("a bad number in the ") + tag);
      numbers->push_back(n);
    }
    return true;
  }
  // "rows", the page, then the order: at least one place.
  bool RowOrderLine(InterviewJournal* j) {
    JournalRowOrder rows;
    if (fields_.size() < 3 || !ParseNumber(fields_[1], &rows.page) || rows.page < 0) return false;
    for (size_t i = 2; i < fields_.size(); ++i) {
      int place = 0;
      if (!ParseNumber(fields_[i], &place) || place < 0) return false;
      rows.order.push_back(place);
    }
    j->row_orders.push_back(std::move(rows));
    return true;
  }
  // The event lines that follow a "paradata" line, each one checked.
  bool Paradata(std::string* lines) {
    size_t count = 0;
    // Lines gathered earlier mean a second paradata section, which is refused.
    if (fields_.size() != 2 || !ParseNumber(fields_[1], &count) || !lines->empty()) {
      return Fail("expected the paradata once, with its number of events");
    }
    for (size_t i = 0; i < count; ++i) {
      ParadataEvent event;
      std::string what;
      if (!NextLine()) return Fail("the paradata is cut off");
      if (!ParseParadataEvent(line_, &event, &what)) return Fail("a paradata event: " + what);
      // Keeps the event's own bytes rather than the parsed event, and puts back the line break
      // NextLine took off, so JournalText counts the same number of events again.
      lines->append(line_.data(), line_.size());
      lines->push_back('\n');
    }
    return true;
  }
  static bool Flag(std::string_view field, bool* on) {
    if (field != "0" && field != "1") return false;
    *on = field == "1";
    return true;
  }
  // Returns false so that a caller can report and give up in one statement.
  bool Fail(const std::string& what) {
    problem_ = "line " + std::to_string(number_) + ": " + what;
    return false;
  }

  // `line_` and `fields_` are views into this text, which must outlive the reader; each split
  // replaces the fields before it.
  std::string_view text_;
  size_t pos_ = 0;
  int number_ = 0;
  std::string_view line_;
  std::vector<std::string_view> fields_;
  std::string problem_;
};

}  // namespace

std::string JournalText(const InterviewJournal& j) {
  std::string text(kFirstLine);
  text += "\nsurvey\t" + Escaped(j.survey_path) + "\nfingerprint\t" + Escaped(j.survey_fingerprint) + "\nkeys\t" +
          Escaped(j.company_id) + "\t" + Escaped(j.survey_id) + "\nmember\t" + Escaped(j.member_id) + "\nstart\t" +
          std::to_string(j.start_time) + "\n";
  text += NumberList("blocks", j.block_order);
  text += NumberList("history", j.history);
  for (const JournalRowOrder& rows : j.row_orders) {
    // The empty tag makes NumberList continue this line: page 4 with the order 2, 0, 1 becomes
    // "rows", 4, 2, 0, 1, with tabs between.
    text += "rows\t" + std::to_string(rows.page) + NumberList("", rows.order);
  }
  if (!j.paradata.empty()) {
    // Events are counted by their line breaks, so the last event line needs its own too.
    text += "paradata\t" + std::to_string(std::count(j.paradata.begin(), j.paradata.end(), '\n')) + "\n";
    text += j.paradata;
  }
  for (const JournalAnswer& a : j.answers) {
    text += "answer\t" + std::to_string(a.page) + "\t" + std::to_string(a.position) + "\t" + (a.attached ? "1" : "0") +
            "\t" + (a.selected ? "1" : "0") + "\t" + (a.saved ? "1" : "0") + "\t" + Escaped(a.node_id) + "\t" +
            Escaped(a.text) + "\n";
  }
  if (!j.delivery.empty()) text += "delivery\t" + Escaped(j.delivery) + "\n";
  return text + "end\t" + std::to_string(j.answers.size()) + "\n";
}

// Reads into a local journal first, so the caller's stays untouched on failure.
bool ParseJournal(std::string_view text, InterviewJournal* journal, std::string* problem) {
  InterviewJournal read;
  JournalReader reader(text);
  if (!reader.Read(&read)) {
    *problem = reader.problem();
    return false;
  }
  *journal = std::move(read);
  return true;
}

// The name is appended as plain text, so the work folder's path has to end in a separator.
std::filesystem::path JournalPath(const std::u16string& work_root) {
  return PathFromText(WorkFolderPath(work_root) + u"interview.journal");
}

std::filesystem::path DiscardedFolder(const std::u16string& work_root) {
  return PathFromText(WorkFolderPath(work_root) + u"discarded");
}

bool WriteJournal(const std::filesystem::path& path, const InterviewJournal& journal) {
  return WriteFileAtomic(path, JournalText(journal));
}

JournalState ReadJournal(const std::filesystem::path& path, InterviewJournal* journal, std::u16string* problem) {
  // A folder of that name holds no journal (and cannot be replaced by one).
  if (!PathExists(path) || IsFolder(path)) return JournalState::kNone;
  std::string bytes;
  // Stands when reading the file fails; the other failures replace it with their own reason.
  std::string what = "it cannot be read";
  switch (ReadFileUpTo(path, kJournalMaxBytes, &bytes)) {
    case FileRead::kRead:
      if (ParseJournal(bytes, journal, &what)) return JournalState::kRead;
      break;
    case FileRead::kTooLarge:
      // Shifting by 20 bits turns bytes into MB: 16777216 becomes 16.
      what = "it is larger than " + std::to_string(kJournalMaxBytes >> 20) + " MB, more than any interview needs";
      break;
    case FileRead::kFailed: break;
  }
  *problem = TextFromPath(path) + u", " + Utf8ToUtf16(what);
  return JournalState::kDamaged;
}

std::filesystem::path PutJournalAside(const std::filesystem::path& path, const std::filesystem::path& discarded) {
  if (CreateFolder(discarded) == CreateFolderResult::kFailed) return {};
  const std::string stem = path.stem().string();
  const std::string extension = path.extension().string();
  std::filesystem::path to = discarded / path.filename();
  // Tries interview.journal, then interview_2.journal, interview_3.journal and so on until a name
  // is free, so journals put aside earlier are kept.
  for (int n = 2; PathExists(to); ++n) to = discarded / (stem + "_" + std::to_string(n) + extension);
  return RenameFile(path, to) ? to : std::filesystem::path();
}

}  // namespace px
