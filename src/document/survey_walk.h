// The random-walk tester: plays many interviews of a loaded survey through
// the survey's own navigation and answer checks, with random answers, and
// records where the routes went. Nothing is saved: no upload file, no journal.
#ifndef PXVIEW_DOCUMENT_SURVEY_WALK_H_
#define PXVIEW_DOCUMENT_SURVEY_WALK_H_

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace px {

class CUmfrage;

struct WalkOptions {
  int runs = 1000;
  unsigned seed = 1;
  // Answers tried on a page before it counts as a dead end; the later half
  // keeps within every limit.
  int attempts = 20;
  // Called after each interview with the number done and the total.
  std::function<void(int done, int total)> progress;
};

struct ScriptFailureRecord {
  std::u16string page;    // the page whose script it is, else the page on screen
  std::u16string script;
  int status = 0;         // a ScriptStatus
  int count = 0;
};

struct WalkReport {
  int runs = 0;
  int completed = 0;
  // Every page in page-list order with the number of visits (a hidden page:
  // the interviews that passed through it).
  std::vector<std::pair<std::u16string, int>> pages;
  // Moves from one page to the next ("" = the end of the interview), with
  // their counts; a jump lands elsewhere than on the following page.
  struct Move {
    int count = 0;
    bool jump = false;
  };
  std::map<std::pair<std::u16string, std::u16string>, Move> moves;
  std::vector<ScriptFailureRecord> script_failures;
  std::map<std::u16string, int> dead_ends;       // page -> interviews stuck there
  std::map<std::u16string, int> endless_routes;  // page -> interviews that went round there
  std::map<std::pair<std::u16string, std::u16string>, int> messages;  // (page, text) -> count
  std::map<int, int> route_lengths;              // pages shown -> completed interviews

  std::vector<std::u16string> NeverReached() const;
  // Every page reached, nothing failed, no dead end, no endless route.
  bool Clean() const;
};

// Walks the survey `options.runs` times. Each interview starts from the
// survey as loaded (kept as its project form), so no answer, moved block or
// drawn order leaks into the next. The same seed gives the same report.
// Afterwards the survey holds its pages as loaded again (its path is not
// kept). False with `problem` set when that form cannot hold the survey as it
// is (the conversion's own check: a page named `""` would lose its quotes):
// then nothing is walked and the survey is left as it was.
bool WalkSurvey(CUmfrage& survey, const WalkOptions& options, WalkReport* report, std::u16string* problem);

}  // namespace px

#endif  // PXVIEW_DOCUMENT_SURVEY_WALK_H_
