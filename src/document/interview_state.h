// The state of a running interview as the journal keeps it: taken from the
// survey on every page change, and put back into the same survey, freshly
// opened, when an interrupted interview is continued.
#ifndef PXVIEW_DOCUMENT_INTERVIEW_STATE_H_
#define PXVIEW_DOCUMENT_INTERVIEW_STATE_H_

#include <string>

#include "document/interview_journal.h"

namespace px {

class CUmfrage;

// Keys, start time, block order, history, the row order of the page on
// screen and the state of every answer item of every page (choices, input
// fields and the fields attached to choices).
// The survey's path, fingerprint and member id are the caller's to fill in.
InterviewJournal InterviewStateOf(CUmfrage& survey);

// Continues the run the journal describes in `survey`, which has been opened
// and not started: the blocks move into the journal's order, the answers,
// history and start time come back, the history's last page is current and
// its next layout shows the rows in the order journalled for it.
// False with `problem` set when any part of the journal does not fit the
// survey (keys, start time, block order, history, pages, node ids, what an
// answer holds, row orders); the survey may then have moved its blocks and
// must be opened again.
bool RestoreInterviewState(const InterviewJournal& journal, CUmfrage& survey, std::u16string* problem);

}  // namespace px

#endif  // PXVIEW_DOCUMENT_INTERVIEW_STATE_H_
