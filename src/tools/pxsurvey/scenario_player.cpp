/*
 * Turns parsed scenario steps into taps, text and captures on a live frame, and reports the
 * results as stdout lines and optional pictures. Play takes one step at a time: it moves the
 * settable clock, feeds the scripted position, has Perform carry the step out and settles the
 * event queue before looking at the result. Failures travel back as text, an empty string meaning
 * success, and the first one stops playing. Page signals collect in laid_out_, while message boxes
 * reach a process-wide sink that answers them without a person. That sink, the GPS factory and the
 * capture device stay installed for the player's lifetime.
 */
#include "tools/pxsurvey/scenario_player.h"

#include <QCoreApplication>
#include <QPixmap>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "app/screen_mode.h"
#include "device/settings_keys.h"
#include "device/work_folders.h"
#include "items/item.h"
#include "items/item_page.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/text.h"
#include "presentation/ui_text.h"
#include "survey/upload_check.h"
#include "survey/umfrage.h"
#include "tools/pxsurvey/command.h"
#include "ui/button_html.h"
#include "ui/camera_window.h"
#include "ui/control_bar_menu.h"
#include "ui/control_bar_text.h"
#include "ui/device_message_box.h"
#include "ui/edit_my.h"
#include "ui/qt_message_sink.h"
#include "ui/view.h"

namespace pxsurvey {

// Prints every box as its line; a yes/no box gets the answer the scenario's
// last "cancel" gave (before the first, the run's --resume answer).
class ScenarioPlayer::AnsweringSink : public px::MessageSink {
 public:
  // Installing happens on construction and the earlier sink comes back on destruction, so sinks
  // that overlap must end in the reverse order of their creation.
  AnsweringSink() : previous_(px::GetMessageSink()) { px::SetMessageSink(this); }
  ~AnsweringSink() override { px::SetMessageSink(previous_); }

  void set_answer_yes(bool yes) { yes_ = yes; }
  // Called with every box before it is answered (for its picture).
  void set_on_show(std::function<void(const std::u16string&, const std::u16string&, px::MessageIcon,
                                      px::MessageButtons)> on_show) {
    on_show_ = std::move(on_show);
  }

  px::MessageResult Show(const std::u16string& text, const std::u16string& caption, px::MessageIcon icon,
                         px::MessageButtons buttons) override {
    // Printed and flushed before the picture and the answer, so the line is already out if
    // handling the box goes wrong.
    std::printf("%s\n", px::MessageLine(text, caption).c_str());
    std::fflush(stdout);
    if (on_show_) on_show_(text, caption, icon, buttons);
    // Only a yes/no box depends on the scenario; an OK/Cancel box is confirmed whatever the last
    // "cancel" step said.
    switch (buttons) {
      case px::MessageButtons::kYesNo: return yes_ ? px::MessageResult::kYes : px::MessageResult::kNo;
      case px::MessageButtons::kOkCancel: return px::MessageResult::kOk;
      case px::MessageButtons::kOk: break;
    }
    return px::MessageResult::kOk;
  }

