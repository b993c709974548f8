#include "app/main_frame.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "app/program_icon.h"
#include "app/program_version.h"
#include "device/admin_notice.h"
#include "device/settings_keys.h"
#include "platform/message.h"
#include "platform/settings_store.h"
#include "presentation/ui_text.h"
#include "ui/control_bar_menu.h"
#include "ui/control_bar_text.h"
#include "ui/device_screen.h"
#include "ui/view.h"

namespace px {

namespace {

// A desktop imitates the device (PXVIEW_SCREEN) in a window of the device's
// size; on a screen of the device's own size the program fills the screen.
bool ImitatesDevice() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen == nullptr || screen->geometry().size() != QSize(DeviceScreen().width, DeviceScreen().height);
}

void SetInputPanel(bool up) {
  QInputMethod* input = QGuiApplication::inputMethod();
  if (input == nullptr) return;
  if (up) {
    input->show();
  } else {
    input->hide();
  }
}

}  // namespace

CMainFrame::CMainFrame(RunSelection run_selection)
    : run_selection_(std::move(run_selection)), view_(new CPXView(this)), menu_bar_(new QMenuBar(this)) {
  setWindowTitle(QStringLiteral("PXView"));
  setWindowIcon(ProgramIcon());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(view_->status_bar());
  layout->addWidget(view_, 1);
  layout->addWidget(view_->navigation_bar());
  // The device keeps its menu bar at the bottom of the screen.
  layout->addWidget(menu_bar_);
  menu_ = menu_bar_->addMenu(QString());
  full_screen_action_ = menu_->addAction(QString(), this, [this] { OnCommand(kCommandScreenMode); });
  about_action_ = menu_->addAction(QString(), this, [this] { OnCommand(kCommandAbout); });
  TranslateMenu();

  connect(view_, &CPXView::surveyFinished, this, &CMainFrame::OnSurveyFinished);
  if (QInputMethod* input = QGuiApplication::inputMethod()) {
    // Closing the input panel while typing returns to full screen.
    connect(input, &QInputMethod::visibleChanged, this, [this] {
      if (mode_ == ScreenMode::kNormal && !QGuiApplication::inputMethod()->isVisible()) {
        SetMode(ScreenMode::kFullScreen);
      }
    });
  }
  QPointer<CMainFrame> self(this);
  SetCloseRequestHandler([self] {
    if (self) self->PostClose();
  });
  resize(DeviceScreen().width, DeviceScreen().height);
}

CMainFrame::~CMainFrame() { SetCloseRequestHandler(nullptr); }

bool CMainFrame::OnCommand(int id) {
  switch (id) {
    case kCommandScreenMode:
      SetMode(ToggledMode(menu_bar_->isVisible()));
      return true;
    case kCommandNormalScreen:
      SetMode(ScreenMode::kNormal);
      return true;
    case kCommandFullScreen:
      SetMode(ScreenMode::kFullScreen);
      return true;
    case kCommandAbout:
      ShowAbout();
      return true;
    default:
      return view_->OnCommand(id);
  }
}

void CMainFrame::SetMode(ScreenMode mode) {
  mode_ = mode;
  const ModeLook look = LookOf(mode);
  if (look.fills_screen) {
    if (ImitatesDevice()) {
      resize(DeviceScreen().width, DeviceScreen().height);
      showNormal();
    } else {
      showFullScreen();
    }
    raise();
    activateWindow();
  }
  menu_bar_->setVisible(look.menu_bar);
  SetInputPanel(look.input_panel_up);
  if (!look.frame_visible) hide();
}

void CMainFrame::OnSurveyFinished() {
  // The view may report the end more than once; one selection at a time.
  if (mode_ == ScreenMode::kSelection) return;
  // A survey's logic file may have chosen another font.
  Settings().WriteString(kSectionData, kKeyFont, kDefaultFont);
  SetMode(ScreenMode::kSelection);
  if (run_selection_ && run_selection_()) {
    SetMode(ScreenMode::kFullScreen);
  } else {
    PostClose();
  }
}

void CMainFrame::PostClose() { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); }

void CMainFrame::ShowAbout() {
  ShowMessage(AboutText(), UIText(kTextAbout), MessageIcon::kInformation);
}

void CMainFrame::TranslateMenu() {
  menu_->setTitle(QString::fromStdU16String(UIText(kTextMenu)));
  full_screen_action_->setText(QString::fromStdU16String(UIText(kTextFullScreen)));
  about_action_->setText(QString::fromStdU16String(UIText(kTextAbout)));
}

void CMainFrame::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) TranslateMenu();
  QWidget::changeEvent(event);
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (mode_ == ScreenMode::kSelection) return;
  const QPoint top = mapToGlobal(QPoint(0, 0));
  const FrameGeometry frame{event->size().width(), event->size().height(), top.y()};
  const int menu_height = menu_bar_->isVisible() ? menu_bar_->sizeHint().height() : 0;
  switch (ActionAfterResize(menu_bar_->isVisible(), frame, DeviceScreen().width, DeviceScreen().height,
                            menu_height)) {
    case ResizeAction::kRestoreScreenSize:
      // Only an imitated device is held to its size; a real screen is filled
      // by the window system's full-screen state.
      if (ImitatesDevice()) resize(DeviceScreen().width, DeviceScreen().height);
      break;
    case ResizeAction::kToFullScreen:
      SetMode(ScreenMode::kFullScreen);
      break;
    case ResizeAction::kMoveToTop:  // where a window sits is the window system's business here
    case ResizeAction::kNone:
      break;
  }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (close_handler_) close_handler_();
}

}  // namespace px
