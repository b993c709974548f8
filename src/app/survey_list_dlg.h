// CSurveyListDlg: the survey selection shown between interviews. One large
// button per survey of the program folders with its display name and the
// number of interviews saved for it; a tap opens that survey in the document.
// Run modally: Accepted when a survey was opened, Rejected when the window
// was closed without one (the frame then ends the program).
#ifndef PXVIEW_APP_SURVEY_LIST_DLG_H_
#define PXVIEW_APP_SURVEY_LIST_DLG_H_

#include <QDialog>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/survey_listing.h"
#include "ui/command.h"

class QLabel;

namespace px {

class CButtonHTML;
class CImageWnd;
class CScrollWnd;
class CUmfrage;

constexpr int kDefaultLogoId = 2001;
constexpr int kSurveyListAreaId = 2003;

class CSurveyListDlg : public QDialog, public CommandTarget {
 public:
  // Opens the survey file at a full path; false when it could not be opened
  // (whoever opens it has shown why).
  using OpenSurvey = std::function<bool(const std::u16string& path)>;

  // Lists the surveys of `folders`; `logo_path` is the skin's logo picture or
  // empty for the default logo.
  CSurveyListDlg(QWidget* parent, std::vector<std::filesystem::path> folders, std::filesystem::path logo_path,
                 OpenSurvey open_survey);
  ~CSurveyListDlg() override;

  // Rebuilds the buttons from the folders; returns the number of surveys.
  int FillList();

  // 1900..1949 open the survey of that button; other ids are not handled.
  bool OnCommand(int id) override;

  bool opened() const { return opened_; }
  const std::vector<SurveyEntry>& entries() const { return entries_; }
  // The button with that id, null when there is none.
  CButtonHTML* button(int id) const;
  CScrollWnd* list_area() const { return list_area_; }
  CImageWnd* logo() const { return logo_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ClearList();
  // Places logo and list area for a window of `size`.
  void LayOut(QSize size);
  // Gives every button the uniform size and place; returns the list's extent.
  int PlaceButtons();
  void Choose(int index);

  std::vector<std::filesystem::path> folders_;
  OpenSurvey open_survey_;
  std::unique_ptr<CUmfrage> survey_;  // reads the names of survey definition files
  std::vector<SurveyEntry> entries_;
  std::vector<CButtonHTML*> buttons_;  // children of the list area, one per entry
  QLabel* default_logo_;
  CScrollWnd* list_area_;
  CImageWnd* logo_ = nullptr;
  int logo_width_ = 0;
  int logo_height_ = 0;
  int button_height_ = 0;
  bool opened_ = false;
};

}  // namespace px

#endif  // PXVIEW_APP_SURVEY_LIST_DLG_H_
