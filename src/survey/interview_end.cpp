#include "survey/interview_end.h"

#include "platform/message.h"
#include "results/collect_values.h"
#include "results/upload_file.h"
#include "survey/umfrage.h"

namespace px {

bool FinishInterview(CUmfrage& survey) {
  bool saved = CUploadFile().AppendParticipation(InterviewOf(survey, survey.GetPositionValues()));
  if (!saved) ShowMessage(kSaveFailedText, kSaveFailedCaption, MessageIcon::kStop);
  survey.StopPositionReceiver();
  return saved;
}

}  // namespace px
