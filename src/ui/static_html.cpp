#include "ui/static_html.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ui/device_screen.h"
#include "ui/program_font.h"
#include "presentation/control_metrics.h"
#include "presentation/markup.h"

namespace px {
namespace {

constexpr int kWrapFlags = kDrawTextFlags | Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
constexpr int kUnboundedHeight = 1 << 20;

// Lines break between words; a word wider than the whole label (a table
// header in a narrow column) breaks inside itself rather than being cut.
int WrapFlags(const QFontMetrics& metrics, int width, const QString& text) {
  return WidestWord(metrics, text) > width ? kWrapFlags | Qt::TextWrapAnywhere : kWrapFlags;
}

}  // namespace

QString DrawableText(const std::u16string& display_text) {
  QString text = QString::fromStdU16String(display_text);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

QStringList Words(const QString& text) {
  // By hand rather than by a regular expression, whose compiling cost the
  // first page a fraction of a millisecond.
  // The expression matched nothing in a text with half of a surrogate pair
  // alone: such a text stays one word.
  if (!QStringView(text).isValidUtf16()) return {text};
  auto is_space = [](QChar c) { return c.unicode() == u' ' || (c.unicode() >= u'\t' && c.unicode() <= u'\r'); };
  QStringList words;
  qsizetype start = 0;
  for (qsizetype i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !is_space(text[i])) continue;
    if (i > start) words.append(text.mid(start, i - start));
    start = i + 1;
  }
  return words;
}

int WidestWord(const QFontMetrics& metrics, const QString& text) {
  int widest = 0;
  for (const QString& word : Words(text)) widest = std::max(widest, metrics.size(kDrawTextFlags, word).width());
  return widest;
}

CStaticHTML::CStaticHTML(QWidget* parent, QAbstractButton* buddy, int control_id)
    : QWidget(parent), buddy_(buddy), control_id_(control_id) {}

void CStaticHTML::SetFontSize(int points) { font_height_ = FontPixelHeight(points, DeviceScreen().scale); }

void CStaticHTML::SetWindowText(const std::u16string& text) {
  if (text != raw_text_) {
    display_text_ = MarkupToPlain(text);
    raw_text_ = text;
    setAccessibleName(QString::fromStdU16String(display_text_));
  }
  if (!font_) {
    font_ = ProgramFont(font_height_);
    setFont(*font_);
  }
  update();
}

QFont CStaticHTML::CurrentFont() const { return font_ ? *font_ : ProgramFont(font_height_); }

Rect CStaticHTML::CalcWindowRect() const {
  const QFontMetrics metrics(CurrentFont());
  const QString text = DrawableText(display_text_);
  const QRect used =
      metrics.boundingRect(QRect(0, 0, width(), kUnboundedHeight), WrapFlags(metrics, width(), text), text);
  return Rect{0, 0, width(), display_text_.empty() ? 0 : used.height()};
}

void CStaticHTML::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), Qt::white);
  const QFont font = CurrentFont();
  const QString text = DrawableText(display_text_);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(rect(), WrapFlags(QFontMetrics(font), width(), text), text);
}

void CStaticHTML::mousePressEvent(QMouseEvent* event) {
  if (buddy_ == nullptr) {
    QWidget::mousePressEvent(event);
    return;
  }
  event->accept();
}

// The label clicks its button when the finger leaves it where it came down:
// a drag that scrolls the page ends outside (the scroller says so), and
// selects nothing.
void CStaticHTML::mouseReleaseEvent(QMouseEvent* event) {
  if (buddy_ == nullptr) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) buddy_->click();
  event->accept();
}

}  // namespace px
