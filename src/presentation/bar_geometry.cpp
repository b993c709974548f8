#include "presentation/bar_geometry.h"

namespace px {

int StatusBarHeight(const ScreenScale& scale) { return 17 * scale.factor(); }
int NavigationBarHeight(const ScreenScale& scale) { return 20 * scale.factor(); }

NavigationBarGeometry::NavigationBarGeometry(int width, const ScreenScale& scale, bool show_back,
                                             bool show_cancel)
    : height_(NavigationBarHeight(scale)),
      share_((width - kScreenModeButtonWidth) / (int{show_back} + int{show_cancel} + 1)),
      screen_mode_{width - kScreenModeButtonWidth, 0, width, height_} {}

bool IsDetailSwipe(int press_x, int release_x, int screen_width) {
  return press_x > screen_width - screen_width / 4 && press_x - release_x > screen_width / 2;
}

}  // namespace px
