// pxsurvey walk SURVEY [--runs N] [--seed S] [--report FILE.json]: plays many
// interviews with random answers and reports where the routes went.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/survey_walk.h"
#include "document/walk_report.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tools/pxsurvey/command.h"
#include "tools/pxsurvey/progress_bar.h"
#include "tools/pxsurvey/survey_loading.h"

namespace pxsurvey {
namespace {

constexpr char kUsageLine[] = "usage: pxsurvey walk SURVEY [--runs N] [--seed S] [--report FILE.json]\n";

// A whole decimal number in [low, high]; false for anything else.
bool ParseCount(const std::string& text, long low, long high, long* value) {
  // An empty text must be refused here, since strtol would give 0 at the terminator and --seed
  // accepts 0. Ten characters are enough for the largest limit in use, 4294967295, and too few to
  // overflow a 64-bit long.
  if (text.empty() || text.size() > 10) return false;
  char* end = nullptr;
  *value = std::strtol(text.c_str(), &end, 10);
  return *end == '\0' && *value >= low && *value <= high;
}

int Walk(const std::vector<std::string>& args) {
  std::string survey_file, report_file;
  px::WalkOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    long value = 0;
    bool has_value = i + 1 < args.size();
    // The value is taken, and i moved, only when ParseCount accepts it; "--runs 0" matches no
    // branch, as a survey name may not begin with '-', and ends in the usage line.
    if (arg == "--runs" && has_value && ParseCount(args[i + 1], 1, 100000000, &value)) {
      options.runs = static_cast<int>(value);
      ++i;
    } else if (arg == "--seed" && has_value && ParseCount(args[i + 1], 0, 4294967295L, &value)) {
      options.seed = static_cast<unsigned>(value);
      ++i;
    } else if (arg == "--report" && has_value && !args[i + 1].empty()) {
      report_file = args[++i];
    } else if (survey_file.empty() && !arg.empty() && arg[0] != '-') {
      survey_file = arg;
    } else {
      std::fprintf(stderr, "%s", kUsageLine);
      return kUsage;
    }
  }
  if (survey_file.empty()) {
    std::fprintf(stderr, "%s", kUsageLine);
    return kUsage;
  }
  px::CPXViewDoc document;
  // Unreadable input exits with 2, a failed load with 1; neither case prints anything here.
  switch (LoadSurveyFile("walk", survey_file, &document)) {
    case LoadResult::kUnreadable: return kUsage;
    case LoadResult::kFailed: return kFailed;
    case LoadResult::kLoaded: break;
  }
  // Without a terminal on standard error no callback is set, so redirected output holds no bar.
  // The text after the bar reads like "250/1000".
  if (ProgressWanted()) {
    options.progress = [](int done, int total) {
      ShowProgress(done, total, std::to_string(done) + "/" + std::to_string(total));
    };
  }
  px::WalkReport report;
  std::u16string problem;
  if (!px::WalkSurvey(*document.GetSurvey(), options, &report, &problem)) {
    std::fprintf(stderr, "pxsurvey walk: %s: %s\n", survey_file.c_str(), px::Utf16ToUtf8(problem).c_str());
    return kFailed;
  }
  // Printed before the report is written, so the summary is out even when the file cannot be
  // written and the command exits with 1.
  std::printf("%s", px::WalkSummary(report).c_str());
  if (!report_file.empty() && !px::WriteFileAtomic(report_file, px::WalkReportJson(report))) {
    std::fprintf(stderr, "pxsurvey walk: cannot write the report %s\n", report_file.c_str());
    return kFailed;
  }
  // A finished walk still exits with 1 when the report is not Clean, so a script can test a survey
  // by the exit code alone.
  return report.Clean() ? kSuccess : kFailed;
}

}  // namespace
}  // namespace pxsurvey

PXSURVEY_COMMAND(walk, "walk", "SURVEY [--runs N] [--seed S] [--report FILE.json]",
                 "plays N interviews (default 1000) with random answers and reports pages never reached, "
                 "failing scripts, dead ends and the routes taken; exit 1 when anything is found",
                 pxsurvey::Walk);
