#include "ui/qt_capture_device.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioInput>
#include <QCamera>
#include <QEventLoop>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/message.h"
#include "platform/wav_file.h"
#include "presentation/ui_text.h"
#include "ui/camera_window.h"

namespace px {
namespace {

constexpr int kFinishTimeoutMs = 5000;

QString QtPath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Runs the event loop (no taps) until the recorder has stopped or the time is up.
void WaitUntilStopped(QMediaRecorder& recorder) {
  if (recorder.recorderState() == QMediaRecorder::StoppedState) return;
  QEventLoop loop;
  QObject::connect(&recorder, &QMediaRecorder::recorderStateChanged, &loop, [&](QMediaRecorder::RecorderState s) {
    if (s == QMediaRecorder::StoppedState) loop.quit();
  });
  QTimer::singleShot(kFinishTimeoutMs, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// Puts a complete file in place; a file that did not come about is removed.
bool Finish(const std::filesystem::path& part, const std::filesystem::path& path, bool complete) {
  if (complete && FileSize(part) > 0 && RenameFile(part, path)) return true;
  if (PathExists(part)) RemoveFile(part);
  return false;
}

// Whether the finished file at `part` is a WAV holding sound. Qt Multimedia
// (GStreamer) may end a recording without an error although no sound ever
// reached it, leaving a bare header whose sizes were never filled in.
bool HoldsRecording(const std::filesystem::path& part) {
  std::string head(4096, '\0');
  std::ifstream in(part, std::ios::binary);
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  const int64_t size = FileSize(part);
  return size > 0 && IsCompleteWav(head, static_cast<uint64_t>(size));
}

// A video the back office's players open: MPEG-4 (the family 3GP belongs to)
// where this system can encode H.264, else WebM with VP8 and Vorbis.
QMediaFormat VideoFormat() {
  QMediaFormat mp4(QMediaFormat::MPEG4);
  mp4.setVideoCodec(QMediaFormat::VideoCodec::H264);
  mp4.setAudioCodec(QMediaFormat::AudioCodec::AAC);
  if (mp4.isSupported(QMediaFormat::Encode)) return mp4;
  QMediaFormat webm(QMediaFormat::WebM);
  webm.setVideoCodec(QMediaFormat::VideoCodec::VP8);
  webm.setAudioCodec(QMediaFormat::AudioCodec::Vorbis);
  return webm;
}

bool Capture(const CaptureRequest& request, CCameraWindow::Mode mode) {
  const bool video = mode == CCameraWindow::Mode::kVideo;
  const QString title = QString::fromStdU16String(request.title);
  const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
  if (cameras.isEmpty()) {
    CCameraWindow window(QApplication::activeWindow(), mode, title, QString::fromStdU16String(UIText(kTextNoCamera)));
    window.exec();
    return false;
  }
  const std::filesystem::path path = request.folder / PathFromText(request.file);
  const std::filesystem::path part = PartialPath(path);

  CCameraWindow window(QApplication::activeWindow(), mode, title);
  QMediaCaptureSession session;
  QCamera camera(cameras.first());
  session.setCamera(&camera);
  session.setVideoOutput(window.viewfinder());
  QObject::connect(&camera, &QCamera::errorOccurred, &window,
                   [&](QCamera::Error, const QString& text) { window.ShowProblem(text); });
  bool saved = false;

  QImageCapture image;
  QMediaRecorder recorder;
  // A clip without sound is still a clip: the microphone joins only when there is one.
  std::unique_ptr<QAudioInput> sound;
  if (!video) {
    session.setImageCapture(&image);
    image.setFileFormat(QImageCapture::JPEG);
    image.setQuality(request.still_quality >= 3 ? QImageCapture::HighQuality : QImageCapture::NormalQuality);
    window.set_on_shutter([&] {
      window.shutter()->setEnabled(false);
      image.captureToFile(QtPath(part));
    });
    QObject::connect(&image, &QImageCapture::imageSaved, &window, [&](int, const QString&) {
      saved = Finish(part, path, true);
      window.accept();
    });
    QObject::connect(&image, &QImageCapture::errorOccurred, &window,
                     [&](int, QImageCapture::Error, const QString& text) { window.ShowProblem(text); });
  } else {
    if (!QMediaDevices::audioInputs().isEmpty()) {
      sound = std::make_unique<QAudioInput>(QMediaDevices::defaultAudioInput());
      session.setAudioInput(sound.get());
    }
    session.setRecorder(&recorder);
    recorder.setMediaFormat(VideoFormat());
    recorder.setOutputLocation(QUrl::fromLocalFile(QtPath(part)));
    window.set_on_shutter([&] {
      if (recorder.recorderState() == QMediaRecorder::StoppedState) {
        recorder.record();
        window.ShowRecording(0);
      } else {
        window.shutter()->setEnabled(false);
        recorder.stop();
      }
    });
    QObject::connect(&recorder, &QMediaRecorder::durationChanged, &window,
                     [&](qint64 ms) { window.ShowRecording(ms); });
    QObject::connect(&recorder, &QMediaRecorder::recorderStateChanged, &window,
                     [&](QMediaRecorder::RecorderState state) {
                       if (state != QMediaRecorder::StoppedState || !window.isVisible()) return;
                       saved = recorder.error() == QMediaRecorder::NoError && Finish(part, path, true);
                       window.accept();
                     });
    QObject::connect(&recorder, &QMediaRecorder::errorOccurred, &window,
                     [&](QMediaRecorder::Error, const QString& text) { window.ShowProblem(text); });
  }
  camera.start();
  window.exec();
  if (video && recorder.recorderState() != QMediaRecorder::StoppedState) {
    // Cancelled while recording: the clip is not kept.
    recorder.stop();
    WaitUntilStopped(recorder);
  }
  camera.stop();
  if (!saved) Finish(part, path, false);
  return saved;
}

class QtVoiceRecorder : public VoiceRecorder {
 public:
  ~QtVoiceRecorder() override {
    listener_ = nullptr;
    Stop();
  }

  bool Start(const std::filesystem::path& path, RecorderListener listener) override {
    if (QMediaDevices::audioInputs().isEmpty()) {
      ShowMessage(UIText(kTextNoMicrophone));
      return false;
    }
    path_ = path;
    part_ = PartialPath(path);
    listener_ = std::move(listener);
    qt_ = std::make_unique<QtObjects>();
    QMediaRecorder& recorder = qt_->recorder;
    qt_->input = std::make_unique<QAudioInput>(QMediaDevices::defaultAudioInput());
    qt_->session.setAudioInput(qt_->input.get());
    qt_->session.setRecorder(&recorder);
    QMediaFormat wave(QMediaFormat::Wave);
    wave.setAudioCodec(QMediaFormat::AudioCodec::Wave);
    recorder.setMediaFormat(wave);
    recorder.setOutputLocation(QUrl::fromLocalFile(QtPath(part_)));
    QObject::connect(&recorder, &QMediaRecorder::recorderStateChanged, &recorder,
                     [this](QMediaRecorder::RecorderState state) {
                       if (state == QMediaRecorder::RecordingState) Report(RecorderEvent::kStarted);
                       if (state == QMediaRecorder::StoppedState) Complete();
                     });
    QObject::connect(&recorder, &QMediaRecorder::errorOccurred, &recorder,
                     [this, &recorder](QMediaRecorder::Error, const QString&) {
                       if (recorder.recorderState() == QMediaRecorder::StoppedState) Complete();
                     });
    recording_ = true;
    recorder.record();
    return true;
  }

  void Stop() override {
    if (!recording_) return;
    qt_->recorder.stop();
    WaitUntilStopped(qt_->recorder);
    Complete();
  }

 private:
  // Qt's side of one recording. Destroying it waits inside Qt (6.4, GStreamer)
  // for the end of a stream, which never comes when no sound ever reached the
  // recorder: the program would hang. The objects of a recording that failed
  // are therefore abandoned, not destroyed.
  struct QtObjects {
    std::unique_ptr<QAudioInput> input;
    QMediaRecorder recorder;
    QMediaCaptureSession session;  // goes first, before what it holds
  };

  void Report(RecorderEvent event) {
    if (listener_) listener_(event);
  }

  // Once per recording, when it has ended for whatever reason.
  void Complete() {
    if (!recording_) return;
    recording_ = false;
    QMediaRecorder& recorder = qt_->recorder;
    const bool kept = Finish(part_, path_, recorder.error() == QMediaRecorder::NoError &&
                                               recorder.recorderState() == QMediaRecorder::StoppedState &&
                                               HoldsRecording(part_));
    if (!kept) {
      QObject::disconnect(&recorder, nullptr, nullptr, nullptr);
      // Kept where the program can still reach them, so a leak checker does
      // not take the deliberate choice for a lost allocation.
      static auto* abandoned = new std::vector<std::unique_ptr<QtObjects>>;
      abandoned->push_back(std::move(qt_));
    }
    Report(kept ? RecorderEvent::kStopped : RecorderEvent::kFailed);
  }

  std::filesystem::path path_;
  std::filesystem::path part_;
  RecorderListener listener_;
  bool recording_ = false;
  std::unique_ptr<QtObjects> qt_;
};

}  // namespace

std::filesystem::path PartialPath(const std::filesystem::path& path) {
  std::filesystem::path part = path;
  part.replace_filename(path.stem().string() + ".part" + path.extension().string());
  return part;
}

bool QtCaptureDevice::TakePhoto(const CaptureRequest& request) {
  return Capture(request, CCameraWindow::Mode::kPhoto);
}

bool QtCaptureDevice::TakeVideo(const CaptureRequest& request) {
  return Capture(request, CCameraWindow::Mode::kVideo);
}

std::unique_ptr<VoiceRecorder> QtCaptureDevice::NewVoiceRecorder() { return std::make_unique<QtVoiceRecorder>(); }

}  // namespace px
