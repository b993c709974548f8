/*
 * Holds one process-wide pointer to the capture device and falls back to a device whose captures
 * all report failure, so callers get a usable reference whether or not one was installed.
 */
#include "platform/capture_device.h"

namespace px {
namespace {

class NoRecorder : public VoiceRecorder {
 public:
  // The listener is dropped uncalled, because a start that fails must send no events.
  bool Start(const std::filesystem::path&, RecorderListener) override { return false; }
  void Stop() override {}
};

class NoCaptureDevice : public CaptureDevice {
 public:
  bool TakePhoto(const CaptureRequest&) override { return false; }
  bool TakeVideo(const CaptureRequest&) override { return false; }
  std::unique_ptr<VoiceRecorder> NewVoiceRecorder() override { return std::make_unique<NoRecorder>(); }
};

CaptureDevice* installed = nullptr;

}  // namespace

void SetCaptureDevice(CaptureDevice* device) { installed = device; }

CaptureDevice& CurrentCaptureDevice() {
  static NoCaptureDevice none;
  return installed != nullptr ? *installed : none;
}

}  // namespace px