 private:
  px::MessageSink* previous_;
  bool yes_ = true;
  std::function<void(const std::u16string&, const std::u16string&, px::MessageIcon, px::MessageButtons)> on_show_;
};

namespace {

std::string Utf8(const std::u16string& text) { return px::Utf16ToUtf8(text); }

// Matches the whole id or the whole name, with no partial match. An empty ref is not a wildcard
// here; Media tests for that case itself.
bool Refers(const px::CItem& item, const std::string& ref) {
  const std::u16string wanted = px::Utf8ToUtf16(ref);
  return item.GetId() == wanted || item.GetName() == wanted;
}

// The item kind a capture command presses the button of; 0 for other commands.
int CaptureKind(ScenarioVerb verb) {
  switch (verb) {
    case ScenarioVerb::kPhoto: return px::kItemFoto;
    case ScenarioVerb::kVideo: return px::kItemVideo;
    case ScenarioVerb::kRecord: return px::kItemVoice;
    case ScenarioVerb::kClock: return px::kItemTimer;
    default: return 0;
  }
}

}  // namespace

// Members are built in the order the header declares them, so the sink is in place before the
// document and the frame exist and outlives both. The body reads options_, as the parameter has
// been moved from.
ScenarioPlayer::ScenarioPlayer(px::SettableClock* clock, Options options)
    : clock_(clock), options_(std::move(options)), sink_(std::make_unique<AnsweringSink>()), frame_([] {
        // The run is back at the survey selection, which checks the upload
        // file as the program's does; a scenario's "open" chooses the next
        // survey, so the selection itself is left at once.
        px::CheckUploadFile();
        std::printf("finished\n");
        std::fflush(stdout);
        return false;
      }) {
  // Without a scripted fix the run reads the receiver gpsd serves, as
  // PXView does; where none listens the device has no receiver.
  px::SetGpsDriverFactory(options_.gps ? receiver_.Factory() : px::GpsDriverFactory());
  px::SetCaptureDevice(&capture_);
  sink_->set_answer_yes(options_.resume);
  // The callback is set only when a folder was given, because SaveWindowScreenshot does not check
  // for an empty path itself.
  if (!options_.screenshots.empty()) {
    sink_->set_on_show([this](const std::u16string& text, const std::u16string& caption, px::MessageIcon icon,
                              px::MessageButtons buttons) {
      std::unique_ptr<px::DeviceMessageBox> box = px::MakeMessageBox(text, caption, icon, buttons);
      SaveWindowScreenshot(box.get(), "message");
    });
  }
  frame_.view()->SetDocument(&document_view_);
  // A single step may lay out several pages, so the numbers are collected here and Play takes its
  // pictures once the step has settled.
  QObject::connect(frame_.view(), &px::CPXView::pageLaidOut, [this](px::CItemPage* page) {
    std::printf("page %d %s\n", page->GetNumber(), Utf8(page->GetName()).c_str());
    std::fflush(stdout);
    laid_out_.push_back(page->GetNumber());
  });
  // An unsaved interview is only counted here; the steps go on, and Play turns the count into a
  // failed exit status after the last one.
  document_.SetInterviewEndedHandler([this](bool saved, const std::u16string& member_id) {
    if (!saved) {
      ++unsaved_;
      return;
    }
    std::printf("saved %s\n", Utf8(member_id).c_str());
    std::fflush(stdout);
  });
}

// This body runs before the members are destroyed, so the global hooks let go of receiver_ and
// capture_ while both still exist.
ScenarioPlayer::~ScenarioPlayer() {
  px::SetGpsDriverFactory(nullptr);
  px::SetCaptureDevice(nullptr);
}

// The fix is pushed here as well as in Play, since a survey may be opened before any step is
// played. An exception while opening becomes a message box and counts as not opened, and the frame
// and view are then left as they were.
bool ScenarioPlayer::Open(const std::string& file) {
  if (options_.gps) receiver_.Push(*options_.gps);
  bool opened = false;
  try {
    opened = document_.OnOpenDocument(px::Utf8ToUtf16(file));
  } catch (...) {
    px::ShowMessage(u"EXCEPTION: ShowUmfrage");
  }
  if (!opened) return false;
  frame_.OnCommand(px::kCommandFullScreen);
  frame_.view()->OnUpdate();
  Settle();
  return true;
}

// Pictures are numbered by position in `steps`, from 1, whereas the error line gives the step's
// line in the scenario text. With comment lines in between, the two differ.
int ScenarioPlayer::Play(const std::vector<ScenarioStep>& steps) {
  for (int page : laid_out_) SaveScreenshot(0, page);
  int number = 0;
  for (const ScenarioStep& step : steps) {
    ++number;
    step_ = number;
    pictures_in_step_ = 0;
    // A second per step: the view's guard against double taps never
    // swallows a scripted one.
    clock_->Advance(1000);
    if (options_.gps) receiver_.Push(*options_.gps);
    // Emptied before the step acts, so that afterwards it holds just the pages this step caused.
    laid_out_.clear();
    const std::string problem = Perform(step);
    // Settled before the problem is looked at, so page and message lines still queued behind a
    // failing step are printed too.
    Settle();
    if (!problem.empty()) {
      std::fprintf(stderr, "pxsurvey run: line %d: %s: %s\n", step.line, VerbName(step.verb), problem.c_str());
      return kFailed;
    }
    for (int page : laid_out_) SaveScreenshot(number, page);
    // A capture changes a button's caption without a new page: that is shown too.
    const px::CItemPage* shown = frame_.view()->shown_page();
    if (laid_out_.empty() && CaptureKind(step.verb) != 0 && shown != nullptr) SaveScreenshot(number, shown->GetNumber());
  }
  if (unsaved_ > 0) {
    std::fprintf(stderr, "pxsurvey run: %d interview(s) could not be saved\n", unsaved_);
    return kFailed;
  }
  return kSuccess;
}

// The commands handled first work without a page, which lets "open" start another survey after a
// run has ended. Everything below the page check needs a page on show.
std::string ScenarioPlayer::Perform(const ScenarioStep& step) {
  if (step.verb == ScenarioVerb::kOpen) {
    return Open(step.ref) ? "" : "the survey " + step.ref + " did not open";
  }
  if (step.verb == ScenarioVerb::kWait) {
    // Widened before multiplying: 3,000,000 seconds are 3,000,000,000 ms, too many for a 32-bit
    // int. Play has already added its own second, so a wait of 5 moves the clock by 6000 ms in
    // all.
    clock_->Advance(int64_t{step.seconds} * 1000);
    return "";
  }
  if (step.verb == ScenarioVerb::kWaitGps) return WaitForPosition(step.seconds);
  if (step.verb == ScenarioVerb::kExpectPage) return ExpectPage(step.ref);
  if (step.verb == ScenarioVerb::kCollect) return Collect(step.ref);
  if (frame_.view()->shown_page() == nullptr) return "no page is shown (the run has ended; \"open\" starts the next)";
  switch (step.verb) {
    case ScenarioVerb::kNext: return Tap(px::kCommandNext);
    case ScenarioVerb::kBack: return Tap(px::kCommandBack);
    case ScenarioVerb::kCancel:
      // Set before the tap, since the question may come up while the click is still being handled.
      // The answer also holds for later yes/no boxes until another "cancel" changes it.
      sink_->set_answer_yes(step.yes);
      return Tap(px::kCommandCancel);
    case ScenarioVerb::kDetail:
      frame_.OnCommand(px::kCommandShowDetails);
      return "";
    case ScenarioVerb::kCheck:
    case ScenarioVerb::kUncheck: return Click(step);
    case ScenarioVerb::kType: return Type(step);
    case ScenarioVerb::kPhoto:
    case ScenarioVerb::kVideo:
    case ScenarioVerb::kRecord:
    case ScenarioVerb::kClock: return Media(step);
    default: return "";
  }
}

std::string ScenarioPlayer::Tap(int command) {
  px::CButtonHTML* button = frame_.view()->navigation_bar()->button(command);
  if (button == nullptr) return "the navigation bar has no such button (see the settings button_back, button_cancel)";
  button->click();
  return "";
}

// Clicks the control instead of setting its state, so the button's own handling runs, such as
// clearing the other radio buttons of its group. A control already in the wanted state is not
// clicked, as a second click would turn a checkbox back; that test comes first, so it succeeds
// even when disabled.
std::string ScenarioPlayer::Click(const ScenarioStep& step) {
  const bool want_checked = step.verb == ScenarioVerb::kCheck;
  for (const px::CPXView::Entry& e : frame_.view()->entries()) {
    if (!px::IsChoiceKind(e.item->GetKind()) || !Refers(*e.item, step.ref)) continue;
    auto* button = static_cast<px::CButtonHTML*>(e.control);
    if (button->isChecked() == want_checked) return "";
    if (!button->isEnabled()) return step.ref + " cannot be changed now (disabled)";
    button->click();
    return "";
  }
  return "no checkbox or option " + step.ref + " on the page shown";
}

std::string ScenarioPlayer::Type(const ScenarioStep& step) {
  for (const px::CPXView::Entry& e : frame_.view()->entries()) {
    if (e.item->GetKind() != px::kItemEdit || !Refers(*e.item, step.ref)) continue;
    if (!e.control->isEnabled()) return step.ref + " cannot take input now (disabled)";
    // The cast relies on the view giving items of this kind a CEditMY; the kind test above must
    // stay in step with it.
    static_cast<px::CEditMY*>(e.control)->SetWindowText(px::Utf8ToUtf16(step.text));
    return "";
  }
  return "no input field " + step.ref + " on the page shown";
}

// The first entry of the right kind that matches is used; with an empty ref that is simply the
// first of its kind on the page.
std::string ScenarioPlayer::Media(const ScenarioStep& step) {
  const int kind = CaptureKind(step.verb);
  for (const px::CPXView::Entry& e : frame_.view()->entries()) {
    if (e.item->GetKind() != kind || !(step.ref.empty() || Refers(*e.item, step.ref))) continue;
    auto* button = static_cast<px::CButtonHTML*>(e.control);
    if (!button->isEnabled()) return step.ref + " cannot be pressed now (disabled)";
    // Has to come before the click, which is what starts the capture.
    if (step.cancel) capture_.CancelNext();
    if (kind == px::kItemFoto || kind == px::kItemVideo) SaveCameraScreenshot(kind);
    button->click();
    // What the interviewer sees on the button afterwards.
    std::printf("%s%s%s: %s\n", VerbName(step.verb), step.ref.empty() ? "" : " ", step.ref.c_str(),
                Utf8(button->display_text()).c_str());
    std::fflush(stdout);
    return "";
  }
  if (step.ref.empty()) return "no stopwatch on the page shown";
  return "no " + std::string(kind == px::kItemTimer ? "stopwatch" : "capture field") + " " + step.ref +
         " on the page shown";
}

std::string ScenarioPlayer::ExpectPage(const std::string& name) {
  const px::CItemPage* page = frame_.view()->shown_page();
  if (page == nullptr) return "expected page " + name + ", but no page is shown";
  if (Utf8(page->GetName()) == name) return "";
  return "expected page " + name + ", shown page " + std::to_string(page->GetNumber()) + " " +
         Utf8(page->GetName());
}

// An existing target is refused before anything is touched. If the removal fails, the copy stays
// at `to`, so collecting to the same path again is refused.
std::string ScenarioPlayer::Collect(const std::string& to) {
  const std::filesystem::path upload = px::PathFromText(px::UploadFilePath(px::WorkRoot()));
  if (!px::PathExists(upload)) return "there is no upload file to collect";
  if (px::PathExists(to)) return to + " exists already";
  // Copied, then removed: the target may lie on another file system.
  if (!px::CopyFile(upload, to, false)) return "cannot write " + to;
  px::SetReadOnly(upload, false);
  if (!px::RemoveFile(upload)) return "cannot remove the upload file";
  return "";
}

// A position already held succeeds at once, even with 0 seconds. The deadline uses the steady
// clock because clock_ moves only when the player advances it.
std::string ScenarioPlayer::WaitForPosition(int seconds) {
  const px::CUmfrage* survey = document_.GetSurvey();
  if (survey->HasPosition()) return "";
  if (!survey->IsPositionReceiverRunning()) {
    return "no GPS receiver is running (the survey has no position field, or no receiver answered: "
           "--gps, PXVIEW_GPSD)";
  }
  // Real time: the position comes from outside the run.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    // The thread has no running event loop during the wait, so pending events are delivered by
    // hand between the sleeps.
    Settle();
    if (survey->HasPosition()) return "";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return "no position arrived within " + std::to_string(seconds) + " seconds";
}

// Does not wait for new events: each pass returns when nothing is pending, which is why
// WaitForPosition sleeps between its calls.
void ScenarioPlayer::Settle() {
  // Handlers post further events (the end of a run posts the selection,
  // which posts the frame's close): deliver until nothing is left.
  for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
}

void ScenarioPlayer::SaveCameraScreenshot(int kind) {
  if (options_.screenshots.empty()) return;
  // The window the device's camera opens in, as the scripted camera has none.
  px::CCameraWindow window(&frame_, kind == px::kItemVideo ? px::CCameraWindow::Mode::kVideo
                                                           : px::CCameraWindow::Mode::kPhoto,
                           QString::fromStdU16String(px::UIText(px::kTextCamera)));
  SaveWindowScreenshot(&window, "camera");
}

// Messages and camera windows share one counter per step: a box and then a camera window in step 3
// give step003-message1.png and step003-camera2.png. Boxes shown before Play starts count as step
// 0. For a message this runs inside the sink's Show, so posted events can be handled before the
// box is answered.
void ScenarioPlayer::SaveWindowScreenshot(QWidget* window, const char* what) {
  window->show();
  Settle();
  char name[64];
  std::snprintf(name, sizeof name, "step%03d-%s%d.png", step_, what, ++pictures_in_step_);
  const std::filesystem::path path = options_.screenshots / name;
  if (!window->grab().save(QString::fromStdString(path.string()), "PNG")) {
    std::fprintf(stderr, "pxsurvey run: cannot write %s\n", path.string().c_str());
  }
  window->hide();
}

// Step 7 showing page 3 gives step007-page03.png. A picture that cannot be written is reported on
// stderr but does not fail the run.
void ScenarioPlayer::SaveScreenshot(int step, int page_number) {
  if (options_.screenshots.empty()) return;
  char name[64];
  std::snprintf(name, sizeof name, "step%03d-page%02d.png", step, page_number);
  const std::filesystem::path path = options_.screenshots / name;
  if (!frame_.grab().save(QString::fromStdString(path.string()), "PNG")) {
    std::fprintf(stderr, "pxsurvey run: cannot write %s\n", path.string().c_str());
  }
}

}  // namespace pxsurvey
