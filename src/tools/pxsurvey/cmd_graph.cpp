// pxsurvey graph SURVEY [--walk FILE.json] [--svg FILE]: the page flow as
// Graphviz DOT on standard output, or drawn into an SVG file by `dot`.
#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/page_flow.h"
#include "document/page_flow_dot.h"
#include "document/walk_report_reader.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tools/pxsurvey/command.h"
#include "tools/pxsurvey/survey_loading.h"

extern char** environ;

namespace pxsurvey {
namespace {

constexpr char kUsageLine[] = "usage: pxsurvey graph SURVEY [--walk FILE.json] [--svg FILE]\n";
constexpr int64_t kMaxReportBytes = 64 * 1024 * 1024;

int Usage() {
  std::fprintf(stderr, "%s", kUsageLine);
  return kUsage;
}

// Reads a report of `pxsurvey walk`; false after a message on stderr.
bool ReadWalk(const std::string& file, px::WalkReport* walk) {
  const std::u16string reason = px::UnreadableFileReason(file);
  std::string bytes, problem;
  if (!reason.empty()) {
    problem = px::Utf16ToUtf8(reason);
  } else if (px::FileSize(file) > kMaxReportBytes) {
    problem = "it is too large for a walk report";
  } else if (!px::ReadWholeFile(file, &bytes)) {
    problem = "it cannot be read";
  } else if (!px::ReadWalkReportJson(bytes, walk, &problem)) {
    problem = "not a report of pxsurvey walk: " + problem;
  }
  if (problem.empty()) return true;
  std::fprintf(stderr, "pxsurvey graph: %s: %s\n", file.c_str(), problem.c_str());
  return false;
}

// Whether the report was walked over a survey with these pages.
bool SamePages(const px::WalkReport& walk, const px::PageFlow& flow) {
  if (walk.pages.size() != flow.pages.size()) return false;
  for (size_t i = 0; i < flow.pages.size(); ++i) {
    if (walk.pages[i].first != flow.pages[i].name) return false;
  }
  return true;
}

// Runs `dot -Tsvg -o<file>` without a shell and feeds it `dot_text`.
int RenderSvg(const std::string& dot_text, const std::string& svg_file) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) {
    std::fprintf(stderr, "pxsurvey graph: cannot start dot: %s\n", std::strerror(errno));
    return kFailed;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[0], STDIN_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
  // The file is one argument glued to -o, so a name starting with "-" stays a name.
  std::string program = "dot", format = "-Tsvg", output = "-o" + svg_file;
  char* argv[] = {program.data(), format.data(), output.data(), nullptr};
  pid_t child = 0;
  const int spawned = ::posix_spawnp(&child, "dot", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_ends[0]);
  if (spawned != 0) {
    ::close(pipe_ends[1]);
    if (spawned == ENOENT) {
      std::fprintf(stderr, "pxsurvey graph: Graphviz's dot is not installed (no \"dot\" on the PATH); "
                           "no SVG written\n");
    } else {
      std::fprintf(stderr, "pxsurvey graph: cannot start dot: %s\n", std::strerror(spawned));
    }
    return kFailed;
  }
  // dot may end early; its exit status then tells, not a signal to us.
  void (*previous)(int) = ::signal(SIGPIPE, SIG_IGN);
  size_t written = 0;
  while (written < dot_text.size()) {
    const ssize_t n = ::write(pipe_ends[1], dot_text.data() + written, dot_text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  ::close(pipe_ends[1]);
  ::signal(SIGPIPE, previous);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (written < dot_text.size() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "pxsurvey graph: dot failed to write %s\n", svg_file.c_str());
    return kFailed;
  }
  return kSuccess;
}

int Graph(const std::vector<std::string>& args) {
  std::string survey_file, walk_file, svg_file;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool has_value = i + 1 < args.size() && !args[i + 1].empty();
    if (arg == "--walk" && has_value && walk_file.empty()) {
      walk_file = args[++i];
    } else if (arg == "--svg" && has_value && svg_file.empty()) {
      svg_file = args[++i];
    } else if (survey_file.empty() && !arg.empty() && arg[0] != '-') {
      survey_file = arg;
    } else {
      return Usage();
    }
  }
  if (survey_file.empty()) return Usage();
  px::WalkReport walk;
  if (!walk_file.empty() && !ReadWalk(walk_file, &walk)) return kUsage;
  px::CPXViewDoc document;
  switch (LoadSurveyFile("graph", survey_file, &document)) {
    case LoadResult::kUnreadable: return kUsage;
    case LoadResult::kFailed: return kFailed;
    case LoadResult::kLoaded: break;
  }
  const px::PageFlow flow = px::ReadPageFlow(*document.GetSurvey());
  if (!walk_file.empty() && !SamePages(walk, flow)) {
    std::fprintf(stderr, "pxsurvey graph: %s: the report's pages are not this survey's; only the pages and moves "
                 "of this survey are drawn\n", walk_file.c_str());
  }
  const std::string dot_text =
      px::PageFlowDot(flow, walk_file.empty() ? nullptr : &walk);
  if (!svg_file.empty()) return RenderSvg(dot_text, svg_file);
  std::printf("%s", dot_text.c_str());
  return kSuccess;
}

}  // namespace
}  // namespace pxsurvey

PXSURVEY_COMMAND(graph, "graph", "SURVEY [--walk FILE.json] [--svg FILE]",
                 "writes the page flow as Graphviz DOT (with a walk report: counts on the routes, pages never "
                 "reached marked); --svg FILE draws it with Graphviz's dot instead",
                 pxsurvey::Graph);
