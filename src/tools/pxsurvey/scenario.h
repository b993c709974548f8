// The scenario of `pxsurvey run`: what an interviewer does, one command a
// line. A line whose first non-blank character is "#" is a comment, so text
// typed into a field may hold "#".
#ifndef PXVIEW_TOOLS_PXSURVEY_SCENARIO_H_
#define PXVIEW_TOOLS_PXSURVEY_SCENARIO_H_

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace pxsurvey {

enum class ScenarioVerb {
  kNext,
  kBack,
  kCancel,      // answer: yes or no
  kDetail,
  kCheck,       // ref
  kUncheck,     // ref
  kType,        // ref, text
  kPhoto,       // ref, cancel
  kVideo,       // ref, cancel
  kRecord,      // ref
  kClock,       // ref (optional)
  kWait,        // seconds
  kWaitGps,     // seconds of real time for a position to arrive
  kExpectPage,  // ref: the page name
  kOpen,        // ref: the survey file
  kCollect,     // ref: where the upload file is moved to
};

struct ScenarioStep {
  int line = 0;  // 1-based line in the scenario text
  ScenarioVerb verb = ScenarioVerb::kNext;
  std::string ref;
  std::string text;  // typed text, "\n" already turned into a line feed
  bool yes = false;
  bool cancel = false;  // the user cancels the camera
  int seconds = 0;
};

// The command as written in a scenario ("expect-page"), for messages.
const char* VerbName(ScenarioVerb verb);

// Reads every line; false with `error` naming the line ("line 4: ...") at the
// first line that is not a command.
bool ParseScenario(std::istream& in, std::vector<ScenarioStep>* steps, std::string* error);

// "2010-08-24T12:00:00Z" (the "Z" may be left out) as milliseconds since
// 1970 UTC; false for any other form or an impossible date.
bool ParseIsoUtc(const std::string& text, int64_t* unix_millis);

}  // namespace pxsurvey

#endif  // PXVIEW_TOOLS_PXSURVEY_SCENARIO_H_
