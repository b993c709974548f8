// Capture through Qt Multimedia on a machine without camera or microphone:
// the user is told, nothing is written and nothing waits for ever.
#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QCameraDevice>
#include <QLabel>
#include <QMediaDevices>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>

#include "platform/message.h"
#include "presentation/ui_text.h"
#include "ui/qt_capture_device.h"
#include "testing/modal_windows.h"
#include "testing/temp_folder.h"
#include "ui/camera_window.h"
#include "testing/message_recorder.h"

namespace px {
namespace {

bool IsEmpty(const std::filesystem::path& folder) { return std::filesystem::is_empty(folder); }

// PXVIEW_SHOTS names a folder for pictures of the windows, to look at them.
void Keep(QWidget* window, const char* name) {
  // Without the variable nothing is saved, so normal runs leave no pictures behind.
  if (const char* shots = std::getenv("PXVIEW_SHOTS")) window->grab().save(QString(shots) + "/" + name);
}

TEST(QtCaptureDevice, WithoutACameraTheWindowSaysSoAndNothingIsWritten) {
  // The outcome depends on the hardware, so a machine with a camera skips the test instead of
  // failing it.
  if (!QMediaDevices::videoInputs().isEmpty()) GTEST_SKIP() << "this machine has a camera";
  for (bool video : {false, true}) {
    testing::TempFolder folder;
    QString said;
    // Starts as true, so the check below fails if the window never opened and the callback did not
    // run.
    bool shutter_shown = true;
    // Set up before the capture call, which waits in the modal window until the callback presses
    // cancel.
    testing::WhenModal<CCameraWindow>([&](CCameraWindow* window) {
      said = window->message()->text();
      shutter_shown = window->shutter()->isVisible();
      Keep(window, video ? "camera-no-device-video.png" : "camera-no-device.png");
      window->cancel_button()->click();
    });
    QtCaptureDevice device;
    CaptureRequest request{folder.path(), video ? u"Q7_D_1.3gp" : u"Q7_D_1.jpg", u"Camera", 3};
    EXPECT_FALSE(video ? device.TakeVideo(request) : device.TakePhoto(request));
    EXPECT_EQ(said.toStdU16String(), UIText(kTextNoCamera));
    EXPECT_FALSE(shutter_shown);
    EXPECT_TRUE(IsEmpty(folder.path()));
  }
}

TEST(QtCaptureDevice, WithoutAMicrophoneNothingIsRecorded) {
  if (!QMediaDevices::audioInputs().isEmpty()) GTEST_SKIP() << "this machine has a microphone";
  testing::TempFolder folder;
  // Has to exist before Start, so that the message about the missing microphone is recorded here.
  MessageRecorder messages;
  QtCaptureDevice device;
  std::unique_ptr<VoiceRecorder> recorder = device.NewVoiceRecorder();
  int events = 0;
  EXPECT_FALSE(recorder->Start(folder.path() / "V_D_1.wav", [&](RecorderEvent) { ++events; }));
  // Stopping after a failed start must do nothing: no event is reported and no file appears.
  recorder->Stop();
  // The recorder is destroyed before the checks, so an event or file from its destructor would be
  // noticed too.
  recorder.reset();
  EXPECT_EQ(events, 0);
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].text, UIText(kTextNoMicrophone));
  EXPECT_TRUE(IsEmpty(folder.path()));
}

TEST(QtCaptureDevice, APartialFileLiesBesideItsName) {
  // The mark goes before the last extension, which stays at the end: a.b_D_1.jpg is split at its
  // second dot, not its first.
  EXPECT_EQ(PartialPath("/w/PX_WORK/voice/V_D_1.wav"), std::filesystem::path("/w/PX_WORK/voice/V_D_1.part.wav"));
  EXPECT_EQ(PartialPath("/w/foto/a.b_D_1.jpg"), std::filesystem::path("/w/foto/a.b_D_1.part.jpg"));
}

}  // namespace
}  // namespace px
