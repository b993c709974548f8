// The journal of the interview in progress: everything needed to continue it
// after a crash or a dead battery, kept as one file in the work folder. The
// upload file stays the record of truth; the journal only bridges the time
// until the interview is appended to it.
//
// The file is UTF-8 text, one record a line, fields separated by tabs (a tab,
// line break or backslash inside a field is written as \t, \n, \r or \\). The
// paradata log of the interview stands in it as a line "paradata" with the
// number of its events, followed by their lines as the log writes them. It
// ends with an "end" line that counts the answers, so a cut-off file is never
// taken for a complete one. The first line names the form's version; after
// the fixed lines up to the history come "rows" and "answer" lines in any
// order, so later records can join them as new kinds of line. The answer
// lines cover the pages the interview may have changed (see ChangedPages);
// every page without one holds its answers as the survey loads them, so a
// journal naming every page, as earlier versions wrote it, reads the same.
#ifndef PXVIEW_DOCUMENT_INTERVIEW_JOURNAL_H_
#define PXVIEW_DOCUMENT_INTERVIEW_JOURNAL_H_

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace px {

// One answer item's state, found again by its place and checked by its node id.
struct JournalAnswer {
  int page = 0;           // index in the page list, after the random block order
  int position = 0;       // raw child position on that page
  bool attached = false;  // the input field attached to the choice at `position`
  std::u16string node_id;
  bool selected = false;  // choices
  bool saved = true;
  std::u16string text;    // input fields: the text value (numeric ones in decimal)
  bool operator==(const JournalAnswer& o) const {
    return page == o.page && position == o.position && attached == o.attached && node_id == o.node_id &&
           selected == o.selected && saved == o.saved && text == o.text;
  }
};

// The random order a page's rows were shown in, as the view drew it.
struct JournalRowOrder {
  int page = 0;  // index in the page list, after the random block order
  std::vector<int> order;
  bool operator==(const JournalRowOrder& o) const { return page == o.page && order == o.order; }
};

struct InterviewJournal {
  std::u16string survey_path;         // the file the survey was opened from
  std::u16string survey_fingerprint;  // SurveyFingerprint of that file, in the form then written
  std::u16string company_id;
  std::u16string survey_id;
  std::u16string member_id;           // the id the upload file would give the interview now
  int64_t start_time = 0;             // UTC file time
  std::vector<int> block_order;       // the random block order drawn at the start
  std::vector<int> history;           // page indexes, oldest first; the last is on screen
  std::vector<JournalRowOrder> row_orders;  // of the page on screen, when it has random rows
  std::vector<JournalAnswer> answers;   // of the pages the interview may have changed
  // The temporary upload file whose rename delivers the interview, a name in
  // the upload folder; empty until the save is under way (see
  // interview_delivery.h).
  std::u16string delivery;
  std::string paradata;               // the paradata log's event lines (ParadataLog::lines)
};

// The journal's text.
std::string JournalText(const InterviewJournal& journal);
// Reads a journal's text; false when it is not a complete journal, with
// `problem` naming the line and what is wrong there.
bool ParseJournal(std::string_view text, InterviewJournal* journal, std::string* problem);

// Work folder + "interview.journal": the one journal of a work root.
std::filesystem::path JournalPath(const std::u16string& work_root);
// Work folder + "discarded/": journals that were declined or no longer fit.
std::filesystem::path DiscardedFolder(const std::u16string& work_root);

// Replaces the journal atomically (written beside it, flushed, renamed).
bool WriteJournal(const std::filesystem::path& path, const InterviewJournal& journal);

// A journal holds a line per answer item of the pages the interview reached:
// even an interview of thousands of pages with long typed texts stays far
// below this. A larger file is damaged (or planted) and is not read at all.
inline constexpr size_t kJournalMaxBytes = size_t{16} << 20;

enum class JournalState { kNone, kRead, kDamaged };
// Whether a journal lies at `path` and whether it reads completely; for a
// damaged one `problem` says "<file>, line N: what" (or why it was not read).
JournalState ReadJournal(const std::filesystem::path& path, InterviewJournal* journal, std::u16string* problem);

// Moves the journal into `discarded` (created when missing) under a name no
// other file there has; never deletes it. The new path, or empty on failure
// (the journal then stays where it is).
std::filesystem::path PutJournalAside(const std::filesystem::path& path, const std::filesystem::path& discarded);

}  // namespace px

#endif  // PXVIEW_DOCUMENT_INTERVIEW_JOURNAL_H_
