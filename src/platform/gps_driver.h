// The device's GPS receiver as the position receiver and the configuration
// dialog's GPS test use it: open with a new-data event, ask for the latest
// position no older than a given age, close.
#ifndef PXVIEW_PLATFORM_GPS_DRIVER_H_
#define PXVIEW_PLATFORM_GPS_DRIVER_H_

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/event.h"

namespace px {

// The fields of a position record that the program reads. An all-zero
// record (version 0) means "no record".
struct GpsPosition {
  uint32_t version = 0;      // 1 in every record a driver delivers
  double latitude = 0;       // degrees, north positive; 0 while there is no fix
  double longitude = 0;      // degrees, east positive; 0 while there is no fix
  int fix_type = 0;          // as the device counts: 0 unknown or none, 1 two-dimensional, 2 three-dimensional
  int satellites_used = 0;   // satellites in the solution
};

inline bool operator==(const GpsPosition& a, const GpsPosition& b) {
  return a.version == b.version && a.latitude == b.latitude && a.longitude == b.longitude &&
         a.fix_type == b.fix_type && a.satellites_used == b.satellites_used;
}

// Whether a record holds a position: the receiver reports a two- or
// three-dimensional fix at a place on earth. Exactly 0/0 is what receivers
// report while they have none, so it never counts; either hemisphere does.
// The one rule for storing a position, the GPS marker and the GPS test.
bool IsUsablePosition(const GpsPosition& position);

// Whether `next` repeats the fix `last` already holds: a fix is news only when
// its place or its satellite count changed. False while `last` holds none.
inline bool RepeatsFix(const GpsPosition& last, const GpsPosition& next) {
  return last.version != 0 && last.latitude == next.latitude && last.longitude == next.longitude &&
         last.satellites_used == next.satellites_used;
}

// One opened receiver. Methods may be called from any one thread at a time
// besides the driver's own; the event is set from the driver's thread.
class GpsDriver {
 public:
  virtual ~GpsDriver() = default;

  // Opens the receiver. `new_data` (not owned; it must outlive Close) is set
  // whenever new data arrives. False when there is no receiver to open.
  virtual bool Open(ManualResetEvent* new_data) = 0;

  // The latest record, when one arrived within the last `max_age_ms`
  // milliseconds. False when not open or nothing that recent arrived.
  virtual bool GetPosition(int max_age_ms, GpsPosition* out) = 0;

  // Closes the receiver; false when it was not open. The event is not set
  // after Close returns.
  virtual bool Close() = 0;
};

// Makes the drivers the program opens. The default makes gpsd drivers;
// tests and pxsurvey install scripted ones.
using GpsDriverFactory = std::function<std::unique_ptr<GpsDriver>()>;
void SetGpsDriverFactory(GpsDriverFactory factory);  // empty restores the default
std::unique_ptr<GpsDriver> NewGpsDriver();

// Installs `factory` (empty: the default) for its own lifetime and then puts
// back the one installed before, also when a test ends early.
class ScopedGpsDriverFactory {
 public:
  explicit ScopedGpsDriverFactory(GpsDriverFactory factory);
  ~ScopedGpsDriverFactory();
  ScopedGpsDriverFactory(const ScopedGpsDriverFactory&) = delete;
  ScopedGpsDriverFactory& operator=(const ScopedGpsDriverFactory&) = delete;

 private:
  GpsDriverFactory previous_;
};

}  // namespace px

#endif  // PXVIEW_PLATFORM_GPS_DRIVER_H_
