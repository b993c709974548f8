#include "ui/button_html.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "ui/color.h"
#include "ui/command.h"
#include "ui/device_screen.h"
#include "ui/program_font.h"
#include "ui/static_html.h"
#include "presentation/markup.h"
#include "presentation/skin_colors.h"

namespace px {
namespace {

constexpr int kBoxSize = 15;  // the check box or radio circle at 96 dpi

// A caption wider than its button goes onto further lines when the button
// is tall enough for them (the survey selection's buttons are two lines
// high); otherwise it stays on one line, centred. A word wider than the
// button breaks where it must.
constexpr int kWrappedCaption = kDrawTextFlags | Qt::AlignCenter | Qt::TextWordWrap | Qt::TextWrapAnywhere;

int CaptionFlags(const QFontMetrics& metrics, const QRect& box, const QString& caption) {
  const int one_line = kDrawTextFlags | Qt::AlignCenter | Qt::TextSingleLine;
  if (metrics.size(kDrawTextFlags, caption).width() <= box.width()) return one_line;
  return metrics.boundingRect(box, kWrappedCaption, caption).height() <= box.height() ? kWrappedCaption : one_line;
}

}  // namespace

CButtonHTML::CButtonHTML(QWidget* parent, ButtonKind kind, int control_id, CButtonHTML* buddy)
    : QAbstractButton(parent), kind_(kind), control_id_(control_id), buddy_(buddy) {
  setCheckable(kind != ButtonKind::kPush);
  setAutoExclusive(false);  // groups follow the program's group starts, see ClearRadioGroup
  setFocusPolicy(Qt::StrongFocus);
  if (kind == ButtonKind::kPush) {
    connect(this, &QAbstractButton::clicked, this, [this] { SendCommand(this, control_id_); });
  }
}

void CButtonHTML::SetFontHeight(int height, bool /*bold*/) {
  font_height_ = height;
  if (font_) ApplyFont();
}

void CButtonHTML::SetWindowText(const std::u16string& caption) {
  if (caption != raw_text_) {
    const std::u16string plain = MarkupToPlain(caption);
    display_text_ = kind_ == ButtonKind::kPush ? plain : std::u16string();
    raw_text_ = caption;
    setAccessibleName(QString::fromStdU16String(plain));
  }
  if (!font_) ApplyFont();
  setText(DrawableText(display_text_));
}

QFont CButtonHTML::CurrentFont() const { return font_ ? *font_ : ProgramFont(font_height_); }

void CButtonHTML::ApplyFont() {
  font_ = ProgramFont(font_height_);
  setFont(*font_);
  update();
}

Rect CButtonHTML::CalcWindowRect() {
  const int factor = DeviceScreen().scale.factor();
  const QSize text = QFontMetrics(CurrentFont()).size(kDrawTextFlags, DrawableText(display_text_));
  const int line = factor * std::max(text.height(), kBoxSize);
  Rect r{0, 0, text.width(), line};
  font_height_ = line - 2;
  if (font_) ApplyFont();
  if (kind_ != ButtonKind::kPush) {
    // The box alone, as high as it is wide: at 15 pixels on a dense screen
    // it would be too small to see or tap.
    r.right += kBoxSize * factor;
    r.bottom = kBoxSize * factor;
  }
  return r;
}

int CButtonHTML::WrappedCaptionHeight(int width) const {
  const QFontMetrics metrics(CurrentFont());
  return metrics.boundingRect(QRect(0, 0, width, 1 << 20), kWrappedCaption, text()).height();
}

void CButtonHTML::nextCheckState() {
  if (kind_ != ButtonKind::kRadio) {
    QAbstractButton::nextCheckState();
    return;
  }
  // An automatic radio button stays checked when tapped again.
  if (!isChecked()) setChecked(true);
  ClearRadioGroup();
}

void CButtonHTML::ClearRadioGroup() {
  QWidget* parent = parentWidget();
  if (parent == nullptr) return;
  std::vector<CButtonHTML*> group;
  bool mine = false;
  for (QObject* child : parent->children()) {
    auto* button = dynamic_cast<CButtonHTML*>(child);
    if (button == nullptr) continue;
    if (button->group_start_) {
      if (mine) break;
      group.clear();
    }
    if (button == this) mine = true;
    if (button->kind_ == ButtonKind::kRadio) group.push_back(button);
  }
  for (CButtonHTML* other : group) {
    if (other != this) other->setChecked(false);
  }
}

void CButtonHTML::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (kind_ == ButtonKind::kPush) {
    painter.fillRect(rect(), ToQColor(GetSkinColor(kSkinButton, false)));
    if (isDown()) painter.fillRect(rect(), QColor(0, 0, 0, 40));
    const QFont font = CurrentFont();
    painter.setFont(font);
    painter.setPen(isEnabled() ? ToQColor(GetSkinColor(kSkinButton, true)) : QColor(Qt::gray));
    painter.drawText(rect(), CaptionFlags(QFontMetrics(font), rect(), text()), text());
    return;
  }
  // The box sits on the page's white; drawn by hand so that its border and
  // its checked mark scale with the density instead of the style's. A table
  // cell's button spans the cell, its box in the cell's leading corner.
  painter.fillRect(rect(), Qt::white);
  const int side = std::min(kBoxSize * DeviceScreen().scale.factor(), height());
  if (side <= 0) return;
  if (layoutDirection() == Qt::RightToLeft) painter.translate(width() - side, 0);
  const qreal pen = std::max<qreal>(1.0, side / 15.0);
  const QRectF box = QRectF(0, 0, side, side).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
  const QColor ink = isEnabled() ? QColor(0x20, 0x20, 0x20) : QColor(0xA0, 0xA0, 0xA0);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(ink, pen));
  painter.setBrush(isDown() ? QColor(0xE0, 0xE0, 0xE0) : QColor(Qt::white));
  if (kind_ == ButtonKind::kRadio) {
    painter.drawEllipse(box);
  } else {
    painter.drawRect(box);
  }
  if (!isChecked()) return;
  if (kind_ == ButtonKind::kRadio) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawEllipse(QRectF(0, 0, side, side).adjusted(side / 4.0, side / 4.0, -side / 4.0, -side / 4.0));
    return;
  }
  painter.setPen(QPen(ink, std::max<qreal>(1.5, side / 7.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  const QPointF tick[] = {{side * 0.22, side * 0.52}, {side * 0.42, side * 0.72}, {side * 0.78, side * 0.28}};
  painter.drawPolyline(tick, 3);
}

}  // namespace px
