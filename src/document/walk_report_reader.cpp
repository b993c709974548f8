#include "document/walk_report_reader.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/text.h"

namespace px {
namespace {

// One JSON value as far as the report's shape needs it: its type and, for a
// scalar, its content. The items of a list or object are read by the caller
// as they come, or checked and dropped, so memory stays with what the report
// keeps, whatever the file holds.
struct Value {
  enum Type { kNull, kBool, kNumber, kString, kArray, kObject } type = kNull;
  bool boolean = false;
  long long number = 0;
  std::u16string text;
  int line = 1;
};

class Parser {
 public:
  explicit Parser(const std::string& text) : text_(text) {}

  bool Fail(int line, const std::string& what) {
    if (problem_.empty()) problem_ = "line " + std::to_string(line) + ": " + what;
    return false;
  }
  bool Fail(const std::string& what) { return Fail(line_, what); }
  const std::string& problem() const { return problem_; }
  int line() const { return line_; }

  void SkipBlanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r' || text_[at_] == '\n')) {
      if (text_[at_] == '\n') ++line_;
      ++at_;
    }
  }

  // The next character after blanks, 0 at the end.
  char Peek() {
    SkipBlanks();
    return at_ < text_.size() ? text_[at_] : 0;
  }

  bool AtEnd() {
    SkipBlanks();
    return at_ >= text_.size();
  }

