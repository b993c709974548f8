// CPXViewApp: the program's application object. Its start-up installs the
// settings store and the message boxes, runs the configuration dialog when
// asked, makes sure interviews can be saved and creates the one document with
// the main frame and view. Without a document to open, the empty document
// makes the view ask the frame for the survey selection.
#ifndef PXVIEW_APP_PXVIEW_APP_H_
#define PXVIEW_APP_PXVIEW_APP_H_

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/qt_capture_device.h"
#include "ui/qt_message_sink.h"

namespace px {

class CMainFrame;
class CPXViewDoc;
class DocumentView;
class QtSettingsStore;

class CPXViewApp {
 public:
  // `end` is called when the program is to end (the frame closed).
  explicit CPXViewApp(std::function<void()> end);
  ~CPXViewApp();
  CPXViewApp(const CPXViewApp&) = delete;
  CPXViewApp& operator=(const CPXViewApp&) = delete;

  // `arguments` without the program's name. False when the program must end
  // at once: interviews cannot be saved, or the document named on the
  // command line did not open (the messages have been shown).
  bool InitInstance(const std::vector<std::u16string>& arguments);

  CMainFrame* main_frame() const { return frame_.get(); }

 private:
  // The survey selection, run modally by the frame; true when a survey was
  // opened and the view shows its page.
  bool RunSurveySelection();

  std::function<void()> end_;
  std::unique_ptr<QtSettingsStore> settings_;
  QtMessageSink messages_;
  QtCaptureDevice capture_;
  std::unique_ptr<CPXViewDoc> document_;
  std::unique_ptr<DocumentView> document_view_;
  std::unique_ptr<CMainFrame> frame_;
};

// The program's one document; null before start-up and after the program.
CPXViewDoc* GetDocument();

}  // namespace px

#endif  // PXVIEW_APP_PXVIEW_APP_H_
