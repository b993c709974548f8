#include "survey/survey_builtins.h"

namespace px {
namespace {

// Stands in for a function whose meaning on the survey is not bound yet: it
// returns -1, the value every built-in returns when it fails, and the script
// goes on with it.
int NotBound(const std::u16string&, void*) { return -1; }

}  // namespace

const SurveyBuiltin kSurveyBuiltins[kSurveyBuiltinCount] = {
    {u"GetCheck", NotBound},    {u"GetPageNr", NotBound},   {u"GetValue", NotBound},
    {u"SetCheck", NotBound},    {u"GetRowCheck", NotBound}, {u"GetSurveyCount", NotBound},
};

}  // namespace px
