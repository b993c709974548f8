// The end of an interview: what happens once the run has passed its last page.
#ifndef PXVIEW_DOCUMENT_INTERVIEW_END_H_
#define PXVIEW_DOCUMENT_INTERVIEW_END_H_

#include <string>

namespace px {

class CUmfrage;

inline constexpr char16_t kInterviewSaveFailedText[] = u"Fehler beim speichern!";
inline constexpr char16_t kInterviewSaveFailedCaption[] = u"ERROR";

// Appends the interview (keys, times, visited pages' answers, position) to
// the upload file, then stops the position receiver. The end time must be
// set. When writing fails the interview is lost: "Fehler beim speichern!"
// is shown and false returned; the receiver stops either way. On success
// `member_id`, when given, receives the member id the interview was saved as.
bool FinishInterview(CUmfrage& survey, std::u16string* member_id = nullptr);

}  // namespace px

#endif  // PXVIEW_DOCUMENT_INTERVIEW_END_H_
