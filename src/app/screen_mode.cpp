#include "app/screen_mode.h"

namespace px {

ModeLook LookOf(ScreenMode mode) {
  switch (mode) {
    case ScreenMode::kFullScreen:
      return ModeLook{false, false, true, true};
    case ScreenMode::kNormal:
      return ModeLook{true, true, true, false};
    case ScreenMode::kSelection:
      return ModeLook{true, false, false, false};
  }
  return ModeLook{};
}

ScreenMode ToggledMode(bool menu_bar_visible) {
  return menu_bar_visible ? ScreenMode::kFullScreen : ScreenMode::kNormal;
}

ResizeAction ActionAfterResize(bool menu_bar_visible, const FrameGeometry& frame, int screen_width,
                               int screen_height, int menu_bar_height) {
  if (!menu_bar_visible) {
    const bool full = frame.client_width == screen_width && frame.client_height == screen_height;
    return full ? ResizeAction::kNone : ResizeAction::kRestoreScreenSize;
  }
  if (frame.client_top_on_screen != 0) return ResizeAction::kMoveToTop;
  if (frame.client_height == screen_height - menu_bar_height) return ResizeAction::kToFullScreen;
  return ResizeAction::kNone;
}

}  // namespace px
