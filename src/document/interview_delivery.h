// Saving an interview exactly once, whatever moment a kill or an empty
// battery picks. The save goes: the new upload file is written beside the old
// one and read back; the journal is marked with that file's name; the file is
// renamed over the upload file, which delivers the interview; the journal is
// removed. A journal found later tells what happened: unmarked, or marked
// with its file still there, the interview was not delivered; marked with its
// file gone, it was, also when the back office has collected the upload file
// since and nothing in the folder holds the interview any more.
#ifndef PXVIEW_DOCUMENT_INTERVIEW_DELIVERY_H_
#define PXVIEW_DOCUMENT_INTERVIEW_DELIVERY_H_

#include <string>

#include "document/interview_journal.h"

namespace px {

// Marks the work root's journal with `temp_name`, the file in the upload
// folder whose rename will deliver its interview. False when there is no
// journal or the mark could not be written.
bool MarkJournalDelivering(const std::u16string& work_root, const std::string& temp_name);

// Takes the mark back after a save that failed before its delivery.
void UnmarkJournalDelivering(const std::u16string& work_root);

// For a journal just read from the work root: true when its interview has been
// delivered. A marked journal whose file is still there was not: the mark is
// taken back (the journal is rewritten), the file removed, and the journal
// is an interrupted interview like any other. A mark that names no file of
// the upload folder counts as delivered, so the journal is put aside, never
// saved twice, and nothing outside the upload folder is touched.
bool JournalDelivered(const std::u16string& work_root, InterviewJournal* journal);

}  // namespace px

#endif  // PXVIEW_DOCUMENT_INTERVIEW_DELIVERY_H_
