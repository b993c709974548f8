// The device's camera and microphone through Qt Multimedia: photos as JPEG
// and video clips in the camera window, voice recordings as WAV written from
// the microphone's samples (qt_voice_recorder.h).
//
// Devices are looked up before anything starts: a missing camera or
// microphone is said to the user and fails the capture at once, since Qt
// Multimedia left to itself waits for ever on an input that is not there.
// Files are written under a ".part" name beside their own and renamed into
// place when complete, so a capture that fails leaves nothing under it.
#ifndef PXVIEW_UI_QT_CAPTURE_DEVICE_H_
#define PXVIEW_UI_QT_CAPTURE_DEVICE_H_

#include <filesystem>
#include <memory>

#include "platform/capture_device.h"

namespace px {

// Where a file is written until it is complete: "name.part.ext" beside it.
std::filesystem::path PartialPath(const std::filesystem::path& path);

class QtCaptureDevice : public CaptureDevice {
 public:
  bool TakePhoto(const CaptureRequest& request) override;
  bool TakeVideo(const CaptureRequest& request) override;
  std::unique_ptr<VoiceRecorder> NewVoiceRecorder() override;
};

}  // namespace px

#endif  // PXVIEW_UI_QT_CAPTURE_DEVICE_H_
