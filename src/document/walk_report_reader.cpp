#include "document/walk_report_reader.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/text.h"

namespace px {
namespace {

// A parsed JSON value; the report holds only integers, so numbers are whole.
struct Value {
  enum Type { kNull, kBool, kNumber, kString, kArray, kObject } type = kNull;
  bool boolean = false;
  long long number = 0;
  std::u16string text;
  std::vector<Value> items;
  std::vector<std::pair<std::string, Value>> members;
  int line = 1;

  const Value* Member(const std::string& key) const {
    for (const auto& [name, value] : members) {
      if (name == key) return &value;
    }
    return nullptr;
  }
};

class Parser {
 public:
  explicit Parser(const std::string& text) : text_(text) {}

  bool ParseDocument(Value* value, std::string* problem) {
    bool ok = ParseValue(value, 0);
    SkipBlanks();
    if (ok && at_ != text_.size()) ok = Fail("text after the report");
    if (!ok) *problem = "line " + std::to_string(line_) + ": " + problem_;
    return ok;
  }

 private:
  static constexpr int kMaxDepth = 8;  // the report nests three deep

  bool Fail(const std::string& what) {
    problem_ = what;
    return false;
  }

  void SkipBlanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r' || text_[at_] == '\n')) {
      if (text_[at_] == '\n') ++line_;
      ++at_;
    }
  }

  bool Literal(const char* word) {
    const std::string w(word);
    if (text_.compare(at_, w.size(), w) != 0) return false;
    at_ += w.size();
    return true;
  }

  bool ParseValue(Value* value, int depth) {
    if (depth > kMaxDepth) return Fail("nested too deep");
    SkipBlanks();
    value->line = line_;
    if (at_ >= text_.size()) return Fail("unexpected end");
    const char c = text_[at_];
    if (c == '{') return ParseObject(value, depth);
    if (c == '[') return ParseArray(value, depth);
    if (c == '"') {
      value->type = Value::kString;
      return ParseString(&value->text);
    }
    if (c == '-' || (c >= '0' && c <= '9')) return ParseNumber(value);
    const bool is_true = Literal("true");
    if (is_true || Literal("false")) {
      value->type = Value::kBool;
      value->boolean = is_true;
      return true;
    }
    if (Literal("null")) return true;
    return Fail("not a JSON value");
  }

  bool ParseNumber(Value* value) {
    const size_t start = at_;
    if (text_[at_] == '-') ++at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    const size_t digits = at_ - start - (text_[start] == '-' ? 1 : 0);
    if (digits == 0 || digits > 12) return Fail("a count must be a whole number of at most 12 digits");
    if (at_ < text_.size() && (text_[at_] == '.' || text_[at_] == 'e' || text_[at_] == 'E')) {
      return Fail("a count must be a whole number");
    }
    value->type = Value::kNumber;
    value->number = std::stoll(text_.substr(start, at_ - start));
    return true;
  }

  bool ParseHex4(unsigned* unit) {
    if (text_.size() - at_ < 4) return Fail("short \\u escape");
    *unit = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = text_[at_++];
      const int digit = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10
                                                       : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
      if (digit < 0) return Fail("bad \\u escape");
      *unit = *unit * 16 + static_cast<unsigned>(digit);
    }
    return true;
  }

  bool ParseString(std::u16string* out) {
    ++at_;  // the opening quote
    std::string plain;  // UTF-8 bytes since the last escape
    out->clear();
    while (true) {
      if (at_ >= text_.size()) return Fail("unterminated string");
      const char c = text_[at_++];
      if (c == '"') break;
      if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in a string");
      if (c != '\\') {
        plain.push_back(c);
        continue;
      }
      *out += Utf8ToUtf16(plain);
      plain.clear();
      if (at_ >= text_.size()) return Fail("unterminated string");
      const char e = text_[at_++];
      switch (e) {
        case '"': out->push_back(u'"'); break;
        case '\\': out->push_back(u'\\'); break;
        case '/': out->push_back(u'/'); break;
        case 'b': out->push_back(u'\b'); break;
        case 'f': out->push_back(u'\f'); break;
        case 'n': out->push_back(u'\n'); break;
        case 'r': out->push_back(u'\r'); break;
        case 't': out->push_back(u'\t'); break;
        case 'u': {
          unsigned unit = 0;
          if (!ParseHex4(&unit)) return false;
          out->push_back(static_cast<char16_t>(unit));
          break;
        }
        default: return Fail("bad escape in a string");
      }
    }
    *out += Utf8ToUtf16(plain);
    return true;
  }

  // The items of an array or the members of an object up to `close`, each
  // read by `item`, separated by commas.
  template <typename Item>
  bool ParseList(char close, Item item) {
    ++at_;
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] == close) return ++at_, true;
    while (true) {
      if (!item()) return false;
      SkipBlanks();
      if (at_ < text_.size() && text_[at_] == ',') {
        ++at_;
      } else if (at_ < text_.size() && text_[at_] == close) {
        return ++at_, true;
      } else {
        return Fail(std::string("expected , or ") + close);
      }
    }
  }

  bool ParseArray(Value* value, int depth) {
    value->type = Value::kArray;
    return ParseList(']', [&] {
      value->items.emplace_back();
      return ParseValue(&value->items.back(), depth + 1);
    });
  }

  bool ParseObject(Value* value, int depth) {
    value->type = Value::kObject;
    return ParseList('}', [&] {
      SkipBlanks();
      if (at_ >= text_.size() || text_[at_] != '"') return Fail("expected a key");
      std::u16string key;
      if (!ParseString(&key)) return false;
      SkipBlanks();
      if (at_ >= text_.size() || text_[at_] != ':') return Fail("expected :");
      ++at_;
      value->members.emplace_back(Utf16ToUtf8(key), Value());
      return ParseValue(&value->members.back().second, depth + 1);
    });
  }

  const std::string& text_;
  size_t at_ = 0;
  int line_ = 1;
  std::string problem_;
};

