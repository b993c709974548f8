/*
 * Wraps one Qt editor, either a single-line field or a text area, and lets callers treat both
 * alike. The constructor picks the editor once, so exactly one of `line_` and `area_` is set, and
 * later calls test which one exists. A change of the text arrives through the editor's textChanged
 * signal, which first cuts a text area to its limit and then calls the change handler. Set the
 * font before calling CalcWindowRect, which measures with the current one.
 */
#include "ui/edit_my.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "ui/device_screen.h"
#include "ui/post_command.h"
#include "ui/program_font.h"
#include "presentation/control_metrics.h"

namespace px {
namespace {

constexpr int kExtraWidth = 10;

}  // namespace

CEditMY::CEditMY(QWidget* parent, int control_id, bool numeric, bool multi_line)
    : QWidget(parent), control_id_(control_id) {
  QWidget* editor = nullptr;
  // `numeric` wins over `multi_line`: a field asked to be both becomes a single line.
  if (multi_line && !numeric) {
    area_ = new QPlainTextEdit(this);
    area_->setTabChangesFocus(true);
    connect(area_, &QPlainTextEdit::textChanged, this, [this] {
      // When this cuts, setPlainText fires textChanged again; the nested run finds the text within
      // the limit and goes no deeper.
      CutToMaxLength();
      if (changed_) changed_();
    });
    editor = area_;
  } else {
    line_ = new QLineEdit(this);
    if (numeric) {
      line_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), line_));
    }
    connect(line_, &QLineEdit::textChanged, this, [this] {
      if (changed_) changed_();
    });
    editor = line_;
  }
  editor->installEventFilter(this);
  setFocusProxy(editor);
}

void CEditMY::SetFontHeight(int pixel_height) {
  setFont(ProgramFont(pixel_height));
  if (area_ != nullptr) {
    // The frame and the document margin together make the padding that the
    // field's height allows for, so every row it was sized for shows.
    const int padding = ControlPadding(DeviceScreen().scale);
    area_->document()->setDocumentMargin(std::max(0, padding - area_->frameWidth()));
  }
}

void CEditMY::SetMaxLength(int max_chars) {
  max_chars_ = std::max(max_chars, 0);
  // QLineEdit enforces the limit itself; the text area has no such setting and relies on
  // CutToMaxLength.
  if (line_ != nullptr && max_chars_ > 0) line_->setMaxLength(max_chars_);
  CutToMaxLength();
}

std::u16string CEditMY::GetWindowText() const {
  return (line_ != nullptr ? line_->text() : area_->toPlainText()).toStdU16String();
}

void CEditMY::SetWindowText(const std::u16string& text) {
  const QString value = QString::fromStdU16String(text);
  if (line_ != nullptr) {
    line_->setText(value);
  } else {
    area_->setPlainText(value);
  }
}

Rect CEditMY::CalcWindowRect(int lines) const {
  const QFontMetrics metrics(font());
  const int line_height = std::max(metrics.height(), metrics.lineSpacing());
  const int width = metrics.horizontalAdvance(QStringLiteral("Ay")) + kExtraWidth;
  return Rect{0, 0, width, EditFieldHeight(lines, line_height, DeviceScreen().scale)};
}

bool CEditMY::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) PostCommand(this, kCommandNormalScreen);
  // The base class returns false, so the editor still receives the event.
  return QWidget::eventFilter(watched, event);
}

void CEditMY::resizeEvent(QResizeEvent*) {
  if (line_ != nullptr) line_->setGeometry(rect());
  if (area_ != nullptr) area_->setGeometry(rect());
}

void CEditMY::CutToMaxLength() {
  if (area_ == nullptr || max_chars_ <= 0) return;
  const QString text = area_->toPlainText();
  if (text.size() <= max_chars_) return;
  QTextCursor cursor = area_->textCursor();
  area_->setPlainText(text.left(max_chars_));
  cursor.setPosition(std::min(cursor.position(), max_chars_));
  area_->setTextCursor(cursor);
}

}  // namespace px
