// The main frame's screen modes and the rules that move between them,
// computed without widgets.
//
//   full screen: the survey fills the screen; no menu bar, input panel down
//   normal:      menu bar shown, input panel up (while text is typed)
//   selection:   menu bar shown, input panel down, frame hidden while the
//                survey selection runs
#ifndef PXVIEW_APP_SCREEN_MODE_H_
#define PXVIEW_APP_SCREEN_MODE_H_

namespace px {

enum class ScreenMode { kFullScreen, kNormal, kSelection };

// The About command; the screen-mode commands are in ui/command.h.
constexpr int kCommandAbout = 57664;

struct ModeLook {
  bool menu_bar = false;
  bool input_panel_up = false;
  bool frame_visible = true;
  bool fills_screen = false;
};
ModeLook LookOf(ScreenMode mode);

// Command 2005: to full screen while the menu bar shows, else to normal.
ScreenMode ToggledMode(bool menu_bar_visible);

// What a change of the frame's size asks for. In full-screen mode the frame
// keeps the screen's size; in normal mode it stays at the top of the screen,
// and a frame that gets the whole height under the menu bar back (the input
// panel was closed) returns to full screen.
enum class ResizeAction { kNone, kRestoreScreenSize, kMoveToTop, kToFullScreen };
struct FrameGeometry {
  int client_width = 0;
  int client_height = 0;
  int client_top_on_screen = 0;
};
ResizeAction ActionAfterResize(bool menu_bar_visible, const FrameGeometry& frame, int screen_width,
                               int screen_height, int menu_bar_height);

}  // namespace px

#endif  // PXVIEW_APP_SCREEN_MODE_H_
