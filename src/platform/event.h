// Manual-reset events: the hand-over between the GPS workers and the user
// interface thread. An event stays signalled from Set until Reset.
#ifndef PXVIEW_PLATFORM_EVENT_H_
#define PXVIEW_PLATFORM_EVENT_H_

#include <initializer_list>

namespace px {

// Time-out value that waits without limit.
constexpr int kWaitForever = -1;
// What WaitForAny returns when the time-out passed without a signal.
constexpr int kWaitTimedOut = -1;

class ManualResetEvent {
 public:
  explicit ManualResetEvent(bool signalled = false);
  ManualResetEvent(const ManualResetEvent&) = delete;
  ManualResetEvent& operator=(const ManualResetEvent&) = delete;

  void Set();
  void Reset();
  bool IsSet() const;

  // Waits up to timeout_ms milliseconds (kWaitForever: no limit, 0: a poll).
  // True when the event is signalled, false when the time ran out.
  bool Wait(int timeout_ms) const;

 private:
  friend int WaitForAny(std::initializer_list<const ManualResetEvent*> events, int timeout_ms);
  bool signalled_;
};

// Waits until one of the events is signalled and returns the position of the
// first signalled one in the list, or kWaitTimedOut.
int WaitForAny(std::initializer_list<const ManualResetEvent*> events, int timeout_ms);

}  // namespace px

#endif  // PXVIEW_PLATFORM_EVENT_H_
