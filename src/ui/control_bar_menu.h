// CControlBarMenu: the navigation bar under the page. Back and Cancel (when
// the settings "button_back" and "button_cancel" ask for them), Next, and the
// small screen-mode button at the right edge; mirrored right to left. Its buttons' commands go on to
// the window that holds the bar (the frame), which routes them.
#ifndef PXVIEW_UI_CONTROL_BAR_MENU_H_
#define PXVIEW_UI_CONTROL_BAR_MENU_H_

#include <QWidget>
#include <vector>

#include "ui/command.h"

namespace px {

class CButtonHTML;

constexpr int kNavigationBarId = 2004;

class CControlBarMenu : public QWidget, public CommandTarget {
 public:
  // A visible child of `parent`; which buttons exist is decided here, from
  // the settings, for the bar's whole life.
  CControlBarMenu(QWidget* parent, int control_id);

  // Captions of Next, Cancel and Back from the UI texts of their ids.
  void RefreshCaptions();

  // The button with that command id, null when the bar has none.
  CButtonHTML* button(int id) const;

  bool OnCommand(int id) override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void PlaceButtons();

  int height_;
  std::vector<CButtonHTML*> shared_;  // left to right: Back, Cancel, Next as present
  CButtonHTML* screen_mode_;
};

}  // namespace px

#endif  // PXVIEW_UI_CONTROL_BAR_MENU_H_
