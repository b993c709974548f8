// pxsurvey eval: runs one script text and prints its result or failure status.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/text.h"
#include "script/script.h"
#include "tools/pxsurvey/command.h"

namespace pxsurvey {
namespace {

int Eval(const std::vector<std::string>& args) {
  if (!args.empty() && args[0] == "--survey") {
    std::fprintf(stderr, "pxsurvey eval: --survey is not available yet; run the script without a survey\n");
    return kUsage;
  }
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: pxsurvey eval [--survey FILE] SCRIPT\n");
    return kUsage;
  }
  px::CScript script;
  int result = 0;
  if (!script.Run(px::Utf8ToUtf16(args[0]), &result)) {
    std::printf("failed %d\n", script.status());
    return kFailed;
  }
  std::printf("result %d\n", result);
  return kSuccess;
}

}  // namespace
}  // namespace pxsurvey

PXSURVEY_COMMAND(eval, "eval", "[--survey FILE] SCRIPT",
                 "runs one survey script and prints \"result <n>\" or \"failed <status>\"", pxsurvey::Eval);
