// The configuration dialog's GPS test: while the dialog is open a worker
// thread (GpsTestThread) watches the receiver and turns each new position into
// the text of the GPS-Test field; until a record holds a position (the rule the
// survey stores positions by) the field says it is searching.
#ifndef PXVIEW_DEVICE_GPS_TEST_H_
#define PXVIEW_DEVICE_GPS_TEST_H_

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/event.h"
#include "platform/gps_driver.h"

namespace px {

inline constexpr char16_t kGpsSearchingText[] = u"Search GPS-Pos!!!";
inline constexpr char16_t kGpsCannotOpenText[] = u"Cannot open GPS!!!";

// Oldest position the test shows, in milliseconds.
constexpr int kGpsTestMaxAgeMs = 6000;

// "Lat: %f\r\nLon: %f\r\nSat: %i".
std::u16string GpsTestText(const GpsPosition& position);

class GpsTest {
 public:
  // `post_refresh` asks the dialog to refresh its controls; the worker calls
  // it after each new text. It must only post (never wait for the dialog),
  // since Stop blocks the dialog's thread until the worker has ended.
  explicit GpsTest(std::function<void()> post_refresh);
  ~GpsTest();  // stops the test

  // Opens the receiver, sets the text to "Search GPS-Pos!!!" or "Cannot open
  // GPS!!!" and starts the worker, which runs (and only waits) also without a
  // receiver. Does nothing while the worker runs. True when the worker runs.
  bool Start();

  // Signals the worker to end, waits for it and closes the receiver.
  void Stop();

  // The text for the GPS-Test field; safe to call while the worker runs.
  std::u16string text() const;

 private:
  void GpsTestThread();
  void PollPosition();
  void SetText(std::u16string text);

  std::function<void()> post_refresh_;
  std::unique_ptr<GpsDriver> driver_;
  bool driver_open_ = false;
  ManualResetEvent new_position_;
  ManualResetEvent stop_;
  ManualResetEvent done_;
  std::thread worker_;

  mutable std::mutex text_mutex_;
  std::u16string text_;
};

}  // namespace px

#endif  // PXVIEW_DEVICE_GPS_TEST_H_
