// CControlBarText: the status bar above the page. One line of text (the
// page counter, and in detail mode the page name and a GPS marker) in the
// skin's status colours; a stroke from the right quarter leftwards over half
// the screen asks the main window for the detail display (command 2016).
#ifndef PXVIEW_UI_CONTROL_BAR_TEXT_H_
#define PXVIEW_UI_CONTROL_BAR_TEXT_H_

#include <QFont>
#include <QWidget>
#include <optional>
#include <string>

#include "ui/command.h"

namespace px {

constexpr int kStatusBarId = 2000;

class CControlBarText : public QWidget {
 public:
  // A visible child of `parent` (the frame), as high as the status bar
  // and as wide as the parent.
  CControlBarText(QWidget* parent, int control_id);

  // Shows `text` converted from markup.
  void SetWindowText(const std::u16string& text);
  const std::u16string& GetWindowText() const { return text_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int height_;
  std::u16string text_;
  std::optional<QFont> font_;
  int press_x_ = -1;
};

}  // namespace px

#endif  // PXVIEW_UI_CONTROL_BAR_TEXT_H_
