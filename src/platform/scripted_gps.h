// Test double of the GPS receiver: positions a test or a scripted pxsurvey
// run feeds in, aged by the process clock (CurrentClock).
#ifndef PXVIEW_PLATFORM_SCRIPTED_GPS_H_
#define PXVIEW_PLATFORM_SCRIPTED_GPS_H_

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/gps_driver.h"

namespace px {

class ScriptedGps {
 public:
  // Whether drivers open (true by default); a closed receiver models a
  // device without GPS.
  void set_can_open(bool can_open);

  // Makes `position` the latest record (its version is set to 1), received
  // now, and sets the event of every open driver.
  void Push(GpsPosition position);

  // How many of its drivers are open now.
  int open_drivers();

  // A driver reading this feed; the feed must outlive it.
  std::unique_ptr<GpsDriver> NewDriver();
  // A factory for SetGpsDriverFactory that makes such drivers.
  GpsDriverFactory Factory();

 private:
  class Driver;
  friend class Driver;

  std::mutex mutex_;
  bool can_open_ = true;
  bool has_position_ = false;
  GpsPosition position_;
  uint64_t received_ticks_ = 0;
  std::vector<ManualResetEvent*> open_events_;
};

}  // namespace px

#endif  // PXVIEW_PLATFORM_SCRIPTED_GPS_H_
