#include "app/main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QScroller>
#include <QScrollerProperties>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/program_icon.h"
#include "app/program_version.h"
#include "device/admin_notice.h"
#include "device/settings_keys.h"
#include "platform/message.h"
#include "platform/settings_store.h"
#include "presentation/control_metrics.h"
#include "presentation/screen_geometry.h"
#include "presentation/ui_text.h"
#include "ui/control_bar_menu.h"
#include "ui/control_bar_text.h"
#include "ui/device_screen.h"
#include "ui/program_font.h"
#include "ui/touch_slop.h"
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
    : run_selection_(std::move(run_selection)), view_(new CPXView(this)) {
  setWindowTitle(QStringLiteral("PXView"));
  setWindowIcon(ProgramIcon());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(view_->status_bar());
  layout->addWidget(view_, 1);
  layout->addWidget(view_->navigation_bar());
  // Room for an on-screen keyboard that covers the frame's lower part.
  keyboard_room_ = new QWidget(this);
  keyboard_room_->setFixedHeight(0);
  layout->addWidget(keyboard_room_);

  // A finger drags a long page along, and a tap beside a box still takes it.
  QScroller::grabGesture(view_->viewport(), QScroller::TouchGesture);
  // A tap answers at once; a press that turns into a drag is called off by
  // the scroller, so it selects nothing.
  QScrollerProperties flick = QScroller::scroller(view_->viewport())->scrollerProperties();
  flick.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0);
  QScroller::scroller(view_->viewport())->setScrollerProperties(flick);
  new TouchSlop(view_, TouchTarget(DeviceScreen().scale.dpi_y) / 2);

  connect(view_, &CPXView::surveyFinished, this, &CMainFrame::OnSurveyFinished);
  if (QInputMethod* input = QGuiApplication::inputMethod()) {
    // Closing the input panel while typing returns to full screen.
    connect(input, &QInputMethod::visibleChanged, this, [this] {
      FitAboveKeyboard();
      if (mode_ == ScreenMode::kNormal && !QGuiApplication::inputMethod()->isVisible()) {
        SetMode(ScreenMode::kFullScreen);
      }
    });
    connect(input, &QInputMethod::keyboardRectangleChanged, this, &CMainFrame::FitAboveKeyboard);
  }
  QPointer<CMainFrame> self(this);
  SetCloseRequestHandler([self] {
    if (self) self->PostClose();
  });
  resize(DeviceScreen().width, DeviceScreen().height);
}

CMainFrame::~CMainFrame() { SetCloseRequestHandler(nullptr); }

QMenuBar* CMainFrame::menu_bar() {
  if (menu_bar_ != nullptr) return menu_bar_;
  menu_bar_ = new QMenuBar(this);
  // The menu bar goes on top: where the device keeps it, under the page, its
  // appearing would push the navigation bar up, and a tap meant for Next
  // would land on it.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, menu_bar_);
  menu_ = menu_bar_->addMenu(QString());
  full_screen_action_ = menu_->addAction(QString(), this, [this] { OnCommand(kCommandScreenMode); });
  about_action_ = menu_->addAction(QString(), this, [this] { OnCommand(kCommandAbout); });
  TranslateMenu();
  // At the device's size, a thumb high.
  const ScreenScale& scale = DeviceScreen().scale;
  const QFont menu_font = ProgramFont(MessageFontHeight(scale));
  menu_bar_->setFont(menu_font);
  menu_->setFont(menu_font);
  menu_bar_->setMinimumHeight(TouchTarget(scale.dpi_y));
  menu_->setStyleSheet(QStringLiteral("QMenu::item { min-height: %1px; }").arg(TouchTarget(scale.dpi_y)));
  menu_bar_->setVisible(menu_bar_wanted_);
  return menu_bar_;
}

bool CMainFrame::MenuBarVisible() const { return menu_bar_ != nullptr && menu_bar_->isVisible(); }

bool CMainFrame::OnCommand(int id) {
  switch (id) {
    case kCommandScreenMode:
      SetMode(ToggledMode(MenuBarVisible()));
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
  menu_bar_wanted_ = look.menu_bar;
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
  // A hidden frame shows no menu bar: it is made when the frame shows again.
  if (menu_bar_ != nullptr || (look.menu_bar && look.frame_visible)) menu_bar()->setVisible(look.menu_bar);
  SetInputPanel(look.input_panel_up);
  if (!look.frame_visible) hide();
}

void CMainFrame::FitAboveKeyboard() {
  const QInputMethod* input = QGuiApplication::inputMethod();
  // The keyboard's rectangle is the screen's: Qt's own keyboard and the
  // input methods lay it over the whole screen.
  const QRectF keyboard = input != nullptr && input->isVisible() ? input->keyboardRectangle() : QRectF();
  const int top = mapToGlobal(QPoint(0, 0)).y();
  keyboard_room_->setFixedHeight(KeyboardCover(top, top + height(), qRound(keyboard.top()), qRound(keyboard.bottom())));
  layout()->activate();
  KeepFocusVisible();
}

void CMainFrame::KeepFocusVisible() {
  // The page's control that holds the focus (a field's editor sits inside it).
  QWidget* control = QApplication::focusWidget();
  while (control != nullptr && control->parentWidget() != view_->canvas()) control = control->parentWidget();
  if (control != nullptr) view_->ensureWidgetVisible(control, 0, DeviceScreen().scale.s(5));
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
  if (menu_ == nullptr) return;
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
  // A window system that makes room for its keyboard by shrinking the window
  // (a Wayland compositor) leaves the field to be scrolled into view.
  if (mode_ == ScreenMode::kNormal) KeepFocusVisible();
  if (mode_ == ScreenMode::kSelection) return;
  const QPoint top = mapToGlobal(QPoint(0, 0));
  const FrameGeometry frame{event->size().width(), event->size().height(), top.y()};
  const bool menu_bar_visible = MenuBarVisible();
  const int menu_height = menu_bar_visible ? menu_bar_->sizeHint().height() : 0;
  switch (ActionAfterResize(menu_bar_visible, frame, DeviceScreen().width, DeviceScreen().height,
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

void CMainFrame::showEvent(QShowEvent* event) {
  // Shown by other means than a mode (the frame was hidden in one that wants
  // a menu bar): the menu bar comes along, as a child shown with its window.
  if (menu_bar_wanted_) menu_bar();
  QWidget::showEvent(event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (close_handler_) close_handler_();
}

}  // namespace px
