#include "document/walk_report_reader.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/json_value.h"
#include "platform/text.h"

namespace px {
namespace {

// Checks the shape of the report, naming the line of the first misfit.
class ShapeCheck {
 public:
  explicit ShapeCheck(std::string* problem) : problem_(problem) {}

  bool Fail(const JsonValue& at, const std::string& what) {
    *problem_ = "line " + std::to_string(at.line) + ": " + what;
    return false;
  }

  // An object holding exactly `keys` (and, when `others` is given, some of those).
  bool Keys(const JsonValue& object, std::initializer_list<const char*> keys, std::initializer_list<const char*> others,
            const char* what) {
    if (object.type != JsonValue::kObject) return Fail(object, std::string(what) + " is not an object");
    for (const char* key : keys) {
      if (!object.Member(key)) return Fail(object, std::string(what) + " lacks \"" + key + "\"");
    }
    for (const auto& member : object.members) {
      const auto same = [&](const char* key) { return member.first == key; };
      if (std::none_of(keys.begin(), keys.end(), same) && std::none_of(others.begin(), others.end(), same)) {
        return Fail(member.second, std::string(what) + " has the unknown key \"" + member.first + "\"");
      }
    }
    return true;
  }

  bool Count(const JsonValue& object, const char* key, int* out) {
    const JsonValue& v = *object.Member(key);
    if (v.type == JsonValue::kNumber && !v.is_integer) {
      return Fail(v, std::string("\"") + key + "\" is not a whole number");
    }
    if (v.type != JsonValue::kNumber || v.integer < 0 || v.integer > 2147483647) {
      return Fail(v, std::string("\"") + key + "\" is not a count");
    }
    *out = static_cast<int>(v.integer);
    return true;
  }

  bool Text(const JsonValue& object, const char* key, std::u16string* out) {
    const JsonValue& v = *object.Member(key);
    if (v.type != JsonValue::kString) return Fail(v, std::string("\"") + key + "\" is not a string");
    *out = v.text;
    return true;
  }

  bool Array(const JsonValue& object, const char* key) {
    const JsonValue& v = *object.Member(key);
    return v.type == JsonValue::kArray || Fail(v, std::string("\"") + key + "\" is not a list");
  }

 private:
  std::string* problem_;
};

}  // namespace

bool ReadWalkReportJson(const std::string& json, WalkReport* report, std::string* problem) {
  *report = WalkReport();
  JsonValue root;
  // The report nests three deep.
  if (!ParseJson(json, &root, problem, 8, "the report")) return false;
  ShapeCheck check(problem);
  if (!check.Keys(root, {"runs", "completed", "pages", "moves"},
                  {"never_reached", "script_failures", "dead_ends", "endless_routes", "messages", "route_lengths"},
                  "the walk report") ||
      !check.Count(root, "runs", &report->runs) || !check.Count(root, "completed", &report->completed) ||
      !check.Array(root, "pages") || !check.Array(root, "moves")) {
    return false;
  }
  for (const JsonValue& entry : root.Member("pages")->items) {
    std::u16string page;
    int count = 0;
    if (!check.Keys(entry, {"page", "count"}, {}, "a page entry") || !check.Text(entry, "page", &page) ||
        !check.Count(entry, "count", &count)) {
      return false;
    }
    report->pages.emplace_back(page, count);
  }
  for (const JsonValue& entry : root.Member("moves")->items) {
    std::u16string from, to;
    WalkReport::Move move;
    if (!check.Keys(entry, {"from", "to", "count", "jump"}, {}, "a move") || !check.Text(entry, "from", &from) ||
        !check.Text(entry, "to", &to) || !check.Count(entry, "count", &move.count)) {
      return false;
    }
    const JsonValue& jump = *entry.Member("jump");
    if (jump.type != JsonValue::kBool) return check.Fail(jump, "\"jump\" is not true or false");
    move.jump = jump.boolean;
    report->moves[{from, to}] = move;
  }
  return true;
}

}  // namespace px