  // Reads one value at `depth`: a scalar into `value`, a list or object only
  // checked (its type noted). `value` null: checked and dropped.
  bool ParseValue(Value* value, int depth) {
    if (depth > kMaxDepth) return Fail("nested too deep");
    Value ignored;
    if (!value) value = &ignored;
    const char c = Peek();
    value->line = line_;
    if (at_ >= text_.size()) return Fail("unexpected end");
    if (c == '{') {
      value->type = Value::kObject;
      return ParseMembers(depth, [&](const std::string&, int) { return ParseValue(nullptr, depth + 1); });
    }
    if (c == '[') {
      value->type = Value::kArray;
      return ParseItems([&] { return ParseValue(nullptr, depth + 1); });
    }
    if (c == '"') {
      value->type = Value::kString;
      return ParseString(value == &ignored ? nullptr : &value->text);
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

  // The members of the object that starts here, each handed to `member`
  // (key, line of its value) to read its value.
  template <typename Member>
  bool ParseMembers(int depth, Member member) {
    if (depth > kMaxDepth) return Fail("nested too deep");
    return ParseList('}', [&] {
      if (Peek() != '"') return Fail("expected a key");
      std::u16string key;
      if (!ParseString(&key)) return false;
      if (Peek() != ':') return Fail("expected :");
      ++at_;
      Peek();
      return member(Utf16ToUtf8(key), line_);
    });
  }

  // The items of the list that starts here, each read by `item`.
  template <typename Item>
  bool ParseItems(Item item) {
    return ParseList(']', item);
  }

 private:
  static constexpr int kMaxDepth = 8;  // the report nests three deep

  bool Literal(const char* word) {
    const std::string w(word);
    if (text_.compare(at_, w.size(), w) != 0) return false;
    at_ += w.size();
    return true;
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

  // A string into `out` (null: checked only). A character beyond the first
  // 65536 codes may come as UTF-8 or as the escapes of its two halves
  // (\ud83d\ude00); both give the same surrogate pair.
  bool ParseString(std::u16string* out) {
    ++at_;  // the opening quote
    size_t plain = at_;  // start of the UTF-8 bytes since the last escape
    auto take_plain = [&](size_t end) {
      if (out && end > plain) *out += Utf8ToUtf16(std::string_view(text_).substr(plain, end - plain));
    };
    if (out) out->clear();
    while (true) {
      if (at_ >= text_.size()) return Fail("unterminated string");
      const char c = text_[at_++];
      if (c == '"') break;
      if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in a string");
      if (c != '\\') continue;
      take_plain(at_ - 1);
      if (at_ >= text_.size()) return Fail("unterminated string");
      const char e = text_[at_++];
      char16_t unit = 0;
      switch (e) {
        case '"': unit = u'"'; break;
        case '\\': unit = u'\\'; break;
        case '/': unit = u'/'; break;
        case 'b': unit = u'\b'; break;
        case 'f': unit = u'\f'; break;
        case 'n': unit = u'\n'; break;
        case 'r': unit = u'\r'; break;
        case 't': unit = u'\t'; break;
        case 'u': {
          unsigned code = 0;
          if (!ParseHex4(&code)) return false;
          unit = static_cast<char16_t>(code);
          break;
        }
        default: return Fail("bad escape in a string");
      }
      if (out) out->push_back(unit);
      plain = at_;
    }
    take_plain(at_ - 1);
    return true;
  }

  // The items of an array or the members of an object up to `close`, each
  // read by `item`, separated by commas.
  template <typename Item>
  bool ParseList(char close, Item item) {
    ++at_;
    if (Peek() == close) return ++at_, true;
    while (true) {
      if (!item()) return false;
      const char next = Peek();
      if (next == ',') {
        ++at_;
      } else if (next == close) {
        return ++at_, true;
      } else {
        return Fail(std::string("expected , or ") + close);
      }
    }
  }

  const std::string& text_;
  size_t at_ = 0;
  int line_ = 1;
  std::string problem_;
};

// Checks the report in passes that each keep only what they need, so the
// first misfit is named in a fixed order (syntax, the report's keys, its
// counts and lists, the page entries, the moves) and memory stays with what
// the report keeps, whatever the file holds.
class ReportReader {
 public:
  ReportReader(const std::string& json, WalkReport* report) : json_(json), report_(report) {}

  bool Read() {
    std::vector<std::pair<std::string, int>> keys;  // the report's keys and the lines of their values
    int root_line = 1;
    if (!CheckSyntax(&keys, &root_line)) return false;
    for (const char* key : kRequired) {
      if (!Has(keys, key)) return Fail(root_line, std::string("the walk report lacks \"") + key + "\"");
    }
    for (const auto& [key, line] : keys) {
      if (!IsRequired(key) && !IsOptional(key)) {
        return Fail(line, "the walk report has the unknown key \"" + key + "\"");
      }
    }
    Value runs, completed, pages, moves;
    if (!Member("runs", [&](Parser& p) { return p.ParseValue(&runs, 1); }) ||
        !Member("completed", [&](Parser& p) { return p.ParseValue(&completed, 1); }) ||
        !Member("pages", [&](Parser& p) { return p.ParseValue(&pages, 1); }) ||
        !Member("moves", [&](Parser& p) { return p.ParseValue(&moves, 1); })) {
      return false;
    }
    if (!Count(runs, "runs", &report_->runs) || !Count(completed, "completed", &report_->completed) ||
        !IsList(pages, "pages") || !IsList(moves, "moves")) {
      return false;
    }
    return Member("pages", [&](Parser& p) { return p.ParseItems([&] { return PageEntry(p); }); }) &&
           Member("moves", [&](Parser& p) { return p.ParseItems([&] { return MoveEntry(p); }); });
  }

  const std::string& problem() const { return problem_; }

 private:
  static constexpr const char* kRequired[] = {"runs", "completed", "pages", "moves"};

  static bool IsRequired(const std::string& key) {
    for (const char* k : kRequired) {
      if (key == k) return true;
    }
    return false;
  }
  static bool IsOptional(const std::string& key) {
    for (const char* k :
         {"never_reached", "script_failures", "dead_ends", "endless_routes", "messages", "route_lengths"}) {
      if (key == k) return true;
    }
    return false;
  }
  static bool Has(const std::vector<std::pair<std::string, int>>& keys, const char* key) {
    for (const auto& entry : keys) {
      if (entry.first == key) return true;
    }
    return false;
  }

  bool Fail(int line, const std::string& what) {
    problem_ = "line " + std::to_string(line) + ": " + what;
    return false;
  }
  // A misfit the parser found, unless a check here has named one already.
  bool Failed(const Parser& parser) {
    if (problem_.empty()) problem_ = parser.problem();
    return false;
  }

  // The whole text is JSON and an object; its keys noted.
  bool CheckSyntax(std::vector<std::pair<std::string, int>>* keys, int* root_line) {
    Parser parser(json_);
    if (parser.AtEnd()) return parser.Fail("unexpected end") || Failed(parser);
    *root_line = parser.line();
    const bool object = parser.Peek() == '{';
    const bool read = object ? parser.ParseMembers(0, [&](const std::string& key, int line) {
      keys->emplace_back(key, line);
      return parser.ParseValue(nullptr, 1);
    })
                             : parser.ParseValue(nullptr, 0);
    if (!read) return Failed(parser);
    if (!parser.AtEnd()) return parser.Fail("text after the report") || Failed(parser);
    return object || Fail(*root_line, "the walk report is not an object");
  }

  // Reads the value of the first member named `key` with `read`; the rest is skipped.
  template <typename Read>
  bool Member(const char* key, Read read) {
    Parser parser(json_);
    parser.Peek();
    bool done = false;
    const bool ok = parser.ParseMembers(0, [&](const std::string& name, int) {
      if (done || name != key) return parser.ParseValue(nullptr, 1);
      done = true;
      return read(parser);
    });
    return ok || Failed(parser);
  }

  // An object of `keys` (first occurrences count), each value read shallow
  // into `values`; names the first misfit as the report's checks do.
  template <size_t N>
  bool Entry(Parser& parser, const char* (&keys)[N], Value (&values)[N], const char* what) {
    Value entry;
    if (parser.Peek() != '{') {
      return (parser.ParseValue(&entry, 2) || Failed(parser)) &&
             Fail(entry.line, std::string(what) + " is not an object");
    }
    const int line = parser.line();
    bool seen[N] = {};
    std::string unknown;
    int unknown_line = 0;
    const bool read = parser.ParseMembers(2, [&](const std::string& key, int value_line) {
      for (size_t i = 0; i < N; ++i) {
        if (key != keys[i] || seen[i]) continue;
        seen[i] = true;
        return parser.ParseValue(&values[i], 3);
      }
      if (unknown_line == 0 && !std::any_of(keys, keys + N, [&](const char* k) { return key == k; })) {
        unknown = key;
        unknown_line = value_line;
      }
      return parser.ParseValue(nullptr, 3);
    });
    if (!read) return Failed(parser);
    for (size_t i = 0; i < N; ++i) {
      if (!seen[i]) return Fail(line, std::string(what) + " lacks \"" + keys[i] + "\"");
    }
    if (unknown_line) return Fail(unknown_line, std::string(what) + " has the unknown key \"" + unknown + "\"");
    return true;
  }

  bool PageEntry(Parser& parser) {
    const char* keys[] = {"page", "count"};
    Value values[2];
    int count = 0;
    if (!Entry(parser, keys, values, "a page entry") || !Text(values[0], "page") ||
        !Count(values[1], "count", &count)) {
      return false;
    }
    report_->pages.emplace_back(std::move(values[0].text), count);
    return true;
  }

  bool MoveEntry(Parser& parser) {
    const char* keys[] = {"from", "to", "count", "jump"};
    Value values[4];
    WalkReport::Move move;
    if (!Entry(parser, keys, values, "a move") || !Text(values[0], "from") || !Text(values[1], "to") ||
        !Count(values[2], "count", &move.count)) {
      return false;
    }
    if (values[3].type != Value::kBool) return Fail(values[3].line, "\"jump\" is not true or false");
    move.jump = values[3].boolean;
    report_->moves[{std::move(values[0].text), std::move(values[1].text)}] = move;
    return true;
  }

  bool Count(const Value& v, const std::string& key, int* out) {
    if (v.type != Value::kNumber || v.number < 0 || v.number > 2147483647) {
      return Fail(v.line, "\"" + key + "\" is not a count");
    }
    *out = static_cast<int>(v.number);
    return true;
  }

  bool Text(const Value& v, const char* key) {
    return v.type == Value::kString || Fail(v.line, std::string("\"") + key + "\" is not a string");
  }

  bool IsList(const Value& v, const char* key) {
    return v.type == Value::kArray || Fail(v.line, std::string("\"") + key + "\" is not a list");
  }

  const std::string& json_;
  WalkReport* report_;
  std::string problem_;
};

}  // namespace

bool ReadWalkReportJson(const std::string& json, WalkReport* report, std::string* problem) {
  *report = WalkReport();
  ReportReader reader(json, report);
  if (reader.Read()) return true;
  *problem = reader.problem();
  *report = WalkReport();
  return false;
}

}  // namespace px
