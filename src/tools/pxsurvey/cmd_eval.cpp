// pxsurvey eval [--survey FILE] SCRIPT: runs one script with the six built-in
// functions bound to the loaded survey (an empty one without --survey) and
// prints its result or failure status.
#include <cstdio>
#include <string>
#include <vector>

#include "document/document.h"
#include "platform/text.h"
#include "script/script.h"
#include "survey/survey_builtins.h"
#include "survey/umfrage.h"
#include "tools/pxsurvey/command.h"
#include "tools/pxsurvey/survey_loading.h"

namespace pxsurvey {
namespace {

int Eval(const std::vector<std::string>& args) {
  bool with_survey = args.size() == 3 && args[0] == "--survey";
  if (args.size() != 1 && !with_survey) {
    std::fprintf(stderr, "usage: pxsurvey eval [--survey FILE] SCRIPT\n");
    return kUsage;
  }
  px::CPXViewDoc document;
  if (with_survey) {
    switch (LoadSurveyFile("eval", args[1], &document)) {
      case LoadResult::kUnreadable: return kUsage;
      case LoadResult::kFailed: return kFailed;
      case LoadResult::kLoaded: break;
    }
  }
  // The survey's own runner gives no status; bind the same built-ins here.
  px::CScript script;
  for (const px::SurveyBuiltin& builtin : px::kSurveyBuiltins) {
    script.Register(builtin.name, builtin.callback, document.GetSurvey());
  }
  int result = 0;
  bool ran = script.Run(px::Utf8ToUtf16(args.back()), &result);
  std::fflush(stdout);  // messages of the built-ins come first
  if (!ran) {
    std::printf("failed %d\n", script.status());
    return kFailed;
  }
  std::printf("result %d\n", result);
  return kSuccess;
}

}  // namespace
}  // namespace pxsurvey

PXSURVEY_COMMAND(eval, "eval", "[--survey FILE] SCRIPT",
                 "runs one survey script with the built-ins bound to the survey and prints \"result <n>\" or "
                 "\"failed <status>\"",
                 pxsurvey::Eval);
