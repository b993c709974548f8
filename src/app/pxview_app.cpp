#include "app/pxview_app.h"

#include "document/document.h"
#include "document/interview_resume.h"
#include "app/document_view.h"
#include "app/main_frame.h"
#include "app/start_arguments.h"
#include "app/survey_list_dlg.h"
#include "device/settings_keys.h"
#include "items/item_table.h"
#include "platform/folders.h"
#include "ui/services/qt_settings_store.h"
#include "survey/upload_check.h"
#include "ui/device_screen.h"
#include "ui/dlg_config.h"
#include "ui/view.h"

namespace px {
namespace {

CPXViewDoc* the_document = nullptr;

}  // namespace

CPXViewDoc* GetDocument() { return the_document; }

CPXViewApp::CPXViewApp(std::function<void()> end) : end_(std::move(end)) {}

CPXViewApp::~CPXViewApp() {
  // The frame's view points at the document; both go before it.
  frame_.reset();
  document_view_.reset();
  the_document = nullptr;
  document_.reset();
  if (settings_) {
    SetMessageSink(nullptr);
    SetCaptureDevice(nullptr);
    SetSettingsStore(nullptr);
  }
}

bool CPXViewApp::InitInstance(const std::vector<std::u16string>& arguments) {
  settings_ = QtSettingsStore::OpenDefault();
  SetSettingsStore(settings_.get());
  SetMessageSink(&messages_);
  SetCaptureDevice(&capture_);

  const StartRequest request = ParseStartArguments(arguments);
  // A user's first start (no work root stored yet) configures the device
  // first, as the installer hook does after installing: no package script
  // can start a dialog for every user.
  if (request.configure || WorkRoot().empty()) {
    CDlgConfig config(nullptr);
    config.exec();
  }
  // A second PXView on the same work root is told that one runs already.
  if (!PrepareInterviewStorage(WhenBusy::kRefuse)) return false;

  SetTableScreenDpi(DeviceScreen().scale.dpi_x);
  document_ = std::make_unique<CPXViewDoc>();
  the_document = document_.get();
  document_view_ = std::make_unique<DocumentView>(document_.get());
  frame_ = std::make_unique<CMainFrame>([this] { return RunSurveySelection(); });
  frame_->set_close_handler(end_);
  frame_->view()->SetDocument(document_view_.get());

  if (!request.open_path.empty()) {
    if (!document_->OnOpenDocument(request.open_path)) return false;
  } else if (const std::u16string interrupted = InterruptedSurveyPath(); !interrupted.empty()) {
    // An interview was cut off: its survey opens, which asks whether to go
    // on with it. When it does not open, the selection comes as usual.
    document_->OnOpenDocument(interrupted);
  }
  // Without a page to show the view posts the end of a survey, and the frame
  // answers with the survey selection.
  frame_->view()->OnUpdate();
  return true;
}

bool CPXViewApp::RunSurveySelection() {
  // The back office may have collected the upload file during the last run:
  // every selection checks it and makes a fresh one when it is gone. When it
  // can be neither opened nor made, the admin notice has asked the frame to
  // close.
  if (!CheckUploadFile()) return false;
  CSurveyListDlg selection(nullptr, ProgramFolders(), document_->GetSkin().logo_path(),
                           [this](const std::u16string& path) { return document_->OnOpenDocument(path); });
  const bool opened = selection.exec() == QDialog::Accepted && selection.opened();
  // The new survey's first page is laid out before the frame returns to
  // full screen; a survey without pages posts the selection again.
  if (opened) frame_->view()->OnUpdate();
  return opened;
}

}  // namespace px
