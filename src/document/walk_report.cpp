#include "document/walk_report.h"

#include "platform/json_text.h"
#include "platform/text.h"
#include "script/script_status.h"

namespace px {
namespace {

std::string Number(int n) { return std::to_string(n); }

// `"key": [items]` with one item a line.
template <typename Container, typename Item>
std::string Array(const char* key, const Container& items, Item item) {
  std::string out = std::string("  \"") + key + "\": [";
  bool first = true;
  for (const auto& entry : items) {
    out += (first ? "\n    " : ",\n    ") + item(entry);
    first = false;
  }
  return out + (first ? "]" : "\n  ]");
}

// `{"page": ..., "count": n}` for a page -> count map.
std::string PageCounts(const char* key, const std::map<std::u16string, int>& counts) {
  return Array(key, counts, [](const auto& e) {
    return "{\"page\": " + JsonString(e.first) + ", \"count\": " + Number(e.second) + "}";
  });
}

}  // namespace

std::string WalkReportJson(const WalkReport& r) {
  std::string out = "{\n";
  out += "  \"runs\": " + Number(r.runs) + ",\n";
  out += "  \"completed\": " + Number(r.completed) + ",\n";
  out += Array("pages", r.pages, [](const auto& e) {
    return "{\"page\": " + JsonString(e.first) + ", \"count\": " + Number(e.second) + "}";
  }) + ",\n";
  out += Array("never_reached", r.NeverReached(), [](const auto& e) { return JsonString(e); }) + ",\n";
  out += Array("moves", r.moves, [](const auto& e) {
    return "{\"from\": " + JsonString(e.first.first) + ", \"to\": " + JsonString(e.first.second) +
           ", \"count\": " + Number(e.second.count) + ", \"jump\": " + (e.second.jump ? "true" : "false") + "}";
  }) + ",\n";
  out += Array("script_failures", r.script_failures, [](const ScriptFailureRecord& f) {
    return "{\"page\": " + JsonString(f.page) + ", \"script\": " + JsonString(f.script) + ", \"status\": " +
           JsonString(Utf8ToUtf16(ScriptStatusName(f.status))) + ", \"count\": " + Number(f.count) + "}";
  }) + ",\n";
  out += PageCounts("dead_ends", r.dead_ends) + ",\n";
  out += PageCounts("endless_routes", r.endless_routes) + ",\n";
  out += Array("messages", r.messages, [](const auto& e) {
    return "{\"page\": " + JsonString(e.first.first) + ", \"text\": " + JsonString(e.first.second) +
           ", \"count\": " + Number(e.second) + "}";
  }) + ",\n";
  out += Array("route_lengths", r.route_lengths, [](const auto& e) {
    return "{\"pages\": " + Number(e.first) + ", \"count\": " + Number(e.second) + "}";
  }) + "\n}\n";
  return out;
}

std::string WalkSummary(const WalkReport& r) {
  std::string out = Number(r.completed) + " of " + Number(r.runs) + " interviews completed\n";
  int reached = 0;
  for (const auto& page : r.pages) reached += page.second > 0;
  out += Number(reached) + " of " + Number(static_cast<int>(r.pages.size())) + " pages reached\n";
  for (const std::u16string& name : r.NeverReached()) out += "never reached: " + Utf16ToUtf8(name) + "\n";
  for (const ScriptFailureRecord& f : r.script_failures) {
    out += "script failed on " + Utf16ToUtf8(f.page) + " (" + ScriptStatusName(f.status) + ", " +
           Number(f.count) + "x): " + Utf16ToUtf8(f.script) + "\n";
  }
  for (const auto& [page, count] : r.dead_ends) {
    out += "dead end: " + Utf16ToUtf8(page) + " refused every answer (" + Number(count) + "x)\n";
  }
  for (const auto& [page, count] : r.endless_routes) {
    out += "endless route through " + Utf16ToUtf8(page) + " (" + Number(count) + "x)\n";
  }
  for (const auto& [key, count] : r.messages) {
    out += "message on " + Utf16ToUtf8(key.first) + " (" + Number(count) + "x): " + Utf16ToUtf8(key.second) + "\n";
  }
  return out;
}

}  // namespace px
