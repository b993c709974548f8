// The view's capture commands: photo and video through the camera, voice
// through the recorder, and the stopwatch. Each acts on the first button of
// its id on the page; the answers go into the buttons' items.
#include <QPointer>

#include "device/media_files.h"
#include "device/settings_keys.h"
#include "device/work_folders.h"
#include "items/item_edit.h"
#include "items/item_page.h"
#include "items/stopwatch.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "results/upload_file.h"
#include "ui/button_html.h"
#include "presentation/capture_captions.h"
#include "presentation/ui_text.h"
#include "ui/view.h"
#include "ui/view_document.h"

namespace px {
namespace {

// The interview id the next saved interview gets. The results object also
// makes sure the work folder exists, and asks for the program's end when no
// work root is set (then the root read afterwards is empty).
std::u16string NextInterviewId() { return CUploadFile().PreviewMemberId(); }

}  // namespace

void CPXView::NoteCapture(ParadataEventKind kind, const char16_t* media, const CItem& item) {
  if (document_ != nullptr) document_->NoteCapture(kind, media, item);
}

CButtonHTML* CPXView::FirstButton(int control_id) const {
  for (const Entry& e : entries_) {
    auto* button = dynamic_cast<CButtonHTML*>(e.control);
    if (button != nullptr && button->control_id() == control_id) return button;
  }
  return nullptr;
}

void CPXView::TakePicture(int command) {
  QPointer<CButtonHTML> button = FirstButton(command);
  if (button == nullptr) return;
  const Entry* entry = FindEntryByControl(button);
  if (entry == nullptr || capture_busy_) return;
  auto* item = static_cast<CItemEdit*>(entry->item);
  const std::u16string interview_id = NextInterviewId();
  const std::u16string root = WorkRoot();
  if (root.empty()) return;
  const MediaKind kind = command == kCommandVideo ? MediaKind::kVideo : MediaKind::kPhoto;
  const std::u16string folder = MediaFolderPath(root, kind);
  CreateFolder(PathFromText(folder));
  capture_busy_ = true;

  CaptureRequest request;
  request.folder = PathFromText(folder);
  request.file = ChooseMediaFileName(request.folder, MediaBaseName(item->GetName(), item->GetId(), interview_id),
                                     kind, item->GetTextValue());
  request.title = UIText(kTextCamera);
  request.still_quality = kind == MediaKind::kVideo ? 2 : 3;
  const CaptureTextIds texts = CaptureTexts(item->GetKind());
  button->SetWindowText(UIText(texts.running));
  button->setEnabled(false);

  const char16_t* media = kind == MediaKind::kVideo ? kCaptureVideo : kCapturePhoto;
  NoteCapture(ParadataEventKind::kCaptureStarted, media, *item);
  CaptureDevice& device = CurrentCaptureDevice();
  const bool taken = kind == MediaKind::kVideo ? device.TakeVideo(request) : device.TakePhoto(request);
  NoteCapture(taken ? ParadataEventKind::kCaptureStopped : ParadataEventKind::kCaptureFailed, media, *item);
  // The camera window is modal, yet the page may have gone meanwhile.
  if (button != nullptr) {
    if (taken) item->SetTextValue(MediaAnswer(folder, request.file));
    // A capture given up leaves the button as it was before, answer and all.
    button->SetWindowText(taken ? UIText(texts.done) : LaidOutCaption(*item, *shown_page_));
    button->setEnabled(true);
  }
  PostFullScreen();
  capture_busy_ = false;
}

void CPXView::Record() {
  CButtonHTML* button = FirstButton(kCommandRecord);
  if (button == nullptr) return;
  const Entry* entry = FindEntryByControl(button);
  if (entry == nullptr) return;
  if (recorder_ != nullptr && !recorder_ended_) {
    EndRecording();
    return;
  }
  // A recorder that ended by itself is done with: this press records anew.
  recorder_.reset();
  auto* item = static_cast<CItemEdit*>(entry->item);
  const std::u16string interview_id = NextInterviewId();
  const std::u16string root = WorkRoot();
  if (root.empty()) return;
  const std::u16string folder = MediaFolderPath(root, MediaKind::kVoice);
  CreateFolder(PathFromText(folder));
  const std::u16string file = ChooseMediaFileName(
      PathFromText(folder), MediaBaseName(item->GetName(), item->GetId(), interview_id), MediaKind::kVoice,
      item->GetTextValue());

  voice_file_ = VoiceFileName(file);
  recording_item_ = item;
  recorder_ended_ = false;
  recorder_ = CurrentCaptureDevice().NewVoiceRecorder();
  NoteCapture(ParadataEventKind::kCaptureStarted, kCaptureVoice, *item);
  if (!recorder_->Start(PathFromText(WorkFolderPath(root) + voice_file_),
                        [this](RecorderEvent event) { OnRecorderEvent(event); })) {
    recorder_.reset();
    recording_item_ = nullptr;
    NoteCapture(ParadataEventKind::kCaptureFailed, kCaptureVoice, *item);
    return;
  }
  if (!recorder_ended_) button->SetWindowText(UIText(CaptureTexts(kItemVoice).running));
}

void CPXView::EndRecording() {
  if (recorder_ == nullptr) return;
  // Stop reports through OnRecorderEvent before it returns.
  std::unique_ptr<VoiceRecorder> recorder = std::move(recorder_);
  if (!recorder_ended_) recorder->Stop();
  recording_item_ = nullptr;
}

void CPXView::OnRecorderEvent(RecorderEvent event) {
  if (event != RecorderEvent::kStarted) recorder_ended_ = true;
  CButtonHTML* button = FirstButton(kCommandRecord);
  if (button == nullptr) return;
  const Entry* entry = FindEntryByControl(button);
  // Only the field that was recorded takes the file.
  if (entry == nullptr || entry->item != recording_item_) return;
  const CaptureTextIds texts = CaptureTexts(kItemVoice);
  switch (event) {
    case RecorderEvent::kStarted:
      button->SetWindowText(UIText(texts.running));
      break;
    case RecorderEvent::kStopped:
      NoteCapture(ParadataEventKind::kCaptureStopped, kCaptureVoice, *entry->item);
      static_cast<CItemEdit*>(entry->item)->SetTextValue(VoiceAnswer(voice_file_));
      button->SetWindowText(UIText(texts.done));
      break;
    case RecorderEvent::kFailed:
      NoteCapture(ParadataEventKind::kCaptureFailed, kCaptureVoice, *entry->item);
      if (shown_page_ != nullptr) button->SetWindowText(LaidOutCaption(*entry->item, *shown_page_));
      break;
  }
}

void CPXView::EndCaptures() {
  EndRecording();
  if (stopwatch_start_ != 0 && shown_page_ != nullptr) StopStopwatch(*shown_page_);
}

void CPXView::PressClock() {
  CItemPage* page = document_ != nullptr ? document_->GetCurrentPage() : nullptr;
  if (page == nullptr) return;
  if (stopwatch_start_ != 0) {
    StopStopwatch(*page);
    return;
  }
  stopwatch_start_ = CurrentClock().UnixSeconds();
  if (CButtonHTML* button = FirstButton(kCommandClock)) button->SetWindowText(UIText(CaptureTexts(kItemTimer).running));
}

void CPXView::StopStopwatch(CItemPage& page) {
  Clock& clock = CurrentClock();
  // The start stays: a result once taken is not taken again.
  const std::optional<int64_t> elapsed = RecordStopwatch(page, stopwatch_start_, clock.UnixSeconds(), clock);
  CButtonHTML* button = FirstButton(kCommandClock);
  if (elapsed && button != nullptr) button->SetWindowText(MinutesSeconds(*elapsed));
}

}  // namespace px
