/*
 * Turns an interview's log into JSON Lines and back. Writing goes through ObjectLine, which
 * strings members together in call order; reading parses each line into a JsonValue and lets
 * Members copy the typed fields out, remembering the first that does not fit. TextKey and
 * IsCapture choose keys on both sides, so a written event is read back under the same names.
 * ReadParadataFile drives the reading: LineSource cuts the stream into numbered lines, the first
 * one with content must be the header, later ones are events, and the first failure ends the read.
 */
#include "results/paradata_json.h"

#include <streambuf>

#include "platform/json_text.h"
#include "platform/json_value.h"
#include "platform/text.h"

namespace px {
namespace {

// Written as the header's "paradata" member; ParseHeader refuses any other number.
constexpr int kFormat = 1;
// The longest line a log writes is an answer with its value and the value
// before; a line longer than this is no log's.
constexpr size_t kMaxLineBytes = 1 << 20;

// The keys of one JSON object, written in the order they are added.
class ObjectLine {
 public:
  ObjectLine& Text(const char* key, const std::u16string& value) {
    Key(key);
    out_ += JsonString(value);
    return *this;
  }
  ObjectLine& Integer(const char* key, int64_t value) {
    Key(key);
    out_ += std::to_string(value);
    return *this;
  }
  ObjectLine& Number(const char* key, double value) {
    Key(key);
    out_ += JsonNumber(value);
    return *this;
  }
  ObjectLine& Flag(const char* key, bool value) {
    Key(key);
    out_ += value ? "true" : "false";
    return *this;
  }
  std::string Done() const { return out_ + "}"; }

 private:
  // The opening brace alone makes the size 1, so only the first member goes without a comma. The
  // key is added unescaped and must therefore be a plain literal.
  void Key(const char* key) {
    out_ += out_.size() > 1 ? ",\"" : "\"";
    out_ += key;
    out_ += "\":";
  }
  std::string out_ = "{";
};

// The key under which an event's `text` stands, by kind.
const char* TextKey(ParadataEventKind kind) {
  switch (kind) {
    case ParadataEventKind::kRefused: return "message";
    case ParadataEventKind::kAnswerChanged: return "value";
    case ParadataEventKind::kSaved: return "member";
    // Null tells the writer and the reader of events that this kind carries no text.
    default: return nullptr;
  }
}

bool IsCapture(ParadataEventKind kind) {
  return kind == ParadataEventKind::kCaptureStarted || kind == ParadataEventKind::kCaptureStopped ||
         kind == ParadataEventKind::kCaptureFailed;
}

// Reads typed members of one object; the first misfit is kept.
class Members {
 public:
  explicit Members(const JsonValue& object) : object_(object) {}

  // An absent member is no misfit: the target keeps the value it had. A field that must be there
  // needs Require as well.
  void Text(const char* key, std::u16string* out) {
    const JsonValue* v = Find(key);
    if (v && v->type != JsonValue::kString) Misfit(key, "is not a text");
    if (v && v->type == JsonValue::kString) *out = v->text;
  }
  template <typename Int>
  void Integer(const char* key, Int* out) {
    const JsonValue* v = Find(key);
    if (!v) return;
    // The cast and comparison refuse a number the target type cannot hold. For example, 3000000000
    // cast to a 32-bit int gives -1294967296, which differs, so it is reported and not stored
    // wrapped.
    if (v->type != JsonValue::kNumber || !v->is_integer || static_cast<Int>(v->integer) != v->integer) {
      Misfit(key, "is not a whole number");
      return;
    }
    *out = static_cast<Int>(v->integer);
  }
  void Number(const char* key, double* out) {
    const JsonValue* v = Find(key);
    if (v && v->type != JsonValue::kNumber) Misfit(key, "is not a number");
    if (v && v->type == JsonValue::kNumber) *out = v->number;
  }
  void Flag(const char* key, bool* out) {
    const JsonValue* v = Find(key);
    if (v && v->type != JsonValue::kBool) Misfit(key, "is not true or false");
    if (v && v->type == JsonValue::kBool) *out = v->boolean;
  }
  bool Has(const char* key) const { return object_.Member(key) != nullptr; }
  void Require(const char* key) {
    if (!Has(key)) Misfit(key, "is missing");
  }
  const std::string& problem() const { return problem_; }

 private:
  const JsonValue* Find(const char* key) const { return object_.Member(key); }
  void Misfit(const char* key, const char* what) {
    // Later misfits are dropped, so the order of the calls decides which one is reported.
    if (problem_.empty()) problem_ = std::string("\"") + key + "\" " + what;
  }

