// The paradata of the running interview: the document tells it what happens
// (pages shown and left, refusals, captures, the end); it notices the answers
// that changed on a page by comparing them, when the page is left or a check
// refuses it, with what they were when the page was shown; and once the
// interview has ended it writes the log beside the upload file.
#ifndef PXVIEW_DOCUMENT_INTERVIEW_PARADATA_H_
#define PXVIEW_DOCUMENT_INTERVIEW_PARADATA_H_

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "document/interview_journal.h"
#include "results/paradata_event.h"

namespace px {

class CItem;
class CItemPage;
class CUmfrage;

class InterviewParadata {
 public:
  // A new interview: a log as the settings "paradata" and
  // "paradata_position" say, and its first event.
  void Start();
  // An interrupted interview continued: the events its journal kept (their
  // lines, as the log writes them), then the resume.
  void Resume(const std::string& lines);

  // `page` is on screen now (the position first, when it is kept and the
  // survey's receiver has one); its answers are what later changes are
  // measured against.
  void PageShown(CItemPage& page, CUmfrage& survey);
  // The answers of `page` that differ from what they were, each an event.
  void NoteChangedAnswers(CItemPage& page);
  void Refused(CItemPage& page, const std::u16string& message);
  // `page` was left `how` (next, back, cancel) for `to` (null: none).
  void PageLeft(CItemPage& page, const char16_t* how, const CItemPage* to);
  void Capture(ParadataEventKind kind, const char16_t* media, const CItemPage* page, const CItem& item);

  // The interview is over, saved as `member_id` or (empty) cancelled: the end
  // event, then the log is written into the paradata folder of `work_root`.
  // The path of the file; empty when the log is off or could not be written.
  std::filesystem::path Finish(const CUmfrage& survey, const std::u16string& work_root,
                               const std::u16string& member_id);

  const ParadataLog& log() const { return log_; }

 private:
  ParadataLog log_{0};
  // The answer items of the page on screen and their values when it was
  // shown (or last compared).
  std::vector<std::pair<const CItem*, std::u16string>> answers_;
};

// For a journal whose interview turned out delivered (the program ended
// between the save and writing the log): its log as Finish would have written
// it, with the journal's member id and the end found now, unless that file is
// there already.
void WriteDeliveredParadata(const InterviewJournal& journal, const std::u16string& work_root);

}  // namespace px

#endif  // PXVIEW_DOCUMENT_INTERVIEW_PARADATA_H_
