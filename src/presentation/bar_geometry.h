// Geometry and gesture rules of the status bar (top) and the navigation bar
// (bottom), computed without widgets.
#ifndef PXVIEW_PRESENTATION_BAR_GEOMETRY_H_
#define PXVIEW_PRESENTATION_BAR_GEOMETRY_H_

#include "presentation/screen_geometry.h"

namespace px {

int StatusBarHeight(const ScreenScale& scale);  // 17 × factor

// The navigation bar is 20 × factor pixels high, but never lower than a
// thumb (TouchTarget): every one of its buttons is tapped.
int NavigationBarHeight(const ScreenScale& scale);
// The pixel height of the bar's captions: 20 × factor less 2, whatever room
// the thumb rule adds around them.
int NavigationCaptionHeight(const ScreenScale& scale);

// The screen-mode button at the navigation bar's right edge: 30 pixels at
// any density, or a thumb wide where 30 pixels are narrower than that.
int ScreenModeButtonWidth(const ScreenScale& scale);

// The navigation bar's buttons for a bar `width` pixels wide: Back (when
// shown), Cancel (when shown) and Next share the width left of the
// screen-mode button equally, in that order from the left.
class NavigationBarGeometry {
 public:
  NavigationBarGeometry(int width, const ScreenScale& scale, bool show_back, bool show_cancel);

  int height() const { return height_; }
  int share() const { return share_; }
  Rect screen_mode() const { return screen_mode_; }
  // The rectangle of the button in place `slot` (0 = leftmost). A button that
  // could not be created leaves its place to the next one.
  Rect Button(int slot) const { return Rect{slot * share_, 0, (slot + 1) * share_, height_}; }

 private:
  int height_;
  int share_;
  Rect screen_mode_;
};

// A stroke on the status bar asks for the detail display when it starts in
// the right quarter of the screen and runs left over more than half of it.
// `press_x` is -1 when no press was seen.
bool IsDetailSwipe(int press_x, int release_x, int screen_width);

}  // namespace px

#endif  // PXVIEW_PRESENTATION_BAR_GEOMETRY_H_
