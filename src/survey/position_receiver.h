// PositionReceiver: keeps the latest usable GPS position while a survey that
// stores positions is loaded. A worker thread waits for the device's new-data
// event and replaces the stored record as one block under a lock, so the user
// interface thread never reads a half-copied record.
#ifndef PXVIEW_SURVEY_POSITION_RECEIVER_H_
#define PXVIEW_SURVEY_POSITION_RECEIVER_H_

#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/event.h"
#include "platform/gps_driver.h"

namespace px {

// "Sat: <satellites>, Q:<fix type>".
std::u16string PositionStatusText(const GpsPosition& position);

class PositionReceiver {
 public:
  PositionReceiver() = default;
  ~PositionReceiver() { Stop(); }
  PositionReceiver(const PositionReceiver&) = delete;
  PositionReceiver& operator=(const PositionReceiver&) = delete;

  // Clears the stored record, opens the device and starts the worker. Does
  // nothing while the worker runs. Without a device no worker starts (the
  // interview is then written without a position).
  void Start();
  // Asks the worker to finish, waits for it, then closes the device. The
  // stored record stays.
  void Stop();

  bool IsRunning() const { return worker_.joinable(); }
  // A copy of the stored record, all zero when none was accepted.
  GpsPosition GetPosition() const;
  bool HasPosition() const { return IsUsablePosition(GetPosition()); }

 private:
  void Run();
  // Stores `position` when usable and different in place or satellites.
  void Offer(const GpsPosition& position);

  std::unique_ptr<GpsDriver> device_;  // touched by the worker only while it runs
  ManualResetEvent new_data_;
  ManualResetEvent stop_;
  ManualResetEvent done_;
  std::thread worker_;

  mutable std::mutex mutex_;
  GpsPosition stored_;  // guarded by mutex_
};

}  // namespace px

#endif  // PXVIEW_SURVEY_POSITION_RECEIVER_H_
