/*
 * Reads a scenario into a list of steps, one for each line that is neither blank nor a comment.
 * ParseScenario takes the first word, finds its verb in kVerbs and leaves the rest of the line to
 * ParseArguments, which fills the fields that verb uses and answers with an empty text or the
 * problem. Parsing stops at the first problem, reported with its line number. ParseIsoUtc stands
 * apart and turns a UTC time into Unix milliseconds.
 */
#include "tools/pxsurvey/scenario.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace pxsurvey {
namespace {

struct VerbSpelling {
  const char* name;
  ScenarioVerb verb;
};

// Read in both directions, by ParseScenario from word to verb and by VerbName back; a verb left
// out here cannot be written in a script and is named "?".
constexpr VerbSpelling kVerbs[] = {
    {"next", ScenarioVerb::kNext},       {"back", ScenarioVerb::kBack},
    {"cancel", ScenarioVerb::kCancel},   {"detail", ScenarioVerb::kDetail},
    {"check", ScenarioVerb::kCheck},     {"uncheck", ScenarioVerb::kUncheck},
    {"type", ScenarioVerb::kType},       {"photo", ScenarioVerb::kPhoto},
    {"video", ScenarioVerb::kVideo},     {"record", ScenarioVerb::kRecord},
    {"clock", ScenarioVerb::kClock},     {"wait", ScenarioVerb::kWait},
    {"wait-gps", ScenarioVerb::kWaitGps},
    {"expect-page", ScenarioVerb::kExpectPage}, {"open", ScenarioVerb::kOpen},
    {"collect", ScenarioVerb::kCollect},
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Splits off the first word of `rest` (blanks before it are skipped).
std::string TakeWord(std::string* rest) {
  size_t start = 0;
  while (start < rest->size() && IsBlank((*rest)[start])) ++start;
  size_t end = start;
  while (end < rest->size() && !IsBlank((*rest)[end])) ++end;
  std::string word = rest->substr(start, end - start);
  // The blank after the word stays in rest, which the type command needs: from " q1  hi" it leaves
  // "  hi", and one blank is then removed as the separator.
  rest->erase(0, end);
  return word;
}

std::string TrimBlanks(const std::string& text) {
  size_t start = 0;
  size_t end = text.size();
  while (start < end && IsBlank(text[start])) ++start;
  while (end > start && IsBlank(text[end - 1])) --end;
  return text.substr(start, end - start);
}

// Only a backslash followed by n becomes a line feed; any other backslash is kept.
std::string WithLineFeeds(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool TakesRef(ScenarioVerb verb) {
  switch (verb) {
    case ScenarioVerb::kCheck:
    case ScenarioVerb::kUncheck:
    case ScenarioVerb::kType:
    case ScenarioVerb::kPhoto:
    case ScenarioVerb::kVideo:
    case ScenarioVerb::kRecord:
    case ScenarioVerb::kExpectPage:
    case ScenarioVerb::kOpen:
    case ScenarioVerb::kCollect:
      return true;
    default:
      return false;
  }
}

// Fills `step` from the words after the command; an empty result means the
// line is fine, else it says what is wrong.
std::string ParseArguments(std::string rest, ScenarioStep* step) {
  const char* name = VerbName(step->verb);
  if (TakesRef(step->verb)) {
    // A page name or a file name may hold blanks; a reference may not.
    if (step->verb == ScenarioVerb::kExpectPage || step->verb == ScenarioVerb::kOpen ||
        step->verb == ScenarioVerb::kCollect) {
      step->ref = TrimBlanks(rest);
      return step->ref.empty() ? std::string(name) + " needs a " + (step->verb == ScenarioVerb::kExpectPage ? "page name" : "file") : "";
    }
    step->ref = TakeWord(&rest);
    if (step->ref.empty()) return std::string(name) + " needs a node id or name";
    // The word cancel is accepted only after photo and video; for record it would be unexpected
    // text. Clearing rest lets the check for leftovers at the end pass.
    if ((step->verb == ScenarioVerb::kPhoto || step->verb == ScenarioVerb::kVideo) && TrimBlanks(rest) == "cancel") {
      step->cancel = true;
      rest.clear();
    }
    if (step->verb == ScenarioVerb::kType) {
      // One blank separates the reference from the text; the text is kept as written.
      if (!rest.empty() && IsBlank(rest[0])) rest.erase(0, 1);
      step->text = WithLineFeeds(rest);
      return "";
    }
  } else if (step->verb == ScenarioVerb::kCancel) {
    const std::string answer = TakeWord(&rest);
    if (answer != "yes" && answer != "no") return "cancel needs yes or no";
    step->yes = answer == "yes";
  } else if (step->verb == ScenarioVerb::kClock) {
    // Kept as written and may be empty; its form is not checked here.
    step->ref = TakeWord(&rest);
  } else if (step->verb == ScenarioVerb::kWait || step->verb == ScenarioVerb::kWaitGps) {
    const std::string seconds = TakeWord(&rest);
    char* end = nullptr;
    // An empty word gives -1 and leaves end null, so the range must be tested before *end is read.
    const long value = seconds.empty() ? -1 : std::strtol(seconds.c_str(), &end, 10);
    if (value < 0 || value > 86400 || *end != '\0') {
      return std::string(name) + " needs a number of seconds from 0 to 86400";
    }
    step->seconds = static_cast<int>(value);
  }
  if (!TrimBlanks(rest).empty()) return std::string("unexpected text after ") + name + ": '" + TrimBlanks(rest) + "'";
  return "";
}

}  // namespace

const char* VerbName(ScenarioVerb verb) {
  for (const VerbSpelling& v : kVerbs) {
    if (v.verb == verb) return v.name;
  }
  return "?";
}

bool ParseScenario(std::istream& in, std::vector<ScenarioStep>* steps, std::string* error) {
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // getline removes only the line feed, so a script with CRLF line ends would otherwise carry
    // the carriage return into names and typed text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string rest = line;
    const std::string word = TakeWord(&rest);
    // Skipped lines still count, as number advances in the loop header, so messages match the line
    // an editor shows.
    if (word.empty() || word[0] == '#') continue;
    ScenarioStep step;
    step.line = number;
    bool known = false;
    for (const VerbSpelling& v : kVerbs) {
      if (word == v.name) {
        step.verb = v.verb;
        known = true;
      }
    }
    std::string problem = known ? ParseArguments(rest, &step) : "unknown command '" + word + "'";
    if (!problem.empty()) {
      *error = "line " + std::to_string(number) + ": " + problem;
      return false;
    }
    steps->push_back(step);
  }
  return true;
}

bool ParseIsoUtc(const std::string& text, int64_t* unix_millis) {
  int year, month, day, hour, minute, second;
  int consumed = 0;
  // consumed is filled only once all six fields were read; "2010-08-24T12:00:00Z" gives 19,
  // leaving "Z".
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second,
                  &consumed) != 6) {
    return false;
  }
  const std::string rest = text.substr(static_cast<size_t>(consumed));
  if (!(rest.empty() || rest == "Z")) return false;
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  const std::time_t seconds = timegm(&tm);
  // timegm normalises 31 February into March: such a date is refused.
  std::tm back{};
  // The round trip also refuses 24:00:00, 60 seconds and month 13, which all carry into the next
  // unit. -1 is also the true value of the last second of 1969, which the year limit excludes
  // anyway.
  if (seconds == static_cast<std::time_t>(-1) || !gmtime_r(&seconds, &back) || back.tm_mday != day ||
      back.tm_mon != month - 1 || back.tm_hour != hour || back.tm_min != minute || back.tm_sec != second ||
      year < 1970) {
    return false;
  }
  *unix_millis = static_cast<int64_t>(seconds) * 1000;
  return true;
}

}  // namespace pxsurvey
