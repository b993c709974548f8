// The clock every time the program reads comes from. The program uses the
// system clock; tests and pxsurvey's scripted runs install a settable one.
#ifndef PXVIEW_PLATFORM_CLOCK_H_
#define PXVIEW_PLATFORM_CLOCK_H_

#include <cstdint>
#include <mutex>

namespace px {

// 100-nanosecond units since 1601-01-01 UTC.
using FileTime = int64_t;

// The file time of 1970-01-01 00:00:00 UTC.
constexpr FileTime kUnixEpochFileTime = 116444736000000000LL;

constexpr int64_t FileTimeToUnixMillis(FileTime t) { return (t - kUnixEpochFileTime) / 10000; }
constexpr FileTime UnixMillisToFileTime(int64_t ms) { return ms * 10000 + kUnixEpochFileTime; }

// A moment broken down in local time.
struct LocalTime {
  int year = 1970;
  int month = 1;        // 1..12
  int day = 1;          // 1..31
  int hour = 0;         // 0..23
  int minute = 0;       // 0..59
  int second = 0;       // 0..60
  int millisecond = 0;  // 0..999
  int day_of_week = 4;  // 0 = Sunday
};

class Clock {
 public:
  virtual ~Clock() = default;

  // The current UTC time.
  virtual FileTime NowUtc() = 0;
  // Milliseconds since an arbitrary start; never goes backwards.
  virtual uint64_t TickCount() = 0;
  // The given UTC moment in local time; false when it cannot be converted.
  virtual bool ToLocal(FileTime utc, LocalTime* out) = 0;

  // Whole seconds since 1970-01-01 UTC, rounded down.
  int64_t UnixSeconds();
  // The current time broken down in local time.
  LocalTime NowLocal();
};

// The host's clocks and time zone.
class SystemClock : public Clock {
 public:
  FileTime NowUtc() override;
  uint64_t TickCount() override;
  bool ToLocal(FileTime utc, LocalTime* out) override;
};

// A clock that stands still until told otherwise. Local time is UTC plus a
// fixed offset, so results do not depend on the host's time zone. Thread-safe.
class SettableClock : public Clock {
 public:
  explicit SettableClock(FileTime now = kUnixEpochFileTime) : now_(now) {}

  FileTime NowUtc() override;
  uint64_t TickCount() override;
  bool ToLocal(FileTime utc, LocalTime* out) override;

  void Set(FileTime now);
  // Moves the time and the tick count forward together; a negative step is
  // ignored (Set moves the time back).
  void Advance(int64_t milliseconds);
  void set_utc_offset_minutes(int minutes);

 private:
  std::mutex mutex_;
  FileTime now_;
  uint64_t ticks_ = 0;
  int utc_offset_minutes_ = 0;
};

// The process-wide clock (not owned; null restores the system clock).
void SetClock(Clock* clock);
Clock& CurrentClock();

// Installs `clock` (null: the system clock) for its own lifetime and then
// puts back the one installed before, also when a test ends early.
class ScopedClock {
 public:
  explicit ScopedClock(Clock* clock);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  Clock* previous_;
};

}  // namespace px

#endif  // PXVIEW_PLATFORM_CLOCK_H_
