// The GPS receiver behind gpsd, read through libgps. A build without libgps
// has no receiver: Open always fails, as on a device without GPS.
#ifndef PXVIEW_PLATFORM_GPSD_DRIVER_H_
#define PXVIEW_PLATFORM_GPSD_DRIVER_H_

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/gps_driver.h"

namespace px {

// Where gpsd listens: $PXVIEW_GPSD ("host:port", "host", "[v6-address]:port"),
// else localhost:2947.
struct GpsdAddress {
  std::string host = "localhost";
  std::string port = "2947";
};
GpsdAddress GpsdAddressFromEnvironment();
// False when `text` is not of one of the forms above.
bool ParseGpsdAddress(const std::string& text, GpsdAddress* out);

class GpsdDriver : public GpsDriver {
 public:
  explicit GpsdDriver(GpsdAddress address = GpsdAddressFromEnvironment());
  ~GpsdDriver() override;

  // True when this build can talk to gpsd.
  static bool Available();

  // Fails at once where nothing listens, and within a second where the host
  // takes no connection (it drops the attempts): the caller goes on without
  // a receiver rather than wait.
  bool Open(ManualResetEvent* new_data) override;
  // Ages count from when a report arrived here, not from the report's own
  // time stamp (a replayed log carries old ones).
  bool GetPosition(int max_age_ms, GpsPosition* out) override;
  bool Close() override;

 private:
  struct Connection;
  void ReadReports();

  GpsdAddress address_;
  std::unique_ptr<Connection> connection_;
  std::thread reader_;
  ManualResetEvent stop_;
  ManualResetEvent* new_data_ = nullptr;

  std::mutex mutex_;
  GpsPosition latest_;
  std::chrono::steady_clock::time_point received_;
};

}  // namespace px

#endif  // PXVIEW_PLATFORM_GPSD_DRIVER_H_
