#include "results/paradata_event.h"

#include "platform/clock.h"
#include "results/paradata_json.h"

namespace px {
namespace {

struct KindName {
  ParadataEventKind kind;
  const char* name;
};

constexpr KindName kKindNames[] = {
    {ParadataEventKind::kStarted, "started"},
    {ParadataEventKind::kResumed, "resumed"},
    {ParadataEventKind::kPageShown, "page_shown"},
    {ParadataEventKind::kPageLeft, "page_left"},
    {ParadataEventKind::kRefused, "refused"},
    {ParadataEventKind::kAnswerChanged, "answer_changed"},
    {ParadataEventKind::kCaptureStarted, "capture_started"},
    {ParadataEventKind::kCaptureStopped, "capture_stopped"},
    {ParadataEventKind::kCaptureFailed, "capture_failed"},
    {ParadataEventKind::kPosition, "position"},
    {ParadataEventKind::kSaved, "saved"},
    {ParadataEventKind::kCancelled, "cancelled"},
};

ParadataEvent Of(ParadataEventKind kind) {
  ParadataEvent e;
  e.kind = kind;
  return e;
}

}  // namespace

const char* ParadataEventName(ParadataEventKind kind) {
  for (const KindName& k : kKindNames) {
    if (k.kind == kind) return k.name;
  }
  return "";
}

bool ParadataEventKindNamed(std::string_view name, ParadataEventKind* kind) {
  for (const KindName& k : kKindNames) {
    if (name == k.name) {
      *kind = k.kind;
      return true;
    }
  }
  return false;
}

bool ParadataEvent::operator==(const ParadataEvent& o) const {
  return kind == o.kind && time == o.time && page == o.page && name == o.name && item == o.item && how == o.how &&
         to == o.to && text == o.text && previous == o.previous && with_value == o.with_value && revised == o.revised &&
         latitude == o.latitude && longitude == o.longitude && satellites == o.satellites && fix == o.fix;
}

void ParadataLog::Add(ParadataEvent event) {
  if (!on()) return;
  event.time = FileTimeToUnixMillis(CurrentClock().NowUtc());
  events_.push_back(std::move(event));
}

const std::string& ParadataLog::lines() const {
  for (; lines_written_ < events_.size(); ++lines_written_) lines_ += ParadataEventLine(events_[lines_written_]) + "\n";
  return lines_;
}

void ParadataLog::Restore(std::vector<ParadataEvent> events) {
  events_ = std::move(events);
  lines_.clear();
  lines_written_ = 0;
}

void ParadataLog::Started() { Add(Of(ParadataEventKind::kStarted)); }

void ParadataLog::Resumed() { Add(Of(ParadataEventKind::kResumed)); }

void ParadataLog::PageShown(int page, const std::u16string& name) {
  ParadataEvent e = Of(ParadataEventKind::kPageShown);
  e.page = page;
  e.name = name;
  Add(std::move(e));
}

void ParadataLog::PageLeft(int page, const std::u16string& name, const char16_t* how, int to) {
  ParadataEvent e = Of(ParadataEventKind::kPageLeft);
  e.page = page;
  e.name = name;
  e.how = how;
  e.to = to;
  Add(std::move(e));
}

void ParadataLog::Refused(int page, const std::u16string& name, const std::u16string& message) {
  ParadataEvent e = Of(ParadataEventKind::kRefused);
  e.page = page;
  e.name = name;
  e.text = message;
  Add(std::move(e));
}

void ParadataLog::AnswerChanged(int page, const std::u16string& item, const std::u16string& name,
                                const std::u16string& previous, const std::u16string& value, bool revised) {
  ParadataEvent e = Of(ParadataEventKind::kAnswerChanged);
  e.page = page;
  e.item = item;
  e.name = name;
  e.revised = revised;
  if (keeps_values()) {
    e.with_value = true;
    e.previous = previous;
    e.text = value;
  }
  Add(std::move(e));
}

void ParadataLog::Capture(ParadataEventKind kind, const char16_t* media, int page, const std::u16string& item,
                          const std::u16string& name) {
  ParadataEvent e = Of(kind);
  e.how = media;
  e.page = page;
  e.item = item;
  e.name = name;
  Add(std::move(e));
}

void ParadataLog::Position(int page, double latitude, double longitude, int satellites, int fix) {
  if (!keeps_positions()) return;
  ParadataEvent e = Of(ParadataEventKind::kPosition);
  e.page = page;
  e.latitude = latitude;
  e.longitude = longitude;
  e.satellites = satellites;
  e.fix = fix;
  Add(std::move(e));
}

void ParadataLog::Saved(const std::u16string& member_id) {
  ParadataEvent e = Of(ParadataEventKind::kSaved);
  e.text = member_id;
  Add(std::move(e));
}

void ParadataLog::Cancelled() { Add(Of(ParadataEventKind::kCancelled)); }

}  // namespace px