// Checks the shape of the report, naming the line of the first misfit.
class ShapeCheck {
 public:
  explicit ShapeCheck(std::string* problem) : problem_(problem) {}

  bool Fail(const Value& at, const std::string& what) {
    *problem_ = "line " + std::to_string(at.line) + ": " + what;
    return false;
  }

  // An object holding exactly `keys` (and, when `others` is given, some of those).
  bool Keys(const Value& object, std::initializer_list<const char*> keys, std::initializer_list<const char*> others,
            const char* what) {
    if (object.type != Value::kObject) return Fail(object, std::string(what) + " is not an object");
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

  bool Count(const Value& object, const char* key, int* out) {
    const Value& v = *object.Member(key);
    if (v.type != Value::kNumber || v.number < 0 || v.number > 2147483647) {
      return Fail(v, std::string("\"") + key + "\" is not a count");
    }
    *out = static_cast<int>(v.number);
    return true;
  }

  bool Text(const Value& object, const char* key, std::u16string* out) {
    const Value& v = *object.Member(key);
    if (v.type != Value::kString) return Fail(v, std::string("\"") + key + "\" is not a string");
    *out = v.text;
    return true;
  }

  bool Array(const Value& object, const char* key) {
    const Value& v = *object.Member(key);
    return v.type == Value::kArray || Fail(v, std::string("\"") + key + "\" is not a list");
  }

 private:
  std::string* problem_;
};

}  // namespace

bool ReadWalkReportJson(const std::string& json, WalkReport* report, std::string* problem) {
  *report = WalkReport();
  Value root;
  if (!Parser(json).ParseDocument(&root, problem)) return false;
  ShapeCheck check(problem);
  if (!check.Keys(root, {"runs", "completed", "pages", "moves"},
                  {"never_reached", "script_failures", "dead_ends", "endless_routes", "messages", "route_lengths"},
                  "the walk report") ||
      !check.Count(root, "runs", &report->runs) || !check.Count(root, "completed", &report->completed) ||
      !check.Array(root, "pages") || !check.Array(root, "moves")) {
    return false;
  }
  for (const Value& entry : root.Member("pages")->items) {
    std::u16string page;
    int count = 0;
    if (!check.Keys(entry, {"page", "count"}, {}, "a page entry") || !check.Text(entry, "page", &page) ||
        !check.Count(entry, "count", &count)) {
      return false;
    }
    report->pages.emplace_back(page, count);
  }
  for (const Value& entry : root.Member("moves")->items) {
    std::u16string from, to;
    WalkReport::Move move;
    if (!check.Keys(entry, {"from", "to", "count", "jump"}, {}, "a move") || !check.Text(entry, "from", &from) ||
        !check.Text(entry, "to", &to) || !check.Count(entry, "count", &move.count)) {
      return false;
    }
    const Value& jump = *entry.Member("jump");
    if (jump.type != Value::kBool) return check.Fail(jump, "\"jump\" is not true or false");
    move.jump = jump.boolean;
    report->moves[{from, to}] = move;
  }
  return true;
}

}  // namespace px
