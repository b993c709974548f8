/*
 * Turns JSON text into a tree of JsonValue by recursive descent, and writes doubles back as text.
 * ParseJson resets the caller's value and runs one Parser over it; ParseValue looks at the next
 * character and hands over to the reader for that kind, and arrays and objects call back into it
 * one level deeper. The readers share at_, the next unread byte, and line_. A failure unwinds
 * through false returns to ParseDocument, which builds the message.
 */
#include "platform/json_value.h"

#include <charconv>
#include <cmath>

#include "platform/text.h"

namespace px {
namespace {

class Parser {
 public:
  Parser(std::string_view text, int max_depth) : text_(text), max_depth_(max_depth) {}

  bool ParseDocument(JsonValue* value, std::string* problem, const std::string& what_it_is) {
    bool ok = ParseValue(value, 0);
    SkipBlanks();
    if (ok && at_ != text_.size()) ok = Fail("text after " + what_it_is);
    if (!ok) *problem = "line " + std::to_string(line_) + ": " + problem_;
    return ok;
  }

 private:
  bool Fail(const std::string& what) {
    problem_ = what;
    return false;
  }

  bool AtChar(char c) const { return at_ < text_.size() && text_[at_] == c; }
  bool AtDigit() const { return at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9'; }

  void SkipBlanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r' || text_[at_] == '\n')) {
      if (text_[at_] == '\n') ++line_;
      ++at_;
    }
  }

  bool Literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  bool ParseValue(JsonValue* value, int depth) {
    // The outermost value has depth 0, so a limit of 1 accepts [[]] but fails on [[1]], whose
    // number sits at depth 2. The check also bounds the recursion, and with it the stack.
    if (depth > max_depth_) return Fail("nested too deep");
    SkipBlanks();
    value->line = line_;
    if (at_ >= text_.size()) return Fail("unexpected end");
    const char c = text_[at_];
    if (c == '{') return ParseObject(value, depth);
    if (c == '[') return ParseArray(value, depth);
    if (c == '"') {
      value->type = JsonValue::kString;
      return ParseString(&value->text);
    }
    if (c == '-' || (c >= '0' && c <= '9')) return ParseNumber(value);
    const bool is_true = Literal("true");
    if (is_true || Literal("false")) {
      value->type = JsonValue::kBool;
      value->boolean = is_true;
      return true;
    }
    // Nothing to set: a value arrives freshly constructed, with kNull as its type.
    if (Literal("null")) return true;
    return Fail("not a JSON value");
  }

  // -?digits[.digits][(e|E)[+-]digits], as JSON writes numbers.
  bool ParseNumber(JsonValue* value) {
    const size_t start = at_;
    if (AtChar('-')) ++at_;
    if (!AtDigit()) return Fail("not a number");
    // A leading zero stands alone: of 012 only the 0 is read here, and the caller then fails on
    // the 1.
    if (AtChar('0')) {
      ++at_;
    } else {
      while (AtDigit()) ++at_;
    }
    bool whole = true;
    if (AtChar('.')) {
      ++at_;
      if (!AtDigit()) return Fail("no digits after the decimal point");
      while (AtDigit()) ++at_;
      whole = false;
    }
    if (AtChar('e') || AtChar('E')) {
      ++at_;
      if (AtChar('+') || AtChar('-')) ++at_;
      if (!AtDigit()) return Fail("no digits in the exponent");
      while (AtDigit()) ++at_;
      whole = false;
    }
    const char* first = text_.data() + start;
    const char* last = text_.data() + at_;
    if (std::from_chars(first, last, value->number).ec != std::errc()) return Fail("a number out of range");
    value->type = JsonValue::kNumber;
    // The same characters are read again as a long long, because a double holds every whole number
    // exactly only up to 2^53. 1e2 and 1.0 do not count as integers, and 9223372036854775808 is
    // one too large, so these set number alone.
    value->is_integer = whole && std::from_chars(first, last, value->integer).ec == std::errc();
    return true;
  }

  bool ParseHex4(unsigned* unit) {
    // at_ never passes the end of the text, so the subtraction cannot wrap.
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

  // Unescaped bytes gather in plain and are converted together, so a UTF-8 character of several
  // bytes is not cut apart. A raw line break fails as a control character, so line_ needs no
  // counting here.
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
    if (AtChar(close)) return ++at_, true;
    // After a comma another item must follow, so [1,] fails in the item reader, at the closing
    // bracket.
    while (true) {
      if (!item()) return false;
      SkipBlanks();
      if (AtChar(',')) {
        ++at_;
      } else if (AtChar(close)) {
        return ++at_, true;
      } else {
        return Fail(std::string("expected , or ") + close);
      }
    }
  }

  bool ParseArray(JsonValue* value, int depth) {
    value->type = JsonValue::kArray;
    return ParseList(']', [&] {
      // The item is built in place. Parsing it grows only its own vectors, so the reference from
      // back() stays valid.
      value->items.emplace_back();
      return ParseValue(&value->items.back(), depth + 1);
    });
  }

  bool ParseObject(JsonValue* value, int depth) {
    value->type = JsonValue::kObject;
    return ParseList('}', [&] {
      SkipBlanks();
      if (!AtChar('"')) return Fail("expected a key");
      std::u16string key;
      if (!ParseString(&key)) return false;
      SkipBlanks();
      if (!AtChar(':')) return Fail("expected :");
      ++at_;
      // A repeated key is kept as a further member; Member finds the first one.
      value->members.emplace_back(Utf16ToUtf8(key), JsonValue());
      return ParseValue(&value->members.back().second, depth + 1);
    });
  }

  std::string_view text_;
  int max_depth_;
  size_t at_ = 0;
  int line_ = 1;
  std::string problem_;
};

}  // namespace

const JsonValue* JsonValue::Member(const std::string& key) const {
  for (const auto& [name, value] : members) {
    if (name == key) return &value;
  }
  return nullptr;
}

// On success problem is left as it was; on failure value may hold the part of the tree read so
// far.
bool ParseJson(std::string_view text, JsonValue* value, std::string* problem, int max_depth,
               const std::string& what_it_is) {
  *value = JsonValue();
  return Parser(text, max_depth).ParseDocument(value, problem, what_it_is);
}

std::string JsonNumber(double number) {
  // JSON has no notation for infinity or NaN.
  if (!std::isfinite(number)) return "null";
  char text[64];
  // The shortest form of a double fits in 64 characters with room to spare.
  const auto result = std::to_chars(text, text + sizeof text, number);
  return std::string(text, result.ptr);
}

}  // namespace px
