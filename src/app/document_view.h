// The program's document as the main view sees it: CPXViewDoc behind the
// view's ViewDocument interface.
#ifndef PXVIEW_DOCUMENT_VIEW_H_
#define PXVIEW_DOCUMENT_VIEW_H_

#include "document/document.h"
#include "survey/umfrage.h"
#include "ui/view_document.h"

namespace px {

class DocumentView : public ViewDocument {
 public:
  explicit DocumentView(CPXViewDoc* document) : document_(document) {}

  CItemPage* GetCurrentPage() override { return document_->GetCurrentPage(); }
  int GetPageCount() override { return document_->GetPageCount(); }
  CUmfrage* GetSurvey() override { return document_->GetSurvey(); }
  bool Next() override { return document_->Next(); }
  bool Back() override { return document_->Back(); }
  void Cancel() override { document_->Cancel(); }
  void KeepAnswersOnScreen() override { document_->KeepAnswersOnScreen(); }
  void NoteCapture(ParadataEventKind kind, const char16_t* media, const CItem& item) override {
    document_->NoteCapture(kind, media, item);
  }
  bool GetDetailDisplay() override { return document_->GetDetailDisplay(); }
  void SetDetailDisplay(bool on) override { document_->SetDetailDisplay(on); }
  bool HasPosition() override { return document_->GetSurvey()->HasPosition(); }
  std::u16string GetPathName() override { return document_->GetPathName(); }

 private:
  CPXViewDoc* document_;  // not owned
};

}  // namespace px

#endif  // PXVIEW_DOCUMENT_VIEW_H_
