// RunScript: every script a survey holds runs in a fresh interpreter, so no
// variable survives from one run to the next.
#include "script/script.h"
#include "survey/survey_builtins.h"
#include "survey/umfrage.h"

namespace px {

bool CUmfrage::RunScript(const std::u16string& script, int* value) {
  CScript interpreter;
  for (const SurveyBuiltin& builtin : kSurveyBuiltins) {
    interpreter.Register(builtin.name, builtin.callback, this);
  }
  int result = 0;
  if (!interpreter.Run(script, &result)) {
    if (script_failure_observer_) script_failure_observer_(script, interpreter.status());
    return false;
  }
  *value = result;
  return true;
}

}  // namespace px
