#include "ui/scroll_wnd.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include "ui/color.h"
#include "presentation/screen_geometry.h"

namespace px {
namespace {

constexpr int kLineStep = 20;

}  // namespace

CScrollWnd::CScrollWnd(QWidget* parent, int control_id)
    : QWidget(parent), control_id_(control_id), bar_(new QScrollBar(Qt::Vertical, this)) {
  bar_->setSingleStep(kLineStep);
  bar_->hide();
  connect(bar_, &QScrollBar::valueChanged, this, [this](int value) { ScrollTo(value); });
  UpdateRange();
}

void CScrollWnd::SetBackground() {
  QPalette p = palette();
  p.setColor(backgroundRole(), ToQColor(GetSkinColor(kSkinView, false)));
  setPalette(p);
  setAutoFillBackground(true);
}

void CScrollWnd::SetContentHeight(int height) {
  bar_->setValue(0);
  content_height_ = height;
  UpdateRange();
}

int CScrollWnd::position() const { return position_; }

int CScrollWnd::client_width() const { return bar_->isHidden() ? width() : width() - bar_->width(); }

bool CScrollWnd::OnCommand(int id) { return SendCommand(this, id); }

void CScrollWnd::resizeEvent(QResizeEvent*) { UpdateRange(); }

void CScrollWnd::wheelEvent(QWheelEvent* event) { QCoreApplication::sendEvent(bar_, event); }

void CScrollWnd::UpdateRange() {
  const int page = height();
  bar_->setPageStep(page);
  bar_->setRange(0, ScrollLimit(content_height_, page));  // moves the children when it clamps
  bar_->setGeometry(width() - bar_->sizeHint().width(), 0, bar_->sizeHint().width(), page);
  bar_->setVisible(bar_->maximum() > 0);
  bar_->raise();
}

void CScrollWnd::ScrollTo(int position) {
  const int delta = position_ - position;
  if (delta == 0) return;
  position_ = position;
  for (QObject* child : children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget != nullptr && widget != bar_ && !widget->isWindow()) widget->move(widget->x(), widget->y() + delta);
  }
  update();
}

}  // namespace px
