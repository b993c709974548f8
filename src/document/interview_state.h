// The state of a running interview as the journal keeps it: taken from the
// survey on every page change, and put back into the same survey, freshly
// opened, when an interrupted interview is continued.
#ifndef PXVIEW_DOCUMENT_INTERVIEW_STATE_H_
#define PXVIEW_DOCUMENT_INTERVIEW_STATE_H_

#include <set>
#include <string>

#include "document/interview_journal.h"

namespace px {

class CUmfrage;

// The pages whose answers a run may have changed; every other page holds its
// answers as the survey loads them, so the journal need not name it. A page
// joins when the history holds it at a journal write (it keeps its answers
// when a later jump cuts the history back past it), every hidden page joins
// at the run's first write (one can be entered, changed by a script and cut
// from the history again within a single Next), and a continued interview
// brings the pages whose answers it put back. Only pages join: a run is
// journalled in time that grows with the interview, not with the survey.
class ChangedPages {
 public:
  // A new run or survey: nothing has changed.
  void Clear();
  // The pages to journal now, the history of `survey` taken in.
  const std::set<int>& Of(CUmfrage& survey);
  void Add(int page) { pages_.insert(page); }

 private:
  std::set<int> pages_;
  bool hidden_taken_ = false;
};

// Keys, start time, block order, history, the row order of the page on
// screen and the state of every answer item (choices, input fields and the
// fields attached to choices) of `pages`, in page and position order.
// The survey's path, fingerprint and member id are the caller's to fill in.
InterviewJournal InterviewStateOf(CUmfrage& survey, const std::set<int>& pages);

// Continues the run the journal describes in `survey`, which has been opened
// and not started: the blocks move into the journal's order, the answers,
// history and start time come back, the history's last page is current and
// its next layout shows the rows in the order journalled for it. `changed`
// is cleared and then holds the pages whose answers differ from the survey as
// it loaded (a journal may name every page, as earlier versions wrote it).
// False with `problem` set when any part of the journal does not fit the
// survey (keys, start time, block order, history, pages, node ids, what an
// answer holds, row orders); the survey may then have moved its blocks and
// must be opened again.
bool RestoreInterviewState(const InterviewJournal& journal, CUmfrage& survey, ChangedPages* changed,
                           std::u16string* problem);

}  // namespace px

#endif  // PXVIEW_DOCUMENT_INTERVIEW_STATE_H_
