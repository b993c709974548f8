// What becomes of a journal found when a survey opens or the program starts:
// offered for continuing, or put aside into the discarded folder (declined,
// damaged, no longer matching its survey, or already saved). Never deleted.
#ifndef PXVIEW_DOCUMENT_INTERVIEW_RESUME_H_
#define PXVIEW_DOCUMENT_INTERVIEW_RESUME_H_

#include <cstdint>
#include <string>

#include "document/interview_journal.h"

namespace px {

// UI texts of the journal (every language table has them).
inline constexpr uint32_t kTextResumeQuestion = 2040;      // "Continue the interrupted interview?"
inline constexpr uint32_t kTextResumeCaption = 2041;       // "Interrupted interview"
inline constexpr uint32_t kTextJournalMismatch = 2042;     // no longer matches its survey; %s why, %s where
inline constexpr uint32_t kTextJournalDamaged = 2043;      // cannot be read; %s why, %s where
inline constexpr uint32_t kTextJournalNotWritten = 2044;   // cannot be written; %s the file
inline constexpr uint32_t kTextJournalAlreadySaved = 2045;  // already in the upload file; %s where

// A UI text of the journal for a message box, numeric references decoded
// (the Arabic table holds them) and filled with up to two texts.
std::u16string JournalMessage(uint32_t text_id, const std::u16string& first, const std::u16string& second = u"");

// Puts the work root's journal aside and shows `text_id` with `why` and its
// new place.
void PutJournalAsideSaying(uint32_t text_id, const std::u16string& why);

// At the program's start: the survey file of the interrupted interview, to
// open so the interviewer is asked. Empty without a journal; a damaged journal
// or one whose survey file is gone is put aside with its message.
std::u16string InterruptedSurveyPath();

// For the survey just opened from `survey_path` (`fingerprint` its
// SurveyFingerprint), before its run starts: true with `journal` filled when
// a journal of exactly this survey was found and the interviewer chose to
// continue it. Declined, damaged, changed-survey, other-survey and
// already-saved journals are put aside (all but the declined one with a
// message), so the new run starts with none.
bool OfferInterruptedInterview(const std::u16string& survey_path, const std::u16string& fingerprint,
                               InterviewJournal* journal);

}  // namespace px

#endif  // PXVIEW_DOCUMENT_INTERVIEW_RESUME_H_
