// The six built-in functions through which scripts read and set a survey's
// answers. RunScript registers them, in this order, with the survey as user data.
#ifndef PXVIEW_SURVEY_SURVEY_BUILTINS_H_
#define PXVIEW_SURVEY_SURVEY_BUILTINS_H_

#include "script/script.h"

namespace px {

struct SurveyBuiltin {
  const char16_t* name;
  ScriptCallback callback;  // receives the argument text and the CUmfrage
};

constexpr int kSurveyBuiltinCount = 6;

// "GetCheck", "GetPageNr", "GetValue", "SetCheck", "GetRowCheck", "GetSurveyCount".
extern const SurveyBuiltin kSurveyBuiltins[kSurveyBuiltinCount];

}  // namespace px

#endif  // PXVIEW_SURVEY_SURVEY_BUILTINS_H_
