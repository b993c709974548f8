// What the main view asks of its document: the page to show, the moves
// between pages and the detail-display flag. The view never decides which
// page comes next or whether answers are acceptable.
#ifndef PXVIEW_UI_VIEW_DOCUMENT_H_
#define PXVIEW_UI_VIEW_DOCUMENT_H_

#include <string>

#include "results/paradata_event.h"

namespace px {

class CItem;
class CItemPage;
class CUmfrage;

class ViewDocument {
 public:
  virtual ~ViewDocument() = default;

  // The page to show; null once the survey has run past its last page.
  virtual CItemPage* GetCurrentPage() = 0;
  virtual int GetPageCount() = 0;
  // The survey, for the items' conditions; may be null.
  virtual CUmfrage* GetSurvey() = 0;
  // Validates the current page and advances; false when the page was
  // refused (the document has shown why) or no page follows.
  virtual bool Next() = 0;
  // Steps back; false when there is no page to go back to.
  virtual bool Back() = 0;
  // The interviewer confirmed Cancel: the run is given up unsaved.
  virtual void Cancel() {}
  // The answers on screen have been copied into the items after a change, or
  // the page's rows were laid out: the journal of the interview takes them.
  virtual void KeepAnswersOnScreen() {}
  // A capture of `item` started, delivered its file or failed, for the
  // interview's paradata (`media` one of its capture kinds).
  virtual void NoteCapture(ParadataEventKind kind, const char16_t* media, const CItem& item) {}
  // Whether the status bar shows the page name and the position marker.
  virtual bool GetDetailDisplay() = 0;
  virtual void SetDetailDisplay(bool on) = 0;
  // Whether the survey holds a usable GPS position.
  virtual bool HasPosition() = 0;
  // The file the survey was opened from; pictures lie in a folder named
  // like it.
  virtual std::u16string GetPathName() = 0;
};

}  // namespace px

#endif  // PXVIEW_UI_VIEW_DOCUMENT_H_
