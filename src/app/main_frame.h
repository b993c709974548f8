// CMainFrame: the program's main window. Holds the main view with its status
// and navigation bars and the menu bar, switches between full-screen and
// normal mode, and shows the survey selection whenever a survey run is over;
// leaving the selection without a survey closes the frame and ends the program.
#ifndef PXVIEW_APP_MAIN_FRAME_H_
#define PXVIEW_APP_MAIN_FRAME_H_

#include <QWidget>
#include <functional>

#include "app/screen_mode.h"
#include "ui/command.h"

class QAction;
class QMenu;
class QMenuBar;

namespace px {

class CPXView;

class CMainFrame : public QWidget, public CommandTarget {
 public:
  // Runs the survey selection modally; true when a survey was opened.
  using RunSelection = std::function<bool()>;

  // Creates the view and the menu bar; the view is left without a document.
  // Hides nothing yet: the first survey-finished event shows the selection.
  explicit CMainFrame(RunSelection run_selection);
  ~CMainFrame() override;

  // Called when the frame closes: the program ends.
  void set_close_handler(std::function<void()> handler) { close_handler_ = std::move(handler); }

  CPXView* view() const { return view_; }
  // The menu bar, made when it is first shown or asked for: the first page
  // runs full screen without one, and its making loads the style's icons.
  QMenuBar* menu_bar();
  ScreenMode mode() const { return mode_; }

  // 2005, 2013, 2014 and About are the frame's; Next, Back, Cancel and the
  // detail display go on to the view.
  bool OnCommand(int id) override;

  // A survey run is over (posted by the view): font back to "Arial", the
  // selection modally, then full screen with the new survey or the end.
  void OnSurveyFinished();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The language of the UI texts changed: the menu follows.
  void changeEvent(QEvent* event) override;

 private:
  // Shows the mode's menu bar and input panel; full screen also brings the
  // frame to the front at the screen's size, the selection hides it.
  void SetMode(ScreenMode mode);
  // Keeps the navigation bar and the page above an on-screen keyboard that
  // covers the frame, and the page's field with the focus in sight.
  void FitAboveKeyboard();
  void KeepFocusVisible();
  void PostClose();
  void ShowAbout();
  void TranslateMenu();
  bool MenuBarVisible() const;

  RunSelection run_selection_;
  std::function<void()> close_handler_;
  CPXView* view_;
  QMenuBar* menu_bar_ = nullptr;
  // Whether the mode shows the menu bar; a frame not yet put in a mode shows it.
  bool menu_bar_wanted_ = true;
  QMenu* menu_ = nullptr;
  QAction* full_screen_action_ = nullptr;
  QAction* about_action_ = nullptr;
  QWidget* keyboard_room_;
  ScreenMode mode_ = ScreenMode::kNormal;
};

}  // namespace px

#endif  // PXVIEW_APP_MAIN_FRAME_H_
