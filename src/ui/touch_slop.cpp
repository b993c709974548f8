#include "ui/touch_slop.h"

#include <QMouseEvent>
#include <algorithm>
#include <vector>

#include "presentation/touch_targets.h"
#include "ui/button_html.h"
#include "ui/static_html.h"
#include "ui/view.h"

namespace px {

TouchSlop::TouchSlop(CPXView* view, int reach)
    : QObject(view), view_(view), canvas_(view->canvas()), reach_(reach) {
  canvas_->installEventFilter(this);
}

QAbstractButton* TouchSlop::ButtonAt(const QPoint& at) const {
  std::vector<Rect> rects;
  std::vector<QAbstractButton*> buttons;
  for (const CPXView::Entry& entry : view_->entries()) {
    QAbstractButton* button = nullptr;
    if (auto* choice = dynamic_cast<CButtonHTML*>(entry.control); choice && choice->kind() != ButtonKind::kPush) {
      button = choice;
    } else if (auto* label = dynamic_cast<CStaticHTML*>(entry.control)) {
      button = label->buddy();
    }
    if (button == nullptr || !button->isEnabled() || !entry.control->isVisible()) continue;
    // A box and its label make one row: the room between them and under
    // the box beside a taller label belong to it.
    const QRect g = entry.control->geometry();
    const Rect r{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    const auto same = std::find(buttons.begin(), buttons.end(), button);
    if (same == buttons.end()) {
      rects.push_back(r);
      buttons.push_back(button);
      continue;
    }
    Rect& row = rects[static_cast<size_t>(same - buttons.begin())];
    row = Rect{std::min(row.left, r.left), std::min(row.top, r.top), std::max(row.right, r.right),
               std::max(row.bottom, r.bottom)};
  }
  const int index = NearestTarget(rects, at.x(), at.y(), reach_);
  return index < 0 ? nullptr : buttons[static_cast<size_t>(index)];
}

bool TouchSlop::eventFilter(QObject* watched, QEvent* event) {
  // The canvas gets events while the view is being destroyed, when the view
  // may no longer be asked for anything.
  if (watched != canvas_) return false;
  auto* mouse = dynamic_cast<QMouseEvent*>(event);
  if (mouse == nullptr || mouse->button() != Qt::LeftButton) return false;
  const QPoint at = mouse->position().toPoint();
  if (event->type() == QEvent::MouseButtonPress) {
    pressed_ = ButtonAt(at);
    return pressed_ != nullptr;
  }
  if (event->type() == QEvent::MouseButtonRelease && pressed_) {
    QAbstractButton* button = pressed_;
    pressed_ = nullptr;
    if (ButtonAt(at) == button) button->click();
    return true;
  }
  return false;
}

}  // namespace px
