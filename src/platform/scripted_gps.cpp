/*
 * Plays a GPS receiver from positions pushed in by hand. Push stores the position with its arrival
 * tick and sets the events that open drivers registered; GetPosition then copies it out while it
 * is young enough. The drivers hold no data of their own and work on the feed's fields under the
 * feed's mutex.
 */
#include "platform/scripted_gps.h"

#include <algorithm>

#include "platform/clock.h"

namespace px {

class ScriptedGps::Driver : public GpsDriver {
 public:
  explicit Driver(ScriptedGps* feed) : feed_(feed) {}
  ~Driver() override { Close(); }

  bool Open(ManualResetEvent* new_data) override {
    std::lock_guard<std::mutex> lock(feed_->mutex_);
    if (open_ || !feed_->can_open_) return false;
    open_ = true;
    event_ = new_data;
    // A null event is listed too, so that open_drivers counts this driver.
    feed_->open_events_.push_back(event_);
    return true;
  }

  bool GetPosition(int max_age_ms, GpsPosition* out) override {
    uint64_t now = CurrentClock().TickCount();
    std::lock_guard<std::mutex> lock(feed_->mutex_);
    if (!open_ || !feed_->has_position_) return false;
    // The sign is tested first, since a negative limit would turn into a huge one in the cast.
    // With a limit of 2000, an age of 2000 ticks still passes.
    if (max_age_ms < 0 || now - feed_->received_ticks_ > static_cast<uint64_t>(max_age_ms)) return false;
    *out = feed_->position_;
    return true;
  }

  bool Close() override {
    std::lock_guard<std::mutex> lock(feed_->mutex_);
    if (!open_) return false;
    auto& events = feed_->open_events_;
    // Removes one entry only, so another driver sharing the same event stays registered.
    events.erase(std::find(events.begin(), events.end(), event_));
    open_ = false;
    return true;
  }

 private:
  ScriptedGps* feed_;
  bool open_ = false;
  ManualResetEvent* event_ = nullptr;
};

void ScriptedGps::set_can_open(bool can_open) {
  std::lock_guard<std::mutex> lock(mutex_);
  can_open_ = can_open;
}

void ScriptedGps::Push(GpsPosition position) {
  position.version = 1;
  uint64_t now = CurrentClock().TickCount();
  std::lock_guard<std::mutex> lock(mutex_);
  position_ = position;
  has_position_ = true;
  received_ticks_ = now;
  // The events are set under the lock that Close takes, so none is touched after its driver has
  // closed.
  for (ManualResetEvent* event : open_events_) {
    if (event) event->Set();
  }
}

int ScriptedGps::open_drivers() {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(open_events_.size());
}

std::unique_ptr<GpsDriver> ScriptedGps::NewDriver() { return std::make_unique<Driver>(this); }

GpsDriverFactory ScriptedGps::Factory() {
  return [this] { return NewDriver(); };
}

}  // namespace px
