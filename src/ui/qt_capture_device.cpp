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

#include "platform/files.h"
#include "presentation/ui_text.h"
#include "ui/camera_window.h"
#include "ui/qt_voice_recorder.h"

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

std::unique_ptr<VoiceRecorder> QtCaptureDevice::NewVoiceRecorder() { return NewQtVoiceRecorder(); }

}  // namespace px
