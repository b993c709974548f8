// Paradata: how an interview went, event by event, for the supervisors who
// check the fieldwork (how long each page took, where the interviewer went
// back, which answers changed, where the device was). While the interview
// runs the document records its events here; recording one is an append to
// memory with a millisecond time from the program's clock.
#ifndef PXVIEW_RESULTS_PARADATA_EVENT_H_
#define PXVIEW_RESULTS_PARADATA_EVENT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace px {

enum class ParadataEventKind {
  kStarted,
  kResumed,
  kPageShown,
  kPageLeft,
  kRefused,
  kAnswerChanged,
  kCaptureStarted,
  kCaptureStopped,
  kCaptureFailed,
  kPosition,
  kSaved,
  kCancelled,
};

// The kind's name in the log ("page_shown"), and the kind of a name (false
// for a name no kind has).
const char* ParadataEventName(ParadataEventKind kind);
bool ParadataEventKindNamed(std::string_view name, ParadataEventKind* kind);

// How a page was left.
inline constexpr char16_t kLeftByNext[] = u"next";
inline constexpr char16_t kLeftByBack[] = u"back";
inline constexpr char16_t kLeftByCancel[] = u"cancel";

// What a capture records.
inline constexpr char16_t kCapturePhoto[] = u"photo";
inline constexpr char16_t kCaptureVideo[] = u"video";
inline constexpr char16_t kCaptureVoice[] = u"voice";

// One event. Which fields an event uses depends on its kind; the others stay
// empty or 0.
struct ParadataEvent {
  ParadataEventKind kind = ParadataEventKind::kStarted;
  int64_t time = 0;          // milliseconds since 1970-01-01 UTC
  int page = 0;              // number of the page concerned; 0: none
  std::u16string name;       // pages: the page's name; answers, captures: the item's name
  std::u16string item;       // answers, captures: the item's node id
  std::u16string how;        // page left: next, back or cancel; captures: photo, video or voice
  int to = 0;                // page left: the number of the page the run went to; 0: none
  std::u16string text;       // refused: the message; answer: its value; saved: the member id
  std::u16string previous;   // answer: the value before
  bool with_value = false;   // answer: `text` and `previous` were kept
  bool revised = false;      // answer: it replaced an answer given before
  double latitude = 0;       // position
  double longitude = 0;
  int satellites = 0;
  int fix = 0;               // 1 two-dimensional, 2 three-dimensional

  bool operator==(const ParadataEvent& o) const;
};

// The events of one interview. What it keeps follows the settings it was made
// with: nothing at all when the log is off, answer values only when asked
// for (paradata often goes to other people than the answers), positions only
// when their trail was allowed.
class ParadataLog {
 public:
  // `level`: 0 off, 1 events, 2 events with answer values (as the setting
  // "paradata"); `positions`: the setting "paradata_position".
  explicit ParadataLog(int level = 1, bool positions = false) : level_(level), positions_(positions) {}

  bool on() const { return level_ > 0; }
  bool keeps_values() const { return level_ >= 2; }
  bool keeps_positions() const { return on() && positions_; }

  void Started();
  void Resumed();
  void PageShown(int page, const std::u16string& name);
  void PageLeft(int page, const std::u16string& name, const char16_t* how, int to);
  void Refused(int page, const std::u16string& name, const std::u16string& message);
  void AnswerChanged(int page, const std::u16string& item, const std::u16string& name,
                     const std::u16string& previous, const std::u16string& value, bool revised);
  // `kind` is one of the three capture kinds.
  void Capture(ParadataEventKind kind, const char16_t* media, int page, const std::u16string& item,
               const std::u16string& name);
  void Position(int page, double latitude, double longitude, int satellites, int fix);
  void Saved(const std::u16string& member_id);
  void Cancelled();

  const std::vector<ParadataEvent>& events() const { return events_; }
  // The events as JSON Lines, each line ended by "\n" (ParadataEventLine).
  // An event is turned into its line once, when first asked for, so a
  // journal that carries the log on every page change costs no more than
  // the copy.
  const std::string& lines() const;
  // The events of an interrupted interview, read back from its journal; the
  // new ones follow them.
  void Restore(std::vector<ParadataEvent> events);

 private:
  // Stamps the event with the clock's time and appends it (when on).
  void Add(ParadataEvent event);

  int level_;
  bool positions_;
  std::vector<ParadataEvent> events_;
  mutable std::string lines_;
  mutable size_t lines_written_ = 0;  // events in `lines_`
};

}  // namespace px

#endif  // PXVIEW_RESULTS_PARADATA_EVENT_H_
