#include "ui/static_html.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>

#include "ui/device_screen.h"
#include "ui/program_font.h"
#include "presentation/markup.h"

namespace px {
namespace {

constexpr int kWrapFlags = kDrawTextFlags | Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
constexpr int kUnboundedHeight = 1 << 20;

}  // namespace

QString DrawableText(const std::u16string& display_text) {
  QString text = QString::fromStdU16String(display_text);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

CStaticHTML::CStaticHTML(QWidget* parent, QAbstractButton* buddy, int control_id)
    : QWidget(parent), buddy_(buddy), control_id_(control_id) {}

void CStaticHTML::SetFontSize(int points) { font_height_ = points * DeviceScreen().scale.factor(); }

void CStaticHTML::SetWindowText(const std::u16string& text) {
  if (text != raw_text_) {
    display_text_ = MarkupToPlain(text);
    raw_text_ = text;
    setAccessibleName(QString::fromStdU16String(display_text_));
  }
  if (!font_) font_ = ProgramFont(font_height_);
  update();
}

QFont CStaticHTML::CurrentFont() const { return font_ ? *font_ : ProgramFont(font_height_); }

Rect CStaticHTML::CalcWindowRect() const {
  const QFontMetrics metrics(CurrentFont());
  const QRect used = metrics.boundingRect(QRect(0, 0, width(), kUnboundedHeight), kWrapFlags,
                                          DrawableText(display_text_));
  return Rect{0, 0, width(), display_text_.empty() ? 0 : used.height()};
}

void CStaticHTML::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), Qt::white);
  painter.setFont(CurrentFont());
  painter.setPen(Qt::black);
  painter.drawText(rect(), kWrapFlags, DrawableText(display_text_));
}

void CStaticHTML::mousePressEvent(QMouseEvent* event) {
  if (buddy_ == nullptr) {
    QWidget::mousePressEvent(event);
    return;
  }
  buddy_->click();
  event->accept();
}

}  // namespace px
