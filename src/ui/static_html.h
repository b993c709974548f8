// CStaticHTML: a text label that shows survey markup as plain text, wrapped
// at word boundaries in the program's font (page headers, text items and
// option labels).
#ifndef PXVIEW_UI_STATIC_HTML_H_
#define PXVIEW_UI_STATIC_HTML_H_

#include <QFont>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <string>

#include "presentation/screen_geometry.h"

class QAbstractButton;
class QFontMetrics;

namespace px {

class CStaticHTML : public QWidget {
 public:
  // `buddy`, when given, is the button a tap on the label clicks.
  CStaticHTML(QWidget* parent, QAbstractButton* buddy, int control_id);

  // Font height = `points` × the screen's whole-number factor. Takes effect
  // for the font created at the first text setting.
  void SetFontSize(int points);
  int font_height() const { return font_height_; }

  // Stores `text` and shows it converted from markup; creates the font at
  // the first call.
  void SetWindowText(const std::u16string& text);
  const std::u16string& raw_text() const { return raw_text_; }
  const std::u16string& display_text() const { return display_text_; }

  // (0, 0, current width, height of the wrapped text).
  Rect CalcWindowRect() const;

  QAbstractButton* buddy() const { return buddy_; }
  int control_id() const { return control_id_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QFont CurrentFont() const;

  QAbstractButton* buddy_;
  int control_id_;
  std::u16string raw_text_;
  std::u16string display_text_;
  std::optional<QFont> font_;
  int font_height_ = 20;
};

// How the program draws a display text: "\r\n" breaks the line, "&&" shows one
// "&" and a single "&" underlines the character after it.
QString DrawableText(const std::u16string& display_text);
constexpr int kDrawTextFlags = Qt::TextShowMnemonic;

// The words of a drawable text: what lies between runs of white space, which
// is tab, line feed, vertical tab, form feed, carriage return and space (as a
// regular expression's "\s" without Unicode properties has it); a text with
// half of a surrogate pair alone is one word, as the expression left it.
QStringList Words(const QString& text);

// The width of the widest word of a drawable text in `metrics`' font.
int WidestWord(const QFontMetrics& metrics, const QString& text);

}  // namespace px

#endif  // PXVIEW_UI_STATIC_HTML_H_
