#include "document/interview_end.h"

#include "platform/message.h"
#include "document/collect_values.h"
#include "results/upload_file.h"
#include "survey/umfrage.h"

namespace px {

bool FinishInterview(CUmfrage& survey, std::u16string* member_id) {
  CUploadFile file;
  bool saved = file.AppendParticipation(InterviewOf(survey, survey.GetPositionValues()));
  if (!saved) ShowMessage(kInterviewSaveFailedText, kInterviewSaveFailedCaption, MessageIcon::kStop);
  if (saved && member_id) *member_id = file.LastMemberId();
  survey.StopPositionReceiver();
  return saved;
}

}  // namespace px
