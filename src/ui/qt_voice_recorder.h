// The voice recorder of the Qt capture device: it reads the default audio
// input's samples through QAudioSource and writes them into a WAV file as
// they arrive, beside the file's own name until the recording is complete.
#ifndef PXVIEW_UI_QT_VOICE_RECORDER_H_
#define PXVIEW_UI_QT_VOICE_RECORDER_H_

#include <memory>

#include "platform/capture_device.h"

namespace px {

// How long an input may deliver nothing before its recording counts as
// failed: after the start, and between two pieces of sound.
inline constexpr int kFirstSoundTimeoutMs = 2000;
inline constexpr int kSoundGapTimeoutMs = 1500;

std::unique_ptr<VoiceRecorder> NewQtVoiceRecorder();

}  // namespace px

#endif  // PXVIEW_UI_QT_VOICE_RECORDER_H_
