// A vertically scrolling container whose children move when it scrolls (the
// list of surveys). Commands of its children go on to the window that holds
// it, so buttons inside behave as buttons of that window.
#ifndef PXVIEW_UI_SCROLL_WND_H_
#define PXVIEW_UI_SCROLL_WND_H_

#include <QWidget>

#include "ui/command.h"

class QScrollBar;

namespace px {

class CScrollWnd : public QWidget, public CommandTarget {
 public:
  CScrollWnd(QWidget* parent, int control_id);

  // Fills the background with the skin's view background colour from now on.
  void SetBackground();
  // Sets the scrolling range for content `height` pixels high and returns to the top.
  void SetContentHeight(int height);

  // Scrolled distance from the top, in pixels.
  int position() const;
  // The width children can use: the scroll bar takes the right edge while shown.
  int client_width() const;
  // The container's own bar: lines of 20 pixels, pages of the client height.
  QScrollBar* vertical_scroll_bar() const { return bar_; }
  int control_id() const { return control_id_; }

  bool OnCommand(int id) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void UpdateRange();
  void ScrollTo(int position);

  int control_id_;
  QScrollBar* bar_;
  int content_height_ = 0;
  int position_ = 0;
};

}  // namespace px

#endif  // PXVIEW_UI_SCROLL_WND_H_
