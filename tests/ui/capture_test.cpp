// The view's capture commands with the scripted camera and recorder: the
// buttons' captions and states, the answers and the files they name.
#include <gtest/gtest.h>

#include "device/media_files.h"
#include "device/settings_keys.h"
#include "platform/files.h"
#include "ui/services/scripted_capture.h"
#include "platform/wav_file.h"
#include "results/upload_file.h"
#include "testing/temp_folder.h"
#include "ui/button_html.h"
#include "presentation/capture_captions.h"
#include "ui/view_fixture.h"

namespace px {
namespace {

// Notes how the button looked while the camera ran, and how often it ran.
class WatchedCapture : public ScriptedCapture {
 public:
  bool TakePhoto(const CaptureRequest& request) override { return Watch(request, false); }
  bool TakeVideo(const CaptureRequest& request) override { return Watch(request, true); }

  std::function<void()> during;
  int runs = 0;
  CaptureRequest last;

 private:
  bool Watch(const CaptureRequest& request, bool video) {
    ++runs;
    last = request;
    if (during) during();
    return video ? ScriptedCapture::TakeVideo(request) : ScriptedCapture::TakePhoto(request);
  }
};

class CaptureTest : public ViewTestBase {
 protected:
  CaptureTest() {
    settings_.store().WriteString(kSectionData, kKeyDeviceId, u"ABC");
    WriteWorkRoot(TextFromPath(root_.path()) + u"/");
    CreateFolder(root_.path() / "dont_delete");
    EXPECT_TRUE(CUploadFile().CreateUploadFile());
    SetCaptureDevice(&capture_);
  }
  ~CaptureTest() override { SetCaptureDevice(nullptr); }

  CItemEdit* AddField(CItemPage* page, int kind, const std::u16string& name, const std::u16string& id = u"N1") {
    CItemEdit* field = AddChild<CItemEdit>(page, u"");
    field->ChangeKind(kind);
    field->SetName(name);
    field->SetId(id);
    return field;
  }
  // A clock question: the stopwatch "sec" with its hidden "Start" and
  // "Ende", not shown, as the survey engine leaves them on entering a page.
  struct ClockFields {
    CItemEdit* timer;
    CItemEdit* start;
    CItemEdit* end;
  };
  ClockFields AddClock(CItemPage* page) {
    ClockFields clock{AddField(page, kItemTimer, u"sec"), AddField(page, kItemEdit, u"Start"),
                AddField(page, kItemEdit, u"Ende")};
    clock.timer->SetNumeric(true);
    for (CItemEdit* hidden : {clock.start, clock.end}) {
      hidden->SetHidden(true);
      hidden->SetShown(false);
    }
    return clock;
  }
  CButtonHTML* Button(TestFrame& frame, const CItem* item) { return ControlOf<CButtonHTML>(frame, item); }
  std::u16string Caption(TestFrame& frame, const CItem* item) { return Button(frame, item)->raw_text(); }
  void Press(TestFrame& frame, const CItem* item) {
    Button(frame, item)->click();
    Tick();
  }
  void Turn(TestFrame& frame, int command) {
    frame.view.OnCommand(command);
    Tick();
  }
  std::u16string Folder(MediaKind kind) { return MediaFolderPath(TextFromPath(root_.path()) + u"/", kind); }

