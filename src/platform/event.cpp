#include "platform/event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace px {
namespace {

// All events share one lock and one condition: the program has a handful of
// events and waiters, and a shared condition is what lets one waiter watch
// several events at once.
std::mutex& EventMutex() {
  static std::mutex mutex;
  return mutex;
}

std::condition_variable& EventChanged() {
  static std::condition_variable changed;
  return changed;
}

template <typename Ready>
bool WaitUntil(std::unique_lock<std::mutex>& lock, int timeout_ms, Ready ready) {
  if (timeout_ms < 0) {
    EventChanged().wait(lock, ready);
    return true;
  }
  return EventChanged().wait_for(lock, std::chrono::milliseconds(timeout_ms), ready);
}

}  // namespace

ManualResetEvent::ManualResetEvent(bool signalled) : signalled_(signalled) {}

void ManualResetEvent::Set() {
  {
    std::lock_guard<std::mutex> lock(EventMutex());
    signalled_ = true;
  }
  EventChanged().notify_all();
}

void ManualResetEvent::Reset() {
  std::lock_guard<std::mutex> lock(EventMutex());
  signalled_ = false;
}

bool ManualResetEvent::IsSet() const {
  std::lock_guard<std::mutex> lock(EventMutex());
  return signalled_;
}

bool ManualResetEvent::Wait(int timeout_ms) const {
  std::unique_lock<std::mutex> lock(EventMutex());
  return WaitUntil(lock, timeout_ms, [this] { return signalled_; });
}

int WaitForAny(std::initializer_list<const ManualResetEvent*> events, int timeout_ms) {
  std::unique_lock<std::mutex> lock(EventMutex());
  int found = kWaitTimedOut;
  auto any_set = [&] {
    int i = 0;
    for (const ManualResetEvent* e : events) {
      if (e->signalled_) {
        found = i;
        return true;
      }
      ++i;
    }
    return false;
  };
  WaitUntil(lock, timeout_ms, any_set);
  return found;
}

}  // namespace px