  const JsonValue& object_;
  std::string problem_;
};

// One JSON object on a line; false with `problem` when the line is another thing.
bool ParseObjectLine(std::string_view line, JsonValue* value, std::string* problem) {
  std::string what;
  // A line holds one flat object; a little nesting is allowed for what
  // later versions may add.
  if (!ParseJson(line, value, &what, 4, "the object")) {
    // The parser counts lines inside the text; the caller names the file's line.
    const size_t colon = what.find(": ");
    *problem = colon == std::string::npos ? what : what.substr(colon + 2);
    return false;
  }
  if (value->type != JsonValue::kObject) {
    *problem = "not a JSON object";
    return false;
  }
  return true;
}

// Writes into `header` as it goes, so a failure can leave it half filled; ReadParadataFile
// therefore passes a local one.
bool ParseHeader(std::string_view line, ParadataHeader* header, std::string* problem) {
  JsonValue value;
  if (!ParseObjectLine(line, &value, problem)) return false;
  Members m(value);
  int format = 0;
  m.Integer("paradata", &format);
  if (!m.Has("paradata") || !m.problem().empty()) {
    *problem = "not a paradata log (the first line lacks \"paradata\")";
    return false;
  }
  // Tested before the other members are read, so that a log of another format is reported by its
  // number and not by some field that does not fit.
  if (format != kFormat) {
    *problem = "paradata format " + std::to_string(format) + " is not known";
    return false;
  }
  // Of the members that follow only the start is compulsory; the others keep their defaults when
  // absent.
  m.Require("start");
  m.Text("device", &header->device);
  m.Text("company", &header->company);
  m.Text("survey", &header->survey);
  m.Text("survey_name", &header->survey_name);
  m.Text("member", &header->member);
  m.Integer("start", &header->start);
  m.Flag("values", &header->values);
  m.Flag("positions", &header->positions);
  *problem = m.problem();
  return problem->empty();
}

// Hands out the lines of a stream, without their line ends, refusing a line
// longer than `kMaxLineBytes` instead of holding it.
class LineSource {
 public:
  // Works on the stream's buffer directly, so the stream's own state flags are neither tested here
  // nor set at the end of the file.
  explicit LineSource(std::istream& in) : in_(in.rdbuf()) {}

  // False at the end of the stream; `too_long` is set for an endless line.
  bool Next(std::string* line, bool* too_long) {
    line->clear();
    *too_long = false;
    if (!in_) return false;
    int c = in_->sbumpc();
    // The end before a first character means there is no further line. A closing "\n" therefore
    // adds no empty line, while a last line without one is still handed out.
    if (c == std::char_traits<char>::eof()) return false;
    ++number_;
    for (; c != std::char_traits<char>::eof() && c != '\n'; c = in_->sbumpc()) {
      // A line of exactly 1048576 bytes passes; one byte more, even a "\r", makes it too long. The
      // rest of such a line stays unread, so the caller has to stop there.
      if (line->size() == kMaxLineBytes) {
        *too_long = true;
        return true;
      }
      line->push_back(static_cast<char>(c));
    }
    if (!line->empty() && line->back() == '\r') line->pop_back();
    return true;
  }
  int number() const { return number_; }

