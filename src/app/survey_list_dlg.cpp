#include "app/survey_list_dlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLabel>
#include <QLoggingCategory>
#include <QResizeEvent>
#include <algorithm>

#include "app/program_icon.h"
#include "platform/files.h"
#include "platform/message.h"
#include "survey/umfrage.h"
#include "ui/button_html.h"
#include "ui/color.h"
#include "ui/device_screen.h"
#include "ui/image_wnd.h"
#include "ui/scroll_wnd.h"
#include "presentation/control_metrics.h"
#include "presentation/skin_colors.h"

namespace px {

namespace {

// Which surveys the selection found where, for an administrator asking why a
// survey is missing: QT_LOGGING_RULES="pxview.selection.info=true".
Q_LOGGING_CATEGORY(selection_log, "pxview.selection", QtWarningMsg)

// The default logo's place: 139 × 18 dialog units of the selection template,
// 208 × 29 pixels at 96 dots per inch.
QSize DefaultLogoSize() {
  const ScreenScale& scale = DeviceScreen().scale;
  return QSize(scale.s(208), scale.s_y(29));
}

QLabel* CreateDefaultLogo(QWidget* parent) {
  auto* logo = new QLabel(QStringLiteral("Parlomind"), parent);
  logo->setObjectName(QStringLiteral("default_logo"));
  logo->setAlignment(Qt::AlignCenter);
  QFont font = logo->font();
  font.setBold(true);
  font.setPixelSize(DefaultLogoSize().height() * 2 / 3);
  logo->setFont(font);
  logo->resize(DefaultLogoSize());
  return logo;
}

void LowerInputPanel() {
  if (QInputMethod* input = QGuiApplication::inputMethod()) input->hide();
}

}  // namespace

CSurveyListDlg::CSurveyListDlg(QWidget* parent, std::vector<std::filesystem::path> folders,
                               std::filesystem::path logo_path, OpenSurvey open_survey)
    : QDialog(parent),
      folders_(std::move(folders)),
      open_survey_(std::move(open_survey)),
      survey_(std::make_unique<CUmfrage>()) {
  setWindowTitle(QStringLiteral("Parlomind"));
  setWindowIcon(ProgramIcon());
  LowerInputPanel();

  QPalette background = palette();
  background.setColor(QPalette::Window, ToQColor(GetSkinColor(kSkinView, false)));
  setPalette(background);
  setAutoFillBackground(true);

  default_logo_ = CreateDefaultLogo(this);
  list_area_ = new CScrollWnd(this, kSurveyListAreaId);
  list_area_->SetBackground();
  if (!logo_path.empty()) {
    logo_ = new CImageWnd(this, u"LOGO", 0);
    logo_->setGeometry(15, 15, 50, 50);
    const CImageWnd::PictureSize size = logo_->LoadPicture(TextFromPath(logo_path));
    logo_width_ = size.width;
    logo_height_ = size.height;
  }
  resize(DeviceScreen().width, DeviceScreen().height);
  LayOut(size());
  FillList();
}

CSurveyListDlg::~CSurveyListDlg() = default;

void CSurveyListDlg::ClearList() {
  for (CButtonHTML* button : buttons_) delete button;
  buttons_.clear();
  entries_.clear();
}

int CSurveyListDlg::FillList() {
  ClearList();
  entries_ = ListSurveys(folders_, *survey_);
  for (const std::filesystem::path& folder : folders_) qCInfo(selection_log, "folder %s", folder.c_str());
  for (const SurveyEntry& entry : entries_) {
    qCInfo(selection_log, "survey %s: %s", (entry.folder / PathFromText(entry.file_name)).c_str(),
           QString::fromStdU16String(SurveyButtonCaption(entry)).toUtf8().constData());
  }
  if (entries_.empty()) {
    list_area_->SetContentHeight(0);
    return 0;
  }
  const ScreenScale& scale = DeviceScreen().scale;
  const int width = SurveyButtonWidth(DeviceScreen().width);
  int tallest_caption = 0;
  for (const SurveyEntry& entry : entries_) {
    auto* button = new CButtonHTML(list_area_, ButtonKind::kPush, entry.control_id);
    button->SetWindowText(SurveyButtonCaption(entry));
    // Measuring gives every button its caption font; the first one's
    // height serves them all unless a long caption needs more lines.
    const int height = 2 * button->CalcWindowRect().height();
    if (buttons_.empty()) button_height_ = height;
    tallest_caption = std::max(tallest_caption, button->WrappedCaptionHeight(width) + 2 * ControlPadding(scale));
    button->show();
    buttons_.push_back(button);
  }
  button_height_ = SurveyButtonHeight(button_height_, tallest_caption, TouchTarget(scale.dpi_y));
  list_area_->SetContentHeight(PlaceButtons());
  return static_cast<int>(entries_.size());
}

int CSurveyListDlg::PlaceButtons() {
  const SurveyButtonPlacement placement =
      PlaceSurveyButtons(buttons_.size(), button_height_, DeviceScreen().width, list_area_->client_width());
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const Rect& r = placement.buttons[i];
    buttons_[i]->setGeometry(r.left, r.top, r.width(), r.height());
  }
  return placement.content_height;
}

CButtonHTML* CSurveyListDlg::button(int id) const {
  for (CButtonHTML* button : buttons_) {
    if (button->control_id() == id) return button;
  }
  return nullptr;
}

bool CSurveyListDlg::OnCommand(int id) {
  if (id < kFirstSurveyCommand || id > kLastSurveyCommand) return false;
  LowerInputPanel();
  Choose(ChosenSurveyIndex(id, entries_.size()));
  return true;
}

void CSurveyListDlg::Choose(int index) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool failed_hard = false;
  if (index >= 0 && open_survey_) {
    try {
      const SurveyEntry& entry = entries_[index];
      if (open_survey_(TextFromPath(entry.folder / PathFromText(entry.file_name)))) opened_ = true;
    } catch (...) {
      failed_hard = true;
    }
  }
  QApplication::restoreOverrideCursor();
  if (failed_hard) {
    ShowMessage(u"EXCEPTION: ShowUmfrage");
    return;
  }
  if (opened_) accept();
}

void CSurveyListDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayOut(event->size());
  PlaceButtons();
}

void CSurveyListDlg::LayOut(QSize size) {
  const QSize r = DefaultLogoSize();
  const bool skin_logo = logo_ != nullptr;
  const SelectionLayout layout =
      LayOutSelection(size.width(), size.height(), r.width(), r.height(), skin_logo, logo_width_, logo_height_);
  QWidget* logo = skin_logo ? static_cast<QWidget*>(logo_) : default_logo_;
  default_logo_->setVisible(!skin_logo);
  logo->setGeometry(layout.logo.left, layout.logo.top, layout.logo.width(), layout.logo.height());
  list_area_->setGeometry(layout.list.left, layout.list.top, layout.list.width(), layout.list.height());
}

}  // namespace px
