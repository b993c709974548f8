/*
 * Checks the rules of the screen modes as plain functions, without a window: what each mode shows,
 * where the toggle leads and how the frame answers a resize.
 */
#include "app/screen_mode.h"

#include <gtest/gtest.h>

namespace px {
namespace {

TEST(ScreenMode, EachModeShowsWhatTheShellShows) {
  const ModeLook full = LookOf(ScreenMode::kFullScreen);
  EXPECT_FALSE(full.menu_bar);
  EXPECT_FALSE(full.input_panel_up);
  EXPECT_TRUE(full.fills_screen);
  const ModeLook normal = LookOf(ScreenMode::kNormal);
  EXPECT_TRUE(normal.menu_bar);
  EXPECT_TRUE(normal.input_panel_up);
  const ModeLook selection = LookOf(ScreenMode::kSelection);
  EXPECT_TRUE(selection.menu_bar);
  EXPECT_FALSE(selection.input_panel_up);
  EXPECT_FALSE(selection.frame_visible);

  EXPECT_EQ(ToggledMode(true), ScreenMode::kFullScreen);
  EXPECT_EQ(ToggledMode(false), ScreenMode::kNormal);
}

TEST(ScreenMode, ResizingKeepsTheModesGeometry) {
  struct Case {
    bool menu_bar;
    FrameGeometry frame;
    ResizeAction action;
  } cases[] = {
      {false, {240, 320, 0}, ResizeAction::kNone},
      {false, {240, 294, 0}, ResizeAction::kRestoreScreenSize},
      {false, {200, 320, 0}, ResizeAction::kRestoreScreenSize},
      {true, {240, 200, 26}, ResizeAction::kMoveToTop},
      {true, {240, 294, 0}, ResizeAction::kToFullScreen},  // the input panel was closed
      {true, {240, 200, 0}, ResizeAction::kNone},          // the input panel is up
  };
  // The screen is 240 by 320 and the menu bar 26 high, which leaves 320 - 26 = 294. With the bar
  // shown, a height of 294 means the input panel is gone, so the frame goes to full screen; 200
  // means it is still up.
  for (const Case& c : cases) {
    EXPECT_EQ(ActionAfterResize(c.menu_bar, c.frame, 240, 320, 26), c.action)
        << c.menu_bar << " " << c.frame.client_width << "x" << c.frame.client_height;
  }
}

}  // namespace
}  // namespace px