  testing::TempFolder root_;
  WatchedCapture capture_;
};

TEST_F(CaptureTest, APhotoOrVideoIsTakenWhileItsButtonIsDisabled) {
  const struct {
    int kind;
    MediaKind media;
    const char16_t* file;
    const char* magic;
    const char16_t* done;
  } cases[] = {{kItemFoto, MediaKind::kPhoto, u"Q7_ABC_1.jpg", "\xFF\xD8", u"Photo override"},
               {kItemVideo, MediaKind::kVideo, u"Q7_ABC_1.3gp", "RIFF", u"Video override"}};
  for (const auto& c : cases) {
    FakeDocument doc;
    CItemQuestion* page = doc.AddPage(u"Shop window");
    CItemEdit* field = AddField(page, c.kind, u"Q7");
    TestFrame frame;
    frame.view.SetDocument(&doc);
    frame.view.OnUpdate();
    Tick();
    EXPECT_EQ(Caption(frame, field), c.kind == kItemFoto ? u"Take photo" : u"Take video");
    capture_.during = [&] {
      EXPECT_EQ(Caption(frame, field), u"Cancel");
      EXPECT_FALSE(Button(frame, field)->isEnabled());
      frame.view.OnCommand(CaptureControlId(c.kind));  // a second tap while busy does nothing
    };
    const int runs = capture_.runs;
    Press(frame, field);
    EXPECT_EQ(capture_.runs, runs + 1);
    EXPECT_EQ(capture_.last.title, u"Camera");
    EXPECT_EQ(capture_.last.still_quality, c.kind == kItemFoto ? 3 : 2);
    EXPECT_EQ(field->GetTextValue(), MediaAnswer(Folder(c.media), c.file));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(PathFromText(Folder(c.media) + c.file), &bytes));
    EXPECT_EQ(bytes.substr(0, 2), std::string(c.magic).substr(0, 2));
    EXPECT_EQ(Caption(frame, field), c.done);
    EXPECT_TRUE(Button(frame, field)->isEnabled());
    capture_.during = nullptr;
    frame.view.ClearControls();
  }
}

TEST_F(CaptureTest, ACancelledCaptureLeavesTheAnswerAndTheButtonAsTheyWere) {
  CItemQuestion* page = doc_.AddPage(u"Shop window");
  CItemEdit* field = AddField(page, kItemFoto, u"", u"N903");
  CItemEdit* clip = AddField(page, kItemVideo, u"Clip");
  doc_.AddPage(u"Next page");
  TestFrame frame;
  Start(frame);
  capture_.CancelNext();
  Press(frame, field);
  EXPECT_EQ(field->GetTextValue(), u"");
  EXPECT_EQ(Caption(frame, field), u"Take photo");
  EXPECT_TRUE(Button(frame, field)->isEnabled());
  EXPECT_FALSE(PathExists(PathFromText(Folder(MediaKind::kPhoto) + u"N903_ABC_1.jpg")));
  capture_.CancelNext();
  Press(frame, clip);
  EXPECT_EQ(Caption(frame, clip), u"Take video");

  Press(frame, field);  // the node id names the file of a field without a name
  const std::u16string taken = MediaAnswer(Folder(MediaKind::kPhoto), u"N903_ABC_1.jpg");
  EXPECT_EQ(field->GetTextValue(), taken);
  capture_.CancelNext();
  Press(frame, field);
  EXPECT_EQ(field->GetTextValue(), taken);
  EXPECT_EQ(Caption(frame, field), u"Photo override");
  Turn(frame, kCommandNext);
  Turn(frame, kCommandBack);
  EXPECT_EQ(Caption(frame, field), u"Photo override");
  // Taking it again replaces the item's own file, not another's.
  Press(frame, field);
  EXPECT_EQ(field->GetTextValue(), taken);
}

TEST_F(CaptureTest, TwoFieldsOfTheSameNameKeepTheirOwnFiles) {
  CItemQuestion* first = doc_.AddPage(u"Front");
  CItemEdit* front = AddField(first, kItemFoto, u"Foto");
  CItemQuestion* second = doc_.AddPage(u"Back");
  CItemEdit* back = AddField(second, kItemFoto, u"Foto");
  TestFrame frame;
  Start(frame);
  Press(frame, front);
  Turn(frame, kCommandNext);
  Press(frame, back);
  EXPECT_EQ(front->GetTextValue(), MediaAnswer(Folder(MediaKind::kPhoto), u"Foto_ABC_1.jpg"));
  EXPECT_EQ(back->GetTextValue(), MediaAnswer(Folder(MediaKind::kPhoto), u"Foto_ABC_1_2.jpg"));
}

TEST_F(CaptureTest, AVoiceRecordingLastsFromStartToStop) {
  CItemQuestion* page = doc_.AddPage(u"Interview");
  CItemEdit* field = AddField(page, kItemVoice, u"Please speak");
  TestFrame frame;
  Start(frame);
  EXPECT_EQ(Caption(frame, field), u"Start Record");
  Press(frame, field);
  EXPECT_EQ(Caption(frame, field), u"Stop Record");
  EXPECT_EQ(field->GetTextValue(), u"");
  Tick(4);
  Press(frame, field);
  EXPECT_EQ(Caption(frame, field), u"overwrite Record");
  EXPECT_EQ(field->GetTextValue(), VoiceAnswer(u"voice/Please speak_ABC_1.wav"));
  std::string wav;
  ASSERT_TRUE(ReadWholeFile(PathFromText(Folder(MediaKind::kVoice) + u"Please speak_ABC_1.wav"), &wav));
  EXPECT_EQ(WavDurationMillis(wav), 5000);  // four seconds waited, one for the tap
}

TEST_F(CaptureTest, LeavingThePageEndsItsRecordingForItsOwnField) {
  CItemQuestion* first = doc_.AddPage(u"First");
  CItemEdit* a = AddField(first, kItemVoice, u"A");
  CItemQuestion* second = doc_.AddPage(u"Second");
  CItemEdit* b = AddField(second, kItemVoice, u"B");
  TestFrame frame;
  Start(frame);
  Press(frame, a);
  Tick(2);
  Turn(frame, kCommandNext);  // still recording
  EXPECT_EQ(a->GetTextValue(), VoiceAnswer(u"voice/A_ABC_1.wav"));
  // The second page's button starts a recording of its own.
  Press(frame, b);
  EXPECT_EQ(Caption(frame, b), u"Stop Record");
  EXPECT_EQ(b->GetTextValue(), u"");
  Press(frame, b);
  EXPECT_EQ(b->GetTextValue(), VoiceAnswer(u"voice/B_ABC_1.wav"));
  EXPECT_EQ(a->GetTextValue(), VoiceAnswer(u"voice/A_ABC_1.wav"));
  std::string wav;
  ASSERT_TRUE(ReadWholeFile(PathFromText(Folder(MediaKind::kVoice) + u"A_ABC_1.wav"), &wav));
  EXPECT_EQ(WavDurationMillis(wav), 3000);
}

// On the last page Next saves the interview: a recording still running is
// ended first, so its answer is saved with the others.
TEST_F(CaptureTest, NextEndsARunningRecordingBeforeThePageIsTaken) {
  CItemQuestion* page = doc_.AddPage(u"Interview");
  CItemEdit* field = AddField(page, kItemVoice, u"V");
  TestFrame frame;
  Start(frame);
  Press(frame, field);
  Tick(2);
  std::u16string taken = u"not taken";
  doc_.on_next = [&] { taken = field->GetTextValue(); };
  Turn(frame, kCommandNext);
  EXPECT_EQ(taken, VoiceAnswer(u"voice/V_ABC_1.wav"));
  EXPECT_TRUE(PathExists(PathFromText(Folder(MediaKind::kVoice) + u"V_ABC_1.wav")));
}

TEST_F(CaptureTest, ARecordingThatEndedByItselfIsFollowedByANewOneAtTheNextPress) {
  CItemQuestion* page = doc_.AddPage(u"Interview");
  CItemEdit* field = AddField(page, kItemVoice, u"V");
  TestFrame frame;
  Start(frame);
  Press(frame, field);
  capture_.EndRecordingByItself();
  EXPECT_EQ(Caption(frame, field), u"overwrite Record");
  EXPECT_EQ(field->GetTextValue(), VoiceAnswer(u"voice/V_ABC_1.wav"));
  Press(frame, field);
  EXPECT_EQ(Caption(frame, field), u"Stop Record");
}

TEST_F(CaptureTest, TheStopwatchStoresItsSecondsOnce) {
  const ClockFields clock = AddClock(doc_.AddPage(u"Waiting"));
  CItemEdit* timer = clock.timer;
  CItemEdit* start = clock.start;
  CItemEdit* end = clock.end;
  doc_.AddPage(u"After");
  TestFrame frame;
  Start(frame);
  EXPECT_EQ(Caption(frame, timer), u"Start Clock");
  Press(frame, timer);
  EXPECT_EQ(Caption(frame, timer), u"Stop Clock");
  Tick(3724);
  Press(frame, timer);
  EXPECT_EQ(Caption(frame, timer), u"62:05");
  EXPECT_EQ(timer->GetTextValue(), u"3725");
  EXPECT_FALSE(start->GetTextValue().empty());
  const std::u16string started = start->GetTextValue();
  const std::u16string ended = end->GetTextValue();
  EXPECT_FALSE(ended.empty());
  Tick(10);
  Press(frame, timer);
  EXPECT_EQ(timer->GetTextValue(), u"3725");
  EXPECT_EQ(Caption(frame, timer), u"62:05");
  Turn(frame, kCommandNext);
  Turn(frame, kCommandBack);
  EXPECT_EQ(Caption(frame, timer), u"62:05");
  // The page laid out again keeps the times with the seconds.
  EXPECT_EQ(start->GetTextValue(), started);
  EXPECT_EQ(end->GetTextValue(), ended);
  Tick(5);
  Press(frame, timer);
  EXPECT_EQ(timer->GetTextValue(), u"3725");
  EXPECT_EQ(end->GetTextValue(), ended);
}

// Next while the stopwatch runs stops it: the page is checked and left with
// its time, as a running recording is ended and kept.
TEST_F(CaptureTest, AStopwatchRunningAtNextKeepsItsTime) {
  for (bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "the page refused" : "the page left");
    FakeDocument doc;
    const ClockFields clock = AddClock(doc.AddPage(u"Waiting"));
    CItemEdit* timer = clock.timer;
    doc.AddPage(u"After");
    doc.refuse_next = refused;
    std::u16string checked;
    doc.on_next = [&] { checked = timer->GetTextValue(); };
    TestFrame frame;
    frame.view.SetDocument(&doc);
    frame.view.OnUpdate();
    Tick();
    Press(frame, timer);
    Tick(7);
    Turn(frame, kCommandNext);
    EXPECT_EQ(checked, u"8");  // seven seconds waited, one for the tap
    EXPECT_EQ(timer->GetTextValue(), u"8");
    EXPECT_FALSE(clock.start->GetTextValue().empty());
    EXPECT_FALSE(clock.end->GetTextValue().empty());
    if (refused) {
      EXPECT_EQ(Caption(frame, timer), u"0:08");
      continue;
    }
    Turn(frame, kCommandBack);
    EXPECT_EQ(Caption(frame, timer), u"0:08");
    EXPECT_FALSE(clock.start->GetTextValue().empty());
    EXPECT_FALSE(clock.end->GetTextValue().empty());
  }
}

TEST_F(CaptureTest, AStopwatchWithoutItsFieldsRunsButRecordsNothing) {
  CItemQuestion* page = doc_.AddPage(u"Waiting");
  CItemEdit* timer = AddField(page, kItemTimer, u"Zeit");
  doc_.AddPage(u"After");
  TestFrame frame;
  Start(frame);
  Press(frame, timer);
  EXPECT_EQ(Caption(frame, timer), u"Stop Clock");
  Tick(5);
  Press(frame, timer);
  EXPECT_EQ(Caption(frame, timer), u"Stop Clock");
  EXPECT_EQ(timer->GetTextValue(), u"");
  // Laying the page out again starts the stopwatch afresh.
  Turn(frame, kCommandNext);
  Turn(frame, kCommandBack);
  EXPECT_EQ(Caption(frame, timer), u"Start Clock");
  Press(frame, timer);
  EXPECT_EQ(Caption(frame, timer), u"Stop Clock");
}

}  // namespace
}  // namespace px
