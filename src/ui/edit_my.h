// CEditMY: the input field of edit items. A single-line field scrolls
// sideways; a multi-line one wraps. Taking the keyboard focus asks the main
// window for normal screen mode (command 2013) so the input panel can be reached.
#ifndef PXVIEW_UI_EDIT_MY_H_
#define PXVIEW_UI_EDIT_MY_H_

#include <QWidget>
#include <functional>
#include <string>
#include <utility>

#include "ui/command.h"
#include "presentation/screen_geometry.h"

class QLineEdit;
class QPlainTextEdit;

namespace px {

class CEditMY : public QWidget {
 public:
  // `numeric`: digits only. `multi_line`: a text area.
  CEditMY(QWidget* parent, int control_id, bool numeric, bool multi_line);

  // Text in the program's font `pixel_height` high (the size of the option
  // labels beside it), the text area's margin fitted to the padding.
  void SetFontHeight(int pixel_height);

  // At most `max_chars` characters; 0 keeps the default limit.
  void SetMaxLength(int max_chars);

  std::u16string GetWindowText() const;
  void SetWindowText(const std::u16string& text);
  // Called after every change of the text, typed or set.
  void SetChangeHandler(std::function<void()> changed) { changed_ = std::move(changed); }

  // (0, 0, width of "Ay" + 10, height) for `lines` text lines (one line when
  // fewer than 2) of the field's font with the device's padding above and
  // below (EditFieldHeight).
  Rect CalcWindowRect(int lines) const;

  bool multi_line() const { return area_ != nullptr; }
  int control_id() const { return control_id_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CutToMaxLength();

  int control_id_;
  int max_chars_ = 0;
  QLineEdit* line_ = nullptr;
  QPlainTextEdit* area_ = nullptr;
  std::function<void()> changed_;
};

}  // namespace px

#endif  // PXVIEW_UI_EDIT_MY_H_
