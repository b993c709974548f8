/*
 * Paints one line of plain text on a coloured strip and turns a horizontal stroke into a command.
 * SetWindowText stores the converted text and asks for a repaint, and painting creates the font
 * once there is something to draw. The press and release handlers share press_x_, and the stroke
 * is judged only at the release.
 */
#include "ui/control_bar_text.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/color.h"
#include "ui/device_screen.h"
#include "ui/post_command.h"
#include "ui/program_font.h"
#include "ui/static_html.h"
#include "presentation/bar_geometry.h"
#include "presentation/markup.h"
#include "presentation/skin_colors.h"

namespace px {
namespace {

constexpr int kTextInset = 5;  // pixels, not scaled

}  // namespace

CControlBarText::CControlBarText(QWidget* parent, int control_id)
    : QWidget(parent), height_(StatusBarHeight(DeviceScreen().scale)) {
  setObjectName(QStringLiteral("status%1").arg(control_id));
  setFixedHeight(height_);
  if (parent != nullptr) setGeometry(0, 0, parent->width(), height_);
  show();
}

void CControlBarText::SetWindowText(const std::u16string& text) {
  // The markup is not kept: GetWindowText returns the converted text.
  text_ = MarkupToPlain(text);
  setAccessibleName(QString::fromStdU16String(text_));
  update();
}

QSize CControlBarText::sizeHint() const {
  return QSize(parentWidget() ? parentWidget()->width() : DeviceScreen().width, height_);
}

void CControlBarText::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(GetSkinColor(kSkinStatus, false)));
  if (text_.empty()) return;
  // Made once and then reused, so a later change of the device screen does not alter it.
  if (!font_) font_ = ProgramFont(17 * DeviceScreen().scale.factor());
  painter.setFont(*font_);
  painter.setPen(ToQColor(GetSkinColor(kSkinStatus, true)));
  // The inset applies to both sides: a bar 320 pixels wide leaves 310 for the text.
  painter.drawText(rect().adjusted(kTextInset, 0, -kTextInset, 0),
                   kDrawTextFlags | Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, DrawableText(text_));
}

void CControlBarText::mousePressEvent(QMouseEvent* event) {
  press_x_ = event->position().toPoint().x();
  QWidget::mousePressEvent(event);
}

void CControlBarText::mouseReleaseEvent(QMouseEvent* event) {
  if (IsDetailSwipe(press_x_, event->position().toPoint().x(), DeviceScreen().width)) {
    PostCommand(this, kCommandShowDetails);
  }
  // Back to the value it has before any press, so one stroke's start is not used for the next.
  press_x_ = -1;
  QWidget::mouseReleaseEvent(event);
}

}  // namespace px
