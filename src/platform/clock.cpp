/*
 * Supplies the time through one replaceable process-wide clock. Both clock classes hand their UTC
 * values to BreakDown, which splits them into calendar fields by the host's zone or by a fixed
 * offset. The settable clock guards its state with a mutex, and the installed pointer is atomic.
 */
#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace px {
namespace {

std::atomic<Clock*> current_clock{nullptr};

// Floor division, so moments before 1970 break down correctly.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool BreakDown(FileTime utc, int offset_minutes, bool use_host_zone, LocalTime* out) {
  // The fixed offset shifts the moment itself, so gmtime_r then yields local fields; the host-zone
  // path passes 0 and leaves the shift to localtime_r.
  int64_t ms = FloorDiv(utc - kUnixEpochFileTime, 10000) + int64_t{offset_minutes} * 60000;
  time_t seconds = static_cast<time_t>(FloorDiv(ms, 1000));
  struct tm parts {};
  if (!(use_host_zone ? localtime_r(&seconds, &parts) : gmtime_r(&seconds, &parts))) return false;
  out->year = parts.tm_year + 1900;
  out->month = parts.tm_mon + 1;
  out->day = parts.tm_mday;
  out->hour = parts.tm_hour;
  out->minute = parts.tm_min;
  out->second = parts.tm_sec;
  // The seconds were rounded down, so the rest is 0..999 even before 1970: ms = -1 gives second -1
  // and millisecond 999.
  out->millisecond = static_cast<int>(ms - int64_t{seconds} * 1000);
  out->day_of_week = parts.tm_wday;
  return true;
}

}  // namespace

int64_t Clock::UnixSeconds() { return FloorDiv(NowUtc() - kUnixEpochFileTime, 10000000); }

LocalTime Clock::NowLocal() {
  LocalTime local;
  ToLocal(NowUtc(), &local);
  return local;
}

FileTime SystemClock::NowUtc() {
  auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  return kUnixEpochFileTime + std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count() / 100;
}

uint64_t SystemClock::TickCount() {
  auto since_start = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(since_start).count();
}

bool SystemClock::ToLocal(FileTime utc, LocalTime* out) { return BreakDown(utc, 0, true, out); }

FileTime SettableClock::NowUtc() {
  std::lock_guard<std::mutex> lock(mutex_);
  return now_;
}

uint64_t SettableClock::TickCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return ticks_;
}

bool SettableClock::ToLocal(FileTime utc, LocalTime* out) {
  int offset;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    offset = utc_offset_minutes_;
  }
  return BreakDown(utc, offset, false, out);
}

void SettableClock::Set(FileTime now) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The tick count stays as it is, so it does not run backwards when the time is set back.
  now_ = now;
}

void SettableClock::Advance(int64_t milliseconds) {
  if (milliseconds <= 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  now_ += milliseconds * 10000;
  ticks_ += milliseconds;
}

void SettableClock::set_utc_offset_minutes(int minutes) {
  std::lock_guard<std::mutex> lock(mutex_);
  utc_offset_minutes_ = minutes;
}

void SetClock(Clock* clock) { current_clock = clock; }

// The exchange swaps and remembers in one atomic step. Nested scopes must end in reverse order, or
// an older pointer is put back too early.
ScopedClock::ScopedClock(Clock* clock) : previous_(current_clock.exchange(clock)) {}

ScopedClock::~ScopedClock() { current_clock = previous_; }

Clock& CurrentClock() {
  static SystemClock system_clock;
  // Read once, so the null test and the dereference see the same pointer even if another thread
  // installs a clock in between.
  Clock* clock = current_clock;
  return clock ? *clock : system_clock;
}

}  // namespace px
