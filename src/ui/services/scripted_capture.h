// Test double of the camera and the voice recorder, for tests and scripted
// pxsurvey runs: it writes small real files, a generated JPEG, a short
// Motion-JPEG clip and a WAV of silence as long as the process clock ran
// between start and stop, each beside its name and renamed into place.
#ifndef PXVIEW_UI_SERVICES_SCRIPTED_CAPTURE_H_
#define PXVIEW_UI_SERVICES_SCRIPTED_CAPTURE_H_

#include <memory>

#include "platform/capture_device.h"

namespace px {

class ScriptedCapture : public CaptureDevice {
 public:
  ScriptedCapture();
  ~ScriptedCapture() override;

  // The next photo or video capture is cancelled by the user.
  void CancelNext() { cancel_next_ = true; }
  // The running recording ends as a recorder ends by itself (the memory
  // is full, the microphone went away): its file is complete.
  void EndRecordingByItself();

  bool TakePhoto(const CaptureRequest& request) override;
  bool TakeVideo(const CaptureRequest& request) override;
  std::unique_ptr<VoiceRecorder> NewVoiceRecorder() override;

 private:
  class Recorder;
  friend class Recorder;

  bool cancel_next_ = false;
  Recorder* recording_ = nullptr;  // the recorder that records now
};

}  // namespace px

#endif  // PXVIEW_UI_SERVICES_SCRIPTED_CAPTURE_H_
