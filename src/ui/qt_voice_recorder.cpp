#include "ui/qt_voice_recorder.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QElapsedTimer>
#include <QIODevice>
#include <QMediaDevices>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string_view>
#include <utility>

#include "platform/files.h"
#include "platform/message.h"
#include "platform/text.h"
#include "platform/wav_file.h"
#include "presentation/ui_text.h"
#include "ui/qt_capture_device.h"

namespace px {
namespace {

// The input hands its sound over in pieces this long: what a stop loses is
// at most about one piece.
constexpr int kPieceMs = 20;
// How often the recorder looks whether sound still arrives.
constexpr int kWatchMs = 100;

// 16-bit PCM at the input's own rate, mono or stereo as it prefers.
QAudioFormat RecordingFormat(const QAudioDevice& device) {
  QAudioFormat format = device.preferredFormat();
  format.setSampleFormat(QAudioFormat::Int16);
  format.setChannelCount(std::clamp(format.channelCount(), 1, 2));
  if (format.sampleRate() <= 0) format.setSampleRate(48000);
  format.setSampleRate(std::clamp(format.sampleRate(), std::max(device.minimumSampleRate(), 1),
                                  std::max(device.maximumSampleRate(), device.minimumSampleRate())));
  return format;
}

PcmFormat Pcm(const QAudioFormat& format) {
  return PcmFormat{static_cast<uint16_t>(format.channelCount()), static_cast<uint32_t>(format.sampleRate()), 16};
}

class QtVoiceRecorder : public VoiceRecorder {
 public:
  QtVoiceRecorder() {
    watch_.setInterval(kWatchMs);
    QObject::connect(&watch_, &QTimer::timeout, &context_, [this] { Watch(); });
  }

  ~QtVoiceRecorder() override {
    listener_ = nullptr;
    Stop();
  }

  bool Start(const std::filesystem::path& path, RecorderListener listener) override {
    Stop();
    if (QMediaDevices::audioInputs().isEmpty()) {
      ShowMessage(UIText(kTextNoMicrophone));
      return false;
    }
    QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) device = QMediaDevices::audioInputs().first();
    path_ = path;
    part_ = PartialPath(path);
    const QAudioFormat format = RecordingFormat(device);
    if (!writer_.Open(part_, Pcm(format))) {
      ShowMessage(Format(UIText(kTextRecordingNotWritten), TextFromPath(part_)));
      return false;
    }
    listener_ = std::move(listener);
    ++take_;
    recording_ = true;
    heard_ = false;
    started_reported_ = false;
    source_ = std::make_unique<QAudioSource>(device, format);
    source_->setBufferSize(format.bytesForDuration(kPieceMs * 1000));
    // Queued: the recording may end in the slot, which destroys the source.
    QObject::connect(
        source_.get(), &QAudioSource::stateChanged, &context_,
        [this, take = take_](QAudio::State) {
          if (take == take_ && source_ != nullptr && source_->error() != QAudio::NoError) End(false);
        },
        Qt::QueuedConnection);
    since_sound_.start();
    watch_.start();
    // The source's own device, read when it has sound and once more at the
    // end: what has reached this program by then is in the file.
    samples_ = source_->start();
    if (samples_ == nullptr || source_->error() != QAudio::NoError) {
      Later([this] { End(false); });
      return true;
    }
    QObject::connect(samples_, &QIODevice::readyRead, &context_, [this] { Collect(); });
    return true;
  }

  // Completes the file at once with what has arrived: the source stops
  // without waiting for sound still on its way.
  void Stop() override { End(true); }

 private:
  // Runs `step` from the event loop, unless this recording has ended by then.
  void Later(std::function<void()> step) {
    QTimer::singleShot(0, &context_, [this, take = take_, step = std::move(step)] {
      if (take == take_ && recording_) step();
    });
  }

  // Moves the sound that has arrived into the file. Called from the
  // source's notification, so the recording does not end here: ending
  // destroys the source.
  void Collect() {
    if (!recording_ || samples_ == nullptr) return;
    const QByteArray samples = samples_->readAll();
    if (samples.isEmpty()) return;
    if (!writer_.Append(std::string_view(samples.constData(), static_cast<size_t>(samples.size())))) {
      Later([this] { End(false); });
      return;
    }
    since_sound_.restart();
    if (!heard_ && writer_.data_bytes() > 0) {
      heard_ = true;
      Later([this] { ReportStarted(); });
    }
    // A file as long as a WAV file can be is kept as it is.
    if (writer_.full()) Later([this] { End(true); });
  }

  void Watch() {
    if (!recording_) return;
    const int timeout = heard_ ? kSoundGapTimeoutMs : kFirstSoundTimeoutMs;
    if (since_sound_.elapsed() < timeout) return;
    // Sound that has arrived but waits for a busy interface thread counts.
    if (source_ != nullptr && source_->bytesAvailable() > 0) return;
    End(false);
  }

  void ReportStarted() {
    if (started_reported_) return;
    started_reported_ = true;
    Report(RecorderEvent::kStarted);
  }

  // Once per recording, whatever ended it.
  void End(bool keep) {
    if (!recording_) return;
    if (keep) Collect();  // the last of the sound that has arrived
    recording_ = false;
    ++take_;
    watch_.stop();
    if (source_ != nullptr) {
      QObject::disconnect(source_.get(), nullptr, &context_, nullptr);
      if (samples_ != nullptr) QObject::disconnect(samples_, nullptr, &context_, nullptr);
      source_->stop();  // also deletes its device
    }
    samples_ = nullptr;
    source_.reset();
    bool kept = keep && writer_.Finish();
    if (kept && !RenameFile(part_, path_)) {
      RemoveFile(part_);
      kept = false;
    }
    writer_.Discard();
    if (kept) ReportStarted();
    Report(kept ? RecorderEvent::kStopped : RecorderEvent::kFailed);
  }

  void Report(RecorderEvent event) {
    if (listener_) listener_(event);
  }

  std::filesystem::path path_;
  std::filesystem::path part_;
  RecorderListener listener_;
  WavWriter writer_;
  bool recording_ = false;
  bool heard_ = false;             // sound has reached the file
  bool started_reported_ = false;
  unsigned take_ = 0;              // counts recordings and their ends; late steps of an old one do nothing
  QElapsedTimer since_sound_;
  std::unique_ptr<QAudioSource> source_;
  QIODevice* samples_ = nullptr;  // the source's
  QTimer watch_;
  QObject context_;  // the receiver of every connection above; goes first, and they with it
};

}  // namespace

std::unique_ptr<VoiceRecorder> NewQtVoiceRecorder() { return std::make_unique<QtVoiceRecorder>(); }

}  // namespace px