 private:
  std::streambuf* in_;
  int number_ = 0;
};

}  // namespace

// A field added to the header belongs here as well as in ParadataHeaderLine and ParseHeader, or
// two different headers compare equal.
bool ParadataHeader::operator==(const ParadataHeader& o) const {
  return device == o.device && company == o.company && survey == o.survey && survey_name == o.survey_name &&
         member == o.member && start == o.start && values == o.values && positions == o.positions;
}

std::string ParadataEventLine(const ParadataEvent& e) {
  ObjectLine line;
  line.Integer("t", e.time).Text("event", Utf8ToUtf16(ParadataEventName(e.kind)));
  switch (e.kind) {
    case ParadataEventKind::kPageShown:
    case ParadataEventKind::kPageLeft:
    case ParadataEventKind::kRefused:
      line.Integer("page", e.page).Text("name", e.name);
      break;
    case ParadataEventKind::kAnswerChanged:
    case ParadataEventKind::kCaptureStarted:
    case ParadataEventKind::kCaptureStopped:
    case ParadataEventKind::kCaptureFailed:
      line.Integer("page", e.page).Text("item", e.item).Text("name", e.name);
      break;
    case ParadataEventKind::kPosition:
      line.Integer("page", e.page)
          .Number("lat", e.latitude)
          .Number("lon", e.longitude)
          .Integer("satellites", e.satellites)
          .Integer("fix", e.fix);
      break;
    // The remaining kinds need no page or item; their line has the time and the event name, and
    // for a saved interview the member id added below.
    default: break;
  }
  if (e.kind == ParadataEventKind::kPageLeft) {
    line.Text("via", e.how);
    // Left out when there is no page number above 0; the reader then keeps the default of `to`.
    if (e.to > 0) line.Integer("to", e.to);
  }
  if (IsCapture(e.kind)) line.Text("media", e.how);
  if (e.kind == ParadataEventKind::kAnswerChanged) {
    line.Flag("revised", e.revised);
    // `with_value` rules both texts: the answer before is written here and the new one below, or
    // neither.
    if (e.with_value) line.Text("previous", e.previous);
  }
  const char* text_key = TextKey(e.kind);
  if (text_key && (e.kind != ParadataEventKind::kAnswerChanged || e.with_value)) line.Text(text_key, e.text);
  return line.Done();
}

bool ParseParadataEvent(std::string_view text, ParadataEvent* event, std::string* problem) {
  JsonValue value;
  if (!ParseObjectLine(text, &value, problem)) return false;
  Members m(value);
  ParadataEvent e;
  std::u16string name;
  m.Require("t");
  m.Require("event");
  m.Integer("t", &e.time);
  m.Text("event", &name);
  // Stops here when the time or the name did not fit, because the kind found from the name decides
  // which keys are looked up next.
  if (!m.problem().empty()) {
    *problem = m.problem();
    return false;
  }
  if (!ParadataEventKindNamed(Utf16ToUtf8(name), &e.kind)) {
    *problem = "unknown event \"" + Utf16ToUtf8(name) + "\"";
    return false;
  }
  // Page, name, item and the position figures are read whatever the kind is. A key that is not
  // looked up is ignored, so additional members do not make a line fail.
  m.Integer("page", &e.page);
  m.Text("name", &e.name);
  m.Text("item", &e.item);
  m.Text(IsCapture(e.kind) ? "media" : "via", &e.how);
  m.Integer("to", &e.to);
  if (const char* text_key = TextKey(e.kind)) {
    // The flag has no key of its own: the presence of "value" restores it, even when the value is
    // an empty text.
    e.with_value = e.kind == ParadataEventKind::kAnswerChanged && m.Has(text_key);
    m.Text(text_key, &e.text);
  }
  m.Text("previous", &e.previous);
  m.Flag("revised", &e.revised);
  m.Number("lat", &e.latitude);
  m.Number("lon", &e.longitude);
  m.Integer("satellites", &e.satellites);
  m.Integer("fix", &e.fix);
  if (!m.problem().empty()) {
    *problem = m.problem();
    return false;
  }
  *event = std::move(e);
  return true;
}

// Adds the line end itself, unlike ParadataEventLine, whose callers have to add it.
std::string ParadataHeaderLine(const ParadataHeader& h) {
  return ObjectLine()
             .Integer("paradata", kFormat)
             .Text("device", h.device)
             .Text("company", h.company)
             .Text("survey", h.survey)
             .Text("survey_name", h.survey_name)
             .Text("member", h.member)
             .Integer("start", h.start)
             .Flag("values", h.values)
             .Flag("positions", h.positions)
             .Done() +
         "\n";
}

std::string ParadataFileText(const ParadataFile& file) {
  std::string text = ParadataHeaderLine(file.header);
  for (const ParadataEvent& e : file.events) text += ParadataEventLine(e) + "\n";
  return text;
}

Status ReadParadataFile(std::istream& in, const std::u16string& file_name, ParadataFile* file) {
  LineSource lines(in);
  // Everything is collected here and moved out after the last line, which is what keeps `file`
  // unchanged on a failure.
  ParadataFile read;
  std::string line;
  std::string problem;
  bool too_long = false;
  bool have_header = false;
  while (lines.Next(&line, &too_long)) {
    if (too_long) return Status::Error(u"the line is too long for a paradata log", file_name, lines.number());
    // A byte order mark an editor may have put first.
    if (lines.number() == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    // Blank lines are skipped, also before the header, but LineSource has counted them, so the
    // line number in an error still matches the file.
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    // The comma operator adds an empty event first and then parses into it. When the parse fails,
    // that event is dropped together with `read`.
    const bool ok = have_header ? (read.events.emplace_back(), ParseParadataEvent(line, &read.events.back(), &problem))
                                : ParseHeader(line, &read.header, &problem);
    if (!ok) return Status::Error(Utf8ToUtf16(problem), file_name, lines.number());
    have_header = true;
  }
  // Reached when the stream was empty or held nothing but blank lines.
  if (!have_header) return Status::Error(u"the file holds no paradata log", file_name);
  *file = std::move(read);
  return Status();
}

}  // namespace px
