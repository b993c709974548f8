#include "presentation/bar_geometry.h"

#include "presentation/control_metrics.h"

namespace px {
namespace {

constexpr int kDrawnBarHeight = 20;         // times the factor
constexpr int kDrawnScreenModeWidth = 30;   // pixels at any density

}  // namespace

int StatusBarHeight(const ScreenScale& scale) { return 17 * scale.factor(); }

int NavigationBarHeight(const ScreenScale& scale) {
  return ThumbSized(kDrawnBarHeight * scale.factor(), scale.dpi_y);
}

int NavigationCaptionHeight(const ScreenScale& scale) { return kDrawnBarHeight * scale.factor() - 2; }

int ScreenModeButtonWidth(const ScreenScale& scale) {
  return ThumbSized(kDrawnScreenModeWidth, scale.dpi_x);
}

NavigationBarGeometry::NavigationBarGeometry(int width, const ScreenScale& scale, bool show_back,
                                             bool show_cancel)
    : height_(NavigationBarHeight(scale)),
      share_((width - ScreenModeButtonWidth(scale)) / (int{show_back} + int{show_cancel} + 1)),
      screen_mode_{width - ScreenModeButtonWidth(scale), 0, width, height_} {}

bool IsDetailSwipe(int press_x, int release_x, int screen_width) {
  return press_x > screen_width - screen_width / 4 && press_x - release_x > screen_width / 2;
}

}  // namespace px
