#include "ui/control_bar_menu.h"

#include <QEvent>
#include <QPainter>

#include "device/settings_keys.h"
#include "ui/button_html.h"
#include "ui/device_screen.h"
#include "ui/qt_rect.h"
#include "presentation/bar_geometry.h"
#include "presentation/text_direction.h"
#include "presentation/ui_text.h"

namespace px {

CControlBarMenu::CControlBarMenu(QWidget* parent, int control_id)
    : QWidget(parent), height_(NavigationBarHeight(DeviceScreen().scale)) {
  setObjectName(QStringLiteral("navigation%1").arg(control_id));
  setFixedHeight(height_);
  if (parent != nullptr) setGeometry(0, 0, parent->width(), height_);
  auto add = [this](int id) {
    auto* b = new CButtonHTML(this, ButtonKind::kPush, id);
    b->SetFontHeight(NavigationCaptionHeight(DeviceScreen().scale), false);
    shared_.push_back(b);
    return b;
  };
  if (BackButtonSetting() != 0) add(kCommandBack)->SetWindowText(u"");
  if (CancelButtonSetting() != 0) add(kCommandCancel)->SetWindowText(u"");
  add(kCommandNext)->SetWindowText(UIText(kCommandNext));
  screen_mode_ = new CButtonHTML(this, ButtonKind::kPush, kCommandScreenMode);
  screen_mode_->SetWindowText(u"");
  PlaceButtons();
  show();
}

void CControlBarMenu::RefreshCaptions() {
  for (int id : {kCommandNext, kCommandCancel, kCommandBack}) {
    // Back and Cancel may be absent by the settings, hence the null check.
    if (CButtonHTML* b = button(id)) b->SetWindowText(UIText(id));
  }
}

CButtonHTML* CControlBarMenu::button(int id) const {
  if (id == kCommandScreenMode) return screen_mode_;
  for (CButtonHTML* b : shared_) {
    if (b->control_id() == id) return b;
  }
  return nullptr;
}

bool CControlBarMenu::OnCommand(int id) { return SendCommand(this, id); }

QSize CControlBarMenu::sizeHint() const {
  return QSize(parentWidget() ? parentWidget()->width() : DeviceScreen().width, height_);
}

void CControlBarMenu::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Qt::black); }

void CControlBarMenu::resizeEvent(QResizeEvent*) { PlaceButtons(); }

void CControlBarMenu::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LayoutDirectionChange) PlaceButtons();
  QWidget::changeEvent(event);
}

void CControlBarMenu::PlaceButtons() {
  const NavigationBarGeometry geometry(width(), DeviceScreen().scale, button(kCommandBack) != nullptr,
                                       button(kCommandCancel) != nullptr);
  // Right to left, Next comes first from the right and the screen-mode
  // button sits at the left edge.
  const bool mirrored = layoutDirection() == Qt::RightToLeft;
  auto place = [this, mirrored](QWidget* button, const Rect& r) {
    button->setGeometry(ToQRect(mirrored ? MirroredRect(r, width()) : r));
  };
  // The index in shared_ is the slot, so buttons close up: without Back, Cancel takes slot 0 and
  // Next slot 1. The two flags given to the geometry must therefore agree with what shared_ holds.
  for (size_t slot = 0; slot < shared_.size(); ++slot) place(shared_[slot], geometry.Button(static_cast<int>(slot)));
  place(screen_mode_, geometry.screen_mode());
}

}  // namespace px
