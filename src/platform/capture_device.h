// The device's camera and voice recorder as the view's capture commands use
// them. The program installs the Qt Multimedia implementation, pxsurvey and
// tests a scripted one that writes small real files; without one installed
// every capture fails quietly.
#ifndef PXVIEW_PLATFORM_CAPTURE_DEVICE_H_
#define PXVIEW_PLATFORM_CAPTURE_DEVICE_H_

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace px {

// What a still or video capture is asked for.
struct CaptureRequest {
  std::filesystem::path folder;  // exists; the file goes here
  std::u16string file;           // proposed file name, no separators
  std::u16string title;          // the camera window's title
  int still_quality = 3;         // 3 high, 2 normal
};

enum class RecorderEvent {
  kStarted,  // the recorder records into its path
  kStopped,  // recording ended and the file at the path is complete
  kFailed,   // recording ended without a usable file at the path
};
using RecorderListener = std::function<void(RecorderEvent)>;

// One voice recording. Events arrive on the interface thread; none after
// the recorder is destroyed.
class VoiceRecorder {
 public:
  virtual ~VoiceRecorder() = default;
  // Starts recording to `path` (a WAV file). False, after telling the user
  // why, when there is nothing to record from or the file cannot be
  // written; then no event follows.
  virtual bool Start(const std::filesystem::path& path, RecorderListener listener) = 0;
  // Ends the recording; kStopped or kFailed has been reported when it
  // returns. Nothing happens when it is not recording.
  virtual void Stop() = 0;
};

class CaptureDevice {
 public:
  virtual ~CaptureDevice() = default;
  // Runs the camera until the user took a picture or gave up. True when a
  // JPEG lies at folder/file. A capture that fails or is cancelled leaves
  // no file under that name (an earlier one stays as it was).
  virtual bool TakePhoto(const CaptureRequest& request) = 0;
  // As TakePhoto for a video clip with sound.
  virtual bool TakeVideo(const CaptureRequest& request) = 0;
  virtual std::unique_ptr<VoiceRecorder> NewVoiceRecorder() = 0;
};

// The process-wide device (not owned; null restores the default, which has
// neither camera nor microphone).
void SetCaptureDevice(CaptureDevice* device);
CaptureDevice& CurrentCaptureDevice();

}  // namespace px

#endif  // PXVIEW_PLATFORM_CAPTURE_DEVICE_H_
