#include "survey/position_receiver.h"

#include "platform/text.h"

namespace px {
namespace {

// How long the worker sleeps between looks at the stop event.
constexpr int kPassMs = 500;
// Age limits of the first reading and of each later one.
constexpr int kFirstMaxAgeMs = 30000;
constexpr int kMaxAgeMs = 1000;

}  // namespace

std::u16string PositionStatusText(const GpsPosition& position) {
  return Format(u"Sat: %i, Q:%i", position.satellites_used, position.fix_type);
}

void PositionReceiver::Start() {
  if (IsRunning()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stored_ = GpsPosition();
  }
  new_data_.Reset();
  device_ = NewGpsDriver();
  if (!device_ || !device_->Open(&new_data_)) {
    device_.reset();
    return;
  }
  GpsPosition first;
  if (device_->GetPosition(kFirstMaxAgeMs, &first)) Offer(first);
  stop_.Reset();
  done_.Reset();
  worker_ = std::thread(&PositionReceiver::Run, this);
}

void PositionReceiver::Stop() {
  if (IsRunning()) {
    stop_.Set();
    done_.Wait(kWaitForever);
    worker_.join();
  }
  if (device_ && device_->Close()) device_.reset();
}

GpsPosition PositionReceiver::GetPosition() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stored_;
}

void PositionReceiver::Run() {
  // Waiting on the stop event too lets a stop end the worker at once instead
  // of after the pass.
  while (!stop_.IsSet()) {
    if (WaitForAny({&new_data_, &stop_}, kPassMs) != 0) continue;
    new_data_.Reset();
    GpsPosition position;
    if (device_->GetPosition(kMaxAgeMs, &position)) Offer(position);
  }
  done_.Set();
}

void PositionReceiver::Offer(const GpsPosition& position) {
  if (!IsUsablePosition(position)) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (!RepeatsFix(stored_, position)) stored_ = position;
}

}  // namespace px
