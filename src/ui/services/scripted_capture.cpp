#include "ui/services/scripted_capture.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/mjpeg_avi.h"
#include "platform/wav_file.h"

namespace px {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kClipFrames = 10;
constexpr int kClipFramesPerSecond = 5;

// A test card: colour bands and the file's name, so pictures tell apart.
std::string TestCard(const std::u16string& label, int frame) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  QPainter painter(&image);
  const QColor bands[] = {Qt::white, Qt::yellow, Qt::cyan, Qt::green, Qt::magenta, Qt::red, Qt::blue};
  const int band = kWidth / 7 + 1;
  for (int i = 0; i < 7; ++i) painter.fillRect((i * band + frame * 8) % (7 * band) - band, 0, band, kHeight, bands[i]);
  painter.fillRect(0, kHeight - 40, kWidth, 40, Qt::black);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, kHeight - 40, kWidth, 40), Qt::AlignCenter, QString::fromStdU16String(label));
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 80);
  return bytes.toStdString();
}

}  // namespace

class ScriptedCapture::Recorder : public VoiceRecorder {
 public:
  explicit Recorder(ScriptedCapture* owner) : owner_(owner) {}
  ~Recorder() override {
    if (owner_->recording_ == this) owner_->recording_ = nullptr;
  }

  bool Start(const std::filesystem::path& path, RecorderListener listener) override {
    path_ = path;
    listener_ = std::move(listener);
    started_ = CurrentClock().NowUtc();
    owner_->recording_ = this;
    listener_(RecorderEvent::kStarted);
    return true;
  }

  void Stop() override {
    if (owner_->recording_ != this) return;
    owner_->recording_ = nullptr;
    const int64_t millis = FileTimeToUnixMillis(CurrentClock().NowUtc()) - FileTimeToUnixMillis(started_);
    listener_(WriteFileAtomic(path_, SilentWav(millis)) ? RecorderEvent::kStopped : RecorderEvent::kFailed);
  }

 private:
  ScriptedCapture* owner_;
  std::filesystem::path path_;
  RecorderListener listener_;
  FileTime started_ = 0;
};

ScriptedCapture::ScriptedCapture() = default;

ScriptedCapture::~ScriptedCapture() = default;

void ScriptedCapture::EndRecordingByItself() {
  if (recording_ != nullptr) recording_->Stop();
}

bool ScriptedCapture::TakePhoto(const CaptureRequest& request) {
  if (cancel_next_) {
    cancel_next_ = false;
    return false;
  }
  return WriteFileAtomic(request.folder / PathFromText(request.file), TestCard(request.file, 0));
}

bool ScriptedCapture::TakeVideo(const CaptureRequest& request) {
  if (cancel_next_) {
    cancel_next_ = false;
    return false;
  }
  std::vector<std::string> frames;
  for (int i = 0; i < kClipFrames; ++i) frames.push_back(TestCard(request.file, i));
  return WriteFileAtomic(request.folder / PathFromText(request.file),
                         MjpegAvi(frames, kWidth, kHeight, kClipFramesPerSecond));
}

std::unique_ptr<VoiceRecorder> ScriptedCapture::NewVoiceRecorder() { return std::make_unique<Recorder>(this); }

}  // namespace px
