#include "device/gps_test.h"

#include "platform/text.h"

namespace px {
namespace {

constexpr int kNewPositionWaitMs = 500;

}  // namespace

std::u16string GpsTestText(const GpsPosition& p) {
  return Format(u"Lat: %f\r\nLon: %f\r\nSat: %i", p.latitude, p.longitude, p.satellites_used);
}

GpsTest::GpsTest(std::function<void()> post_refresh) : post_refresh_(std::move(post_refresh)) {}

GpsTest::~GpsTest() { Stop(); }

bool GpsTest::Start() {
  // A running test already has its receiver open; opening it again would
  // fail and report "Cannot open GPS!!!".
  if (worker_.joinable()) return true;
  if (!driver_) driver_ = NewGpsDriver();
  driver_open_ = driver_->Open(&new_position_);
  SetText(driver_open_ ? kGpsSearchingText : kGpsCannotOpenText);
  stop_.Reset();
  done_.Reset();
  worker_ = std::thread(&GpsTest::GpsTestThread, this);
  return worker_.joinable();
}

void GpsTest::Stop() {
  stop_.Set();
  if (worker_.joinable()) {
    done_.Wait(kWaitForever);
    worker_.join();
  }
  if (driver_open_ && driver_->Close()) driver_open_ = false;
}

std::u16string GpsTest::text() const {
  std::lock_guard<std::mutex> lock(text_mutex_);
  return text_;
}

void GpsTest::SetText(std::u16string text) {
  std::lock_guard<std::mutex> lock(text_mutex_);
  text_ = std::move(text);
}

void GpsTest::GpsTestThread() {
  // Waiting on both events ends the worker as soon as it is asked to.
  for (;;) {
    int signalled = WaitForAny({&stop_, &new_position_}, kNewPositionWaitMs);
    if (signalled == 0) break;
    if (signalled == 1) {
      new_position_.Reset();
      PollPosition();
    }
  }
  done_.Set();
}

void GpsTest::PollPosition() {
  GpsPosition position;
  if (!driver_->GetPosition(kGpsTestMaxAgeMs, &position)) return;
  // The field shows what a survey would store: a record without a position
  // keeps (or brings back) the search text. Only a changed text is news.
  std::u16string shown = IsUsablePosition(position) ? GpsTestText(position) : kGpsSearchingText;
  if (shown == text()) return;
  SetText(std::move(shown));
  if (post_refresh_) post_refresh_();
}

}  // namespace px
