/*
 * Saves the finished interview through the upload file, keeps the journal's delivery mark in step
 * with the outcome, and stops the position receiver whether or not the save worked.
 */
#include "document/interview_end.h"

#include "device/settings_keys.h"
#include "document/collect_values.h"
#include "document/interview_delivery.h"
#include "platform/message.h"
#include "results/upload_file.h"
#include "survey/umfrage.h"

namespace px {

bool FinishInterview(CUmfrage& survey, std::u16string* member_id) {
  const std::u16string root = WorkRoot();
  CUploadFile file;
  bool marked = false;
  // The journal learns which file delivers the interview before it does.
  bool saved = file.AppendParticipation(InterviewOf(survey, survey.GetPositionValues()),
                                        [&](const std::string& temp) { return marked = MarkJournalDelivering(root, temp); });
  // Only a mark set by this save is taken back: left standing with its file gone, it would count
  // the interview as delivered.
  if (!saved && marked) UnmarkJournalDelivering(root);
  if (!saved) ShowMessage(kInterviewSaveFailedText, kInterviewSaveFailedCaption, MessageIcon::kStop);
  if (saved && member_id) *member_id = file.LastMemberId();
  survey.StopPositionReceiver();
  return saved;
}

}  // namespace px
